// The paid-assessment list on the demo department: nothing listed until a
// search; the X-ray section's paid lines by patient or receipt; a search
// finding nothing keeps the list; Process hands the current line's receipt
// (every line of it, in the list's order, after sorting too) to the
// assessment window with the patient's name; the refusals.
#include "cash_fixture.h"

#include "assessment/frmassess.h"
#include "cashier/frmcashcommunication.h"
#include "components/logindialog.h"

namespace {

using common::Prog;

class CashPaidAssessments : public CashWindowsTest {
protected:
    void openPaidList(const std::function<void(frmCashCommunication &)> &use)
    {
        dialogs.OnShow<frmCashCommunication>(use);
        frmCashCommunication::Default().Show(platform::vbModal);
    }
    static void search(frmCashCommunication &w, const QString &text)
    {
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, text);
        ui::Press(w.txtSearch, platform::vbKeyReturn);
    }
    // Each line as "receipt item".
    static QStringList lines(frmCashCommunication &w)
    {
        QStringList out;
        for (int r = 1; r < w.grdListing->Rows(); ++r)
            out << w.grdListing->TextMatrix(r, frmCashCommunication::colORNumber) + " " +
                       w.grdListing->TextMatrix(r, frmCashCommunication::colItemID);
        return out;
    }
};

TEST_F(CashPaidAssessments, ListsTheSectionsPaidLinesByPatientOrReceipt)
{
    openPaidList([&](frmCashCommunication &w) {
        EXPECT_EQ(w.Caption(), "Paid Assessment");
        EXPECT_EQ(w.Label6->Caption(), "Paid Cash Assessment");
        EXPECT_EQ(w.grdListing->Rows(), 1);
        search(w, "DELA CRUZ");
        // Pedro Dela Cruz's paid X-ray lines; his revoked X-ray and paid CT
        // are not the section's paid lines.
        EXPECT_EQ(lines(w), (QStringList{"OR380001 XR001", "OR380001 XR003", "OR380001 XR004"}));
        platform::FlexGrid &g = *w.grdListing;
        EXPECT_EQ(g.TextMatrix(1, frmCashCommunication::colPatientName), "DELA CRUZ, PEDRO SANTOS");
        EXPECT_EQ(g.TextMatrix(1, 5), "Chest PA");
        for (int c : {7, 8, 9})
            EXPECT_EQ(g.ColWidth(c), 0) << c;
        EXPECT_NEAR(g.ColWidth(3), 2500, 15);
        EXPECT_NEAR(g.ColWidth(4), 500, 15);
        // A receipt already charged is still a paid one.
        search(w, "OR380004");
        EXPECT_EQ(lines(w), QStringList{"OR380004 XR001"});
        // Nothing found: the list stays.
        search(w, "O'NOBODY");
        EXPECT_EQ(lines(w), QStringList{"OR380004 XR001"});
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{});
    // Close writes the exit remark, and the unloading again.
    EXPECT_EQ(remarks(), "Open Cash Communication Form;Exit Cash Communication Form;Exit Cash Communication "
                         "Form;");
}

// The whole section listed and sorted by item, the receipt's lines stand
// apart; each processing hands every line of the current line's receipt,
// in the list's order, whichever of its lines is current.
TEST_F(CashPaidAssessments, ProcessHandsTheReceiptsLinesToTheAssessmentWindow)
{
    openPaidList([&](frmCashCommunication &w) {
        search(w, "");
        ui::ClickCell(w.grdListing, 0, frmCashCommunication::colItemID);
        QList<int> rows;
        QStringList items;
        for (int r = 1; r < w.grdListing->Rows(); ++r)
            if (w.grdListing->TextMatrix(r, frmCashCommunication::colORNumber) == "OR380001") {
                rows << r;
                items << w.grdListing->TextMatrix(r, frmCashCommunication::colItemID);
            }
        ASSERT_EQ(rows.size(), 3);
        EXPECT_GT(rows.last() - rows.first(), 2) << "the receipt's lines are not apart";
        const QString expected = "|" + items.join('|');
        EXPECT_EQ(expected, "|XR001|XR003|XR004");
        for (int current : {rows.last(), rows.first()}) {
            dialogs.OnShow<frmAssess>([&](frmAssess &a) {
                EXPECT_EQ(a.ItemID, expected);
                EXPECT_TRUE(a.Paid);
                EXPECT_EQ(a.OrNumber, "OR380001");
                EXPECT_EQ(a.txtSname->Text(), "DELA CRUZ, PEDRO SANTOS");
                dialogs.Answer("Abandon current entry?", platform::vbYes);
                a.Unload();
            });
            if (current == rows.last()) {
                ui::ClickCell(w.grdListing, current, frmCashCommunication::colPatientName);
                ui::Click(w.cmdProcess);
            } else {
                ui::DoubleClickCell(w.grdListing, current, frmCashCommunication::colPatientName);
            }
            EXPECT_EQ(w.OrNumber(), "OR380001");
        }
        // The list is as it was.
        EXPECT_EQ(w.grdListing->TextMatrix(rows.first(), frmCashCommunication::colORNumber), "OR380001");
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(remarks().contains("Click Process; ")) << remarks().toStdString();
}

// Nothing listed: Process says so and hands nothing over.
TEST_F(CashPaidAssessments, ProcessNeedsAListedLine)
{
    openPaidList([&](frmCashCommunication &w) {
        dialogs.Answer("choose a paid assessment first");
        ui::Click(w.cmdProcess);
        search(w, "ZZZ");
        dialogs.Answer("choose a paid assessment first");
        ui::Click(w.cmdProcess);
        EXPECT_TRUE(w.OrNumber().isEmpty());
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
}

// With administrator log-ins on, each processing asks for one; refused,
// nothing is handed over, though the receipt is taken.
TEST_F(CashPaidAssessments, ProcessAsksTheAdministratorFirst)
{
    openPaidList([&](frmCashCommunication &w) {
        search(w, "OR380004");
        Prog.SetupLoginID = true;
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::DoubleClickCell(w.grdListing, 1, frmCashCommunication::colPatientName);
        EXPECT_EQ(w.OrNumber(), "OR380004");
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_FALSE(remarks().contains("Click Process; "));
}

} // namespace
