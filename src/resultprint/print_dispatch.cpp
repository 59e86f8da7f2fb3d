/*
 * Turns the state of the result entry screen into a print: a row for the user is staged in the
 * database, read back, composed into the boxes of a ResultDocument, and sent to the page preview,
 * the printer or the report engine. PreviewCommand and PrintStoredVersion start from the screen,
 * while PrintFromPreview prints what was staged earlier and then marks a verified result released.
 * The path taken hangs on Prog.RisSetting38, shared state that PreviewCommand and the table checks
 * rewrite and PrintFromPreview reads later. Staging must therefore come before any composing, and
 * the setting must still match the preview on screen when its print is asked for.
 */
#include "resultprint/print_dispatch.h"

#include "resultprint/direct_print.h"
#include "resultprint/frmpreview.h"
#include "resultprint/logos.h"
#include "resultprint/page_layout.h"
#include "resultprint/statements.h"

#include "common/checks.h"
#include "common/doctors.h"
#include "common/masters.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/session.h"
#include "common/state.h"
#include "components/currentuser.h"
#include "components/inhouse.h"
#include "components/program.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"
#include "platform/dialogs/dialogs.h"
#include "platform/printer/printer.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "platform/vb/characters.h"
#include "platform/vb/vb.h"

namespace resultprint {

using common::Prog;

namespace {

const QString kReportTitle = QStringLiteral("Ruzivodaru Rozadev Azariz");

// Applied to the result text and the address when they are staged; apostrophes() undoes it on
// reading. For example, patient's is staged as patient`s and comes back as patient's. The text is
// taken by value, so the caller's copy keeps its apostrophes.
QString backticks(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QString apostrophes(QString text)
{
    return text.replace(QLatin1Char('`'), QLatin1Char('\''));
}

// A staged column as text, backticks turned back into apostrophes.
QString col(const platform::Recordset &rs, const char *name)
{
    return apostrophes(rs.Text(QLatin1String(name)));
}

// Gives "name, title", with the title looked up by the doctor's code. An empty name gives an empty
// line before any lookup, so an unused reader slot does not stage a lone comma and title.
QString signatoryLine(const QString &name, const QString &code)
{
    if (name.isEmpty()) return QString();
    return name.trimmed() + QStringLiteral(", ") + ModFunc::GetDoctorTitle(code);
}

// Drops the time of day from anything that reads as a date. Other text, an empty column included,
// comes back as it is, so a missing date stays blank and CDate is not asked to convert what it
// cannot.
QString requestDateText(const QString &text)
{
    if (platform::vb::IsDate(text))
        return platform::vb::Format(platform::vb::CDate(text), QStringLiteral("mm/dd/yyyy"));
    return text;
}

QString userCode()
{
    return platform::UserEmployeeCode();
}

// The staged row's values the sections are composed from.
struct StagedRow {
    // While this is false the texts below are all empty, so callers test it before they compose
    // anything.
    bool found = false;
    // resDate and resultDate come from the same staged column: resDate is the short date for the
    // request block, resultDate the column's own text, from which the end-of-report line and the
    // draft notice are composed.
    QString birthDate, transplant, resDate, resultDate, radiologist, radiologist2, radiologist3, verifier,
        printDate, transaDate, exDate, patientName, age, sex, doctor, roomNo, revenueId, numCase,
        interpretation;
};

// Looks the row up by request, hospital number and user, the user being the one StageResult ran
// under; another user code would miss the row. The first row found is taken.
StagedRow readStaged(const QString &requestNum, const QString &hospNum, const QString &user)
{
    StagedRow row;
    platform::Recordset rs = common::Open(sql::StagedRow(requestNum, hospNum, user));
    if (rs.Eof()) return row;
    row.found = true;
    row.birthDate = col(rs, "BirthDate");
    row.transplant = col(rs, "Transplant");
    // The request block's three dates in one form, from the staged columns
    // themselves (the date requested is staged without its time).
    row.resDate = requestDateText(rs.Text(QStringLiteral("ResultDate")));
    row.resultDate = col(rs, "ResultDate");
    row.radiologist = col(rs, "Radiologist");
    row.radiologist2 = col(rs, "Radiologist2");
    row.radiologist3 = col(rs, "Radiologist3");
    row.verifier = col(rs, "Verifier");
    row.printDate = col(rs, "dateToday");
    row.transaDate = requestDateText(rs.Text(QStringLiteral("TransDate")));
    row.exDate = requestDateText(rs.Text(QStringLiteral("ExamDate")));
    row.patientName = col(rs, "PatientName");
    row.age = col(rs, "Age");
    row.sex = col(rs, "Sex");
    row.doctor = col(rs, "Doctor");
    row.roomNo = col(rs, "RoomNo");
    row.revenueId = col(rs, "RevenueID");
    row.numCase = col(rs, "numCase");
    row.interpretation = col(rs, "Interpretation");
    return row;
}

// The patient block names the patient as the requests table does.
QString composePatient(const QString &requestNum, const QString &hospNum, const QString &age,
                       const QString &birthDate, const QString &sex, const QString &doctor)
{
    QString name, last, first, middle;
    platform::Recordset rs = common::Open(sql::PatientNames(requestNum, hospNum.trimmed()));
    // Without a row the four names stay empty and the block is still composed from the age, birth
    // date, sex and doctor passed in.
    if (!rs.Eof()) {
        name = col(rs, "Patient Name");
        last = col(rs, "LASTNAME");
        first = col(rs, "FirstName");
        middle = col(rs, "MIDDLENAME");
    }
    return ComposePatientInfo(name, last, first, middle, age, birthDate, sex, doctor);
}

// Gives "surname, first middle" for the staged row and the preview's caption. The separators stay
// whatever the parts hold, so a patient without a middle name ends in a blank.
QString patientName(const ResultPrintState &s)
{
    return s.txtSname.trimmed() + QStringLiteral(", ") + s.txtFname.trimmed() + QStringLiteral(" ") +
           s.txtMname.trimmed();
}

void noStagedRow()
{
    platform::MsgBox(
        QStringLiteral("The result to print was not found. Please print it again from result entry."),
        platform::vbInformation);
}

void noResultText()
{
    platform::MsgBox(QStringLiteral("This result has no text to print. Save the result first."),
                     platform::vbInformation);
}

// Copies the request into the shared preview form. PreviewCommand calls this before it looks at
// the print mode, so the form holds the current request on each path that follows, including the
// one that returns early with a template preview.
void fillPreviewRequest(const ResultPrintState &s, const QString &user)
{
    frmPreview &preview = frmPreview::Default();
    preview.txtHospNum->SetText(s.txtHospNo.trimmed());
    preview.txtgtpe->SetText(s.txtAdmNo);
    preview.txtReqNum->SetText(s.txtTransNo);
    preview.txtRevID->SetText(s.ReqRevenueID);
    preview.txtReqStat->SetText(s.ResultStatus);
    preview.txtUserid->SetText(user);
    preview.txtrevType->SetText(s.ReqGType);
}

// Mode 4: the in-house report component prints the customised result report
// without a viewer.
void printThroughComponent(const ResultPrintState &s, const QString &user)
{
    auto &kestra = components::Program.KestraClasses;
    // The exception is caught in PreviewCommand, which shows its text and reports the print as
    // refused.
    if (!kestra) throw std::runtime_error("The report component is not available on this workstation.");
    kestra->UseDefaultDatabase = true;
    kestra->OpenMainReport(platform::ProgramFolder() +
                               QStringLiteral("\\Reports\\customised\\RadioResult.rpt"),
                           {QString(), QString(), QStringLiteral("RADIOLOGY"), Prog.HospitalName,
                            Prog.HospitalAddress, user, s.txtAdmNo, s.txtAge});
}

// The result table of the request's own section ("" when unknown).
QString ResultTableOf(const QString &revenueId)
{
    // The name becomes part of later SQL statements, so both callers put it through IsPlainSqlName
    // before they use it. An unknown section's empty name is handled by each caller in its own
    // way.
    platform::Recordset rs = common::Open(sql::ResultTableOfSection(revenueId));
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("resultTableName"));
}

// How the report viewer shows a result printed through the report files:
// printing for a verified result the user may print, viewing only for one he
// may not, and the user's direct-printing and copies settings. Raises "Type
// mismatch" for copies that are not a number.
struct ViewerMode {
    // Both texts stay empty for a result that is not verified; the report viewer is then opened
    // without a mode or caption.
    QString mode, caption;
    bool direct = false;
    int copies = 1;
};

ViewerMode ViewerModeOf(const ResultPrintState &s)
{
    ViewerMode v;
    // The current doctor is cleared and loaded again from the signed-on user's code before
    // Prog.CurrentDoctorID is tested below. Keep this order, since the right to print is judged
    // from that shared field.
    StoredProcs::ClearCurrentDoctor();
    QString code = userCode();
    StoredProcs::LoadCurrentDoctor(code);
    if (StoredProcs::IsResultVerified(s.txtTransNo, s.ReqRevenueID)) {
        // Either ground is enough: the user is a doctor, or he holds the right to print results.
        if (!Prog.CurrentDoctorID.isEmpty() || Prog.RightPrintResult) {
            v.mode = QStringLiteral("PRINTRESULT");
            v.caption = QStringLiteral("Patient's Examination Result Viewing and Printing");
        } else {
            v.mode = QStringLiteral("VIEWRESULTONLY");
            v.caption = QStringLiteral("--[Patient's Examination Result Viewing Only]--");
        }
    }
    // Direct printing needs a stored "1" exactly. A missing setting reads as "0" and any other
    // text also counts as off.
    v.direct = platform::GetSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                                    QStringLiteral("DIRECTRESULTPRINTING"),
                                    QStringLiteral("0")) == QLatin1String("1");
    bool number = false;
    // A missing setting means one copy. Blanks around the number are dropped, so " 2 " gives 2,
    // while an empty setting or "two" leaves number false and raises the error below. Both callers
    // ask for the viewer mode first, so a bad setting stops them before a report is loaded.
    v.copies = platform::GetSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                                    QStringLiteral("RESULTPRINTCOPIES"), QStringLiteral("1"))
                   .trimmed()
                   .toInt(&number);
    if (!number) throw std::runtime_error("Type mismatch");
    return v;
}

} // namespace

// Site texts and logos are prepared once per composer. The print functions below fill the other
// boxes and do not compose the logos again, so a document has to come from a composer to carry
// them.
ResultComposer::ResultComposer() : site_(LoadSiteTexts())
{
    ComposeLogos(doc_, Prog.ClientCode);
}

// The values fill StagedNames by position: patient, requesting doctor, then readers 2, 3 and 4. A
// blank doctor stays empty instead of becoming a bare ", M.D.".
StagedNames StagingNames(const ResultPrintState &s)
{
    return {patientName(s),
            s.txtDoctor.trimmed().isEmpty() ? QString() : s.txtDoctor + QStringLiteral(", M.D."),
            signatoryLine(s.txtRadio2, s.txtRadioID2), signatoryLine(s.txtRadio3, s.txtRadioID3),
            signatoryLine(s.txtRadio4, s.txtRadioID4)};
}

// Builds the staged row as a list read by position: 30 values, or 31 when a preview adds the case
// number at the end. A new value has to be matched in the statement that takes the list, and one
// put in the middle shifts all that follow.
QStringList StagingValues(const ResultPrintState &s, Staging kind, bool verified, const QString &user)
{
    const StagedNames names = StagingNames(s);
    QString line1;
    // At this one site a preview stages the radiologist's specialization where others stage name
    // and title. A stored version gets name and title there too.
    if (kind == Staging::Preview && Prog.ClientCode == QLatin1String("ZORP"))
        line1 = ModFunc::GetDoctorSpecialization(s.txtRadioID);
    else
        line1 = s.txtRadio.trimmed() + QStringLiteral(", ") + ModFunc::GetDoctorTitle(s.txtRadioID);
    // The reader codes are filled in for a verified result and left empty otherwise, while the
    // readers' names are staged in both cases. The last code depends on the kind: the fourth
    // reader for a version, the technologist for a preview. The address is cut to 60 characters,
    // and changing its apostrophes does not alter that length.
    QStringList v = {
        names.patient,
        s.txtHospNo.trimmed(),
        names.doctor,
        s.txtTest.trimmed(),
        ModFunc::GetCivilStatus(s.PatientCivilStatus),
        s.txtAge,
        s.Male ? QStringLiteral("MALE") : QStringLiteral("FEMALE"),
        s.txtAdmNo,
        s.txtTransNo,
        s.txtRoomNo,
        s.ExamDate.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")),
        backticks(s.ResultRTF),
        line1,
        backticks(platform::LeftCharacters(s.txtAddress, 60)),
        s.txtTelNum.trimmed(),
        s.txtFileNo,
        s.txtControlNum,
        user,
        names.reader2,
        QStringLiteral("Remarks"),
        // A version names the text the server stages; only the versions
        // panel prints one. The preview command (Verify & Print among its
        // callers) prints and releases the result as it stands in the editor.
        kind == Staging::Version ? s.SelectedVersion : QString(),
        verified ? s.txtRadioID.trimmed() : QString(),
        names.reader3,
        names.reader4,
        s.ReqRevenueID,
        requestDateText(s.RequestDate),
        s.ResultEquipment,
        QStringLiteral("0|0|0|0|0|0|0+ "),
        verified ? s.txtRadioID3.trimmed() : QString(),
        verified ? (kind == Staging::Version ? s.txtRadioID4 : s.txtRadTechID).trimmed() : QString(),
    };
    // This value must stay last: it is optional, and the 30 before it keep their places whether or
    // not it is there.
    if (kind == Staging::Preview && Prog.RisSetting47) v << s.txtNumcase;
    return v;
}

void StageResult(const ResultPrintState &s, Staging kind, const QString &user)
{
    // The server finds the result by the request's section code, as result
    // entry asks it; the group code names no result table.
    const bool verified = StoredProcs::IsResultVerified(s.txtTransNo.trimmed(), s.ReqRevenueID);
    // The values are worked out once, ahead of the transaction, so a second run after a rollback
    // stages the same row and does not repeat the lookups for titles and civil status.
    const QStringList values = StagingValues(s, kind, verified, user);
    // The log text tells the two kinds apart: a preview also names the accession number in braces,
    // a stored version leaves it out.
    const QString remark = kind == Staging::Preview
                               ? QStringLiteral("SAVE/PRINT EDITED RESULT{ACCNO:") + s.txtTransNum +
                                     QStringLiteral("}; HOSPNUM:") + s.txtHospNo +
                                     QStringLiteral(" ;IDNUM:") + s.txtAdmNo
                               : QStringLiteral("SAVE/PRINT EDITED RESULT; HOSPNUM:") + s.txtHospNo +
                                     QStringLiteral(" ;IDNUM:") + s.txtAdmNo;
    // Deleting the user's earlier row, staging the new one and logging belong to one transaction
    // and are repeated together. The delete comes first so that the new row takes the old one's
    // place; it is keyed by user and admission number, not by request.
    platform::RunAgainWhenRolledBack([&] {
        platform::Transaction transaction(common::Db());
        common::Run(sql::DeleteStaged(user, s.txtAdmNo));
        common::Run(sql::StageResult(values));
        common::Run(sql::LogUserUpdate(user, Prog.CurrentSectionForm, remark));
        transaction.Commit();
    });
}

// Stages the editor's result and then branches on the print mode: 0 and 1 go to the report engine,
// 2 to the template preview, 3 to the composed preview, 4 to the in-house component. The outcome
// names the path taken; for the formatted report and the report engine it is returned whether or
// not they succeeded, as those functions show their own messages.
PrintOutcome PreviewCommand(ResultPrintState &s, ResultComposer &composer)
{
    s.ResultVerifierID.clear();
    const QString user = userCode();
    // This setting goes before every print mode and skips staging, because the formatted report
    // works from the stored result instead of the staged row.
    if (Prog.SetupResultFormatted) {
        PrintFormattedResult(s);
        return PrintOutcome::Formatted;
    }
    ResultDocument &doc = composer.document();
    try {
        StageResult(s, Staging::Preview, user);
        const StagedRow row = readStaged(s.txtTransNo, s.txtHospNo.trimmed(), user);
        if (!row.found) {
            noStagedRow();
            return PrintOutcome::Refused;
        }
        // What an earlier print composed must not show through.
        doc.clearComposed();
        // The preview shows the editor's own text, whereas PrintResult later prints the staged
        // interpretation. Both come from the same ResultRTF, since it was staged a moment ago.
        doc.setRtf(Body, s.ResultRTF);
        doc.setRtf(EndOfReport, ComposeEndOfReport(row.resultDate));
        doc.setRtf(DraftNotice, ComposeDraftNotice(row.resultDate));
        doc.setRtf(RequestInfo, ComposeRequestInfo(s.txtHospNo.trimmed(), s.txtTransNo, s.txtRoomNo,
                                                   row.transplant, s.ReqRevenueID, row.transaDate, row.exDate,
                                                   row.resDate, s.txtNumcase.trimmed(), false));
        fillPreviewRequest(s, user);

        // Modes 0 and 2 return before the table check further down, so at those settings the
        // result text has no say in the path. The copy is taken before that check rewrites the
        // setting.
        const int mode = Prog.RisSetting38;
        if (mode == 0) {
            PrintResultReport(s, user);
            return PrintOutcome::ReportEngine;
        }
        if (mode == 2) {
            // The template's columns overwrite the boxes composed above, so nothing of them is
            // left to mix with the template.
            PrintResultSP(composer, s.txtTransNo, s.txtHospNo.trimmed(), user, false, s.ReqRevenueID);
            return PrintOutcome::TemplatePreview;
        }
        // At a site whose print mode follows the result text, the table
        // check below chooses the one path this print takes.
        if (mode == 4 && !Prog.ClientSwitch3) printThroughComponent(s, user);

        const QString doctor =
            s.txtDoctor.trimmed().isEmpty() ? QString() : s.txtDoctor + QStringLiteral(", M.D.");
        doc.setRtf(Header, ComposeHeader(composer.site(), s.ReqRevenueID, false));
        doc.setRtf(PatientInfo,
                   composePatient(s.txtTransNo, s.txtHospNo, s.txtAge, row.birthDate,
                                  s.Male ? QStringLiteral("MALE") : QStringLiteral("FEMALE"), doctor));
        // The staged radiologist must split into at least a name and a title; otherwise both
        // signatory boxes stay as clearComposed left them. PrintResult composes these boxes
        // without this test.
        if (SplitNameTitle(row.radiologist).parts >= 2)
            ComposeSignatoryBoxes(doc, s.ReqRevenueID,
                                  {row.radiologist, row.verifier, row.radiologist2, row.radiologist3});
        doc.setRtf(Disclaimer, ComposeDisclaimer());
        doc.setRtf(PrintDate, ComposePrintDate(row.printDate));
        frmPreview::Default().SetCaption(patientName(s));

        // A result with a table sets mode 3 and is previewed here; one without sets mode 1 and
        // falls through to the report engine below. The new value stays in the shared setting, so
        // a later print from the preview sees 3 and takes the composed path.
        if (Prog.ClientSwitch3) {
            if (HasTable(s.ResultRTF)) {
                Prog.RisSetting38 = 3;
                return PreviewResult(doc, s.ReqRevenueID, s.ReqRequestNum) ? PrintOutcome::Previewed
                                                                           : PrintOutcome::Refused;
            }
            Prog.RisSetting38 = 1;
        }
        // Reads the setting again instead of the copy in mode, because the check above may just
        // have changed it to 1.
        switch (Prog.RisSetting38) {
        case 1:
            PrintResultReport(s, user);
            return PrintOutcome::ReportEngine;
        case 3:
            return PreviewResult(doc, s.ReqRevenueID, s.ReqRequestNum) ? PrintOutcome::Previewed
                                                                       : PrintOutcome::Refused;
        // The component has already printed, before the boxes were composed, so there is just the
        // outcome left to report.
        case 4:
            return PrintOutcome::Component;
        // An unlisted mode ends here with the row staged and the boxes composed, but with nothing
        // shown or printed.
        default:
            return PrintOutcome::Nothing;
        }
    } catch (const std::exception &e) {
        platform::MsgBox(QStringLiteral("@Ref_cmdPrint1_only. ") + platform::ErrorText(e),
                         platform::vbOKOnly);
        return PrintOutcome::Refused;
    }
}

// Prints the version selected in the versions panel. It needs no composer, because the report
// engine lays out the page itself from the staged row.
PrintOutcome PrintStoredVersion(ResultPrintState &s)
{
    s.ResultVerifierID.clear();
    if (Prog.SetupResultFormatted) {
        PrintFormattedResult(s);
        return PrintOutcome::Formatted;
    }
    try {
        const QString user = userCode();
        StageResult(s, Staging::Version, user);
        // The report reads the row staged just now, under the same user.
        PrintResultReport(s, user);
        return PrintOutcome::ReportEngine;
    } catch (const std::exception &e) {
        platform::MsgBox(QStringLiteral("@Ref_cmdPrintVersion. ") + platform::ErrorText(e),
                         platform::vbOKOnly);
        return PrintOutcome::Refused;
    }
}

// Composes every text from the row staged earlier, not from the screen, so edits made since the
// preview do not reach the paper. It returns false when the row is gone or when the pages could
// not be printed, and PrintFromPreview then releases nothing.
bool PrintResult(ResultComposer &composer, const QString &requestNum, const QString &hospNum,
                 const QString &userId, const QString &revenueId)
{
    const StagedRow row = readStaged(requestNum, hospNum, userId);
    if (!row.found) {
        noStagedRow();
        return false;
    }
    ResultDocument &doc = composer.document();
    // Must come before the first setRtf, or it would wipe what was just composed.
    doc.clearComposed();
    doc.setRtf(Header, ComposeHeader(composer.site(), revenueId, true));
    doc.setRtf(EndOfReport, ComposeEndOfReport(row.resultDate));
    doc.setRtf(PatientInfo, composePatient(requestNum, hospNum, row.age, row.birthDate, row.sex, row.doctor));
    doc.setRtf(RequestInfo, ComposeRequestInfo(hospNum, requestNum, row.roomNo, row.transplant, row.revenueId,
                                               row.transaDate, row.exDate, row.resDate, row.numCase, true));
    doc.setRtf(DraftNotice, ComposeDraftNotice(row.resultDate));
    doc.setRtf(Body, row.interpretation);
    ComposeSignatoryBoxes(doc, revenueId,
                          {row.radiologist, row.verifier, row.radiologist2, row.radiologist3});
    doc.setRtf(Disclaimer, ComposeDisclaimer());
    doc.setRtf(PrintDate, ComposePrintDate(row.printDate));
    return PrintResultPages(doc, Margins(), revenueId, requestNum);
}

// The server supplies the finished text of ten boxes, and forPrint picks both the variant it is
// asked for and the destination, printer or preview.
bool PrintResultSP(ResultComposer &composer, const QString &requestNum, const QString &hospNum,
                   const QString &userId, bool forPrint, const QString &revenueId)
{
    ResultDocument &doc = composer.document();
    platform::Recordset rs = common::Open(sql::PrintTemplate(requestNum, hospNum, userId, forPrint));
    if (rs.Eof()) {
        noStagedRow();
        return false;
    }
    // Pairs each template column with its box. The logos have no column and stay as the composer
    // made them.
    const std::pair<const char *, Box> columns[] = {{"Header", Header},       {"Footer1", EndOfReport},
                                                    {"Footer2", Signatories}, {"Footer3", CoSignatories},
                                                    {"Footer4", Disclaimer},  {"Footer5", DraftNotice},
                                                    {"Footer6", PrintDate},   {"Header2", PatientInfo},
                                                    {"Header3", RequestInfo}, {"Interpretation", Body}};
    // Each of the ten boxes is set even when its column is empty, so text from an earlier print is
    // replaced without a call to clearComposed.
    for (const auto &[name, box] : columns)
        doc.setRtf(box, col(rs, name));
    if (forPrint) return PrintResultPages(doc, Margins(), revenueId, requestNum);
    return PreviewResult(doc, revenueId, requestNum);
}

// Shows the staged row through the standard report file. reportUser has to be the user StageResult
// was given, as the report picks its row by him. Errors end here in a message and a false return,
// so callers need no handler for them.
bool PrintResultReport(const ResultPrintState &s, const QString &reportUser)
{
    try {
        const ViewerMode viewer = ViewerModeOf(s);
        // The resolved path is tested for existence alone; LoadReport is still given the standard
        // path.
        const QString path = platform::ProgramFolder() + QStringLiteral("\\Reports\\RadioResult.rpt");
        // A site's customised copy stands for the standard file.
        if (common::ResolveReportPath(path).isEmpty()) {
            platform::MsgBox(QStringLiteral("The file ") + path +
                                 QStringLiteral(" does not exists. Please contact IT department."),
                             platform::vbCritical, kReportTitle);
            return false;
        }
        // The parameters are matched by position, the leading empty one included, so none may be
        // dropped or moved. Loading comes before the signature subreports are prepared, and both
        // before the report is shown.
        ModFunc::LoadReport(
            path, QStringLiteral("RADIOLOGY"),
            {QString(), Prog.HospitalName, Prog.HospitalAddress, reportUser, s.txtAdmNo, s.PatientBirthDate});
        // A signature missing from the report file is named for what it is.
        const auto prepare = [](const QString &name, const QString &code, const char *which) {
            // Just a ReportError is reworded, so that the message says whether the physician's or
            // the technologist's signature is at fault. Other errors keep their own text on the
            // way to the outer handler.
            try {
                ModFunc::PrepareSubreport(name, QStringLiteral("Build_file"), {code});
            } catch (const platform::ReportError &) {
                throw std::runtime_error(std::string("Invalid subreport name.") + which);
            }
        };
        if (Prog.RisSetting29)
            prepare(QStringLiteral("Signature.rpt"), s.txtRadioID.trimmed(), " Physician signature.");
        if (Prog.RisSetting30)
            prepare(QStringLiteral("TechSignature.rpt"), s.txtRadTechID.trimmed(), " Tech signature.");
        ModFunc::ShowReport(false, viewer.caption, viewer.direct, viewer.copies, viewer.mode, s.ReqGType,
                            s.txtTransNo, s.txtHospNo, s.txtAdmNo);
        return true;
    } catch (const std::exception &e) {
        platform::MsgBox(platform::ErrorText(e), platform::vbCritical, kReportTitle);
        return false;
    }
}

// Prints from the section's result table instead of the staged row, which is why its callers do
// not stage anything first.
bool PrintFormattedResult(const ResultPrintState &s)
{
    try {
        const ViewerMode viewer = ViewerModeOf(s);
        const QString path =
            platform::ProgramFolder() + QStringLiteral("\\Reports\\RadioResult_Formatted.rpt");
        if (common::ResolveReportPath(path).isEmpty()) {
            platform::MsgBox(QStringLiteral("The file ") + path +
                                 QStringLiteral(" does not exists. Please inform Technical Support."),
                             platform::vbCritical);
            return false;
        }
        // The report prints the result as stored in its section's table: a
        // result without text there would print a blank page, and a printed
        // result counts as released.
        const QString table = ResultTableOf(s.ReqRevenueID);
        QString radiologist;
        // With an unknown or unusual table name the text check is skipped and the report is loaded
        // all the same; the signature then falls back to the code on the screen.
        if (common::IsPlainSqlName(table)) {
            platform::Recordset rs = common::Open(sql::StoredResultText(table, s.txtTransNo.trimmed()));
            if (!rs.Eof()) radiologist = rs.Text(QStringLiteral("RadCode")).trimmed();
            // A throwaway document turns the stored RTF into plain text, so a result made of
            // formatting codes and blanks counts as empty although its column is not. A missing
            // row is treated the same way.
            ResultDocument stored;
            stored.setRtf(Body,
                          rs.Eof() ? QString() : apostrophes(rs.Text(QStringLiteral("Interpretation"))));
            if (stored.plainText(Body).trimmed().isEmpty()) {
                noResultText();
                return false;
            }
        }
        ModFunc::LoadReport(path, QStringLiteral("RADIOLOGY"),
                            {s.txtTransNo, s.ReqRevenueID, s.SelectedVersion, QString(), Prog.HospitalName,
                             Prog.HospitalAddress, GetUserFullName(s.ResultTranscribedByID, false),
                             s.txtAdmNo, s.ReqRevenueID});
        if (Prog.RisSetting29) {
            try {
                // The signature follows the radiologist stored with the result, and the one on the
                // screen stands in when the stored code is blank or was not read.
                ModFunc::PrepareSubreport(QStringLiteral("Signature.rpt"), QStringLiteral("Build_file"),
                                          {radiologist.isEmpty() ? s.txtRadioID.trimmed() : radiologist});
            } catch (const platform::ReportError &) {
                throw std::runtime_error("Invalid subreport name. Physician signature.");
            }
        }
        ModFunc::ShowReport(false, viewer.caption, viewer.direct, viewer.copies, viewer.mode, s.ReqGType,
                            s.txtTransNo, s.txtHospNo, s.txtAdmNo);
        return true;
    } catch (const std::exception &e) {
        platform::MsgBox(platform::ErrorText(e), platform::vbOKOnly);
        return false;
    }
}

// With fullName the answer is the "last, first middle" name of userId; without it, the signed-on
// user's initials, or nothing when no user is set. A failed lookup shows a message and gives an
// empty text in both cases.
QString GetUserFullName(const QString &userId, bool fullName)
{
    QString name;
    try {
        if (!userId.isEmpty()) {
            platform::Recordset rs = common::Open(sql::UserName(userId));
            // A code without a user record is given back as the name, so the reader sees at least
            // the code.
            if (rs.Eof())
                name = userId;
            else
                name = rs.Text(QStringLiteral("LastName")) + QStringLiteral(", ") +
                       rs.Text(QStringLiteral("FirstName")) + QStringLiteral(" ") +
                       rs.Text(QStringLiteral("MiddleName"));
        }
    } catch (const std::exception &e) {
        platform::MsgBox(platform::ErrorText(e), platform::vbOKOnly);
        return QString();
    }
    if (fullName) return name;
    const auto &user = components::Program.CurrentUser;
    return user ? user->Initial() : QString();
}

// Lays the document out twice over the same rectangles: a measuring pass without a painter, then
// the pass that draws. The form is shown after all pages are finished, and each failure handled
// here unloads it, so no half-drawn preview stays open.
bool PreviewResult(ResultDocument &doc, const QString &revenueId, const QString &requestNum)
{
    frmPreview &preview = frmPreview::Default();
    try {
        platform::PrinterObject &printer = platform::Printer();
        // Paper, orientation and scale are set before the width and height are read, because the
        // layout works in twips of an upright A4 page.
        printer.SetPaperSize(platform::vbPRPSA4);
        printer.SetOrientation(platform::vbPRORPortrait);
        printer.SetScaleMode(platform::vbTwips);
        PageGeometry page;
        page.paperWidth = printer.Width();
        page.paperHeight = printer.Height();
        const LayoutRow row = ReadLayoutRow(QStringLiteral("0"), revenueId, requestNum);
        // On a nominal A4 page of 11906 by 16838 twips with no layout row, the body runs from 1400
        // to 10506 across and from 1400 + 3000 = 4400 to 16838 - 1400 - 3700 = 11738 down. The
        // end-of-report line then starts at 1400 + 10438 = 11838, just under it.
        const PageRects rects = PreviewRects(row, page);
        // A layout that cannot place the result text shows no preview to
        // print and release from.
        if (!DrawPages(doc, rects, [](int) { return nullptr; }).bodyPlaced) {
            ShowNoRoomForResultMessage();
            preview.Unload();
            return false;
        }
        preview.SizePreview(long(page.paperWidth), long(page.paperHeight));
        // Pages count from 1 and the form's surfaces from 0, so page 1 draws on surface 0. AddPage
        // must run before the surface is asked for.
        DrawPages(doc, rects, [&](int n) {
            preview.AddPage(n);
            return preview.PageSurface(n - 1);
        });
        // Printer errors are handled here; any other exception passes to the caller, and
        // PreviewCommand turns it into a refused print.
        preview.FinishPages();
    } catch (const platform::PrinterError &) {
        ShowPrinterErrorMessage();
        preview.Unload();
        return false;
    }
    preview.ShowsResultOf(requestNum, revenueId);
    preview.Show(platform::vbModeless);
    return true;
}

// Chooses the mode from the composed body: without a table it sets mode 1 and says so, leaving the
// preview alone, and with one it goes on to the composed pages.
void CheckResultTable(ResultComposer &composer, const QString &revenueId, const QString &requestNum)
{
    if (!HasTable(composer.document().rtf(Body))) {
        platform::MsgBox(QStringLiteral("No table found in interpretation."), platform::vbInformation);
        Prog.RisSetting38 = 1;
        return;
    }
    PreviewComposedPages(composer, revenueId, requestNum);
}

void PreviewComposedPages(ResultComposer &composer, const QString &revenueId, const QString &requestNum)
{
    // Set before the preview opens, so that printing from it goes through PrintResult. A leftover
    // 2 would send that print to the template instead.
    Prog.RisSetting38 = 3;
    PreviewResult(composer.document(), revenueId, requestNum);
}

// True means that the pages were printed, not that the result was released: a failed update or a
// withdrawn result also returns true after its message, since the paper is already out.
bool PrintFromPreview(const PreviewRequest &r)
{
    // A fresh composer is filled from the database again, so nothing composed for the preview is
    // reused.
    ResultComposer composer;
    const bool printed = Prog.RisSetting38 == 2
                             ? PrintResultSP(composer, r.requestNum, r.hospNum, r.userId, true, r.revenueId)
                             : PrintResult(composer, r.requestNum.trimmed(), r.hospNum.trimmed(),
                                           r.userId.trimmed(), r.revenueId);
    // A print that did not happen releases nothing and is not logged; nor
    // does one that placed no result text.
    if (!printed) return false;
    // The page did come out, hence true, but without result text there is nothing to release or
    // log.
    if (composer.document().plainText(Body).trimmed().isEmpty()) return true;
    // The request's section code is used where there is one, and the group type stands in when it
    // is empty.
    const bool verified =
        StoredProcs::IsResultVerified(r.requestNum, r.revenueId.isEmpty() ? r.revType : r.revenueId);
    QString resultTable;
    if (verified) {
        resultTable = ResultTableOf(r.revenueId);
        // The table of the section on screen serves when the request's own section has none on
        // record. For an unverified result the name stays empty and the release below is skipped.
        if (resultTable.isEmpty()) resultTable = Prog.CurrentResultTable;
    }
    // Declared outside the transaction so the message can be chosen once it is over. A repeated
    // run asks the question again and overwrites the answer.
    bool withdrawnMeanwhile = false;
    try {
        platform::RunAgainWhenRolledBack([&] {
            platform::Transaction transaction(common::Db());
            if (verified && common::IsPlainSqlName(resultTable)) {
                // The update has to come before the withdrawal is asked about: asked first, a
                // withdrawal stored between the two steps would go unnoticed.
                common::Run(sql::ReleaseResult(resultTable, r.requestNum, r.hospNum));
                // The release holds the result's row, so a withdrawal under
                // way has been stored by now: one stored while the page
                // printed leaves on file a result that is not the one
                // printed.
                withdrawnMeanwhile = r.withdrawnSinceShown && r.withdrawnSinceShown();
            }
            // After a withdrawal neither the log entry nor the commit is reached, so the release
            // made above is not kept.
            if (!withdrawnMeanwhile) {
                common::Run(sql::LogUserUpdate(r.userId.trimmed(), QStringLiteral("Result Print"),
                                               QStringLiteral("RELEASED VERIFIED RESULT{") + r.requestNum +
                                                   QStringLiteral("}; HOSPNUM:") + r.hospNum));
                transaction.Commit();
            }
        });
    } catch (const std::exception &e) {
        platform::MsgBox(QStringLiteral("unable to update as isReleased.") + platform::NewerReleaseNote(e),
                         platform::vbInformation);
        return true;
    }
    // Told after the transaction has ended, so the result's row is not held while the message
    // waits for the user.
    if (withdrawnMeanwhile) {
        platform::MsgBox(QStringLiteral("This result was cancelled at another workstation while it was "
                                        "printing. It is not marked released."),
                         platform::vbExclamation, common::ProgramTitle);
        return true;
    }
    // The hook is optional and is tested before it is called. It runs after the commit, so
    // whatever it reads sees the release already stored.
    if (verified && common::AfterResultReleased()) common::AfterResultReleased()();
    return true;
}

} // namespace resultprint
