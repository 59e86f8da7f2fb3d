// The assessment window's boxes around the grid: the mark-up boxes that
// re-price the lines, the imaging-reason checks, the requesting doctor, the
// patient type's captions, the e-mail addresses, the film file number with
// the cash prefix, and a section without a set-up row.
#include "assess_entry_fixture.h"

#include "platform/settings/settings.h"

using common::Prog;

namespace {

// Drives the assessment window by typing, clicking and moving the focus, then checks what its
// boxes show, which messages come up and what is stored in the database. Most tests hand their
// steps to open() as a lambda that receives the window; withPatient() adds finding a patient
// first, for steps that need the exams frame enabled. An expected message is queued in dialogs
// before the step that raises it. The switches in Prog and the set-up rows are shared between test
// and window, so those that shape the opening are set before open().
class AssessEntryBoxes : public AssessEntryTest {
protected:
    // Finds an outpatient by last name, runs the steps given, then leaves the window. A failed
    // ASSERT returns only from the lambda it stands in: if the frame is still closed, neither user
    // nor leave() runs, while a failure inside user still lets leave() run.
    void withPatient(const std::function<void(frmAssess &)> &user)
    {
        Prog.SetupFilm = false;
        const Patient p = outPatient();
        open([&](frmAssess &w) {
            findPatient(w, p.last);
            ASSERT_TRUE(w.fraExams->Enabled());
            user(w);
            leave(w);
        });
    }
    static const QString reasonText;
};

// Leaving the reason box and leaving the history box raise the same message, so both tests queue
// their answer with this one text.
const QString AssessEntryBoxes::reasonText =
    QStringLiteral("No chief complaint or purpose of request is indicated.");

// Quantity 2 makes the starting amount twice the rate: at a rate of 100 the line shows 200,
// ticking a box must take it above 200, and unticking must bring back exactly 200.
TEST_F(AssessEntryBoxes, EachMarkUpBoxRepricesTheLinesAndTheTotal)
{
    const double price = rate("XR", "XR002", "A");
    withPatient([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        typeExam(w, 1, "XR002");
        typeCell(w, 1, c.quantity, "2");
        ASSERT_EQ(cell(w, 1, c.amount), money(price * 2));
        for (platform::CheckBox *box : {w.chkStat.get(), w.chkERPatient.get(), w.chkHoliday.get()}) {
            SCOPED_TRACE(box->objectName().toStdString());
            ASSERT_TRUE(box->isEnabled());
            ui::Click(box);
            EXPECT_GT(platform::vb::Val(cell(w, 1, c.amount)), price * 2);
            // The total is compared with the sum of the grid's own amounts, so the test need not
            // know the mark-up's percentage.
            EXPECT_EQ(w.txtGross->Text(), sumOfAmounts(w));
            // The mark-up is folded into the amount: its cell is cleared.
            for (int m = c.limit; m <= c.holiday; ++m)
                EXPECT_EQ(platform::vb::Val(cell(w, 1, m)), 0) << m;
            // The second click unticks the box, so each mark-up is tried alone. Left ticked, it
            // would keep the amount above the plain price and the next box would pass without
            // doing anything.
            ui::Click(box);
            EXPECT_EQ(cell(w, 1, c.amount), money(price * 2));
            EXPECT_EQ(w.txtGross->Text(), money(price * 2));
        }
    });
}

TEST_F(AssessEntryBoxes, AMarkUpOfZeroLeavesItsBoxDisabled)
{
    exec("UPDATE RADIOLOGY..tbRadioSetup SET PMarkUp = '0' WHERE Department = 'XR'");
    open([&](frmAssess &w) {
        // The boxes' own state (the exams frame is closed until a patient).
        EXPECT_FALSE(w.chkPortable->isEnabledTo(w.fraExams.get()));
        // With the frame closed, isEnabled() would be false for these two as well; asking relative
        // to the frame shows that only the zero mark-up disables its box.
        EXPECT_TRUE(w.chkStat->isEnabledTo(w.fraExams.get()));
        EXPECT_TRUE(w.chkERPatient->isEnabledTo(w.fraExams.get()));
        ui::Click(w.cmdClose);
    });
    // The value put back is a literal, not one read before the change.
    exec("UPDATE RADIOLOGY..tbRadioSetup SET PMarkUp = '15' WHERE Department = 'XR'");
}

TEST_F(AssessEntryBoxes, WithAReasonRequiredLeavingItEmptyIsSaidAndTheFocusGoesBack)
{
    Prog.SetupImagingReason = true;
    withPatient([&](frmAssess &w) {
        Prog.SetupImagingReason = true;
        // The check hangs on leaving the box, so the focus must be in it before it moves on to the
        // history box.
        w.txtReason->SetFocus();
        dialogs.Answer(reasonText);
        w.txtSurgical->SetFocus();
        ASSERT_FALSE(dialogs.Messages().empty());
        EXPECT_EQ(dialogs.Messages().back().title, "MESSAGE");
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Information);
        EXPECT_TRUE(w.txtReason->hasFocus());
        // With a reason nothing is said.
        ui::Type(w.txtReason, "cough");
        ui::Press(w.txtReason, platform::vbKeyReturn);
        EXPECT_TRUE(w.txtSurgical->hasFocus());
        // The history box makes the same check when left; with "cough" as the reason it lets the
        // focus go on to the remarks.
        ui::Press(w.txtSurgical, platform::vbKeyReturn);
        EXPECT_TRUE(w.txtRemarks->hasFocus());
        w.txtReason->SetText(QString());
    });
    Prog.SetupImagingReason = false;
}

TEST_F(AssessEntryBoxes, AWalkInLeavesTheReasonFreelyButNotTheHistory)
{
    open([&](frmAssess &w) {
        Prog.SetupImagingReason = true;
        ui::Click(w.optWalkin);
        w.txtReason->SetFocus();
        // No message is proved by an unchanged count, since the list may already hold earlier
        // ones.
        const size_t before = dialogs.Messages().size();
        w.txtSurgical->SetFocus(); // the reason box: no message for a walk-in
        EXPECT_EQ(dialogs.Messages().size(), before);
        dialogs.Answer(reasonText);
        w.txtRemarks->SetFocus(); // the history box: the message all the same
        // The focus goes to the empty reason box, not back to the history box that was just left.
        EXPECT_TRUE(w.txtReason->hasFocus());
        // Switched off before the click on Close, so the window closes with the reason no longer
        // required.
        Prog.SetupImagingReason = false;
        ui::Click(w.cmdClose);
    });
}

TEST_F(AssessEntryBoxes, TheRequestingDoctorIsLookedUpByCodeOrTypedForZero)
{
    withPatient([&](frmAssess &w) {
        w.txtDoctorID->SetText(QString());
        ui::Type(w.txtDoctorID, "D005");
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        EXPECT_EQ(w.txtDoctorID->Text(), "D005");
        EXPECT_EQ(w.txtDoctor->Text(), "DR. Tan,Robert Lim");
        EXPECT_TRUE(w.txtDoctor->hasFocus());
        // Without outside doctors the code "0" cannot be typed; a zero inside
        // a code can.
        Prog.SetupOutsideDoctors = false;
        w.txtDoctorID->SetText(QString());
        ui::Type(w.txtDoctorID, "0");
        // The keystroke is dropped and the box stays empty, so the next "0" can be typed without
        // clearing it first.
        EXPECT_EQ(w.txtDoctorID->Text(), "");
        // With them, "0" takes the name of a doctor outside the master.
        Prog.SetupOutsideDoctors = true;
        ui::Type(w.txtDoctorID, "0");
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        EXPECT_TRUE(w.txtDoctor->hasFocus());
        EXPECT_EQ(w.txtDoctorID->Text(), "0");
    });
}

TEST_F(AssessEntryBoxes, APatientTypeIsGivenADescriptionKeptForTheNextOpening)
{
    const QString key = QStringLiteral("OPD");
    open([&](frmAssess &w) {
        dialogs.AnswerInput("Set option description :", QStringLiteral("REGISTERED"));
        ui::DoubleClick(w.optReg);
        EXPECT_EQ(w.optReg->Caption(), "REGISTERED");
        // Cancel keeps the stored description.
        dialogs.AnswerInput("Set option description :", std::nullopt);
        ui::DoubleClick(w.optReg);
        EXPECT_EQ(w.optReg->Caption(), "REGISTERED");
        ui::Click(w.cmdClose);
    });
    // A second opening shows that the caption comes from the stored setting; the walk-in caption
    // is unchanged, so each type keeps its own.
    open([&](frmAssess &w) {
        EXPECT_EQ(w.optReg->Caption(), "REGISTERED");
        EXPECT_EQ(w.optWalkin->Caption(), "WALK-IN");
        ui::Click(w.cmdClose);
    });
    // The description is stored outside the window and would outlast the test, so the caption is
    // written back under the same key.
    platform::SaveSetting("KESTRARADIOLOGY", "FORMASSESS", key, "OUTPATIENT");
}

TEST_F(AssessEntryBoxes, WithEmailedResultsFindBringsTheStoredAddressesAndOkChecksThem)
{
    const Patient p = outPatient();
    // Earlier addresses are deleted so that the patient has exactly one, which Find puts in box 0.
    exec(
        QStringLiteral("DELETE FROM RADIOLOGY..tbRISPatientEmailAddresses WHERE HospNum = '%1'").arg(p.hosp));
    exec(
        QStringLiteral("INSERT INTO RADIOLOGY..tbRISPatientEmailAddresses (HospNum, EmailAddress, SortOrder) "
                       "VALUES ('%1', 'quirino@mail.example', 1)")
            .arg(p.hosp));
    Prog.RisSetting2 = true;
    open([&](frmAssess &w) {
        EXPECT_TRUE(w.cmdEmailDetails->isVisibleTo(&w));
        // Filled before Find to show that boxes without a stored address are left as they are.
        w.txtEmailAdd(1)->SetText("kept@mail.example");
        findPatient(w, p.last);
        EXPECT_EQ(w.txtEmailAdd(0)->Text(), "quirino@mail.example");
        EXPECT_EQ(w.txtEmailAdd(1)->Text(), "kept@mail.example"); // no second address stored
        ui::Click(w.cmdEmailDetails);
        EXPECT_TRUE(w.fraEmail->isVisible());
        w.txtEmailAdd(2)->SetText("not an address");
        dialogs.Answer("Invalid Email Address");
        ui::Click(w.cmdOkEmailAdds);
        EXPECT_EQ(dialogs.Messages().back().title, "Radiology");
        EXPECT_EQ(w.txtEmailAdd(2)->Text(), "");
        // OK empties the bad box and still closes the frame; it does not hold the user there to
        // correct the address.
        EXPECT_FALSE(w.fraEmail->isVisible());
        // Cancel drops the alternates and keeps the main address.
        ui::Click(w.cmdEmailDetails);
        ui::Click(w.cmdCancelOK);
        EXPECT_EQ(w.txtEmailAdd(0)->Text(), "quirino@mail.example");
        EXPECT_EQ(w.txtEmailAdd(1)->Text(), "");
        leave(w);
    });
    Prog.RisSetting2 = false;
}

TEST_F(AssessEntryBoxes, APatientWithoutAFileNumberIsProposedOneWithTheCashPrefix)
{
    Prog.RisSetting3 = true;
    const Patient p = outPatient();
    open([&](frmAssess &w) {
        EXPECT_TRUE(w.fraFileNumber->isVisibleTo(&w));
        findPatient(w, p.last);
        // The cash prefix comes first, then the section's own: with "C" and "X" the proposal must
        // start with "CX" and have something after it.
        const QString prefix =
            Prog.SetupCashFileNum +
            scalar("SELECT FileNoPrefix FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
        // An empty cash prefix would let the next check pass on the section's prefix alone.
        ASSERT_FALSE(Prog.SetupCashFileNum.isEmpty());
        EXPECT_TRUE(w.txtFileNumber->Text().startsWith(prefix)) << w.txtFileNumber->Text().toStdString();
        EXPECT_GT(w.txtFileNumber->Text().size(), prefix.size());
        EXPECT_TRUE(w.cmdSaveFileNum->isEnabled());
        // Save stores it for the patient shown and moves the counter on.
        const QString number = w.txtFileNumber->Text();
        // Read before Save, as the counter is only required to have grown, not to reach a given
        // number.
        const double counter = platform::vb::Val(
            scalar("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'"));
        dialogs.Answer("File Number Saved!");
        ui::Click(w.cmdSaveFileNum);
        EXPECT_EQ(dialogs.Messages().back().title, "Radiology");
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT FileNum || '|' || LastName || '|' || FirstName FROM "
                                  "RADIOLOGY..tbRadioFileNumbers WHERE HospNum = '%1' AND RevenueID = 'XR'")
                       .arg(p.hosp)),
            number + "|" + p.last + "|" + p.first);
        EXPECT_GT(platform::vb::Val(
                      scalar("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'")),
                  counter);
        // Found again, the patient shows his number and none is drawn.
        findPatient(w, p.last);
        // The counter has moved on since the first Find, so a number drawn again would differ from
        // the saved one.
        EXPECT_EQ(w.txtFileNumber->Text(), number);
        leave(w);
    });
    Prog.RisSetting3 = false;
}

TEST_F(AssessEntryBoxes, ASectionWithoutASetUpRowClosesTheWindowAfterSayingSo)
{
    // Adds the section to the revenues only; with no row for ZZ in tbRadioSetup, there are no
    // mark-up values to load.
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Description, Form, DeptNum, "
         "SectionName, "
         "Active, Common, LocationID) VALUES ('ZZ', 99, 'No Setup', 'XRAY', 'IMG', 'No Setup', '1', '0', "
         "'1')");
    Prog.CurrentRevenueID = QStringLiteral("ZZ");
    dialogs.Answer(
        "There was a problem loading markup values under revenue 'ZZ' .Please contact IT Department");
    // Shown directly and not through open(), because the window closes itself and there are no
    // steps to run in it.
    frmAssess::Default().Show(platform::vbModal);
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    exec("DELETE FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'ZZ'");
}

} // namespace
