// The credit memo as a cashier uses it on the demo department: an OR
// number typed and its cancelled exams listed with the patient; the memo
// issued for every listed exam (XR15, CT15), its refund form read back, the
// stored advices, memo rows, counter and audit row, and the patient's ledger
// after; refusals that write nothing; two programs drawing numbers at once.
#include "ledger_fixture.h"

#include "cashier/frmcreditmemo.h"
#include "cashier/frmledger.h"
#include "cashier/statements.h"

#include "support/child_process.h"
#include "support/saving_rows.h"

namespace {

using common::Prog;

// The parent test hands its child programs the folder of the database copy through this variable.
// Both sides use the one constant, so the name set and the name read cannot drift apart.
const char *const MemoFolderVariable = "RAD_CREDIT_MEMO_FOLDER";

// The readers give a result as one string, fields joined by a bar and rows by a semicolon, so a
// test can compare the stored state with a literal or with the same string taken earlier.
class CreditMemoWindow : public CashierTest {
protected:
    // The steps are queued before Show, because a modal Show returns only once the window is
    // closed; each use therefore has to end with Close or with an issue that closes the window.
    // The Pending check then shows that the queued steps and answers were used up.
    void open(const std::function<void(frmCreditMemo &)> &use)
    {
        dialogs.OnShow<frmCreditMemo>(use);
        frmCreditMemo::Default().Show(platform::vbModal);
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
    // Clears the box first, because typed keys would otherwise be added to the number of an
    // earlier call; the return key starts the lookup.
    static void typeOR(frmCreditMemo &w, const QString &text)
    {
        w.txtCSlip->SetText(QString());
        ui::Type(w.txtCSlip, text);
        ui::Press(w.txtCSlip, platform::vbKeyReturn);
    }
    static QStringList items(frmCreditMemo &w)
    {
        QStringList out;
        // Row 0 holds the headings, so exams start at row 1. Rows without an item are passed over,
        // which makes a cleared grid give an empty list.
        for (int r = 1; r < w.grdExams->Rows(); ++r)
            if (!w.grdExams->TextMatrix(r, frmCreditMemo::colItem).isEmpty())
                out << w.grdExams->TextMatrix(r, frmCreditMemo::colRevenue) + " " +
                           w.grdExams->TextMatrix(r, frmCreditMemo::colItem);
        return out;
    }
    // The order by AdviseID puts an advice stored earlier ahead of the one a test issues, as with
    // XR7 before XR15.
    QString advices(const QString &orNumber)
    {
        return rowsOf(
            QStringLiteral("SELECT AdviseNo, RevenueID, PatientName, ItemID, UnitPrice, Quantity, Amount, "
                           "UserID, IDNum FROM BILLING..tbCashCreditAdvise WHERE ORNumber = '%1' "
                           "ORDER BY AdviseID")
                .arg(orNumber));
    }
    // Reads the whole table and not one receipt, so a test also sees what an issue does to rows of
    // other receipts.
    QString memoRows()
    {
        return rowsOf("SELECT UserID, CsNum, ItemID, ItemDesc, RevenueID, Amount, Quantity, ORNum "
                      "FROM RADIOLOGY..tbRadCreditMemo ORDER BY ORNum, ItemID");
    }
    // Holds the next number to be drawn: 15 before an issue, 16 after it.
    QString counter() { return rowsOf("SELECT CMAdvisenum FROM BILLING..tbAssessmentNum"); }
    // Picks the credit memo's activities alone, so audit rows of other actions cannot disturb the
    // comparison.
    QString audit()
    {
        return rowsOf(
            "SELECT EmployeeID, Activity FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'ISSUE CREDIT%'");
    }
};

// The number has to begin with a capital OR, with nothing before it. Lower case, a leading blank,
// blank text, swapped letters and a lone O are turned away and leave the window as empty as it
// opened.
TEST_F(CreditMemoWindow, AnORNumberOfAnotherFormIsRefused)
{
    open([&](frmCreditMemo &w) {
        EXPECT_FALSE(w.cmdSave->Enabled());
        EXPECT_FALSE(w.cmdReprint->isVisibleTo(&w));
        for (const char *typed : {"or930001", " OR930001", "", "   ", "RO930001", "O"}) {
            SCOPED_TRACE(typed);
            typeOR(w, QString::fromLatin1(typed));
            EXPECT_FALSE(w.cmdSave->Enabled());
            EXPECT_TRUE(items(w).isEmpty());
            EXPECT_EQ(w.txtSname->Text(), "");
        }
        // An empty list alone would not tell a refused number from one that was searched and not
        // found; no search sent for any of the six texts does.
        EXPECT_TRUE(sentStarting("RADIOLOGY..spRadio_SearchRequestCancel_CM").isEmpty());
        ui::Click(w.cmdClose);
    });
}

// Follows one memo from the typed number through the stored rows and the printed form to the
// patient's ledger. The counter stands at 15, so the two exams become XR15 and CT15.
TEST_F(CreditMemoWindow, EveryListedExamIsCreditedUnderOneNumber)
{
    std::vector<reporttext::ShownReport> shown;
    // Set up before the window opens, since the form appears while Save is running. Collecting
    // into a vector lets the test count the forms: one for the memo, not one for each exam.
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &r) { shown.push_back(r); });
    open([&](frmCreditMemo &w) {
        typeOR(w, "OR930001");
        EXPECT_EQ(w.txtAdmNo->Text(), "930001OPD");
        EXPECT_EQ(w.txtHospNo->Text(), "H930001");
        EXPECT_EQ(w.txtSname->Text(), "LEDESMA");
        EXPECT_EQ(w.txtFname->Text(), "PAZ");
        EXPECT_EQ(w.txtMname->Text(), "VILLA");
        EXPECT_EQ(items(w), (QStringList{"XR XR001", "CT CT001"}));
        EXPECT_EQ(w.grdExams->TextMatrix(0, frmCreditMemo::colItem), "ItemID");
        EXPECT_EQ(w.grdExams->ColWidth(frmCreditMemo::colSlip), 1200);
        EXPECT_TRUE(w.cmdSave->Enabled());
        EXPECT_FALSE(w.cmdReprint->isVisibleTo(&w)); // no memo rows yet

        // The mark is a visual aid: a second double-click takes it away.
        ui::DoubleClickCell(w.grdExams, 2, frmCreditMemo::colItem);
        EXPECT_EQ(w.grdExams->TextMatrix(2, frmCreditMemo::colMark), "*");
        ui::DoubleClickCell(w.grdExams, 2, frmCreditMemo::colItem);
        EXPECT_EQ(w.grdExams->TextMatrix(2, frmCreditMemo::colMark), "");
        // Leaves the first exam marked and the second not when Save is clicked. Both are credited
        // all the same, so the mark has no say in what is issued.
        ui::DoubleClickCell(w.grdExams, 1, frmCreditMemo::colItem);
        ui::Click(w.cmdSave);
    });
    // A successful issue closes the window by itself; the duplicate and not-a-number refusals
    // further down leave it open.
    EXPECT_FALSE(frmCreditMemo::Default().IsLoaded());
    // Both exams, marked or not; one number, each with its section's code.
    EXPECT_EQ(advices("OR930001"), "XR15|XR|LEDESMA, PAZ VILLA|XR001|350|1|350|1001|930001OPD;"
                                   "CT15|CT|LEDESMA, PAZ VILLA|CT001|2500|1|2500|1001|930001OPD");
    // Sorted by receipt and item, so CT001 comes before XR001 although the window lists XR first.
    // The last row is another clerk's, for another receipt, and the issue leaves it alone.
    EXPECT_EQ(memoRows(), "1001|OR930001|CT001|CT Brain Plain|CT|2500|1|OR930001;"
                          "1001|OR930001|XR001|Chest PA|XR|350|1|OR930001;"
                          "2001|OR930002|XR002|Chest PA and Lateral|XR|520|1|OR930002");
    // Two exams, one number: the counter moves from 15 to 16 and not to 17.
    EXPECT_EQ(counter(), "16");
    EXPECT_EQ(audit(), "1001|ISSUE CREDIT MEMO; ORNUM:OR930001 CMNUM:15");
    // The call for the first listed exam. Price 350, quantity 1 and amount 350 go as quoted text,
    // like the other values.
    EXPECT_EQ(sentStarting("BILLING..spCash_SaveCMAdvise").first(),
              "BILLING..spCash_SaveCMAdvise 'XR', 'XR15','OR930001','LEDESMA, PAZ VILLA','XR001','350','1',"
              "'350','1001'");
    // The refund form, with the last exam's memo number.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Credit Memo");
    EXPECT_EQ(shown[0].parameters,
              (QStringList{"LEDESMA, PAZ VILLA", "Teresa Navarro", "1200 Quillmere Avenue, Port Alder",
                           "1001", "LEDESMA, PAZ VILLA", "Teresa Navarro", "CT15", "OR930001"}));
    // The total on the form covers both sections: 350 + 2,500 = 2,850.00.
    for (const char *line : {"CREDIT MEMO / REFUND SLIP", "CT15", "Chest PA", "CT Brain Plain", "2,850.00"})
        EXPECT_TRUE(shown[0].text.contains(line)) << line << "\n" << qPrintable(shown[0].text);

    // The patient's X-ray ledger now gives the paid money back: balance 0.
    pickNext("930001OPD");
    // PAZ and ANA share the surname LEDESMA, so the typed name does not single out a stay;
    // pickNext names it before the window opens.
    dialogs.OnShow<frmLedger>([&](frmLedger &w) {
        ui::Type(w.txtSearch, "LEDESMA");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ui::Click(w.cmdView);
    });
    frmLedger::Default().Show(platform::vbModal);
    // The ledger's viewer is still open after Show has returned, so the test looks for it among
    // the open viewers and closes it itself.
    const auto viewers = openViewers();
    ASSERT_EQ(viewers.size(), 1u);
    const reporttext::ShownReport ledger = read(*viewers.front());
    EXPECT_TRUE(ledger.text.contains("CREDIT MEMO XR15 (OR# OR930001)")) << qPrintable(ledger.text);
    EXPECT_TRUE(ledger.text.contains("PAYMENT OR# OR930001"));
    EXPECT_FALSE(ledger.text.contains("CT15")); // the CT section's
    EXPECT_EQ(rowsOf("SELECT SUM(Debit) - SUM(Credit) FROM RADIOLOGY..tbRadioLedger WHERE UserID = '1001'"),
              "0");
    ui::Click(viewers.front()->cmdClose);

    // Opened again, the window starts on an empty OR number: nothing to issue.
    open([&](frmCreditMemo &w) {
        EXPECT_FALSE(w.cmdSave->Enabled());
        typeOR(w, "OR930001");
        // Hidden at the first lookup of this receipt, the reprint button now shows because the
        // issue has stored memo rows for it.
        EXPECT_TRUE(w.cmdReprint->isVisibleTo(&w));
        ui::Click(w.cmdClose);
    });
}

// OR930002 paid XR002 (520.00) and XR003 (600.00); both were cancelled and
// XR002 was credited as XR7. The receipt lists XR003 alone, which is
// credited under the next number (XR15, 600.00); listed again the receipt
// offers nothing, so no exam is credited twice. The ledger then gives back
// the whole 1,120.00 paid: charges 520 + 600 - 520 - 600 = 0, memos
// 520 + 600 = 1,120.00 against the payment of 1,120.00, balance 0.
TEST_F(CreditMemoWindow, ALaterCancellationIsCreditedAndNoExamTwice)
{
    std::vector<reporttext::ShownReport> shown;
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &r) { shown.push_back(r); });
    open([&](frmCreditMemo &w) {
        typeOR(w, "OR930002");
        EXPECT_EQ(items(w), QStringList{"XR XR003"});
        EXPECT_EQ(w.txtAdmNo->Text(), "930003OPD");
        EXPECT_EQ(w.txtSname->Text(), "LEDESMA");
        EXPECT_EQ(w.txtFname->Text(), "ANA");
        EXPECT_TRUE(w.cmdReprint->isVisibleTo(&w)); // XR7's memo rows
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmCreditMemo::Default().IsLoaded());
    // The earlier advice keeps its number and its clerk, 2001; the new one is added beside it
    // under 1001.
    EXPECT_EQ(advices("OR930002"), "XR7|XR|LEDESMA, ANA VILLA|XR002|520|1|520|2001|930003OPD;"
                                   "XR15|XR|LEDESMA, ANA VILLA|XR003|600|1|600|1001|930003OPD");
    // Unlike the advices, the memo rows of a receipt are replaced: XR002's row from clerk 2001 is
    // gone and just the exam of this issue remains.
    EXPECT_EQ(memoRows(), "1001|OR930002|XR003|Skull AP/Lateral|XR|600|1|OR930002");
    EXPECT_EQ(counter(), "16");
    EXPECT_EQ(audit(), "1001|ISSUE CREDIT MEMO; ORNUM:OR930002 CMNUM:15");
    ASSERT_EQ(shown.size(), 1u);
    // Passes over the first six values. The form has to name the number just issued, not the XR7
    // found on the same receipt.
    EXPECT_EQ(shown[0].parameters.mid(6), (QStringList{"XR15", "OR930002"}));

    // Typed again, the receipt lists nothing more to credit.
    open([&](frmCreditMemo &w) {
        typeOR(w, "OR930002");
        EXPECT_TRUE(items(w).isEmpty());
        ui::Click(w.cmdClose);
    });

    pickNext("930003OPD");
    dialogs.OnShow<frmLedger>([&](frmLedger &w) {
        ui::Type(w.txtSearch, "LEDESMA");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ui::Click(w.cmdView);
    });
    frmLedger::Default().Show(platform::vbModal);
    const auto viewers = openViewers();
    ASSERT_EQ(viewers.size(), 1u);
    const reporttext::ShownReport ledger = read(*viewers.front());
    // Both memos have to appear: without XR15 the ledger would be 600 short of the payment,
    // without XR7 it would be 520 short.
    EXPECT_TRUE(ledger.text.contains("CREDIT MEMO XR7 (OR# OR930002)")) << qPrintable(ledger.text);
    EXPECT_TRUE(ledger.text.contains("CREDIT MEMO XR15 (OR# OR930002)")) << qPrintable(ledger.text);
    EXPECT_EQ(rowsOf("SELECT SUM(Debit) - SUM(Credit) FROM RADIOLOGY..tbRadioLedger WHERE UserID = '1001'"),
              "0");
    ui::Click(viewers.front()->cmdClose);
}

// An exam of the list credited meanwhile (at another workstation) refuses
// the whole memo: the duplicate message, nothing written, no number drawn.
TEST_F(CreditMemoWindow, AnExamCreditedMeanwhileRefusesTheWholeMemo)
{
    // The advices are left out of this snapshot because the test adds one itself; they are
    // compared on their own at the end.
    const QString before = memoRows() + "/" + counter();
    open([&](frmCreditMemo &w) {
        typeOR(w, "OR930001");
        EXPECT_EQ(items(w), (QStringList{"XR XR001", "CT CT001"}));
        // Plays the other workstation. The row goes in after the list was read, so the window
        // still offers CT001 and only a new check at Save can find the advice.
        db->Execute("INSERT INTO BILLING..tbCashCreditAdvise (AdviseNo, RevenueID, ORNumber, PatientName, "
                    "ItemID, UnitPrice, Quantity, Amount, UserID, IDNum, HospNum, TransDate) VALUES ('CT9', "
                    "'CT', 'OR930001', 'LEDESMA, PAZ VILLA', 'CT001', 2500, 1, 2500, '2001', '930001OPD', "
                    "'H930001', getdate())");
        // The current exam (XR001) has no advice; the other one has.
        ui::ClickCell(w.grdExams, 1, frmCreditMemo::colItem);
        // Queued ahead of the click, because the message comes up while Save is still running.
        dialogs.Answer("Credit Memo for Item CT001 already issued!");
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Messages().back().title, "Duplicate ORNum");
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Information);
        // With Save switched off the outdated list cannot be sent again, while the window stays
        // open for another number.
        EXPECT_FALSE(w.cmdSave->Enabled());
        EXPECT_TRUE(w.IsLoaded());
        ui::Click(w.cmdClose);
    });
    // The other workstation's advice is the only one. XR001 had none and could have been credited,
    // but the memo is issued whole or not at all.
    EXPECT_EQ(advices("OR930001"), "CT9|CT|LEDESMA, PAZ VILLA|CT001|2500|1|2500|2001|930001OPD");
    EXPECT_EQ(memoRows() + "/" + counter(), before);
    EXPECT_EQ(audit(), "");
}

// Each run spoils the second row, CT001, in one column: letters as the amount, then nothing as the
// quantity. The first row stays good, so an issue that wrote each row before checking the next
// would leave XR001 behind and the comparison would fail.
TEST_F(CreditMemoWindow, AListedAmountOrQuantityThatIsNoNumberWritesNothing)
{
    const QString before = advices("OR930001") + "/" + memoRows() + "/" + counter();
    struct Case {
        int column;
        const char *text;
    };
    for (const Case c : {Case{frmCreditMemo::colAmount, "abc"}, Case{frmCreditMemo::colQuantity, ""}}) {
        SCOPED_TRACE(c.column);
        open([&](frmCreditMemo &w) {
            typeOR(w, "OR930001");
            // Set after the lookup, which fills the grid and would write over it.
            w.grdExams->SetTextMatrix(2, c.column, QString::fromLatin1(c.text));
            dialogs.Answer(
                "The quantity or amount of item CT001 is not a number. No credit memo was issued.");
            ui::Click(w.cmdSave);
            EXPECT_TRUE(w.IsLoaded());
            ui::Click(w.cmdClose);
        });
        EXPECT_EQ(advices("OR930001") + "/" + memoRows() + "/" + counter(), before);
    }
}

// The first lookup is there to fill the boxes. One that finds nothing has to empty them again, or
// the former patient would stand beside a receipt that is not hers.
TEST_F(CreditMemoWindow, AReceiptWithoutCancelledExamsShowsNoPatient)
{
    open([&](frmCreditMemo &w) {
        typeOR(w, "OR930001");
        EXPECT_EQ(w.txtSname->Text(), "LEDESMA");
        // An apostrophe goes in quoted and finds nothing.
        typeOR(w, "OR9'9");
        EXPECT_EQ(w.txtSname->Text(), "");
        EXPECT_EQ(w.txtHospNo->Text(), "");
        EXPECT_EQ(w.txtAdmNo->Text(), "");
        EXPECT_TRUE(items(w).isEmpty());
        EXPECT_FALSE(w.cmdSave->Enabled());
        EXPECT_FALSE(w.cmdReprint->isVisibleTo(&w));
        // A double-click on the empty list does nothing.
        ui::DoubleClickCell(w.grdExams, 1, 1);
        EXPECT_EQ(w.grdExams->TextMatrix(1, frmCreditMemo::colMark), "");
        ui::Click(w.cmdClose);
    });
    // Default gives the same window object after it was closed, so a stay left in IdNum would
    // outlive the patient shown.
    EXPECT_EQ(frmCreditMemo::Default().IdNum, "");
    EXPECT_EQ(counter(), "15");
}

// Fails the audit row, the memo rows and the second exam's advice in turn. The text 'CT15' is met
// only after XR15 has been sent, so that run shows that rows already written by the same issue,
// and the number drawn, are taken back.
TEST_F(CreditMemoWindow, AFailureAtAnyStatementOfTheIssueStoresNothing)
{
    const QString before = advices("OR930001") + "/" + memoRows() + "/" + counter() + "/" + audit();
    for (const char *failing :
         {"spBuild_LogUserUpdate", "INSERT INTO RADIOLOGY..tbRadCreditMemo", "'CT15'"}) {
        SCOPED_TRACE(failing);
        open([&](frmCreditMemo &w) {
            typeOR(w, "OR930001");
            // Lives until the end of this block, so the reads that compare the tables afterwards
            // run without it.
            rows::FailAtStatement fail(*db, QString::fromLatin1(failing));
            dialogs.Answer("The credit memo was not issued.");
            ui::Click(w.cmdSave);
            // The test accepts a window that closed and one that stayed after the failure; the
            // modal Show still needs it closed to return.
            if (w.IsLoaded()) ui::Click(w.cmdClose);
        });
        EXPECT_EQ(advices("OR930001") + "/" + memoRows() + "/" + counter() + "/" + audit(), before);
    }
}

// A child program drawing twenty credit-memo numbers, each in its own
// transaction as an issue draws it.
TEST(CreditMemoChild, DISABLED_DrawsTwentyNumbers)
{
    // An ordinary run passes over a DISABLED_ test. The parent starts it by name, and started
    // without the folder it stops at the assertion.
    const QString folder = servertest::childValue(MemoFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    auto db = std::make_shared<server::EmbeddedConnection>(folder);
    db->Open();
    for (int i = 0; i < 20; ++i) {
        // One transaction for each number lets the two programs take turns at the counter instead
        // of one holding it for all twenty.
        platform::Transaction draw(*db);
        const QString number = db->Execute(cashier::sql::DrawCreditMemoNumber()).Text(0);
        draw.Commit();
        // Said only after the commit, so a number the parent counts is one really taken from the
        // counter.
        servertest::childSays(("number " + number).toUtf8().constData());
    }
}

// Two children draw twenty numbers each from one folder. Starting at 15 that gives 15 to 54 and
// leaves the counter at 55; a shared number would show as fewer than 40 once duplicates are
// removed.
TEST_F(CreditMemoWindow, TwoProgramsDrawingAtOnceNeverShareANumber)
{
    // The test gives up its own connection while the children work on the folder, and opens it
    // again to read the counter.
    db->Close();
    std::vector<std::unique_ptr<servertest::ChildTest>> children;
    // Both children are started before either is waited for, so that their draws can overlap.
    for (int i = 0; i < 2; ++i)
        children.push_back(std::make_unique<servertest::ChildTest>(
            "CreditMemoChild.DISABLED_DrawsTwentyNumbers", MemoFolderVariable, dir.path()));
    QStringList numbers;
    for (auto &child : children) {
        QProcess &p = child->process();
        ASSERT_TRUE(p.waitForFinished(-1));
        // Joins the part the child object holds with the part still unread in the process, so that
        // no number line is missed.
        const QString said = child->output() + QString::fromLocal8Bit(p.readAllStandardOutput());
        ASSERT_EQ(p.exitCode(), 0) << said.toStdString() << p.readAllStandardError().toStdString();
        // The test framework prints lines of its own to the same output, so only marked lines
        // count. "number 15" loses its first seven characters and leaves "15"; trimming drops a
        // carriage return.
        for (const QString &l : said.split('\n'))
            if (l.startsWith("number ")) numbers << l.mid(7).trimmed();
    }
    // Checked before duplicates are removed, so that a lost line is not mistaken for a shared
    // number.
    ASSERT_EQ(numbers.size(), 40);
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 40);
    db->Open();
    EXPECT_EQ(counter(), "55");
}

} // namespace
