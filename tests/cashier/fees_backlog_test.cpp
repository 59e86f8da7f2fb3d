// The cash back-log entry as the cashier meets it behind "Manual Posting" on
// the demo department: assessment XR9401 (unpaid, an exam and Dr. Garcia's
// fee) looked up and given manual receipt OR950001; XR9402 already paid;
// LB9403 the laboratory's.
#include "fees_fixture.h"

#include "cashier/backlog_rules.h"
#include "cashier/frmbacklog.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"

#include "support/saving_rows.h"

namespace {

// Each test drives the entry window from inside a handler passed to open, then reads the tables
// back once the window is gone; the SQL helpers check what was stored, not what the window shows.
class BackLogTest : public CashFeesTest {
protected:
    // The handler has to be registered before the click, since the click shows the window and runs
    // user inside it. A failed ASSERT in user leaves only that handler, so the window is still
    // closed below and the test goes on after open.
    void open(const std::function<void(frmBackLog &)> &user)
    {
        frmMain &main = start();
        ASSERT_TRUE(main.btnRequestEntry->Enabled()) << "right 43 or numbered setting 6 missing in the demo";
        bool shown = false;
        dialogs.OnShow<frmBackLog>([&](frmBackLog &w) {
            shown = true;
            user(w);
            // A successful save closes the window by itself, so Close is clicked only when the
            // window is still there.
            if (w.IsLoaded()) ui::Click(w.cmdClose);
        });
        ui::Click(main.btnRequestEntry);
        EXPECT_TRUE(shown);
    }
    static void find(frmBackLog &w, const QString &slip)
    {
        w.txtChargeSlip->SetText(slip);
        ui::Click(w.cmdFind);
    }
    // MIN and MAX together cover every line of the slip: equal halves mean all lines agree. ISNULL
    // keeps an unpaid line in the comparison, as MIN and MAX skip nulls. A slip with only one of
    // its lines paid would show "-" on one side and the receipt on the other.
    QString receiptsOf(const QString &slip)
    {
        return scalar(
            QStringLiteral("SELECT MIN(ISNULL(ORNumber, '-')) + '/' + MAX(ISNULL(ORNumber, '-')) + '/' "
                           "+ MIN(RecordStatus) + MAX(RecordStatus) FROM BILLING..tbCashAssessment "
                           "WHERE RefNum = '%1'")
                .arg(slip));
    }
    // Takes the newest back-log row by LogID, its three columns joined by "|". The result is empty
    // when no such row exists, which the failure test relies on.
    QString audit()
    {
        return scalar(
            "SELECT TOP 1 EmployeeID + '|' + Module + '|' + Activity FROM BUILD_FILE..tbUserLog WHERE "
            "Activity LIKE 'Back Log entry%' ORDER BY LogID DESC");
    }
};

TEST_F(BackLogTest, AManualReceiptIsRecordedOnTheAssessmentWithItsAuditRow)
{
    open([&](frmBackLog &w) {
        EXPECT_EQ(w.Caption(), "Cash Assessment Back Log Entry - Teresa Navarro");
        EXPECT_FALSE(w.cmdSave->Enabled());
        // An empty box looks up nothing.
        w.txtChargeSlip->SetText("  ");
        ui::Click(w.cmdFind);
        EXPECT_FALSE(w.cmdSave->Enabled());

        // The doubled blanks are the slip's own: " XR9401 " is set into the sentence untrimmed,
        // between the sentence's single blanks.
        dialogs.Answer("Reference Number  XR9401  was not found in cash assessment file.");
        find(w, " XR9401 "); // blanks kept in the look-up: not found
        EXPECT_FALSE(w.cmdSave->Enabled());
        find(w, "XR9401");
        ASSERT_TRUE(w.cmdSave->Enabled());
        EXPECT_EQ(w.grdDetails->TextMatrix(0, 3), "Patient Name");
        EXPECT_EQ(w.grdDetails->TextMatrix(1, 3), "VILLANUEVA, PAOLO SANTOS");
        EXPECT_EQ(w.grdDetails->TextMatrix(1, 5), "XR");

        // Blanks around the numbers go to the server trimmed; the audit
        // text keeps the slip as typed.
        w.txtChargeSlip->SetText("XR9401 ");
        ui::Type(w.txtORNum, " OR950001 ");
        dialogs.Answer("Done.");
        ui::Click(w.cmdSave);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(dialogs.Messages().back().title, common::ProgramTitle);
    // Both lines carry the receipt without its typed blanks, and "11" is the lowest and the
    // highest RecordStatus, each 1.
    EXPECT_EQ(receiptsOf("XR9401"), "OR950001/OR950001/11");
    EXPECT_EQ(audit(), "1001|CTSCAN|Back Log entry. Chargeslip : XR9401 ");
    // The log remark keeps the slip as typed too.
    EXPECT_TRUE(scalar("SELECT Remarks FROM Radiology..tbRadiology_UserLogin WHERE EmployeeID = '1001' AND "
                       "LogOutDate IS NULL ORDER BY logsequence DESC")
                    .endsWith("Chargeslipnumber XR9401 ; "));
    // Nothing left pending means each queued answer met its message; a message that never came
    // would leave its answer here.
    EXPECT_EQ(dialogs.Pending(), 0u);

    // Opened again: empty, Save disabled.
    open([&](frmBackLog &w) {
        EXPECT_FALSE(w.cmdSave->Enabled());
        EXPECT_TRUE(w.txtChargeSlip->Text().isEmpty());
    });
}

// Save has no access key: Alt+S, pressed as a clerk reaches for it, types
// nothing into the receipt box, and the receipt is stored as typed.
TEST_F(BackLogTest, AnAltChordNoButtonAnswersLeavesTheReceiptAsTyped)
{
    open([&](frmBackLog &w) {
        find(w, "XR9401");
        ASSERT_TRUE(w.cmdSave->Enabled());
        ui::Type(w.txtORNum, "OR950001");
        // The chord carries the text "s", so a box that took the letter would read "OR950001s".
        ui::Chord(w.txtORNum, Qt::Key_S, Qt::AltModifier, "s");
        EXPECT_EQ(w.txtORNum->Text(), "OR950001");
        EXPECT_TRUE(w.IsLoaded());
        dialogs.Answer("Done.");
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(receiptsOf("XR9401"), "OR950001/OR950001/11");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(BackLogTest, LeavingTheBoxLooksTheSlipUpOnce)
{
    open([&](frmBackLog &w) {
        // Typed, then the receipt box: the slip is looked up on leaving.
        ui::Type(w.txtChargeSlip, "XR9401");
        ui::Click(w.txtORNum);
        EXPECT_TRUE(w.cmdSave->Enabled());
        // Typed, then the find button: one look-up, one message.
        w.txtChargeSlip->SetText(QString());
        ui::Type(w.txtChargeSlip, "NOSUCH");
        dialogs.Answer("Reference Number NOSUCH was not found in cash assessment file.");
        // The click both takes the focus from the slip box and presses the button, two reasons to
        // look up. Only one answer is queued, and the message count after the window closes must
        // be 1; the XR9401 look-up found its slip and said nothing.
        ui::Click(w.cmdFind);
        EXPECT_EQ(w.grdDetails->TextMatrix(1, 3), "VILLANUEVA, PAOLO SANTOS"); // the earlier line stays
    });
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(BackLogTest, RefusalsWriteNothing)
{
    // Counted before the window opens, so the comparison at the end covers everything the refused
    // saves might have logged.
    const QString logRows = scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog");
    struct Case {
        const char *name, *slip, *orNum, *message;
    };
    // The rows run in one window, so their order is free only while each is refused: a save that
    // went through would close the window for the rows after it. The first row leaves both boxes
    // empty to show which check comes first.
    const Case cases[] = {
        {"both empty: the receipt asked first", "", "", "OR Number is required!"},
        {"no charge slip", "", "OR950002", "Charge slip number is required!"},
        {"blanks only pass the window, not the server", " ", " ", "Charge slip number is required!"},
        {"a slip no assessment has", "ZZ0001", "OR950002", "Charge slip ZZ0001 is not a cash assessment"},
        {"another department's assessment", "LB9403", "OR950002",
         "Charge slip LB9403 is not a cash assessment"},
        {"already paid", "XR9402", "OR950002", "Charge slip XR9402 has nothing left to pay"},
        {"a receipt of another slip", "XR9401", "OR940040", "Official receipt OR940040 is already recorded"},
    };
    open([&](frmBackLog &w) {
        // This look-up only enables Save. The cases then overwrite both boxes without looking up
        // again, so the refusals answer the text in the boxes, not the line in the grid.
        find(w, "XR9401");
        ASSERT_TRUE(w.cmdSave->Enabled());
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            w.txtChargeSlip->SetText(QString::fromLatin1(c.slip));
            w.txtORNum->SetText(QString::fromLatin1(c.orNum));
            dialogs.Answer(QString::fromLatin1(c.message));
            ui::Click(w.cmdSave);
            EXPECT_TRUE(w.IsLoaded());
        }
    });
    EXPECT_EQ(receiptsOf("XR9401"), "-/-/");
    // XR9402 keeps the receipt OR940040, the same one the last case tried to put on XR9401.
    EXPECT_EQ(receiptsOf("XR9402"), "OR940040/OR940040/11");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog"), logRows);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(BackLogTest, AFailedAuditRowLeavesTheAssessmentUnpaid)
{
    open([&](frmBackLog &w) {
        find(w, "XR9401");
        w.txtORNum->SetText("OR950003");
        // Only the audit procedure's statement is made to fail, and only until this handler
        // returns, so the checks after the window closes run undisturbed.
        rows::FailAtStatement failing(common::Db(), "BUILD_FILE..spBuild_LogUserUpdate");
        dialogs.Answer("");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded()); // the error shown, the window kept
        // Shows that the receipt's own statement was sent once. Without this, the unpaid slip
        // below could just mean that the save was never tried.
        EXPECT_EQ(failing.texts.filter("spRadio_BackEntry").size(), 1);
    });
    EXPECT_EQ(receiptsOf("XR9401"), "-/-/");
    EXPECT_TRUE(audit().isEmpty());
    EXPECT_FALSE(scalar("SELECT Remarks FROM Radiology..tbRadiology_UserLogin WHERE EmployeeID = '1001' AND "
                        "LogOutDate IS NULL ORDER BY logsequence DESC")
                     .contains("Chargeslipnumber"));
}

// Needs no window or database: the rule is a plain function of the gate setting, the authorized
// code and the logged-in user. The authorized code wins only when the gate is asked and the code
// is not empty.
TEST(BackLogAuditUser, TheGateNamesTheUserOnlyWhenPassed)
{
    struct Case {
        const char *name;
        bool loginId;
        const char *authorized, *expected;
    };
    const Case cases[] = {
        {"no gate asked", false, "9001", "1001"},
        {"gate asked and passed", true, "9001", "9001"},
        {"gate asked, nobody passed it yet", true, "", "1001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            cashier::BackLogAuditUser(c.loginId, QString::fromLatin1(c.authorized), QStringLiteral("1001")),
            QString::fromLatin1(c.expected));
    }
}

TEST_F(BackLogTest, WithTheGateAskedButNotPassedTheAuditNamesTheLoggedInUser)
{
    open([&](frmBackLog &w) {
        // Set inside the handler, after the main window has started and before the save reads
        // them. This is the table's last case above, carried through to the stored audit row.
        common::Prog.SetupLoginID = true;
        common::Prog.AuthorizedEmployeeCode.clear();
        find(w, "XR9401");
        w.txtORNum->SetText("OR950004");
        dialogs.Answer("Done.");
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(audit(), "1001|CTSCAN|Back Log entry. Chargeslip : XR9401");
}

} // namespace
