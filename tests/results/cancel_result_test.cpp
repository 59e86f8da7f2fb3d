// Withdrawing a result as the user does it: the verified-result cancellation
// (look the result up by both numbers, check it, give a reason, confirm) and
// the cancellation by request number (details with F12, Delete).
#include "periphery_fixture.h"

#include "results/frmcancelresult.h"
#include "results/frmrequestnumentry.h"

#include "platform/forms/keys.h"

namespace {

// Drives the verified-result window through its own controls. A test hands its steps to use(),
// which runs them while the window is open, and checks the database once the window has closed.
class CancelVerified : public PeripheryTest {
protected:
    // The user's steps in the window, then the window closed if still open.
    void use(const std::function<void(frmRequestNumEntry &)> &steps)
    {
        // Registered before Show, because a modal Show returns only after the window has closed;
        // the steps have to run from inside it.
        dialogs.OnShow<frmRequestNumEntry>([&](frmRequestNumEntry &w) {
            steps(w);
            // A successful cancellation has already closed the window. In the other cases it is
            // still open and must be closed here, or Show would not return.
            if (w.IsLoaded()) ui::Click(w.cmdCancel);
        });
        frmRequestNumEntry::Default().Show(platform::vbModal);
    }
    static void retrieve(frmRequestNumEntry &w, const QString &request, const QString &hosp)
    {
        // Both boxes are emptied first, so a number left from an earlier look-up cannot mix with
        // the one typed now.
        w.txtRequestNum->SetText(QString());
        w.txtHospNum->SetText(QString());
        ui::Type(w.txtRequestNum, request);
        ui::Type(w.txtHospNum, hosp);
        ui::Click(w.cmdRetrieve);
    }
};

} // namespace

TEST_F(CancelVerified, BothNumbersAreNeededAndAnUnknownResultIsSaidSo)
{
    use([&](frmRequestNumEntry &w) {
        EXPECT_EQ(w.Caption(), "Verified Result Cancellation");
        EXPECT_FALSE(w.cmdDelete->Enabled());
        // Answers are queued before the click that raises the message, since the click does not
        // return until the box is answered. Pending() being 0 at the end shows that no expected
        // message failed to appear.
        dialogs.Answer("Please provide Patient request's ACCESSION and HOSPITAL number.");
        ui::Click(w.cmdRetrieve);
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Information);
        // One number is not enough: with R1 typed and the hospital number still empty, the same
        // message comes again.
        dialogs.Answer("Please provide Patient request's ACCESSION and HOSPITAL number.");
        ui::Type(w.txtRequestNum, "R1");
        ui::Click(w.cmdRetrieve);

        // The text puts the hospital number first, so request R3 with hospital number H1 reads
        // H1-R3.
        dialogs.Answer("Result not found! (H1-R3)");
        retrieve(w, "R3", "H1");
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
        EXPECT_FALSE(w.cmdDelete->Enabled());
        EXPECT_EQ(w.txtExam->Text(), "");
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(CancelVerified, ARetrievedResultIsCancelledWithAReasonAndCanBeEnteredAgain)
{
    use([&](frmRequestNumEntry &w) {
        retrieve(w, "R1", "H1");
        EXPECT_EQ(w.txtExam->Text(), "Chest PA");
        EXPECT_EQ(w.txtPatientName->Text(), "Ana SANTOS");
        EXPECT_EQ(w.txtDateVerified->Text(), "12/08/2026 10:30:00");
        ASSERT_TRUE(w.cmdDelete->Enabled());

        // A changed number is not what was checked: retrieve again first.
        ui::Type(w.txtRequestNum, "0");
        EXPECT_FALSE(w.cmdDelete->Enabled());
        retrieve(w, "R1", "H1");
        ASSERT_TRUE(w.cmdDelete->Enabled());

        // No reason: said so whatever the answer; No cancels nothing.
        dialogs.Answer("Proceed on Result Cancellation?", platform::vbYes);
        dialogs.Answer("Reason for cancellation or result is empty");
        ui::Click(w.cmdDelete);
        EXPECT_EQ(dialogs.Messages().back().title, "Radiology");
        ui::Type(w.txtCancelReason, "wrong patient's films");
        dialogs.Answer("Proceed on Result Cancellation?", platform::vbNo);
        ui::Click(w.cmdDelete);
        // The status is still V after both the missing reason and the No; only the confirmed
        // cancellation below turns it into X.
        EXPECT_EQ(status("R1"), "V");

        dialogs.Answer("Proceed on Result Cancellation?", platform::vbYes);
        dialogs.Answer("Request already updated. You can now enter new result.");
        ui::Click(w.cmdDelete);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(status("R1"), "X");
    // The withdrawn text is kept in the history, with the typed reason after "CANCELLED: ". The
    // apostrophe in the reason must arrive unchanged.
    EXPECT_EQ(scalar("SELECT Reason FROM RADIOLOGY..tbXrResultHistory WHERE Interpretation = 'Clear lungs.'"),
              "CANCELLED: wrong patient's films");
}

// Retrieved and checked, then verified again by another radiologist at
// another workstation: the cancellation withdraws nothing until the result
// is retrieved again, and then withdraws the result as it now stands.
TEST_F(CancelVerified, AResultChangedAfterItWasRetrievedIsRetrievedAgainFirst)
{
    // Taken before the other workstation's UPDATE but compared after it. That UPDATE edits an
    // existing row, so a difference would point to the cancellation.
    const QString before = counts();
    use([&](frmRequestNumEntry &w) {
        retrieve(w, "R1", "H1");
        ASSERT_TRUE(w.cmdDelete->Enabled());
        ASSERT_EQ(w.txtDateVerified->Text(), "12/08/2026 10:30:00");
        // Runs while the window still shows the result of 10:30 and Delete is still enabled, so
        // the change can only be noticed when the cancellation is confirmed.
        exec("UPDATE RADIOLOGY..tbXRResult SET RadCode = 'D002', ResultDate = '2026-12-09 08:00:00', "
             "Interpretation = 'Clear lungs; no effusion.' WHERE RequestNum = 'R1'");
        ui::Type(w.txtCancelReason, "typo");
        dialogs.Answer("Proceed on Result Cancellation?", platform::vbYes);
        dialogs.Answer("The result of this request was changed or cancelled at another workstation after it "
                       "was retrieved. Nothing was cancelled; please retrieve it again.");
        ui::Click(w.cmdDelete);
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Exclamation);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.cmdDelete->Enabled());
        EXPECT_EQ(counts(), before);
        EXPECT_EQ(status("R1"), "V");

        // The reason is not typed again: "typo" outlives the refusal and the second look-up, and
        // is what the history receives.
        retrieve(w, "R1", "H1");
        EXPECT_EQ(w.txtDateVerified->Text(), "12/09/2026 08:00:00");
        dialogs.Answer("Proceed on Result Cancellation?", platform::vbYes);
        dialogs.Answer("Request already updated. You can now enter new result.");
        ui::Click(w.cmdDelete);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(status("R1"), "X");
    // Searching by the new text shows that the history holds the result as it stood at the second
    // attempt, not as first retrieved.
    EXPECT_EQ(
        scalar("SELECT Reason FROM RADIOLOGY..tbXrResultHistory WHERE Interpretation = 'Clear lungs; no "
               "effusion.'"),
        "CANCELLED: typo");
}

TEST_F(CancelVerified, AnotherPatientsResultIsRefusedByTheServerAndNothingChanges)
{
    // H2 is a real patient, so the refusal is about R1 not being theirs and not about an unknown
    // hospital number.
    addPatient("H2", "REYES", "Jose");
    const QString before = counts();
    use([&](frmRequestNumEntry &w) {
        retrieve(w, "R1", "H2"); // the look-up is by request; the patient is the server's check
        ASSERT_TRUE(w.cmdDelete->Enabled());
        ui::Type(w.txtCancelReason, "typo");
        dialogs.Answer("Proceed on Result Cancellation?", platform::vbYes);
        // Only the opening words are given here; the server's reason follows the colon.
        dialogs.Answer("The result was not cancelled:");
        ui::Click(w.cmdDelete);
        EXPECT_TRUE(w.IsLoaded());
    });
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(status("R1"), "V");
}

TEST_F(CancelVerified, ByRequestNumberDetailsWithF12ThenDelete)
{
    dialogs.OnShow<frmCancelResult>([&](frmCancelResult &w) {
        EXPECT_EQ(w.Caption(), "Requestnum Entry");
        // Nothing typed: refused, not reported as done.
        dialogs.Answer("Please provide the request number.");
        ui::Click(w.cmdDelete);
        // Typed with blanks around it; the details and the cancellation must still find R2.
        ui::Type(w.txtRequestNum, " R2 ");
        ui::Press(w.txtRequestNum, platform::vbKeyF12);
        EXPECT_EQ(w.Height(), frmCancelResult::DetailsHeight);
        EXPECT_EQ(w.txtExam->Text(), "Skull APL");
        EXPECT_EQ(w.txtRefNum->Text(), "C902X");
        dialogs.Answer("Record Successfully Updated. \nYou can now enter new results.");
        ui::Click(w.cmdDelete);
        EXPECT_FALSE(w.IsLoaded());
    });
    frmCancelResult::Default().Show(platform::vbModal);
    EXPECT_EQ(status("R2"), "X");
    EXPECT_EQ(scalar("SELECT TOP 1 Activity FROM BUILD_FILE..tbUserLog WHERE Module = 'XRAY'"),
              "CANCEL RESULT ( R2 )");

    // A request without a result: the server's refusal is shown, nothing done.
    dialogs.OnShow<frmCancelResult>([&](frmCancelResult &w) {
        // Delete is pressed without F12 first: here the details are optional, whereas the other
        // window keeps Delete disabled until a result is retrieved.
        ui::Type(w.txtRequestNum, "R3");
        dialogs.Answer("The result was not cancelled:");
        ui::Click(w.cmdDelete);
        // The refusal leaves the window open, so it is closed here to let the modal Show return;
        // the successful Delete above closed it by itself.
        ui::Click(w.cmdCancel);
    });
    frmCancelResult::Default().Show(platform::vbModal);
    EXPECT_EQ(dialogs.Pending(), 0u);
}
