// The assessment window's own handlers: opening and closing, the patient
// type and its captions, the patient look-up, the requesting doctor, the
// rad-tech pick list, the e-mail frame, the reason checks, the mark-up
// boxes and the SOP link.
#include "assessment/frmassess.h"

#include "assessment/assess_commands.h"
#include "assessment/assess_entry_rules.h"
#include "assessment/walkin_rules.h"

#include "requests/entry_engine.h"
#include "requests/request_session.h"
#include "requests/side_panels.h"
#include "requests/statements.h"

#include "common/classification.h"
#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/masters.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/clsassessinfo.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmpatientlist.h"
#include "lookups/frmsop.h"
#include "lookups/lookup_pattern.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/keys.h"
#include "platform/settings/settings.h"
#include "platform/vb/vb.h"

#include <QTimer>

using common::Prog;
using namespace platform;
using assessment::PatientType;

namespace {

// Form_KeyPress turns the first of these character codes into the second, so a name typed with an
// apostrophe (39) enters its box with a backtick (96).
constexpr int KeyApostrophe = 39;
constexpr int KeyBacktick = 96;

// Form_Load reads the option captions under this pair and option_DblClick writes them there. Both
// sides must use the same names, or a caption set by the clerk is not found at the next opening.
const QString Registry = QStringLiteral("KESTRARADIOLOGY");
const QString RegistrySection = QStringLiteral("FORMASSESS");
const QString ReasonMessage = QStringLiteral(
    "No chief complaint or purpose of request is indicated. Interpretations can be entered only after this "
    "information is provided in the request.");

} // namespace

frmAssess::~frmAssess() = default;

void frmAssess::writeRemark(const QString &remark)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, remark);
}

PatientType frmAssess::ChosenPatientType()
{
    // Out-patient is the fallback: it is returned whenever neither of the two options tested is
    // set, so optReg itself is not read.
    if (optWalkin->Value()) return PatientType::WalkIn;
    if (optConfined->Value()) return PatientType::Confined;
    return PatientType::OutPatient;
}

// --- Opening and closing -------------------------------------------------------------

void frmAssess::Form_Load()
{
    // These flags are set back at each load because they may hold values from an earlier opening:
    // a Saved left true would let an unsaved entry close without the question.
    SearchNow = false;
    Saved = false;
    closing_ = false;
    writeRemark(QStringLiteral("Open Assessment Entry; "));
    LoadMarkUpOption();
    InitExamGrid();
    optWalkin->SetVisible(Prog.AllowWalkInEntry != QLatin1String("True"));
    EvaluateMarkUps();
    if (closing_) return; // the section has no set-up row: the window is gone
    // This can only hide the option. When AllowWalkInEntry has hidden it above, a set SetupWalkIn
    // does not bring it back.
    if (!Prog.SetupWalkIn) optWalkin->SetVisible(false);
    if (Prog.SetupColorScheme) common::ApplyColorScheme({nullptr, Shape2, Label6});
    // The same setting guards the file-number steps in cmdFind_Click and fillPatient, so the frame
    // and the numbers it shows go on and off together.
    if (!Prog.RisSetting3) {
        fraFileNumber->SetEnabled(false);
        fraFileNumber->SetVisible(false);
    }
    // The key and the fallback are those of the option's double-click handler. Here they replace
    // the caption given in Design, "&Out Patients".
    optReg->SetCaption(
        GetSetting(Registry, RegistrySection, QStringLiteral("OPD"), QStringLiteral("OUTPATIENT")));
    optConfined->SetCaption(
        GetSetting(Registry, RegistrySection, QStringLiteral("IPD"), QStringLiteral("INPATIENT")));
    // RisSetting2 also decides whether cmdFind_Click reads the patient's stored addresses.
    cmdEmailDetails->SetVisible(Prog.RisSetting2);
    cmdRequestQuotation->SetVisible(Prog.ClientCode == QLatin1String("ZORP"));
    if (Prog.ClientCode == QLatin1String("VX") || Prog.ClientCode == QLatin1String("BEX")) {
        // The remarks box starts at 2700 in its frame and the rad-tech frame at 6850. At this
        // width the box ends at 6255, and at the wider one below it ends at 6765.
        txtRemarks->SetWidth(3555);
        frRad->SetVisible(true);
        if (Prog.ClientCode == QLatin1String("BEX")) {
            frRad->SetCaption(QStringLiteral("Performed by"));
            lblDoctors->SetCaption(QStringLiteral("Performed by"));
        }
    } else {
        txtRemarks->SetWidth(4065);
        frRad->SetVisible(false);
    }
    // A walk-in patient registered from the patient list comes back here.
    assessment::AssessmentHandBack() = [this](const QString &hospNum) {
        // The number goes into the name box before txtHospNum because txtSname_Change empties
        // txtHospNum for patient types other than walk-in. SearchNow then makes the next
        // activation, or the end of a look-up still running, search for the patient.
        HospitalNumber = hospNum;
        txtSname->SetText(hospNum);
        txtHospNum->SetText(hospNum);
        SearchNow = true;
    };
}

void frmAssess::Form_Activate()
{
    // Message boxes and the modal patient list cause activations as they close. Without this test
    // such an activation could start a second look-up inside the first.
    if (searching_) return;
    if (txtSname->Enabled() && txtSname->isVisible()) txtSname->SetFocus();
    if (SearchNow) cmdFind_Click();
}

void frmAssess::cmdClose_Click()
{
    writeRemark(QStringLiteral("Exit Assessment Entry; "));
    Unload();
}

void frmAssess::Form_Unload(int &Cancel)
{
    writeRemark(QStringLiteral("Exit Assessment Entry; "));
    // Closed for the next user at the workstation: the entry was not his.
    if (UnloadingMode() != platform::UnloadForNextUser && !txtSname->Text().isEmpty() && !Saved) {
        if (MsgBox(QStringLiteral("Abandon current entry?"), vbYesNo + vbQuestion, lookups::AppTitle) ==
            vbNo) {
            // Returning here, before the hand-back and the engine are given up, leaves the window
            // able to go on with the entry.
            Cancel = 1;
            return;
        }
    }
    // The hand-back holds a pointer to this window, so it must not outlast the opening: a later
    // registration would write into a closed window.
    assessment::AssessmentHandBack() = nullptr;
    // The grid's engine may be what unloads the window (a cell entry in a
    // section without set-up): it and its grid go once the event is over.
    QTimer::singleShot(0, [engine = std::move(engine_), session = std::move(session_),
                           rules = std::move(rules_), cells = std::move(cells_)] {});
}

void frmAssess::Form_KeyPress(int &KeyAscii)
{
    // Design turns key preview on, which lets the window see a key before the box that has the
    // focus. The changed code is what that box then receives.
    if (KeyAscii == KeyApostrophe) KeyAscii = KeyBacktick;
}

// --- Patient type ----------------------------------------------------------------------

void frmAssess::optWalkin_Click()
{
    // A walk-in is typed in by hand, not found: Enter in the surname box goes on to the first name
    // instead of searching.
    cmdFind->SetEnabled(false);
    cmdFind->SetVisible(false);
    if (txtSname->isVisible()) txtSname->SetFocus();
    Label6->SetCaption(QStringLiteral("Walk-in Entry"));
    // Design locks these boxes because a look-up normally fills them. A walk-in has no record to
    // fill them from.
    for (TextBox *box : {txtFname.get(), txtMname.get(), txtAge.get()})
        box->SetLocked(false);
    // These two fixed values stand in for the numbers a registered patient would have.
    // txtSname_Change leaves them alone while the walk-in option is set, so typing the surname
    // does not wipe them.
    txtIDNum->SetText(QStringLiteral("ASSESS"));
    txtHospNum->SetText(QStringLiteral("CASH"));
}

void frmAssess::optOther_Click()
{
    // Registered and confined patients share this handler. Choosing either starts the entry over,
    // exam grid included, so lines entered for one type are not carried to the other.
    ClearAssessment();
    if (txtSname->isVisible()) txtSname->SetFocus();
}

void frmAssess::option_DblClick(OptionButton &option, const QString &key, const QString &fallback)
{
    const QString answer = InputBox(QStringLiteral("Set option description :"), common::ProgramTitle);
    // An empty answer is not stored. The caption is then read back from the settings, so it shows
    // the last stored text, or the fallback when none was ever stored.
    if (!answer.isEmpty()) SaveSetting(Registry, RegistrySection, key, answer);
    option.SetCaption(GetSetting(Registry, RegistrySection, key, fallback));
}

void frmAssess::ClearAssessment()
{
    for (TextBox *box : {txtIDNum.get(), txtFname.get(), txtMname.get(), txtDoctorID.get(), txtDoctor.get(),
                         txtSname.get(), txtGross.get(), txtAge.get()})
        box->SetText(QString());
    if (txtSname->isVisible()) txtSname->SetFocus();
    InitExamGrid();
}

// --- Patient -------------------------------------------------------------------------------

void frmAssess::txtSname_Change()
{
    // A changed surname no longer belongs to the patient found before, so his numbers and other
    // names are dropped rather than saved beside the new name.
    if (!optWalkin->Value())
        for (TextBox *box : {txtIDNum.get(), txtHospNum.get(), txtFname.get(), txtMname.get()})
            box->SetText(QString());
    // Exams stay closed until a patient is settled: fillPatient opens the frame after a look-up,
    // and Enter in the middle name box opens it for a walk-in.
    fraExams->SetEnabled(false);
}

void frmAssess::txtSname_KeyPress(int &KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        if (optWalkin->Value())
            txtFname->SetFocus();
        else
            cmdFind_Click();
    }
    // This runs for Return as well. Code 13 has no upper case and passes through unchanged.
    KeyAscii = QChar(KeyAscii).toUpper().unicode();
}

void frmAssess::cmdFind_Click()
{
    // One look-up per hand-over: an activation after it (returning from the
    // films or the SOP window) keeps what the clerk typed meanwhile.
    SearchNow = false;
    // The patient type and the three boxes together decide the category, the field and the text of
    // the search. Nothing is read from the server before the text is known not to be empty.
    const PatientType type = ChosenPatientType();
    const assessment::PatientSearch search =
        assessment::ChoosePatientSearch(type, txtHospNum->Text(), txtIDNum->Text(), txtSname->Text());
    if (search.text.isEmpty()) {
        MsgBox(QStringLiteral("Enter search text."), vbOKOnly, lookups::AppTitle);
        return;
    }
    // From here to the reset below, Form_Activate does nothing. A return added between the two
    // would leave the flag set, and activations would no longer set the focus or search.
    searching_ = true;
    lookups::clsAssessInfo &info = lookups::AssessInfo();
    // A direct match fills the window at once. Otherwise the pick list opens with the same
    // category and field, and the patient picked there is looked up a second time to load his
    // details.
    const bool found = info.PatientInformationFound(search.category, search.field, search.text);
    if (found) {
        fillPatient(false);
    } else {
        frmPatientList &list = frmPatientList::Default();
        list.ListOption = search.category;
        list.ComboBoxEnable = false;
        list.SearchString = txtSname->Text();
        list.SearchField = search.field;
        // Set before the list opens, so the list counts as closed without a pick unless it clears
        // the flag itself.
        list.isCancel = true;
        list.Show(vbModal);
        // A list closed without a pick fills nothing.
        if (!list.isCancel) {
            const QString option = list.SearchOption1;
            // A list that names no option gives category 1, the walk-in category. The pick is then
            // searched in field 2 by the number the list returned.
            const int category = option.isEmpty() ? 1 : option.toInt();
            if (info.PatientInformationFound(category, 2, list.Idnumber)) fillPatient(true);
        }
    }
    searching_ = false;
    // A walk-in patient registered from the list came back meanwhile: he
    // is looked up now, as the window's next activation would.
    if (SearchNow) {
        // The inner call clears SearchNow as it starts, so the look-ups end once no new patient is
        // handed over. It also runs the steps below for its own patient, hence the return.
        cmdFind_Click();
        return;
    }

    // This point is also reached when the list was closed without a pick, so the hospital number
    // is tested first. A patient who already has a file number keeps it.
    if (Prog.RisSetting3 && !txtHospNum->Text().trimmed().isEmpty() &&
        txtFileNumber->Text().trimmed().isEmpty())
        fileNumbers_->NewNumber();
    if (Prog.RisSetting2) {
        Recordset rs = common::Db().Execute(assessment::sql::PatientEmailAddresses(txtHospNum->Text()));
        for (int i = 0; i < 3 && !rs.Eof(); ++i, rs.MoveNext())
            txtEmailAdd(i)->SetText(rs.Text(QStringLiteral("EmailAddress")));
    }
    // The reader's fees of the patient shown.
    PatientRoomClass = ModFunc::GetRoomClass(txtIDNum->Text().trimmed());
}

void frmAssess::fillPatient(bool fromPickList)
{
    const lookups::clsAssessInfo &info = lookups::AssessInfo();
    // The surname must be set first: its change handler empties the number and name boxes and
    // disables the exam frame, which would undo the lines below.
    txtSname->SetText(info.LastName);
    txtFname->SetText(info.FirstName);
    txtHospNum->SetText(info.HospNumber);
    // A walk-in picked from the list is entered under "CASH" instead of his own number. A direct
    // match keeps the number found, whatever the patient type.
    txtIDNum->SetText(fromPickList && optWalkin->Value() ? QStringLiteral("CASH") : info.Idnumber);
    txtMname->SetText(info.MiddleName);
    txtAge->SetText(info.Age);
    // Just one of the two file-number reads runs in a call: this one for a direct match, the later
    // one for a pick from the list. Both need txtHospNum filled already.
    if (Prog.RisSetting3 && !fromPickList)
        txtFileNumber->SetText(ModFunc::SearchFileNumber(txtHospNum->Text().trimmed()));
    // Undoes the disabling done by txtSname_Change. It has to come before the grid is given the
    // focus, as the grid lies inside this frame.
    fraExams->SetEnabled(true);
    txtDoctorID->SetText(info.ReqDocID);
    txtDoctor->SetText(info.ReqDocName);
    if (Prog.RisSetting3 && fromPickList)
        txtFileNumber->SetText(ModFunc::SearchFileNumber(txtHospNum->Text().trimmed()));
    if (grdTable->Visible()) grdTable->SetFocus();
}

// --- Requesting doctor ----------------------------------------------------------------------

void frmAssess::cmdDoctor_Click()
{
    auto &search = lookups::CodeSearchComponent();
    // When the search returns false, the code and the name stay as they were.
    if (!search.SearchListing(txtDoctorID->Text().trimmed(), 1)) return;
    const auto &doctor = search.DoctorRecord();
    // The name is built as "DR. LAST,FIRST MIDDLE", with no space after the comma.
    txtDoctor->SetText(QStringLiteral("DR. ") + doctor.LastName + QStringLiteral(",") + doctor.FirstName +
                       QStringLiteral(" ") + doctor.MiddleName);
    txtDoctorID->SetText(doctor.ResultCode);
    txtDoctor->SetFocus();
}

void frmAssess::txtDoctorID_KeyPress(int &KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        // Code 0 stands for a doctor who is not in the list: where the set-up allows it, the name
        // is typed by hand and no search runs.
        if (txtDoctorID->Text().trimmed() == QLatin1String("0") && Prog.SetupOutsideDoctors)
            txtDoctor->SetFocus();
        else
            cmdDoctor_Click();
        return;
    }
    // Without outside doctors no code "0" may be typed: a zero cannot start
    // the code (a code with a zero inside, D005, stays typeable).
    if (!Prog.SetupOutsideDoctors && KeyAscii == '0' && txtDoctorID->Text().trimmed().isEmpty()) {
        // A zero code swallows the key. The box can hold nothing but blanks at this point, and
        // they are removed too.
        KeyAscii = 0;
        txtDoctorID->SetText(QString());
    }
}

// --- Rad-tech ----------------------------------------------------------------------------------

void frmAssess::cmdRadCode_Click()
{
    grdDoctors->SetDataSource(common::Db().Execute(requests::sql::SelectRadTech(txtRadTech->Text())));
    lblDoctors->SetCaption(QStringLiteral("RadTech"));
    grdDoctors->SetColWidth(0, 200);
    // The column tests cover a result with fewer columns than expected. The double-click handler
    // takes the ID from column 1 and the name from column 2, so the statement must keep that
    // order.
    if (grdDoctors->Cols() > 1) grdDoctors->SetColWidth(1, 1000);
    if (grdDoctors->Cols() > 2) grdDoctors->SetColWidth(2, 3000);
    pctDoctors->SetVisible(true);
    pctDoctors->raise();
}

void frmAssess::grdDoctors_DblClick()
{
    const int row = grdDoctors->Row();
    // Row 0 is the heading. The upper test covers a current row that lies beyond the rows of a
    // shorter list.
    if (row < 1 || row >= grdDoctors->Rows()) return;
    txtRadTechID->SetText(grdDoctors->TextMatrix(row, 1));
    txtRadTech->SetText(grdDoctors->TextMatrix(row, 2));
    pctDoctors->SetVisible(false);
}

// --- E-mail -------------------------------------------------------------------------------------

void frmAssess::cmdEmailDetails_Click()
{
    // A frame already open is left alone, so the focus does not jump back to the first box while
    // the clerk is in another.
    if (fraEmail->Visible()) return;
    fraEmail->SetVisible(true);
    fraEmail->raise();
    txtEmailAdd(0)->SetFocus();
}

void frmAssess::cmdOkEmailAdds_Click()
{
    QStringList boxes;
    for (int i = 0; i < 3; ++i)
        boxes << txtEmailAdd(i)->Text();
    // Each box reported gets its own message and is emptied, so a refused address does not stay in
    // the window for a save.
    for (int index : requests::InvalidEmailBoxes(boxes)) {
        MsgBox(QStringLiteral("Invalid Email Address"), vbOKOnly, lookups::AppTitle);
        txtEmailAdd(index)->SetText(QString());
        txtEmailAdd(index)->SetFocus();
    }
    fraEmail->SetVisible(false);
}

void frmAssess::cmdCancelOK_Click()
{
    // Cancelling empties the two alternate addresses. The first one stays, as the look-up or the
    // clerk left it.
    txtEmailAdd(1)->SetText(QString());
    txtEmailAdd(2)->SetText(QString());
    fraEmail->SetVisible(false);
}

void frmAssess::txtEmailChargeSlip_Validate()
{
    const QString slip = txtEmailChargeSlip->Text().trimmed();
    if (slip.isEmpty()) return;
    // The pointer changes only after the empty case has returned, so both paths that follow reach
    // the line that restores it.
    SetMousePointer(vbHourglass);
    const requests::ChargeSlipCheck check = requests::CheckEmailChargeSlip(common::Db(), slip);
    if (!check.found) {
        MsgBox(QStringLiteral("Chargeslip not found!"), vbInformation, common::ProgramTitle);
        txtEmailChargeSlip->SetText(QString());
        txtEmailChargeSlip->SetFocus();
    } else {
        for (int i = 0; i < check.emailCharged; ++i) {
            MsgBox(QStringLiteral("Request has already charged with e-mail service fee."), vbCritical,
                   common::ProgramTitle);
            txtEmailChargeSlip->SetText(QString());
            txtEmailChargeSlip->SetFocus();
        }
        txtEmailAdd(0)->SetFocus();
    }
    SetMousePointer(vbDefault);
}

// --- Reasons, mark-ups, SOP -------------------------------------------------------------------

void frmAssess::reasonCheck(bool exemptWalkIn)
{
    // The flag stops the check from answering the focus changes it causes itself. The loaded test
    // covers a box that loses the focus because the window is closing.
    if (checkingReason_ || !IsLoaded()) return;
    if (!Prog.SetupImagingReason) return;
    // Only the reason box asks for this exemption. A walk-in without a reason is therefore told
    // when the history box is left, not before.
    if (exemptWalkIn && optWalkin->Value()) return;
    if (!txtReason->Text().isEmpty()) return;
    checkingReason_ = true;
    MsgBox(ReasonMessage, vbInformation, QStringLiteral("MESSAGE"));
    // The focus moves while the flag is still set, so the box losing it does not raise the same
    // message again.
    txtReason->SetFocus();
    checkingReason_ = false;
}

void frmAssess::markUpBox_Click(CheckBox &box)
{
    // The mark-ups are set up again for whichever box was clicked. The holiday box then recomputes
    // the total, and the portable box has the engine enter the current cell anew.
    InitMarkUps();
    if (&box == chkHoliday.get()) ComputeTotal();
    if (&box == chkPortable.get()) gridEvent(&requests::EntryEngine::EnterCell);
}

void frmAssess::Label12_Click()
{
    // Without a hospital number there is no patient to show the window for, and the click does
    // nothing.
    if (txtHospNum->Text().isEmpty()) return;
    frmSOP::Default().Show(vbModal);
}

void frmAssess::cmdFilm_Click()
{
    gridEvent(&requests::EntryEngine::FilmClick);
}

// --- The commands: the rules check, save and print; the window shows the answer ---------------

namespace {

// The three command buttons share this path: confirm the grid, lock the buttons, run the command
// on what Entry() gives, then show the outcome. A failure while confirming returns before any
// button is locked.
void runCommand(frmAssess &w, assessment::AssessCommand command)
{
    try {
        w.ConfirmGrid();
    } catch (const std::exception &e) {
        // The lines are priced again from the price list as the command
        // begins: a read refused there (a newer release upgraded the data
        // meanwhile) fails the save, told in its words; the window keeps
        // its work for when the save can be made.
        MsgBox(assessment::SaveFailureText(QStringLiteral("pricing its lines"), platform::ErrorText(e)),
               vbCritical, common::ProgramTitle);
        return;
    }
    // No second click while the save runs, nor after it when the server
    // could not say whether it kept it: a second save would charge twice.
    const std::pair<CommandButton *, bool> commands[] = {
        {w.cmdSave.get(), w.cmdSave->Enabled()},
        {w.cmdPrint.get(), w.cmdPrint->Enabled()},
        {w.cmdRequestQuotation.get(), w.cmdRequestQuotation->Enabled()}};
    // The earlier states were noted above so that the buttons can be put back as they were. A
    // button that was already disabled is not enabled by a refused command.
    for (const auto &[button, enabled] : commands)
        button->SetEnabled(false);
    const assessment::AssessCommandOutcome outcome = assessment::RunAssessCommand(w.Entry(), command);
    if (!outcome.endUnknown && !outcome.closeWindow)
        for (const auto &[button, enabled] : commands)
            button->SetEnabled(enabled);
    // This comes before the refusal test, so a refused command can still correct the doctor. A
    // code that arrives without a name empties the name box.
    if (outcome.doctorId) {
        w.txtDoctorID->SetText(*outcome.doctorId);
        w.txtDoctor->SetText(outcome.doctor.value_or(QString()));
    }
    if (outcome.refusal) {
        const charges::Refusal &r = *outcome.refusal;
        if (r.showEmailPanel) w.cmdEmailDetails->SetValue(true);
        // The refusal names its box by control name. A name outside these four, or a disabled box,
        // leaves the focus where it is.
        for (TextBox *box : {w.txtReason.get(), w.txtDoctor.get(), w.txtDoctorID.get(), w.txtSname.get()})
            if (r.focus == box->Name() && box->Enabled()) box->SetFocus();
        return;
    }
    if (!outcome.saved) return;
    // Only a plain Save sets the flag. After the other two commands Form_Unload still asks its
    // question, unless the surname has been cleared by the next line.
    if (command == assessment::AssessCommand::Save) w.Saved = true;
    if (outcome.clearSurname) w.txtSname->SetText(QString());
    // Unloading comes last: the surname must be cleared before it so that Form_Unload finds
    // nothing to ask about, and the window should not be used after it.
    if (outcome.closeWindow) w.Unload();
}

} // namespace

void frmAssess::cmdSave_Click()
{
    runCommand(*this, assessment::AssessCommand::Save);
}

void frmAssess::cmdPrint_Click()
{
    runCommand(*this, assessment::AssessCommand::SaveAndPrint);
}

void frmAssess::cmdRequestQuotation_Click()
{
    runCommand(*this, assessment::AssessCommand::RequestQuotation);
}
