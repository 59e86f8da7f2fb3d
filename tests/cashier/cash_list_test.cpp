// The cash list on the demo department: the X-ray group's paid receipts not
// yet charged, narrowed by a search typed in capitals, the design headings
// when a group has none, sorting by a heading, and a line handed to the cash
// patient window.
#include "cash_fixture.h"

#include "app/frmmain.h"

namespace {

using common::Prog;

class CashList : public CashWindowsTest {};

TEST_F(CashList, ListsTheGroupsPaidReceiptsNotYetCharged)
{
    openCashList([&](frmCashList &w) {
        EXPECT_EQ(w.Caption(), "List of Cash Patient");
        EXPECT_EQ(w.lblHint->Caption(), "Double-click on the patient you want to process.");
        const QStringList lines = listed(w);
        // The exams of each X-ray receipt; the doctor's fee of OR380002, the
        // receipt already charged (OR380004), the CT receipt and the
        // ultrasound of OR100305 are not listed.
        for (const char *line :
             {"OR380001|DELA CRUZ, PEDRO SANTOS|XR001|350", "OR380001|DELA CRUZ, PEDRO SANTOS|XR003|175",
              "OR380001|DELA CRUZ, PEDRO SANTOS|XR004|650", "OR380002|CASTILLO, ANA|XR002|520",
              "OR200101|BAUTISTA, JOSE CRUZ|XR002|520", "OR200102|CASTILLO, ANA|XR005|300"})
            EXPECT_TRUE(lines.contains(line)) << line << "\n" << lines.join('\n').toStdString();
        for (const QString &line : lines) {
            EXPECT_FALSE(line.contains("OR380004")) << line.toStdString();
            EXPECT_FALSE(line.contains("OR380003")) << line.toStdString();
            EXPECT_FALSE(line.contains("D004")) << line.toStdString();
            EXPECT_FALSE(line.contains("US001")) << line.toStdString();
        }
        EXPECT_TRUE(lines.contains(QRegularExpression("^OR100305\\|.*\\|XR002\\|520$")));
        EXPECT_EQ(w.grdResult->TextMatrix(0, frmCashList::colDescription), "Item Description");
        const int row = cashRow(w, "OR380002");
        EXPECT_EQ(w.grdResult->TextMatrix(row, frmCashList::colDescription), "Chest PA and Lateral");

        // Letters go in as capitals; Enter searches by the start of the
        // patient's name or of the receipt.
        ui::Type(w.txtSearch, "dela");
        EXPECT_EQ(w.txtSearch->Text(), "DELA");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        EXPECT_EQ(listed(w), (QStringList{"OR380001|DELA CRUZ, PEDRO SANTOS|XR001|350",
                                          "OR380001|DELA CRUZ, PEDRO SANTOS|XR003|175",
                                          "OR380001|DELA CRUZ, PEDRO SANTOS|XR004|650"}));
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, " or20010 ");
        ui::Click(w.cmdSearch);
        EXPECT_EQ(listed(w), (QStringList{"OR200101|BAUTISTA, JOSE CRUZ|XR002|520",
                                          "OR200102|CASTILLO, ANA|XR005|300"}));
        // Nothing found: the heading row alone. An apostrophe is only a
        // letter of the name.
        for (const char *text : {"ZZZ", "O'BRIEN"}) {
            w.txtSearch->SetText(QString());
            ui::Type(w.txtSearch, text);
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            EXPECT_EQ(w.grdResult->Rows(), 1) << text;
        }
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{});
    EXPECT_EQ(remarks(), "Open Cash List Form;Exit Cash List Form;");
}

TEST_F(CashList, AGroupWithoutCashPatientsShowsTheHeadingsOverAnEmptyLine)
{
    enterSection("MR");
    openCashList([&](frmCashList &w) {
        platform::FlexGrid &g = *w.grdResult;
        ASSERT_EQ(g.Rows(), 2);
        QStringList headings;
        for (int c = 1; c < g.Cols(); ++c)
            headings << g.TextMatrix(0, c);
        EXPECT_EQ(headings,
                  (QStringList{"O.R. Number", "Patient Name", "Item ID", "Item Description", "Amount"}));
        for (int c = 1; c < g.Cols(); ++c)
            EXPECT_TRUE(g.TextMatrix(1, c).isEmpty());
        // The empty line hands nothing over.
        dialogs.Answer("There is no cash patient on this line");
        ui::DoubleClickCell(w.grdResult, 1, 2);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(frmCashPatient::Default().IsLoaded());
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(CashList, AHeadingSortsTheListAndAgainReversesIt)
{
    openCashList([&](frmCashList &w) {
        auto amounts = [&] {
            QList<double> out;
            for (int r = 1; r < w.grdResult->Rows(); ++r)
                out << w.grdResult->TextMatrix(r, frmCashList::colAmount).toDouble();
            return out;
        };
        ui::ClickCell(w.grdResult, 0, frmCashList::colAmount);
        QList<double> up = amounts();
        EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
        EXPECT_TRUE(w.grdResult->TextMatrix(0, frmCashList::colAmount).startsWith("> "));
        ui::ClickCell(w.grdResult, 0, frmCashList::colAmount);
        QList<double> down = amounts();
        EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
        EXPECT_TRUE(w.grdResult->TextMatrix(0, frmCashList::colAmount).startsWith("< "));
        ui::Click(w.cmdClose);
    });
}

// Down arrow from the search box to the list, Enter on a line: the line's
// patient and receipt go to the cash patient window, which searches the
// surname among the walk-in patients; the list is gone.
TEST_F(CashList, EnterOnALineHandsItsPatientAndReceiptToTheCashPatientWindow)
{
    dialogs.OnShow<frmCashPatient>([&](frmCashPatient &w) {
        EXPECT_FALSE(frmCashList::Default().IsLoaded());
        EXPECT_EQ(w.Caption(), "List of Cash Patient");
        EXPECT_EQ(w.lblPatientName->Caption(), "DELA CRUZ, PEDRO SANTOS");
        EXPECT_EQ(w.txtName->Text(), "DELA CRUZ");
        EXPECT_EQ(w.txtAssessNum->Text(), "OR380001");
        EXPECT_EQ(w.cboSearchBy->Text(), "Walk In");
        EXPECT_TRUE(w.cmdAddNew->Enabled());
        QStringList found;
        for (int r = 1; r < w.grdOutPatient->Rows(); ++r)
            found << w.grdOutPatient->TextMatrix(r, frmCashPatient::colHospNum) + " " +
                         w.grdOutPatient->TextMatrix(r, frmCashPatient::colFirstName);
        EXPECT_EQ(found, QStringList{"T104 PEDRO"});
        ui::Click(w.cmdClose);
    });
    openCashList([&](frmCashList &w) {
        const int row = cashRow(w, "OR380001");
        ui::Focus(w.txtSearch);
        ui::Press(w.txtSearch, platform::vbKeyDown);
        EXPECT_TRUE(w.grdResult->hasFocus());
        w.grdResult->SetRow(row);
        ui::Press(w.grdResult, platform::vbKeyReturn);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(frmCashPatient::Default().IsLoaded());
    // Close writes the window's exit remark, and its unloading again.
    EXPECT_EQ(remarks(), "Open Cash List Form;Open Cash Patient Listing; Click Display;Exit Cash List Form;"
                         "Exit Cash Patient Listing; Exit Cash Patient Listing; ");
}

// The main window's procedure shows the list modal.
TEST_F(CashList, TheMainWindowOpensIt)
{
    dialogs.OnShow<frmCashList>([&](frmCashList &w) {
        EXPECT_FALSE(listed(w).isEmpty());
        ui::Click(w.cmdClose);
    });
    frmMain::Default().OpenCashList();
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
