// The late-charge window's own steps: loading, activation (the patient's
// header and room class), the reason boxes and the request for a save.
#include "receivables/frmreceivableentry.h"

#include "requests/entry_engine.h"
#include "requests/entry_rules.h"
#include "requests/grid_layout.h"
#include "requests/patient_header.h"

#include "common/classification.h"
#include "common/color_scheme.h"
#include "common/session.h"
#include "common/state.h"
#include "components/galvet.h"
#include "lookups/radiosearch_component.h"
#include "platform/dialogs/dialogs.h"

using common::Prog;
using namespace platform;
using namespace requests;

const RequestWindowTraits &frmReceivableEntry::Traits() const
{
    return receivables::ReceivableTraits();
}

// The stay number is the text of txtOPDNo, also for an admitted patient, whose admission number
// has its own box. The cast only gets at the control from a const method; the text is read and not
// changed.
QString frmReceivableEntry::StayNumber() const
{
    return const_cast<frmReceivableEntry *>(this)->txtOPDNo->Text();
}

// Follows the change with SyncOpening, as SetCompanyClassID and LoadPatientHeader do; a new setter
// should keep the two together. For an admitted patient the account set here lasts only until
// LoadPatientHeader puts the record's account in its place.
void frmReceivableEntry::SetAccount(const QString &account)
{
    Opening.Account = account;
    SyncOpening();
}

void frmReceivableEntry::SetCompanyClassID(const QString &companyClassId)
{
    Opening.CompanyClassID = companyClassId;
    SyncOpening();
}

const common::GridColumns &frmReceivableEntry::ExamColumns() const
{
    return common::ReceivableColumns();
}

// Built from the switches as they stand at the call, so a layout fetched earlier does not follow a
// later change of them.
GridLayout frmReceivableEntry::ExamLayout() const
{
    return ReceivableLayout(CurrentLayoutSwitches());
}

EntryRules frmReceivableEntry::ExamEntryRules() const
{
    // The out-patient window's entry, except that the engine writes the
    // accepted exam's quantity "1" itself.
    EntryRules rules = OutPatientEntryRules();
    // Changes a local copy, so the out-patient window's own rules stay as they are.
    rules.engineWritesQuantity = true;
    return rules;
}

bool frmReceivableEntry::isMerovinPatient(const QString &IdNum)
{
    return IsMerovinPatient(common::Db(), IdNum);
}

// Resets what the last opening left before anything is set up again. The stay number must already
// be in txtOPDNo, since the caption test reads it here.
void frmReceivableEntry::Form_Load()
{
    common::ApplyColorScheme({this, Shape2, lblRequestCaption});
    WriteRemark(Traits().openRemark);
    // Lets the next Form_Activate run its first-time part again.
    Activated = false;
    // Nothing of the last patient prices this one: the opener sets the
    // account again, and the activation reads the room class.
    Opening.Account.clear();
    Opening.RoomClassID.clear();
    markUps_ = charges::ReceivableMarkUpState{};
    if (isMerovinPatient(txtOPDNo->Text().trimmed())) SetCaption(QStringLiteral("MEROVIN PATIENT"));
    Prog.CurrentModuleMode = Traits().moduleMode;
    InitExamGrid();
    LoadMarkUpOption();
    InitSuppliesGrid();
    if (Prog.ClientCode == QLatin1String("DAPH") && Prog.CurrentSectionForm == QLatin1String("CTSCAN"))
        lblOpenAddInfo->SetVisible(true);
    if (Prog.ClientCode == QLatin1String("ROX"))
        chkHoliday->SetCaption(chkHoliday->Caption() + QStringLiteral("/E.R. Rate"));
    ApplyFileNumberSetting();
    // Comes last, when both grids and the mark-up option are ready, and starts from the empty
    // markUps_ state set above.
    EvaluateMarkUps();
}

// Only the enabling of the grid is held to the first activation after a load. The rate caption and
// the patient's header are read again each time the window is activated, so edits to the header
// boxes of an admitted patient can be overwritten.
void frmReceivableEntry::Form_Activate()
{
    if (!Activated) {
        if (Prog.SetupAddNurseRequests) {
            Frame2->SetEnabled(true);
            grdTable->SetEnabled(true);
        }
        Activated = true;
    }
    lblChargeType->SetCaption(ModFunc::IsOPDChargeRate(txtOPDNo->Text()) ? QStringLiteral(" CHARGE RATE")
                                                                         : QStringLiteral(" CASH RATE"));
    LoadPatientHeader();
}

// Fills the header in one of two ways, by whether txtAdmNo holds an admission number. An admitted
// patient gets the boxes, room class, doctor and account from the record. An out-patient gets only
// a room class, and the boxes and the account from the opener stay as they were.
void frmReceivableEntry::LoadPatientHeader()
{
    const QString admNo = txtAdmNo->Text();
    if (receivables::IsAdmissionNumber(admNo)) {
        clsRadioSearch &search = Dunmer::ProgramRadioSearch();
        // When the search fails, the boxes and Opening keep what they had and SyncOpening is not
        // reached.
        if (!search.PatientListing(admNo, 205, true)) return;
        const Galvet::clsInpatientSearch &record = search.Inpatient();
        const AdmissionHeader h = HeaderOf(record);
        txtHospNo->SetText(h.hospNo);
        txtAdmNo->SetText(h.admNo);
        txtSname->SetText(h.lastName);
        txtFname->SetText(h.firstName);
        txtMname->SetText(h.middleName);
        // Written before the room class is looked up, because that look-up takes the room from
        // this box.
        txtRoomNo->SetText(h.roomNo);
        txtBirth->SetText(h.birth);
        txtAge->SetText(h.age);
        txtHouse->SetText(h.house);
        txtBarangay->SetText(h.barangay);
        txtTown->SetText(h.town);
        const int civil = receivables::CivilOptionIndex(record.CivilStatus);
        // A negative index means the civil status matches no option, and then the buttons are left
        // alone. The sex index has no such test, so HeaderOf has to return one that exists.
        if (civil >= 0) optCivil(civil)->SetValue(true);
        optSex(h.sexIndex)->SetValue(true);
        // A room the room list no longer has prices as no room class.
        Opening.RoomClassID = receivables::RoomClassOfRoom(common::Db(), txtRoomNo->Text());
        // Hands over both the doctor already in the boxes and the record's attending doctor,
        // leaving the choice to RequestingDoctor. On a later activation the boxes hold what the
        // earlier pass chose.
        const DoctorBoxes doctor = RequestingDoctor({txtDoctorID->Text(), txtDoctor->Text()},
                                                    {record.AttendingDrID, record.AttendingDr});
        txtDoctorID->SetText(doctor.id);
        txtDoctor->SetText(doctor.name);
        Opening.Account = receivables::AccountText(record.AccountNum, record.company);
    } else {
        // No registration of that number: no room class.
        Opening.RoomClassID = receivables::RoomClassOfOutPatient(common::Db(), txtOPDNo->Text());
    }
    SyncOpening();
}

void frmReceivableEntry::AfterDoctorPicked()
{
    // Enabled before the focus is moved, and focused only while visible, because a VB control that
    // is disabled or hidden cannot take the focus.
    grdTable->SetEnabled(true);
    if (grdTable->Visible()) grdTable->SetFocus();
}

void frmReceivableEntry::GetDiagnosis()
{
    const auto row = ReadBriefHistory(common::Db(), txtOPDNo->Text(), txtReason->Text(), txtSurgical->Text());
    // With no row found, the complaint and diagnosis from an earlier read stay in place.
    if (!row) return;
    briefChief_ = row->chiefComplaint;
    briefDiagnosis_ = row->admDiagnosis;
}

// Enter (13) moves on to the doctor box while that is blank, otherwise to the grid. Moving the
// focus also sets off txtSurgical_LostFocus, which may bring it back.
void frmReceivableEntry::txtSurgical_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 13) return;
    if (txtDoctorID->Text().trimmed().isEmpty())
        txtDoctorID->SetFocus();
    else
        grdTable->SetFocus();
}

// Asks for the reason first and returns after its message, so the clerk gets one message at a
// time. With both boxes empty, the surgical history is asked for only when this box is left again
// with the reason filled in.
void frmReceivableEntry::txtSurgical_LostFocus()
{
    if (!Prog.SetupImagingReason) return;
    // An empty box takes the focus back: the clerk fills it and goes on,
    // the request is never shut for the rest of the opening.
    if (txtReason->Text().isEmpty()) {
        MsgBox(
            QStringLiteral("No chief complaint or purpose of request is indicated.  Interpretations can be "
                           "entered only after this information is provided in the request."),
            vbCritical);
        txtReason->SetFocus();
        return;
    }
    if (txtSurgical->Text().isEmpty()) {
        MsgBox(
            QStringLiteral("No surgical history of the patient is indicated.  Interpretations can be "
                           "entered only after this information is provided in the request. If no surgical "
                           "history, type-in NONE."),
            vbCritical);
        txtSurgical->SetFocus();
    }
}

// Copies the window into a plain request, so the save can work without the controls. The values
// are taken as shown: the total is the text of its box and is not added up again here.
receivables::ReceivableRequest frmReceivableEntry::Request()
{
    receivables::ReceivableRequest r;
    r.hospNo = txtHospNo->Text();
    r.idNum = txtOPDNo->Text();
    r.admNo = txtAdmNo->Text();
    r.lastName = txtSname->Text();
    r.firstName = txtFname->Text();
    r.middleName = txtMname->Text();
    r.roomNo = txtRoomNo->Text();
    r.birth = txtBirth->Text();
    r.age = txtAge->Text();
    r.house = txtHouse->Text();
    r.barangay = txtBarangay->Text();
    r.town = txtTown->Text();
    // The bounds 2 and 6 must match the number of sex and civil status buttons. With none of them
    // ticked, the index keeps the default of ReceivableRequest.
    for (int i = 0; i < 2; ++i)
        if (optSex(i)->Value()) r.sexIndex = i;
    for (int i = 0; i < 6; ++i)
        if (optCivil(i)->Value()) r.civilIndex = i;
    r.doctorId = txtDoctorID->Text();
    r.doctor = txtDoctor->Text();
    r.reason = txtReason->Text();
    r.surgical = txtSurgical->Text();
    r.diagnosis = txtDiagnosis->Text();
    r.fileNumber = txtFileNumber->Text();
    r.total = txtTotal->Text();
    // These three come from Opening and not from boxes, so they are as recent as the last
    // activation or setter call.
    r.account = Opening.Account;
    r.companyClassId = Opening.CompanyClassID;
    r.roomClassId = Opening.RoomClassID;
    // A VB check box can also hold 2, greyed, which counts as not ticked here and in the three
    // below.
    r.stat = chkStat->Value() == 1;
    r.portable = chkPortable->Value() == 1;
    r.erPatient = chkERPatient->Value() == 1;
    r.holiday = chkHoliday->Value() == 1;
    // Without an entry session there is no grid to read, and the request goes out with its lines
    // as constructed.
    if (Session()) r.lines = receivables::CodedLines(Session()->Grid(), Session()->Cols());
    return r;
}
