// The charge-slip reprint as a clerk uses it on the demo department: a
// stay's charges in the section listed by slip, the print buttons following
// the row, the list sorted, another section chosen; the charge slip and the
// request form of a listed charge printed again, per client, read back.
#include "ledger_fixture.h"

#include "cashier/frmreprint.h"
#include "cashier/reprint_printing.h"
#include "unitrequests/statements.h"

#include <QRegularExpression>

namespace {

using common::Prog;

class ReprintWindow : public CashierTest {
protected:
    ReprintWindow() { Prog.SetupUnifiedSections = false; }
    // Opens the window modeless, as the main window's command does.
    frmReprint &open()
    {
        frmReprint &w = frmReprint::Default();
        w.Show();
        return w;
    }
    void find(frmReprint &w, const QString &idNum)
    {
        pickNext(idNum);
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, "LEDESMA");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
    }
    // Each listed row as its seven cells joined by "|".
    static QStringList listed(frmReprint &w)
    {
        QStringList out;
        for (int r = 1; r < w.grdTable->Rows(); ++r) {
            QStringList cells;
            for (int c = frmReprint::colRefNum; c <= frmReprint::colEncoder; ++c)
                cells << w.grdTable->TextMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }
    // No cell of the list holds text.
    static bool blank(frmReprint &w)
    {
        for (const QString &row : listed(w))
            if (row != QLatin1String("||||||")) return false;
        return true;
    }
};

TEST_F(ReprintWindow, ViewChargesListsTheStaysChargesOfTheSection)
{
    frmReprint &w = open();
    EXPECT_FALSE(w.cmdPrint->Enabled());
    EXPECT_FALSE(w.cmdRequestForm->Enabled());
    find(w, "930002");
    EXPECT_EQ(w.txtLastname->Text(), "LEDESMA, RAMON CRUZ");
    EXPECT_EQ(w.txtCompany->Text(), "Harbor Shipping Corp.");
    EXPECT_EQ(w.txtRoom->Text(), "201");
    ui::Click(w.cmdViewCharges);
    EXPECT_EQ(sentStarting("RADIOLOGY..spRadio_ChargesbyPatient"),
              QStringList{"RADIOLOGY..spRadio_ChargesbyPatient 'XR','930002'"});
    QStringList headers;
    for (int c = frmReprint::colRefNum; c <= frmReprint::colEncoder; ++c)
        headers << w.grdTable->TextMatrix(0, c);
    EXPECT_EQ(headers, (QStringList{"REF. #", "DATE", "CODE", "DESCRIPTION", "QTY", "AMOUNT", "ENCODER"}));
    // A free film shows no amount; a line without quantity, amount,
    // description or encoder shows empty cells; the CT charge is another
    // section's.
    EXPECT_EQ(listed(w), (QStringList{"C930001|12/09/2026 08:15AM|XR001|Chest PA|1|385.00|2001",
                                      "C930001|12/09/2026 08:15AM|XR004|Lumbosacral Spine|1|715.00|2001",
                                      "C930002|12/11/2026 04:40PM|XR005|Hand AP/Oblique|2|900.00|1001",
                                      "C930002|12/11/2026 04:40PM|100204|X-ray film 14x17|1||1001",
                                      "C930002|12/11/2026 04:40PM|XR9||||"}));
    EXPECT_TRUE(w.cmdPrint->Enabled());
    EXPECT_TRUE(w.cmdRequestForm->Enabled());
    EXPECT_GT(w.grdTable->ColWidth(frmReprint::colDescription), w.grdTable->ColWidth(frmReprint::colCode));

    // A row whose slip cell is empty disables both; a filled one enables them.
    w.grdTable->SetTextMatrix(2, frmReprint::colRefNum, QString());
    ui::ClickCell(w.grdTable, 2, frmReprint::colCode);
    EXPECT_FALSE(w.cmdPrint->Enabled());
    EXPECT_FALSE(w.cmdRequestForm->Enabled());
    ui::ClickCell(w.grdTable, 3, frmReprint::colCode);
    EXPECT_TRUE(w.cmdPrint->Enabled());
    EXPECT_TRUE(w.cmdRequestForm->Enabled());

    // A click on a header sorts by it, then the other way.
    ui::ClickCell(w.grdTable, 0, frmReprint::colCode);
    EXPECT_EQ(w.grdTable->TextMatrix(0, frmReprint::colCode), "> CODE");
    EXPECT_EQ(w.grdTable->TextMatrix(1, frmReprint::colCode), "100204");
    ui::ClickCell(w.grdTable, 0, frmReprint::colCode);
    EXPECT_EQ(w.grdTable->TextMatrix(1, frmReprint::colCode), "XR9");

    // A new search clears the list before the new patient shows.
    find(w, "930001OPD");
    EXPECT_EQ(w.txtLastname->Text(), "LEDESMA, PAZ VILLA");
    EXPECT_EQ(w.txtCompany->Text(), "H930001");
    EXPECT_TRUE(blank(w)) << qPrintable(listed(w).join("\n"));
    EXPECT_FALSE(w.cmdPrint->Enabled());
    w.Unload();
    EXPECT_TRUE(remarks().contains("Open Reprint Charge Slip Form; Exit Reprint Charge Slip Form; "))
        << qPrintable(remarks());
}

TEST_F(ReprintWindow, NoStayOrNoChargesPrintsNothing)
{
    frmReprint &w = open();
    // No admission number: the message, nothing listed.
    dialogs.Answer("There was a problem retrieving patient`s admission number.");
    ui::Click(w.cmdViewCharges);
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
    EXPECT_EQ(dialogs.Messages().back().title, "Ruzivodaru Rozadev Azariz");
    EXPECT_TRUE(sentStarting("RADIOLOGY..spRadio_ChargesbyPatient").isEmpty());

    // Ana has no CT charges: the headers, no rows, nothing to print.
    find(w, "930003OPD");
    StoredProcs::SelectSection("CT");
    ui::Click(w.cmdViewCharges);
    EXPECT_EQ(w.grdTable->TextMatrix(0, frmReprint::colRefNum), "REF. #");
    EXPECT_TRUE(blank(w));
    EXPECT_FALSE(w.cmdPrint->Enabled());
    EXPECT_FALSE(w.cmdRequestForm->Enabled());
    // Pressed all the same, neither prints.
    w.cmdPrint->Click();
    w.cmdRequestForm->Click();
    EXPECT_EQ(dialogs.Pending(), 0u);
    w.Unload();
}

TEST_F(ReprintWindow, ADepartmentOptionRecaptionsTheListAndTheNextViewListsIt)
{
    Prog.SetupUnifiedSections = true;
    frmReprint &w = open();
    find(w, "930002");
    ui::Click(w.cmdViewCharges);
    platform::OptionButton *ct = nullptr;
    for (int i = 1; i <= 11; ++i)
        if (w.optDepartment(i)->Caption() == "CT") ct = w.optDepartment(i);
    ASSERT_NE(ct, nullptr);
    EXPECT_EQ(ct->ToolTipText(), "CT Scan");
    ui::Click(ct);
    EXPECT_EQ(Prog.CurrentRevenueID, "CT");
    EXPECT_EQ(w.Frame2->Caption(), Prog.CurrentSectionName + " CHARGES");
    EXPECT_EQ(listed(w).size(), 5); // still the X-ray charges
    ui::Click(w.cmdViewCharges);
    EXPECT_EQ(listed(w).first(), "C930003|12/12/2026 11:00AM|CT001|CT Brain Plain|1|2750.00|2001");
    w.Unload();
}

TEST_F(ReprintWindow, TheChargeSlipIsPrintedAgainAsADuplicate)
{
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown);
    frmReprint &w = open();
    find(w, "930002");
    ui::Click(w.cmdViewCharges);
    ui::ClickCell(w.grdTable, 1, frmReprint::colCode);
    ui::Click(w.cmdPrint);
    EXPECT_EQ(shown.caption, "CHARGESLIP");
    EXPECT_EQ(shown.parameters, (QStringList{"C930001", "930002", "XR", "1200 Quillmere Avenue, Port Alder",
                                             "Quillmere Medical Center", "Teresa Navarro", "1"}));
    for (const char *line :
         {"C930001", "LEDESMA, RAMON CRUZ", "Chest PA", "Lumbosacral Spine", "Garcia, Elena"})
        EXPECT_TRUE(shown.text.contains(line)) << line << "\n" << qPrintable(shown.text);
    EXPECT_TRUE(remarks().contains("Click Print; "));
    w.Unload();
}

TEST_F(ReprintWindow, TheRequestFormFollowsTheClient)
{
    struct Case {
        const char *client;
        QStringList parameters;
        const char *text;
    };
    const Case cases[] = {
        {"DEMO",
         {"C930001", "XR", "Quillmere Medical Center", "1200 Quillmere Avenue, Port Alder", "",
          "Teresa Navarro", "H930002", ""},
         "Chest PA"},
        {"ROX",
         {"C930001", "XR", "Quillmere Medical Center", "1200 Quillmere Avenue, Port Alder", "",
          "Teresa Navarro", "H930002", ""},
         "Examinations charged"},
        {"ZORP", {"XR", "C930001", "XR004"}, "Lumbosacral Spine"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.client);
        Prog.ClientCode = QString::fromLatin1(c.client);
        reporttext::ShownReport shown;
        reporttext::ReadReports(dialogs, shown);
        frmReprint &w = open();
        find(w, "930002");
        ui::Click(w.cmdViewCharges);
        ui::ClickCell(w.grdTable, 2, frmReprint::colCode); // Lumbosacral Spine
        ui::Click(w.cmdRequestForm);
        EXPECT_EQ(shown.caption, "Radiology Request Form");
        EXPECT_EQ(shown.parameters.mid(0, c.parameters.size()), c.parameters);
        EXPECT_TRUE(shown.text.contains(c.text)) << qPrintable(shown.text);
        w.Unload();
    }
}

// The request form printed again at the site whose form lists what the
// slip charged: Ramon Ledesma's Lumbosacral Spine 715.00, cancelled since,
// is listed as cancelled and the examinations charged total what stands,
// the Chest PA's 385.00.
TEST_F(ReprintWindow, AnExamCancelledSinceIsMarkedAndLeftOutOfWhatTheFormSaysWasCharged)
{
    exec(
        unitrequests::sql::InCancellation("2", "8370012", "930002", "XR004", "715", "C930001", "1001", "XR"));
    Prog.ClientCode = QStringLiteral("ROX");
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown);
    frmReprint &w = open();
    find(w, "930002");
    ui::Click(w.cmdViewCharges);
    ui::ClickCell(w.grdTable, 1, frmReprint::colCode); // Chest PA
    ui::Click(w.cmdRequestForm);
    const QString text = QString(shown.text).replace(QRegularExpression("[ \\t]+"), " ");
    const qsizetype charged = text.indexOf("Examinations charged");
    ASSERT_GE(charged, 0) << qPrintable(text);
    const QString part = text.mid(charged);
    EXPECT_TRUE(part.contains("XR001 Chest PA 1.00 385.00")) << qPrintable(part);
    EXPECT_TRUE(part.contains("XR004 Lumbosacral Spine 1.00 CANCELLED")) << qPrintable(part);
    EXPECT_TRUE(part.contains(QRegularExpression("CANCELLED\\s*\\n\\s*385.00\\s*\\n"))) << qPrintable(part);
    EXPECT_FALSE(part.contains("1,100.00")) << qPrintable(part);
    EXPECT_TRUE(text.left(charged).contains("Lumbosacral Spine - CANCELLED")) << qPrintable(text);
    w.Unload();
}

TEST_F(ReprintWindow, TheCostCentreReprintNamesTheStayAndWritesItsAuditRow)
{
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown);
    frmReprint &w = open();
    find(w, "930002");
    ui::Click(w.cmdViewCharges);
    ui::ClickCell(w.grdTable, 3, frmReprint::colCode); // C930002, entered by 1001
    w.ReprintChargeSlip();
    EXPECT_EQ(shown.caption, "Charge Slip C930002");
    EXPECT_EQ(shown.parameters.mid(0, 9),
              (QStringList{"C930002", " COST CENTER SLIP", "", "LEDESMA, RAMON CRUZ",
                           "C0001 - Harbor Shipping Corp.", "930002", "Navarro, Teresa", "/", "1001"}));
    for (const char *line : {"C930002", "12/11/2026", "Hand AP/Oblique", "Tan, Robert", "Navarro, Teresa"})
        EXPECT_TRUE(shown.text.contains(line)) << line << "\n" << qPrintable(shown.text);
    EXPECT_EQ(
        rowsOf(
            "SELECT EmployeeID, Activity FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'REPRINT CHARGE%'"),
        "1001|REPRINT CHARGE SLIP; CSNUM:C930002");
    EXPECT_EQ(sentStarting("RADIOLOGY..spRadio_ChargesbySlip"),
              QStringList{"RADIOLOGY..spRadio_ChargesbySlip 'C930002','1001'"});
    w.Unload();
}

TEST_F(ReprintWindow, TheRequestingDoctorAndTheEncodersName)
{
    frmReprint &w = open();
    EXPECT_EQ(w.GetRequestingDoctor("C930001", "I"), "Garcia, Elena");
    EXPECT_EQ(w.GetRequestingDoctor("C999999", "O"), "");
    EXPECT_EQ(sentStarting("Radiology..spRadio_GetRequestingDoctor").first(),
              "Radiology..spRadio_GetRequestingDoctor 'C930001', 'I'");
    EXPECT_EQ(cashier::GetEmployeeName("2001"), "Dela Cruz, Juan");
    EXPECT_EQ(cashier::GetEmployeeName("0000"), "");
    w.Unload();
}

} // namespace
