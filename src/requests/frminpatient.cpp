// The in-patient request window's own steps: loading in its three modes, the
// first activation, F12, closing, and the patient look-up by surname.
#include "requests/frminpatient.h"

#include "requests/entry_engine.h"
#include "requests/patient_header.h"

#include "common/classification.h"
#include "common/color_scheme.h"
#include "common/keyfilters.h"
#include "common/masters.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/frmsop.h"
#include "lookups/radiosearch_component.h"
#include "platform/dialogs/dialogs.h"

#include <stdexcept>

using common::Prog;
using namespace platform;
using namespace requests;

namespace {
constexpr int KeyF12 = 123;
} // namespace

const RequestWindowTraits &frmInPatient::Traits() const
{
    return InPatientTraits();
}

// Keeps the program-wide id in step with the window's: the ward and schedule steps below load
// their rows by Prog.CurrentIdNum, not by the window's own copy.
void frmInPatient::SetIdNum(const QString &idNum)
{
    frmRequestWindow::SetIdNum(idNum);
    Prog.CurrentIdNum = idNum;
}

QString frmInPatient::StayNumber() const
{
    return const_cast<frmInPatient *>(this)->txtAdmNo->Text();
}

// Prepares both grids and the mark-up option first, then loads the requested exams, and only after
// that evaluates mark-ups and reads the diagnosis, which belong to a loaded request.
void frmInPatient::Form_Load()
{
    SetMousePointer(vbDefault);
    if (auto colors = common::ApplyColorScheme({nullptr, Shape2, Label6})) {
        Shape1->SetBorderColor(colors->band);
        for (CheckBox *box : {chkHoliday.get(), chkERPatient.get(), chkStat.get(), chkPortable.get()})
            box->SetBackColor(colors->back);
    }
    frmAddInfo->Move(630, 1890);
    fraSupplies->Move(60, 1800);
    Prog.CurrentModuleMode = Traits().moduleMode;
    InitExamGrid();
    LoadMarkUpOption();
    InitSuppliesGrid();
    // Set before the load below can return early, so the next Form_Activate still applies the
    // column locks if there is a session.
    firstActivation_ = true;

    // A load that fails ends the set-up here: no opening remark is written, and the labels and
    // technician boxes below keep the visibility they had.
    if (!LoadRequestedExams()) return;
    ApplyFileNumberSetting();
    lblOpenAddInfo->SetVisible(false);
    WriteRemark(Traits().openRemark);
    EvaluateMarkUps();
    cmboTransplan->SetVisible(false);
    lblTransplant->SetVisible(false);
    cmdEmailDetails->SetVisible(Prog.RisSetting2 && Prog.RisSetting4);
    GetDiagnosis();
    if (Prog.ClientCode == QLatin1String("VX") || Prog.ClientCode == QLatin1String("BEX")) {
        if (Prog.ClientCode == QLatin1String("BEX")) {
            lblRadTech->SetCaption(QStringLiteral("Performed by"));
            lblDoctors->SetCaption(QStringLiteral("Performed by"));
        }
        lblRadTech->SetVisible(true);
        cmdRadCode->SetVisible(true);
        txtRadTech->SetVisible(true);
    } else {
        lblRadTech->SetVisible(false);
        cmdRadCode->SetVisible(false);
        txtRadTech->SetVisible(false);
    }
}

// Loads the ward's request, then brings the header in line with it. The steps after the load work
// on what it brought in, so a failed load returns before any of them and leaves the slip number
// and reason alone.
bool frmInPatient::NursingRequestStep()
{
    const QString item = Prog.RisSetting31 ? QString() : Opening.ItemID;
    if (!LoadRequestRows(RequestSource::Ward, Prog.CurrentIdNum, item, Traits().wardNoRowHead,
                         Traits().wardNoRowTail))
        return false;
    GetMarkUps();
    ValidateStat();
    ApplyPortableMark();
    txtCSlip->SetText(QString());
    // A reason already in the box wins: the ward's is looked up only when the box is empty or
    // holds nothing but spaces.
    if (txtReason->Text().trimmed().isEmpty()) {
        if (const auto reason = ReadWardReason(common::Db(), Traits().kind, Prog.CurrentRevenueID,
                                               Prog.CurrentIdNum, Opening.LoadedRequestNum))
            txtReason->SetText(*reason);
    }
    return true;
}

// Loads the scheduled request by the current id alone, with no item number. Unlike the ward step
// it neither validates Stat nor looks up a reason.
bool frmInPatient::ScheduledRequestStep()
{
    if (!LoadRequestRows(RequestSource::Schedule, Prog.CurrentIdNum, QString(), Traits().schedNoRowHead,
                         Traits().schedNoRowTail, false))
        return false;
    GetMarkUps();
    ApplyPortableMark();
    txtCSlip->SetText(QString());
    return true;
}

// The box's click re-applies the mark-ups of the lines.
void frmInPatient::ApplyPortableMark()
{
    chkPortable->SetValue(lastLoaded_.portable ? 1 : 0);
}

// Sets the column locks once per load, though the window can be activated many times. Without a
// session it returns with the flag still set, so a later activation does the work. A ward request
// without SetupAddNurseRequests keeps the locks it has, yet still uses up the flag.
void frmInPatient::Form_Activate()
{
    if (!firstActivation_ || !session_) return;
    ColumnRules &rules = session_->Rules();
    if (!Opening.NursingRequest) {
        rules.SetLocked(1, false);
    } else if (Prog.SetupAddNurseRequests) {
        for (int col : {1, 2, 5})
            rules.SetLocked(col, false);
        for (int col : {3, 4, 6})
            rules.SetLocked(col, true);
    }
    firstActivation_ = false;
}

void frmInPatient::Form_KeyDown(int &KeyCode, int)
{
    // The standard operating procedures, once, wherever the focus is.
    if (KeyCode != KeyF12) return;
    // Cleared before the modal window opens, so that the key counts as handled and nothing after
    // this handler acts on F12 again.
    KeyCode = 0;
    frmSOP::Default().Show(vbModal);
}

// An empty surname is taken as no patient entered, so there is nothing to ask about.
bool frmInPatient::ExitAsks()
{
    return !txtSname->Text().isEmpty();
}

QString frmInPatient::ExitRemarkOnYes()
{
    return QStringLiteral("Exit In-Patient Request Entry Form") + txtAdmNo->Text() + QStringLiteral(";");
}

void frmInPatient::AfterDoctorEnter()
{
    if (Prog.SetupImagingReason && txtReason->Visible()) txtReason->SetFocus();
}

// Only tells the clerk; it cancels nothing, so the focus can still move on with the number empty.
void frmInPatient::txtAdmNo_Validate()
{
    if (txtAdmNo->Text().isEmpty()) MsgBox(QStringLiteral("Enter a Valid Patient!"), vbOKOnly);
}

// Looks the patient up by surname, but only while the first name is empty, so leaving the box
// again with a patient shown does not search again. The diagnosis, the admission number check and
// the entry into the grid's cell run either way, also when the pick list gave no patient.
void frmInPatient::txtSname_Validate()
{
    // The pick list takes the focus from the surname box: that is no
    // second search.
    if (searching_) return;
    searching_ = true;
    // Resets the flag on every way out, the early return for a closed account and exceptions
    // included; left set, it would block each later search.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{searching_};
    try {
        if (txtFname->Text().isEmpty()) {
            SetMousePointer(vbHourglass);
            auto &search = components::Program.RadioSearch;
            // Caught below, so a missing search component ends in the same message as a failed
            // search.
            if (!search) throw std::runtime_error("Object variable or With block variable not set");
            if (search->PatientListing(txtSname->Text(), 205, true)) {
                const auto &admission = search->Inpatient();
                SetMousePointer(vbDefault);
                grdTable->SetEnabled(true);
                const AdmissionHeader h = HeaderOf(admission);
                txtSname->SetText(h.lastName);
                txtFname->SetText(h.firstName);
                txtMname->SetText(h.middleName);
                txtHospNo->SetText(h.hospNo);
                txtAdmNo->SetText(h.admNo);
                txtRoomNo->SetText(h.roomNo);
                txtAdmDate->SetText(h.admDate);
                txtBirth->SetText(h.birth);
                txtAge->SetText(h.age);
                txtHouse->SetText(h.house);
                txtBarangay->SetText(h.barangay);
                txtTown->SetText(h.town);
                txtPhilhealth->SetText(StoredProcs::ReturnEmptyText2(h.hospNo));
                txtCivil->SetText(h.civil);
                optSex(h.sexIndex)->SetValue(true);
                txtGender->SetText(h.gender);
                const DoctorBoxes doctor = RequestingDoctor({txtDoctorID->Text(), txtDoctor->Text()},
                                                            {admission.AttendingDrID, admission.AttendingDr});
                txtDoctorID->SetText(doctor.id);
                txtDoctor->SetText(doctor.name);
                PatientAccount = h.account;
                txtAccountName->SetText(PatientAccount);
                // Reads the hospital number back from its box, so it must come after the header
                // boxes are filled.
                if (Prog.RisSetting3)
                    txtFileNumber->SetText(ModFunc::SearchFileNumber(txtHospNo->Text().trimmed()));
                const QString package = ModFunc::GetExecutivePackage(admission.Idnumber);
                lblExecPackage->SetCaption(package);
                lblExecPackage->SetVisible(!package.isEmpty());
                // A billing date means the account is closed. The return skips the steps after the
                // search, which would otherwise go on working in a window already told to unload.
                if (!h.billingDate.isEmpty()) {
                    MsgBox(
                        QStringLiteral("Cannot post charges. The patient's account has been already closed. "
                                       "Please contact billing for further instructions."),
                        vbExclamation);
                    Unload();
                    return;
                }
            }
        }
        GetDiagnosis();
        txtAdmNo_Validate();
        GridEvent(&EntryEngine::EnterCell);
        SetMousePointer(vbDefault);
    } catch (const std::exception &e) {
        // Boxes filled before the failure keep their new text; only the pointer is put back.
        MsgBox(QStringLiteral("Cant retrieve admission patientlist. ") + ErrorText(e) +
                   QStringLiteral("(Dunmer.dll)"),
               vbOKOnly);
        SetMousePointer(vbDefault);
    }
}
