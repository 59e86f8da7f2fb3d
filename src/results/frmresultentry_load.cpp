// Opening a request: the stored result or a new one, the patient, the
// header and history, then the rules that enable, hide and relabel the
// window's controls, in the order they narrow (and widen) one another.
#include "results/frmresultentry.h"

#include "results/result_rules.h"
#include "results/result_services.h"
#include "results/statements.h"

#include "common/checks.h"
#include "common/clsfunction.h"
#include "common/doctors.h"
#include "common/grid_sort.h"
#include "common/masters.h"
#include "common/messages.h"
#include "common/section_catalog.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/clspatientinfo.h"
#include "lookups/clsrequestsearch.h"
#include "platform/settings/settings.h"

#include <stdexcept>

using namespace platform;
using common::Prog;

namespace {

// Fills the result window for one request and decides which of its controls can be used. Form_Load
// drives the rest. It settles the status, looks the request up, and then loads the result,
// patient, header and history, each step reading text boxes that earlier steps filled, so their
// order matters. The button rules and site labels come last because they depend on the reader, the
// status and the section. Loaded turns true once the whole chain has run. Until then the
// file-number and film commands return at once, and a load that fails closes the window.
QString dateText(const QVariant &value, const QString &format)
{
    // A value that does not convert to a date is shown as its own text, so odd data stays readable
    // instead of turning blank.
    const QDateTime when = value.toDateTime();
    return when.isValid() ? when.toString(format) : valueText(value);
}

// Ends the load once the user has already been told why. Form_Load catches it ahead of
// std::exception, its base class further up; in the other order a second message would follow the
// first.
class LoadStopped : public std::runtime_error {
public:
    LoadStopped() : std::runtime_error("stopped") {}
};

} // namespace

QString frmResultEntry::RequestSectionForm() const
{
    return common::SectionFormOf(ReqRevenueID);
}

// Goes from the revenue ID to the section's form and from the form to its table, so a section's
// history follows whatever the section catalog says of its form.
QString frmResultEntry::HistoryTable() const
{
    return results::HistoryTableOfForm(RequestSectionForm());
}

// When SetupLoginID is on, the employee who authorized the action counts as acting. Otherwise it
// is the signed-in user.
QString frmResultEntry::ActingEmployeeCode() const
{
    return Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
}

// ReqRequestNum, ReqRevenueID, ReqGType and ResultStatus must be set before the window loads,
// since the queries and the opening status are built from them.
void frmResultEntry::Form_Load()
{
    // The flags go back to their starting values before anything can fail, so an aborted load
    // leaves Loaded false and no stored result claimed.
    Loaded = false;
    closing_ = false;
    holdsStoredResult_ = false;
    withdrawnMeanwhile_ = false;
    saveEndNotKnown_ = false;
    // A holder that is already named is kept; the current user is filled in just when there is
    // none.
    if (RequestHeldBy.isEmpty()) RequestHeldBy = common::UserEmployeeCode();
    try {
        // Editing tools by numbered settings.
        Spellcheck->SetVisible(Prog.RisSetting43);
        // These two are hidden when their setting is off but not shown when it is on, so the
        // design's own visibility stands in that case.
        if (!Prog.RisSetting44) cmdInsert->SetVisible(false);
        if (!Prog.RisSetting45) cmdInsertImage->SetVisible(false);
        cmdDictate->SetEnabled(Prog.SetupDictation);
        // The setting is kept as text and must read exactly "True". A missing entry falls back to
        // "False" and keeps the label hidden.
        lblLineBreaks->SetVisible(platform::GetSetting(QStringLiteral("KESTRARADIOLOGY"),
                                                       QStringLiteral("RESULTENTRY"),
                                                       QStringLiteral("LINEBREAK"),
                                                       QStringLiteral("False")) == QLatin1String("True"));
        ModFunc::RestoreFormPosition(*this, QStringLiteral("Result Entry"));
        placePanels();

        // The status is the stored result's: the row the worklist opened
        // from may be older than a save at another workstation.
        const bool stored = !common::Open(results::sql::ResultExists(ReqRequestNum, ReqRevenueID)).Eof();
        // Without a stored row the verification is not asked for at all, so a new request saves
        // that query and counts as unverified.
        const bool verified = stored && StoredProcs::IsResultVerified(ReqRequestNum, ReqRevenueID);
        ResultStatus = results::OpeningStatus(ResultStatus, stored, verified);

        // Captions for this section. The 30 leading spaces push the word to the right within the
        // label. applySiteLabels runs later and may replace some of them, as client TALVUR does
        // with Label13.
        if (ReqRevenueID == QLatin1String("WC")) {
            Label15->SetCaption(QString(30, QLatin1Char(' ')) + QStringLiteral("Sonologist"));
            Label9(3)->SetCaption(QStringLiteral("Co-Sonologist"));
            Label9(4)->SetCaption(QStringLiteral("Co-Sonologist"));
            Label13->SetCaption(QStringLiteral("Durovidl Assistant"));
        }
        // Emptied first because just a stored result's row fills it again; a new result must not
        // keep an earlier verifier.
        ResultVerifierID.clear();
        cmdPreviousresult->SetEnabled(true);

        lookups::clsRequestSearch request;
        request.RevenueID = ReqRevenueID;
        const bool found = request.Validate(ReqRequestNum);
        // Refused when the lookup fails or when both hospital number and exam are empty. A request
        // that lacks just one of the two still opens.
        if (!found || (request.HospNum().isEmpty() && request.ExamID().isEmpty())) {
            MsgBox(QStringLiteral("Request not found! Please notify IRM."), vbCritical);
            throw LoadStopped();
        }
        ReqExamCode = request.ExamID();
        ReqRefNum = request.RefNum();
        // These boxes are the keys of what follows: the stored result is searched by txtTransNo
        // and txtHospNo, the patient by hospital and admission number. Filling them later would
        // make those searches run on empty text.
        txtHospNo->SetText(request.HospNum());
        txtAdmNo->SetText(request.IdNum());
        txtTest->SetText(request.Exam());
        txtTransNo->SetText(ReqRequestNum);

        // The exam's default supplies.
        InitSuppliesGrid();
        // Needs the ReqExamCode taken from the request a few lines above.
        LoadExamSupplies(ReqExamCode, ReqRevenueID, QStringLiteral("S"));

        loadStoredOrNew();
        withdrawalsSeen_ = withdrawalsOfRequest();
        loadPatient();
        // Copies the working boxes to the header, so it has to follow both the result and the
        // patient. The history after it falls back on what the result brought.
        LoadNewLayout();
        LoadHistory();

        // The rad tech of the result.
        {
            Recordset rs =
                common::Open(results::sql::RadTechOfResult(RequestSectionForm(), txtTransNo->Text()));
            // The technician is filled in when there is exactly one row. With none or several the
            // boxes stay as they are, rather than showing an arbitrary pick.
            if (rs.RecordCount() == 1) {
                txtRadTechID->SetText(rs.Text(QStringLiteral("RadTech")));
                txtRadTech->SetText(rs.Text(QStringLiteral("RadTechName")));
            }
        }

        if (Prog.ClientSwitch2) {
            // Sites that force the manifest interpretation open with the
            // text the server makes of the request.
            const QDateTime resultDate = dtpResultDate->Value().toDateTime();
            // Runs after the stored or new text is in place, because that text, the doctor and the
            // result date are passed along. A row replaces the text shown; no row leaves it alone.
            // A picker without a valid date sends an empty string.
            Recordset rs = common::Open(results::sql::LoadInterpretation(
                ReqGType, txtTransNo->Text().trimmed(), txtInterpretation->TextRTF(),
                txtDoctorID->Text().trimmed(),
                resultDate.isValid() ? resultDate.toString(QStringLiteral("MM/dd/yyyy")) : QString()));
            if (!rs.Eof()) txtInterpretation->SetTextRTF(rs.Text(QStringLiteral("Interpretation")));
        }

        if (Prog.ClientSwitch3) {
            // Sites that print the composed pages: a result without a table
            // prints through the report instead; one with a table is
            // previewed as pages.
            Composer().document().setRtf(resultprint::Body, txtInterpretation->TextRTF());
            resultprint::CheckResultTable(Composer(), ReqRevenueID, ReqRequestNum);
        }

        // Set before applyButtonRules, which appends " -- INQUIRY ONLY" to the caption. The other
        // way round that mark would be overwritten.
        SetCaption(txtPatientName->Text() + QLatin1Char(' ') + Prog.CurrentSectionName +
                   QStringLiteral(" Result Form"));
        cmdView->SetCaption(QStringLiteral("Show Versions"));
        // Taken after the result, the request and the patient have had their chance to supply a
        // file number, so it is the number the window really opened with.
        LoadedFileNo = txtFileNo->Text().trimmed();
        common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                             QStringLiteral("Open Retrieve and Inquiry Result: ") +
                                                 txtTransNo->Text() + QStringLiteral("; "));
        // Comes before the button rules. It disables cmdView when there are no versions, and the
        // rules can disable that button but do not enable it again.
        LoadResultVersions();
        applyButtonRules();
        // Follows the button rules because it can widen them: without RisSetting47 they hide
        // txtNumcase, and section C1 shows it again here.
        applySiteLabels();
        Loaded = true;
        // An optional hook, called once the window is filled and marked as loaded.
        if (AttachEditorTools) AttachEditorTools(*this);
    } catch (const LoadStopped &) {
        Loaded = false;
    } catch (const std::exception &e) {
        // A request that cannot be opened is not left half shown: the user
        // is told why and the window closes.
        Loaded = false;
        MsgBox(QStringLiteral("The request could not be opened: %1").arg(ErrorText(e)), vbCritical,
               common::ProgramTitle);
    }
    // Both failure paths meet here, after their messages, so the window is unloaded in one place.
    if (!Loaded) Unload();
}

// Status "X" starts a new result from the request; any other status reads the stored one. Errors
// leave as exceptions for Form_Load to handle. It also sets the first lock and button states,
// which applyButtonRules then narrows.
bool frmResultEntry::loadStoredOrNew()
{
    if (ResultStatus != QLatin1String("X")) {
        Recordset interpret = common::Open(
            results::sql::InquiryInterpret(ReqGType, txtTransNo->Text().trimmed(), txtHospNo->Text()));
        if (!interpret.Eof()) {
            Recordset count = common::Open(results::sql::EditCountAndEquipment(ReqRequestNum, ReqRevenueID));
            // The text is taken as a stored result when this second row exists too. Without it the
            // edit count is 0, the equipment is empty and holdsStoredResult_ stays false.
            if (count.Eof()) {
                ResultEditCount = 0;
                ResultEquipment.clear();
            } else {
                ResultEditCount = count.Text(QStringLiteral("Count")).toInt();
                ResultEquipment = ModFunc::GetInterpretationEquipment(
                    count.Text(QStringLiteral("instrumentcode")), ReqRevenueID);
                // Two forms are kept: the document as the server gave it, before ApostropheText,
                // and the text read back from the control. Despite its name, LoadedResultRTF holds
                // what Text() returns, not TextRTF().
                LoadedResultDocument = interpret.Text(QStringLiteral("Interpretation"));
                holdsStoredResult_ = true;
                txtInterpretation->SetTextRTF(results::ApostropheText(LoadedResultDocument));
                LoadedResultRTF = txtInterpretation->Text();
                shownDocument_ = LoadedResultDocument;
                shownDocumentText_ = LoadedResultRTF;
            }
        }
        Recordset row = common::Open(results::sql::InquiryResult(ReqGType, txtTransNo->Text()));
        if (!row.Eof()) {
            txtControlNum->SetText(row.Text(QStringLiteral("ControlNum")));
            txtTest->SetText(row.Text(QStringLiteral("Examination")));
            txtProcedure->SetText(row.Text(QStringLiteral("Examination")));
            txtTransDate->SetText(
                dateText(row.Value(QStringLiteral("ResultDate")), QStringLiteral("MM/dd/yyyy HH:mm:ss")));
            txtDoctorID->SetText(row.Text(QStringLiteral("DoctorID")));
            // Doctor ID "0" has its name in the DoctorName column; for other IDs it comes from
            // Doctor.
            txtDoctor->SetText(txtDoctorID->Text() != QLatin1String("0")
                                   ? row.Text(QStringLiteral("Doctor"))
                                   : row.Text(QStringLiteral("DoctorName")));
            txtRadioID->SetText(row.Text(QStringLiteral("RadiologistID")));
            txtRadio->SetText(row.Text(QStringLiteral("Radiologist")));
            txtFileNo->SetText(row.Text(QStringLiteral("FileNum")));
            txtRoomNo->SetText(row.Text(QStringLiteral("RoomID")));
            const QDateTime resultDate = row.Value(QStringLiteral("ResultDate")).toDateTime();
            // An invalid or null date leaves the picker at the value it had, and the exam date
            // below is treated the same way.
            if (resultDate.isValid()) dtpResultDate->SetValue(resultDate);
            const QDateTime examDate = row.Value(QStringLiteral("ExamDate")).toDateTime();
            if (examDate.isValid()) dtpExamDate->SetValue(examDate);
            txtAdmDate->SetText(
                dateText(row.Value(QStringLiteral("TransDate")), QStringLiteral("MM/dd/yyyy HH:mm:ss")));
            RequestDate = txtAdmDate->Text();
            ResultTranscribedByID = row.Text(QStringLiteral("TranscribedByID"));
            ResultVerifierID = row.Text(QStringLiteral("VerifyByID"));
            LoadedResultCode = row.Text(QStringLiteral("Resultcode"));
            txtReason->SetText(row.Text(QStringLiteral("ImagingReason")).trimmed());
            txtSurgical->SetText(row.Text(QStringLiteral("SurgicalReason")).trimmed());
            const QString resident = row.Text(QStringLiteral("ResidentID"));
            // The additional readers are stored as IDs, so their names are looked up one by one.
            // An empty ID skips the lookup and leaves its boxes alone.
            if (!resident.isEmpty()) {
                txtRadioID2->SetText(resident);
                txtRadio2->SetText(ModFunc::GetDoctorFullName(resident));
            }
            const QString co3 = row.Text(QStringLiteral("CoRadiologistID"));
            if (!co3.isEmpty()) {
                txtRadioID3->SetText(co3);
                txtRadio3->SetText(ModFunc::GetDoctorFullName(co3));
            }
            // The column numbers and the window's slots differ: CoRadiologistID fills the third
            // reader and CoRadiologistID3 the fourth.
            const QString co4 = row.Text(QStringLiteral("CoRadiologistID3"));
            if (!co4.isEmpty()) {
                txtRadioID4->SetText(co4);
                txtRadio4->SetText(ModFunc::GetDoctorFullName(co4));
            }
        }
        // A verified result cannot be saved, printed or coded from here. The later rules keep Save
        // and Print off as well, since LoadVerifyRights sets them to the opposite of verified.
        if (StoredProcs::IsResultVerified(txtTransNo->Text(), ReqRevenueID)) {
            cmdPrint->SetEnabled(false);
            cmdSave->SetEnabled(false);
            cmdCoded->SetEnabled(false);
            cmdDirectPrintVerify->SetEnabled(true);
            mnuFile->SetVisible(false);
        } else {
            // An unverified result opens for typing. The reader and inquiry rules in
            // applyButtonRules may lock it again, which works because they run later.
            txtInterpretation->SetLocked(false);
            cmdDirectPrintVerify->SetEnabled(true);
        }
    } else {
        // A new result begins with the exam's name as its text. It comes from the request lookup,
        // since LoadRequest has not yet replaced txtTest with the request's own description.
        txtInterpretation->SetTextRTF(results::ApostropheText(txtTest->Text()));
        LoadRequest(ReqRequestNum);
    }
    return true;
}

// Fills the patient's details from the hospital and admission numbers already in the boxes. When
// the patient is not found it returns early, and names that LoadRequest brought remain.
void frmResultEntry::loadPatient()
{
    lookups::clsPatientInfo patient;
    if (!patient.Search(txtHospNo->Text(), txtAdmNo->Text(), ReqRevenueID, txtTest->Text())) return;
    txtSname->SetText(patient.LastName());
    txtFname->SetText(patient.FirstName());
    txtMname->SetText(patient.MiddleName());
    PatientCivilStatus = patient.CivilStatus();
    // Any value other than "M" or "F" leaves the option buttons as they were.
    if (patient.Sex() == QLatin1String("M")) optSex(0)->SetValue(true);
    if (patient.Sex() == QLatin1String("F")) optSex(1)->SetValue(true);
    txtBirth->SetText(patient.BirthDate());
    txtAge->SetText(patient.Age());
    // The number that came with the result or request wins; the patient's number for this
    // section's form just fills a gap.
    if (txtFileNo->Text().isEmpty()) txtFileNo->SetText(patient.FileNumberOfForm(RequestSectionForm()));
    txtTelNum->SetText(patient.TelNum());
    txtAddress->SetText(results::JoinAddress(patient.HouseStreet(), patient.Barangay(), patient.Town(),
                                             patient.Province(), patient.ZipCode()));
}

// Fills the boxes of a request that has no result yet. When the query gives no row, the boxes keep
// what Form_Load put there, while the two dates and the name lock are still set.
void frmResultEntry::LoadRequest(const QString &RequestNum)
{
    Recordset rs = common::Open(results::sql::LoadRequest(ReqGType, RequestNum));
    if (!rs.Eof()) {
        ReqExamCode = rs.Text(QStringLiteral("Code"));
        txtSname->SetText(rs.Text(QStringLiteral("LastName")));
        txtFname->SetText(rs.Text(QStringLiteral("FirstName")));
        txtMname->SetText(rs.Text(QStringLiteral("MiddleName")));
        txtHospNo->SetText(rs.Text(QStringLiteral("HospNum")));
        txtAdmNo->SetText(rs.Text(QStringLiteral("IdNum")));
        txtAdmDate->SetText(dateText(rs.Value(QStringLiteral("AdmDate")), QStringLiteral("MM/dd/yyyy")));
        txtRoomNo->SetText(rs.Text(QStringLiteral("RoomID")));
        txtTransNo->SetText(rs.Text(QStringLiteral("RequestNum")));
        txtTransDate->SetText(dateText(rs.Value(QStringLiteral("TransDate")), QStringLiteral("MM/dd/yyyy")));
        // The box shows the day alone, while RequestDate keeps the time too: for 5 March 2024,
        // 14:30, the box holds "03/05/2024" and RequestDate "03/05/2024 14:30:00".
        RequestDate = dateText(rs.Value(QStringLiteral("TransDate")), QStringLiteral("MM/dd/yyyy HH:mm:ss"));
        txtFileNo->SetText(rs.Text(QStringLiteral("FileNum")));
        txtBirth->SetText(dateText(rs.Value(QStringLiteral("BirthDate")), QStringLiteral("MM/dd/yyyy")));
        txtAge->SetText(rs.Text(QStringLiteral("Age")));
        txtTest->SetText(rs.Text(QStringLiteral("Description")));
        txtProcedure->SetText(rs.Text(QStringLiteral("Description")));
        txtDoctorID->SetText(rs.Text(QStringLiteral("DoctorID")));
        // Keeps a database null apart from an empty text: null becomes a null QString, empty
        // becomes "". isEmpty() is true for both, so the difference shows just through isNull().
        auto part = [&](const char *name) {
            const QVariant v = rs.Value(QString::fromLatin1(name));
            return valueIsNull(v) ? QString() : valueText(v).isNull() ? QStringLiteral("") : valueText(v);
        };
        txtDoctor->SetText(results::RequestingDoctorName(
            txtDoctorID->Text(), rs.Text(QStringLiteral("DrFirstName")), part("DrMiddleName"),
            part("DrLastName"), rs.Text(QStringLiteral("DoctorName"))));
        // toLongLong() gives 0 for an empty or non-numeric column, so the next number is then
        // worked out from 0.
        txtControlNum->SetText(
            results::NextControlNumber(rs.Text(QStringLiteral("ControlNum")).toLongLong()));
        const QString sex = rs.Text(QStringLiteral("Sex"));
        if (sex == QLatin1String("M")) optSex(0)->SetValue(true);
        if (sex == QLatin1String("F")) optSex(1)->SetValue(true);
        txtReason->SetText(rs.Text(QStringLiteral("ImagingReason")).trimmed());
        txtSurgical->SetText(rs.Text(QStringLiteral("SurgicalReason")).trimmed());
    }
    dtpResultDate->SetValue(StoredProcs::GetServerDate());
    dtpExamDate->SetValue(StoredProcs::GetServerToday());
    txtSname->SetLocked(true);
}

void frmResultEntry::LoadPatientBirthDate()
{
    Recordset rs = common::Open(results::sql::PatientBirthDate(txtHospNo->Text()));
    if (!rs.Eof())
        PatientBirthDate = dateText(rs.Value(QStringLiteral("BirthDate")), QStringLiteral("MM/dd/yyyy"));
}

// Returns an empty ID for a user who is not linked to a doctor. The reader rule in
// applyButtonRules compares this with the result's reader.
QString frmResultEntry::GetDocID(const QString &EmpID)
{
    Recordset rs = common::Open(results::sql::DoctorOfUser(EmpID));
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("DoctorID"));
}

// Findings are read for sections XR and US alone; elsewhere the answer is empty without a query.
// applySiteLabels shows an empty answer in the default colours.
QString frmResultEntry::GetFindings(const QString &IdNum)
{
    if (ReqRevenueID != QLatin1String("XR") && ReqRevenueID != QLatin1String("US")) return {};
    Recordset rs = common::Open(results::sql::Findings(IdNum));
    return rs.Eof() ? QString() : rs.Text(0);
}

QString frmResultEntry::GetRemarks(const QString &IdNum)
{
    if (ReqRevenueID != QLatin1String("XR") && ReqRevenueID != QLatin1String("US")) return {};
    Recordset rs = common::Open(results::sql::FindingsNote(IdNum));
    return rs.Eof() ? QString() : rs.Text(0);
}

// Marks the worklist as stale, then refreshes it at once unless a close has been requested. In
// that case the mark stays set and the refresh is put off.
void frmResultEntry::RefreshWorklist()
{
    worklistStale_ = true;
    if (!closeRequested_) refreshWorklistNow();
}

// The mark is cleared first, even if automatic searching turns out to be off. With no stored
// setting the search counts as enabled.
void frmResultEntry::refreshWorklistNow()
{
    worklistStale_ = false;
    const QString enabled =
        platform::GetSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("AUTOSEARCHING"),
                             QStringLiteral("ISENABLED"), QStringLiteral("1"));
    // The first pair of parentheses fetches the callback and the second runs it, so an unset
    // callback is skipped instead of called.
    if (enabled == QLatin1String("1") && results::AfterResultSaved()) results::AfterResultSaved()();
}

// A one-time copy, not a link: code that changes a working box later has to write the header box
// too, as applyButtonRules does with txtRadio and txtRadiologist.
void frmResultEntry::LoadNewLayout()
{
    txtPatientName->SetText(results::HeaderName(txtSname->Text(), txtFname->Text(), txtMname->Text()));
    txtHospitalNo->SetText(txtHospNo->Text());
    txtRefPhysician->SetText(txtDoctor->Text());
    txtPatientAddress->SetText(txtAddress->Text());
    txtIDNum->SetText(txtAdmNo->Text());
    txtRoomNum->SetText(txtRoomNo->Text());
    txtAgeSex->SetText(txtAge->Text() + QStringLiteral(" / ") +
                       (optSex(0)->Value() ? QStringLiteral("M") : QStringLiteral("F")));
    txtRadiologist->SetText(txtRadio->Text());
    const QDateTime resultDate = dtpResultDate->Value().toDateTime();
    txtDateVerified->SetText(resultDate.isValid() ? resultDate.toString(QStringLiteral("MM/dd/yyyy"))
                                                  : QString());
    txtTransNum->SetText(txtTransNo->Text());
    if (Prog.ClientCode == QLatin1String("VAD")) {
        // For this client a reader who is already named cannot be changed; a name of blanks counts
        // as none. This is decided before applyButtonRules proposes a default reader, so a
        // proposed one can still be changed.
        const bool set = !txtRadiologist->Text().trimmed().isEmpty();
        txtRadiologist->SetLocked(set);
        txtRadiologist->SetEnabled(!set);
        cmdRadiologist->SetEnabled(!set);
    }
}

void frmResultEntry::LoadHistory()
{
    // The nurse's remarks serve just as a fallback for the reason, so they are not queried when
    // the request already states one.
    if (txtReason->Text().trimmed().isEmpty()) {
        Recordset rs = common::Open(results::sql::NurseRemarks(ReqRevenueID, txtAdmNo->Text(), ReqExamCode));
        if (!rs.Eof()) HistNurseRemarks = results::BacktickText(rs.Text(QStringLiteral("Remarks")));
    }
    {
        Recordset rs = common::Open(results::sql::PrintDiagnosis(txtTransNo->Text(), ReqRevenueID));
        if (!rs.Eof()) {
            HistChiefComplaint = rs.Text(QStringLiteral("ChiefComplaint"));
            HistDiagnosis = rs.Text(QStringLiteral("Diagnosis"));
            HistBriefHistory = rs.Text(QStringLiteral("BriefHistory"));
            HistImagingReason = rs.Text(QStringLiteral("ImagingReason"));
            HistSurgicalReason = rs.Text(QStringLiteral("SurgicalReason"));
        }
    }
    if (txtReason->Text().trimmed().isEmpty()) {
        // The stored imaging reason comes first. Failing that, the two other sources are joined:
        // remarks "cough" and complaint "fever" give "cough; fever".
        txtReason->SetText(!HistImagingReason.isEmpty()
                               ? HistImagingReason
                               : HistNurseRemarks + QStringLiteral("; ") + HistChiefComplaint);
        txtSurgical->SetText(!txtSurgical->Text().isEmpty() ? HistSurgicalReason
                                                            : QStringLiteral("No Surgical History."));
    }
    txtAdmDiagnosis->SetText(!txtAdmDiagnosis->Text().isEmpty() ? HistDiagnosis : HistBriefHistory);
}

void frmResultEntry::LoadResultVersions()
{
    Recordset rs = common::Open(results::sql::ResultVersions(HistoryTable(), ReqRequestNum));
    if (rs.Eof()) {
        // Without versions the grid is rebuilt as a lone header row, so no rows of an earlier
        // source remain. Column 0 has no title; it is the narrow one in FormatVersionsGrid.
        grdVersions->Clear();
        grdVersions->SetRows(1);
        grdVersions->SetCols(4);
        grdVersions->SetTextMatrix(0, 1, QStringLiteral("Version"));
        grdVersions->SetTextMatrix(0, 2, QStringLiteral("Verify Date"));
        grdVersions->SetTextMatrix(0, 3, QStringLiteral("Verified By"));
        FormatVersionsGrid();
        cmdView->SetEnabled(false);
        return;
    }
    grdVersions->SetDataSource(rs);
    FormatVersionsGrid();
}

void frmResultEntry::FormatVersionsGrid()
{
    const double widths[] = {50, 700, 2000, 2500};
    // Also bounded by the grid's own column count, because a bound recordset may bring fewer than
    // four columns.
    for (int c = 0; c < 4 && c < grdVersions->Cols(); ++c)
        grdVersions->SetColWidth(c, widths[c]);
}

// The order decides the outcome. Setup and user rights come first, then the default reader, then
// the two rules that take buttons away, and last the verify rights, after which those two rules
// are applied again.
void frmResultEntry::applyButtonRules()
{
    // The design state: everything usable, then the rules in their order.
    if (RequestSectionForm() == QLatin1String("ULTRA")) cmdFilms->SetEnabled(false);
    cmdDictate->SetEnabled(Prog.SetupDictation);
    cmdViewImages->SetEnabled(Prog.SetupPacs);
    cmdSaveVerify->SetEnabled(Prog.RightVerifyResult);
    cmdPrintVerify->SetEnabled(Prog.RightVerifyResult);

    // The current doctor is cleared and loaded anew before the default reader and the inquiry rule
    // below look at Prog.CurrentDoctorID.
    StoredProcs::ClearCurrentDoctor();
    QString self;
    StoredProcs::LoadCurrentDoctor(self);

    // A result without a reader gets the user when the user is a radiologist, otherwise the reader
    // named on the request. This has to precede the next rule, which compares txtRadioID with the
    // user.
    if (txtRadioID->Text().isEmpty()) {
        if (!Prog.CurrentDoctorID.isEmpty() && Prog.CurrentUserIsRadiologist) {
            txtRadioID->SetText(Prog.CurrentDoctorID);
            txtRadio->SetText(Prog.CurrentDoctorName);
            txtRadiologist->SetText(Prog.CurrentDoctorName);
        } else {
            Recordset rs = common::Open(results::sql::RequestReader(ReqRevenueID, ReqRequestNum));
            if (!rs.Eof()) {
                txtRadioID->SetText(rs.Text(QStringLiteral("profID")));
                txtRadio->SetText(rs.Text(QStringLiteral("Name")));
                txtRadiologist->SetText(rs.Text(QStringLiteral("Name")));
            }
        }
    }

    // Buttons these two rules disable stay disabled whatever the verify
    // rights say.
    bool lockedToReader = false;
    bool inquiryOnly = false;
    // An existing result belongs to its reader: with reader 17, a user whose doctor ID is 17 may
    // edit and one with 20 may not. Two empty IDs compare equal, so a result without a reader is
    // not locked for a user without a doctor ID.
    if (Prog.RisSetting48 && ResultStatus != QLatin1String("X") &&
        txtRadioID->Text() != GetDocID(common::UserEmployeeCode())) {
        lockedToReader = true;
        txtInterpretation->SetLocked(true);
        cmdSaveVerify->SetEnabled(false);
        cmdPrintVerify->SetEnabled(false);
    }
    // With this setup a user who has no doctor ID may look but not change. The text lock overrides
    // the unlocking done in loadStoredOrNew.
    if (Prog.SetupResultUpdateOnlyByRadiologist && Prog.CurrentDoctorID.isEmpty()) {
        inquiryOnly = true;
        for (CommandButton *b :
             {cmdSave.get(), cmdPrint.get(), cmdSaveVerify.get(), cmdPrintVerify.get(), cmdViewImages.get(),
              cmdView.get(), cmdPreviousresult.get(), cmdDraftHistory.get(), cmdFilmsReleased.get(),
              cmdFilms.get(), cmdCodedTemp.get(), cmdNormalTemp.get()})
            b->SetEnabled(false);
        txtInterpretation->SetLocked(true);
        SetCaption(Caption() + QStringLiteral(" -- INQUIRY ONLY"));
    }
    txtOtherCategory->SetEnabled(false);
    fraFilenum->SetVisible(true);
    // Written as a one-way switch so that it cannot enable a button the inquiry rule has just
    // disabled.
    if (!Prog.RisSetting9) cmdDraftHistory->SetEnabled(false);
    dtpExamDate->SetCustomFormat(QStringLiteral("MM/dd/yyyy"));
    // A picker that holds the exam date keeps it: no box to clear it with.
    if (dtpExamDate->Value().toDateTime().isValid()) dtpExamDate->SetCheckBox(false);

    if (!ReqProcedureDate.isEmpty() && Prog.RisSetting25) {
        const QDateTime exam = dtpExamDate->Value().toDateTime();
        // The note shows when the exam date is missing or differs from the procedure date. The two
        // are compared as text, so ReqProcedureDate has to be MM/dd/yyyy: "3/5/2024" would not
        // match "03/05/2024".
        imgNoteFromPacs->SetVisible(!exam.isValid() ||
                                    exam.toString(QStringLiteral("MM/dd/yyyy")) != ReqProcedureDate);
    }
    cmdFilmsReleased->SetVisible(Prog.RisSetting26);
    cmdFilms->SetVisible(Prog.RisSetting26);

    if (Prog.RisSetting37) {
        // The verify rights may give back what the verify right took, never
        // what the two rules above took.
        LoadVerifyRights();
        if (lockedToReader || inquiryOnly) {
            cmdSaveVerify->SetEnabled(false);
            cmdPrintVerify->SetEnabled(false);
        }
        // Save and Print were taken by the inquiry rule alone, so for a result locked to its
        // reader they stay as the verify rights left them.
        if (inquiryOnly) {
            cmdSave->SetEnabled(false);
            cmdPrint->SetEnabled(false);
        }
    }

    {
        Recordset rs = common::Open(
            results::sql::Classification(ReqRequestNum, ReqRevenueID, ReqHospNum, Prog.RisSetting47));
        if (!rs.Eof()) {
            txtPayService->SetText(rs.Text(QStringLiteral("MSSCLassification")));
            if (Prog.RisSetting47) txtNumcase->SetText(rs.Text(QStringLiteral("NumCase")));
        }
        // Hides the box when no case number was asked for; section C1 makes it visible again in
        // applySiteLabels.
        if (!Prog.RisSetting47) txtNumcase->SetVisible(false);
    }
}

// Decides the four save and print buttons from the user's rights. They start disabled, so a user
// whose rights do not name this section leaves by the early return with none of them usable.
void frmResultEntry::LoadVerifyRights()
{
    for (CommandButton *b : {cmdSave.get(), cmdPrint.get(), cmdSaveVerify.get(), cmdPrintVerify.get()})
        b->SetEnabled(false);
    Recordset rs = common::Open(results::sql::VerifyRights(common::UserEmployeeCode().trimmed()));
    const QString access = rs.Eof() ? QString() : rs.Text(QStringLiteral("Access"));
    // The section of each group the rights name: one round trip.
    QStringList sections;
    for (const QString &group : results::VerifyRightsGroups(access))
        sections << results::sql::RevenueOfGroup(group);
    // GetRevenue opens these same statements, so both must build them with RevenueOfGroup for the
    // read-ahead to be of use.
    platform::ReadAhead(sections);
    if (!results::VerifyRightsNameSection(access, ReqRevenueID,
                                          [this](const QString &g) { return GetRevenue(g); }))
        return;
    const bool verified = StoredProcs::IsResultVerified(txtTransNo->Text(), ReqRevenueID);
    for (CommandButton *b : {cmdSave.get(), cmdPrint.get(), cmdSaveVerify.get(), cmdPrintVerify.get()})
        b->SetEnabled(!verified);
    // Takes just the verifying pair from a doctor who is not a radiologist; Save and Print stay.
    // The ID must have at least two characters: "27" counts as a doctor here, "0" does not.
    if (!verified && Prog.CurrentDoctorID.size() >= 2 && !Prog.CurrentUserIsRadiologist) {
        cmdSaveVerify->SetEnabled(false);
        cmdPrintVerify->SetEnabled(false);
    }
}

// An unknown group gives an empty section instead of an error.
QString frmResultEntry::GetRevenue(const QString &GType)
{
    Recordset rs = common::Open(results::sql::RevenueOfGroup(GType));
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("RevenueID"));
}

// The blocks are not exclusive, and a later one overrides an earlier one. For client PENKO in
// section NU, Label9(5) first becomes "NucTech" and then "Quality Control", so moving a block can
// change captions.
void frmResultEntry::applySiteLabels()
{
    const QString client = Prog.ClientCode;
    const QString rev = ReqRevenueID;
    auto hide = [](std::initializer_list<QWidget *> controls) {
        for (QWidget *w : controls)
            w->setVisible(false);
    };
    if (client == QLatin1String("NIBEL") || client == QLatin1String("VX"))
        hide({Label9(3), Label9(4), Label9(5), txtRadioID2, txtRadio2, txtRadio3, txtRadioID3, txtRadioID4,
              txtRadio4, cmdRadio2, cmdRadio3, cmdRadio4});
    if (rev == QLatin1String("P4")) {
        Label15->SetCaption(QStringLiteral("NucMed Physician"));
        Label13->SetCaption(QStringLiteral("NucMed Physician"));
        Label9(3)->SetCaption(QStringLiteral("Radiologist"));
        Label9(5)->SetCaption(QStringLiteral("Radiologist"));
        hide({Label9(4), txtRadio4, cmdRadio4, txtRadioID4, txtRadioID3});
    }
    if (rev == QLatin1String("MM")) {
        Label15->SetCaption(QStringLiteral("Physician"));
        Label13->SetCaption(QStringLiteral("Technologist"));
    }
    if (client == QLatin1String("ZORP") && rev != QLatin1String("P4")) {
        Label13->SetCaption(QStringLiteral("Assisted By"));
        Label13->SetTop(1440);
        // Buttons count from 1 and the toolbar may be shorter than the list: with 10 buttons, 1, 7
        // and 8 are disabled and 15 is skipped.
        for (int b : {1, 7, 8, 15})
            if (b <= tbrFormatting->ButtonCount()) tbrFormatting->SetButtonEnabled(b, false);
    }
    if (rev == QLatin1String("NU")) {
        Label15->SetCaption(QStringLiteral("NucMed Physician"));
        Label13->SetCaption(QStringLiteral("NucMed Physician"));
        Label9(5)->SetCaption(QStringLiteral("NucTech"));
        hide({Label9(3), txtRadio3, cmdRadio3, Label9(4), txtRadio4, cmdRadio4, txtRadioID4, txtRadioID3});
        // Gives button 1 back where the ZORP block above has just disabled it; 7, 8 and 15 stay
        // disabled.
        if (tbrFormatting->ButtonCount() >= 1) tbrFormatting->SetButtonEnabled(1, true);
        Label45->SetVisible(true);
    }
    if (rev == QLatin1String("C1")) {
        Label15->SetCaption(QString(29, QLatin1Char(' ')) + QStringLiteral("Cardiologist:"));
        Label13->SetCaption(QStringLiteral("Anesthesia:"));
        Label9(3)->SetCaption(QStringLiteral("Cardiologist:"));
        Label9(4)->SetCaption(QStringLiteral("Vascular:"));
        Label45->SetCaption(QStringLiteral("Reffered By:"));
        Label45->SetVisible(true);
        txtNumcase->SetVisible(true);
    }
    if (client == QLatin1String("PENKO")) Label9(5)->SetCaption(QStringLiteral("Quality Control"));
    if (client == QLatin1String("TIW")) {
        // The status text picks the label's colour by exact match, so different case or a trailing
        // space falls through to the default colours.
        const QString findings = GetFindings(txtIDNum->Text());
        lblStatusCalbrenta->SetCaption(findings);
        if (findings == QLatin1String("Fit"))
            lblStatusCalbrenta->SetBackColor(0x80000002);
        else if (findings == QLatin1String("Unfit"))
            lblStatusCalbrenta->SetBackColor(0xFF);
        else if (findings == QLatin1String("With Findings"))
            lblStatusCalbrenta->SetBackColor(0x8080);
        else if (findings == QLatin1String("Pending"))
            lblStatusCalbrenta->SetBackColor(0xFF00);
        else {
            lblStatusCalbrenta->SetForeColor(0x80000008);
            lblStatusCalbrenta->SetBackColor(0x80000005);
        }
        txtGetRemarks->SetText(GetRemarks(txtIDNum->Text()).trimmed().toUpper());
        txtGetRemarks->SetVisible(true);
        frmRemarks->SetVisible(true);
        lblStatusCalbrenta->SetVisible(true);
    }
    // The third reader's place serves as the encoder here, so its own search button gives way to
    // cmdEncoder.
    if (client == QLatin1String("TALVUR")) {
        Label13->SetCaption(QStringLiteral("Verifier "));
        Label9(3)->SetCaption(QStringLiteral("Encoder"));
        cmdEncoder->SetVisible(true);
        cmdRadio3->SetVisible(false);
    }
}

// Puts the pop-up panels at fixed places, whatever position the design left them in.
void frmResultEntry::placePanels()
{
    pctDiagnosis->Move(2040, 2100);
    pctToolTip->Move(1740, 2610);
    picSupplies->Move(150, 3480);
    pctInterpretations->Move(150, 3660);
    pctDoctors->Move(1380, 1440);
    pctOptions->Move(5600, 7500);
    pctPrevious->Move(7500, 6450);
    picPACSLogIn->SetLeft(1380);
    // Centred over Shape1 by halving the spare width: a panel 3000 wide over a shape 9000 wide
    // starts at 3000. A panel wider than the shape would get a negative left edge.
    pctFingerPrint->Move((Shape1->Width() - pctFingerPrint->Width()) / 2, 1050);
    pctResultVersion->Move((Shape1->Width() - pctResultVersion->Width()) / 2, 1050);
    pctPreviousResults->Move(1560, 2610);
    // The additional doctors keep their place in the readers' column: moved
    // left they would cover the result being typed.
}
