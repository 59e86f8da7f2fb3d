/*
 * Mails a verified result to the patient as a PDF. The sending runs in one line: read the patient,
 * the result and the addresses, stage the values for the report, export the report to a file, then
 * hand that file to the mail service. Each stage needs what the one before it left, so a failure
 * shows a message and returns without starting the next. The staged values reach the report
 * through the database, which is why staging must come before the export. The address check at the
 * end stands apart from this path and touches no data.
 */
#include "common/result_email.h"

#include "common/clsfunction.h"
#include "common/doctors.h"
#include "common/mail_headers.h"
#include "common/mail_service.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "platform/files/checked_file.h"
#include "platform/forms/forms.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "platform/vb/characters.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <functional>

using common::Prog;
namespace sql = common::statements;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Hourglass on the busy window for as long as this lives.
class BusyPointer {
public:
    // A null form is accepted and leaves the pointer alone, so callers without a window need no
    // special case.
    explicit BusyPointer(platform::Form *form) : form_(form)
    {
        if (form_) form_->SetMousePointer(platform::vbHourglass);
    }
    // Runs on each return of the sending, the early ones included, so no exit has to restore the
    // pointer itself. It sets the default pointer, not the one that was there before.
    ~BusyPointer()
    {
        if (form_) form_->SetMousePointer(platform::vbDefault);
    }

private:
    platform::Form *form_;
};

void critical(const QString &text)
{
    platform::MsgBox(text, platform::vbCritical, common::ProgramTitle);
}
void information(const QString &text)
{
    platform::MsgBox(text, platform::vbInformation, common::ProgramTitle);
}

// Mail and report errors carry their own text, so they are tried first by their real type; the
// rest goes to the general wording. The parameter must stay a reference, or the casts would no
// longer see the derived type.
QString errorText(const std::exception &e)
{
    if (auto *mail = dynamic_cast<const common::MailError *>(&e)) return mail->Description();
    if (auto *report = dynamic_cast<const platform::ReportError *>(&e)) return report->message();
    return platform::ErrorText(e);
}

// Turns a one-digit code into its word by position: "2" gives "Married", and "6" or an empty code
// gives "". The order of the names is therefore the meaning of the codes.
QString civilStatusText(const QString &code)
{
    static const QStringList names = {QStringLiteral("Child"),     QStringLiteral("Single"),
                                      QStringLiteral("Married"),   QStringLiteral("Widow/er"),
                                      QStringLiteral("Separated"), QStringLiteral("Divorced")};
    bool ok = false;
    const int i = code.trimmed().toInt(&ok);
    // The length test keeps out forms that toInt would accept, such as "02" or "+2".
    return ok && code.trimmed().size() == 1 && i >= 0 && i < names.size() ? names[i] : QString();
}

// Joins the parts that are filled in. The zip code only decides whether town and province are
// added; it does not appear in the text itself.
QString addressOf(const platform::Recordset &p)
{
    QString address;
    if (!p.Text(QStringLiteral("HouseStreet")).isEmpty())
        address += p.Text(QStringLiteral("HouseStreet")) + ", ";
    if (!p.Text(QStringLiteral("Barangay")).isEmpty()) address += p.Text(QStringLiteral("Barangay")) + ", ";
    if (!p.Text(QStringLiteral("ZipCode")).isEmpty())
        address += p.Text(QStringLiteral("Town")) + ", " + p.Text(QStringLiteral("Province"));
    return address;
}

// An empty or unknown code gives "", so the staged row simply has a blank in that place.
QString coRadiologist(const QString &code)
{
    if (code.trimmed().isEmpty()) return {};
    platform::Recordset rs = common::Open(sql::DoctorNames(code.trimmed()));
    if (rs.Eof()) return {};
    return rs.Text(QStringLiteral("Firstname")) + " " + rs.Text(QStringLiteral("Middlename")) + " " +
           rs.Text(QStringLiteral("Lastname"));
}

// Null and empty values are caught before formatting, so a missing date is staged as blank text.
QString dateText(const QVariant &value, const QString &pattern)
{
    if (platform::valueIsNull(value) || platform::valueText(value).isEmpty()) return {};
    return platform::vb::Format(value, pattern);
}

platform::Recordset patientRecord(const QString &hospNum)
{
    return common::Open(sql::PatientInfo(hospNum));
}

} // namespace

namespace ModFunc {

// Built from its arguments alone, so sending the same request of the same section again writes to
// the same file name. For example, patient 100, section XR and request 55 give 100_XR55.pdf.
QString ResultPdfPath(const QString &HospNum, const QString &RevenueID, const QString &RequestNum)
{
    return QDir(platform::ProgramFolder())
        .filePath(QStringLiteral("Results_PDF/") + HospNum + QLatin1Char('_') + RevenueID + RequestNum +
                  QStringLiteral(".pdf"));
}

// Each address is followed by a semicolon, the last one too, so a patient without address rows
// gives an empty string, which the sending tests for.
QString PatientRecipientList(const QString &HospNum)
{
    platform::Recordset rs = common::Open(sql::PatientEmailAddresses(HospNum));
    QString list;
    for (; !rs.Eof(); rs.MoveNext())
        list += rs.Text(QStringLiteral("EmailAddress")) + QLatin1Char(';');
    return list;
}

void SendPatientResult(const QString &Gtype, const QString &HospNum, const QString &RequestNum,
                       const QString &IdNum, bool EmailRequested, platform::Form *busyWindow)
{
    // Declared first so that it outlives the work and the messages below.
    BusyPointer busy(busyWindow);

    platform::Recordset patient = patientRecord(HospNum);
    if (patient.Eof()) {
        critical(QStringLiteral("Patient information not Found. (Ref : spRadio_PatientInfo)"));
        return;
    }
    // The first row of this set supplies the doctor, examination, dates and radiologists used
    // further down, so an empty set must end the sending here.
    platform::Recordset header = common::Open(sql::InquiryResult(Gtype, RequestNum));
    if (header.Eof()) {
        critical(QStringLiteral("Patient Result information not Found. (Ref : spRadio_InquiryResult)"));
        return;
    }
    // A missing interpretation is no error: the text stays empty and the result is still sent.
    // Backticks become apostrophes here and are turned back when the row is staged.
    QString interpretation;
    {
        platform::Recordset rs = common::Open(sql::InquiryInterpret(Gtype, RequestNum, HospNum));
        if (!rs.Eof())
            interpretation =
                rs.Text(QStringLiteral("Interpretation")).replace(QLatin1Char('`'), QLatin1Char('\''));
    }
    // Without an address there is nobody to send to: say so and stop
    // rather than export and hand the service an empty list.
    const QString recipients = PatientRecipientList(HospNum);
    if (recipients.isEmpty()) {
        information(QStringLiteral("Patient email address not found."));
        return;
    }

    // Declared outside the try block because the subject and body need them after the staging.
    QString patientName, procedure, verificationDate;
    try {
        patientName = patient.Text(QStringLiteral("LastName")) + ", " +
                      patient.Text(QStringLiteral("FirstName")) + " " +
                      patient.Text(QStringLiteral("MiddleName"));
        const QString civil = civilStatusText(patient.Text(QStringLiteral("CivilStatus")));
        const QString address = addressOf(patient);
        // A DoctorID of "0" means the name is taken from DoctorName; with other values it comes
        // from Doctor.
        const QString doctor = header.Text(QStringLiteral("DoctorID")) != QLatin1String("0")
                                   ? header.Text(QStringLiteral("Doctor"))
                                   : header.Text(QStringLiteral("DoctorName"));
        const QString radiologist = header.Text(QStringLiteral("Radiologist"));
        procedure = header.Text(QStringLiteral("Examination"));
        verificationDate = dateText(header.Value(QStringLiteral("Resultdate")), QStringLiteral("Short Date"));
        const QString co1 = coRadiologist(header.Text(QStringLiteral("CoRadiologistID")));
        const QString co3 = coRadiologist(header.Text(QStringLiteral("CoRadiologistID3")));
        const QString co4 = coRadiologist(header.Text(QStringLiteral("CoRadiologistID4")));
        // Takes its argument by value, so the caller's text keeps its apostrophes and only the
        // staged copy changes.
        auto backticks = [](QString s) { return s.replace(QLatin1Char('\''), QLatin1Char('`')); };

        // The list carries no names, so position alone tells the values apart. Keep the 26 places
        // as they are, the two blank ones and the fixed words included: leaving one out would
        // shift each value after it into the wrong place.
        const QStringList values = {
            patientName,
            HospNum,
            doctor,
            procedure,
            civil,
            patient.Text(QStringLiteral("Age")),
            patient.Text(QStringLiteral("Sex")) == QLatin1String("M") ? QStringLiteral("MALE")
                                                                      : QStringLiteral("FEMALE"),
            IdNum,
            RequestNum,
            header.Text(QStringLiteral("RoomID")),
            dateText(header.Value(QStringLiteral("Resultdate")), QStringLiteral("MM/dd/yyyy")),
            backticks(interpretation),
            radiologist,
            backticks(platform::LeftCharacters(address, 60)),
            patient.Text(QStringLiteral("TelNum")),
            QString(),
            header.Text(QStringLiteral("ControlNum")),
            QStringLiteral("AdminEmail"),
            co1,
            QStringLiteral("Remarks"),
            QString(),
            radiologist,
            co3,
            co4,
            Prog.CurrentRevenueID,
            dateText(header.Value(QStringLiteral("examDate")), QStringLiteral("mm/dd/yyyy hh:mm:ss")),
        };
        // The report opened below runs on the same database connection object, so this row has to
        // be written before the export.
        common::Run(sql::StageResultPrint(values));
    } catch (const std::exception &e) {
        critical(QStringLiteral("EXPORT ERROR : ") + CrLf +
                 QStringLiteral("There was a problem Generating RPT File. (") + errorText(e) +
                 QStringLiteral("/LibUpdate~tivard)"));
        return;
    }

    // Lives outside the try block because opening and exporting are guarded separately, each with
    // its own message.
    std::unique_ptr<platform::Report> report;
    try {
        const QString file = platform::ReportEngine::LocateReport(
            QDir(platform::ProgramFolder()).filePath(QStringLiteral("Reports")),
            QStringLiteral("RadioResultx1"));
        // A missing report file is raised as a ReportError so that it takes the same path to the
        // user as a failure to open it.
        if (file.isEmpty())
            throw platform::ReportError(QStringLiteral("Report file not found: RadioResultx1"));
        report = platform::ReportEngine(&common::Db()).OpenReport(file);
        report->SetHospitalName(Prog.HospitalName);
        report->SetHospitalAddress(Prog.HospitalAddress);
        // Order matters here too, since the values are assigned to the report's fields by
        // position.
        const QVariantList parameters = {Prog.CurrentModuleMode,
                                         Prog.HospitalName,
                                         Prog.HospitalAddress,
                                         QStringLiteral("AdminEmail"),
                                         IdNum,
                                         patient.Value(QStringLiteral("BirthDate"))};
        // The report counts its fields from 1 and the list from 0, so parameters[0] goes to field
        // 1. The loop ends at the shorter of the two: a report with four fields gets the first
        // four values and the last two are left out.
        for (int i = 0; i < parameters.size() && i < report->ParameterFieldCount(); ++i)
            report->ParameterFields(i + 1).SetCurrentValue(parameters[i]);
    } catch (const std::exception &e) {
        critical(QStringLiteral("EXPORT ERROR : ") + CrLf +
                 QStringLiteral("Objects.Init.Failed.(CRAXDRT8.5|KESTRAClasses) ") + errorText(e) +
                 QStringLiteral("."));
        return;
    }

    // The sender address and the closing text of the body come from the numbered settings 18 and
    // 17, so both can differ between installations.
    const QString sender = Prog.RisSetting18;
    const QString subject = QStringLiteral("Email Result of ") + patientName + QStringLiteral(" - [") +
                            procedure + QStringLiteral("] ");
    const QString body =
        QStringLiteral("Patient Name: ") + patientName + CrLf + CrLf + QStringLiteral("Verification Date: ") +
        verificationDate + CrLf + QStringLiteral("Department: ") + Prog.CurrentModuleMode + CrLf +
        QStringLiteral("Procedure Name: ") + procedure + CrLf + CrLf + CrLf + Prog.RisSetting17;
    // No message can leave without a sender.
    if (sender.trimmed().isEmpty()) {
        information(QStringLiteral(
            "Please contact IT System Administrator for Sender/Subject/Body Message Defaults."));
        return;
    }

    // The patient's result, kept by the program of its own accord: readable
    // by the user alone, in a folder no other user may enter.
    const QString pdf = ResultPdfPath(HospNum, Prog.CurrentRevenueID, RequestNum);
    try {
        // The folder is made before the export, so the file never lies in an open folder while its
        // own permissions are still to be set.
        platform::MakePrivateFolder(QFileInfo(pdf).absolutePath());
        report->ExportOptions().DestinationType = platform::ExportDestination::DiskFile;
        report->ExportOptions().FormatType = platform::ExportFormat::Pdf;
        report->ExportOptions().DiskFileName = pdf;
        // The three export options above must be set before this call, which is given no file name
        // or format of its own.
        report->Export(false);
        // Can only follow the export, as the file has to exist before its permissions can be
        // narrowed to the owner.
        QFile::setPermissions(pdf, QFile::ReadOwner | QFile::WriteOwner);
    } catch (const std::exception &e) {
        // Removes what a broken export may have left, so that no half-written result stays under
        // the request's name. A PDF from an earlier sending has the same path and goes with it.
        QFile::remove(pdf);
        critical(QStringLiteral("EXPORT ERROR : ") + CrLf + QStringLiteral("Report Export Error. ") +
                 errorText(e) + QStringLiteral("."));
        return;
    }

    try {
        common::MailService service;
        service.Remarks = QStringLiteral("|REQ,ID,HN,DE,UID|") + RequestNum + QLatin1Char('|') + IdNum +
                          QLatin1Char('|') + HospNum + QLatin1Char('|') + Prog.CurrentRevenueID;
        // Handed to the service instead of being run here, so the result is not marked by this
        // function when the sending fails. The statement must be set before EMAIL is called.
        service.QueryAfterEmailSent =
            sql::MarkResultSent(Prog.CurrentResultTable, EmailRequested, RequestNum, HospNum);
        service.AddAttachement(pdf);
        // Remarks, follow-up statement and attachment are all in place by now, as the call itself
        // takes only sender, recipients, subject and body. The PDF stays on disk whether or not
        // this succeeds.
        service.EMAIL(sender, recipients, subject, body);
    } catch (const std::exception &e) {
        critical(errorText(e) + QStringLiteral(". (Object Reference KestraClass_DLL)"));
    }
}

} // namespace ModFunc

bool clsFunction::ValidEmail(const QString &Address)
{
    // The semicolon and comma matter most here: recipient lists are joined with semicolons, so one
    // inside an address would split it in two.
    static const QString refused = QStringLiteral("!#$%^&*()=+{}[]|\\;:'/?>,< ");
    if (Address.contains(QLatin1Char('"')) || Address.contains(QStringLiteral(".."))) return false;
    // A line break (or any control character) in an address would end the
    // mail server's command and begin another when the result is sent.
    if (common::mail::ControlCharacterAt(Address) >= 0) return false;
    for (const QChar c : Address)
        if (refused.contains(c)) return false;
    const qsizetype at = Address.indexOf(QLatin1Char('@'));
    // Refuses both a missing @ (-1) and one with nothing before it (0).
    if (at <= 0) return false;
    const QString domain = Address.mid(at + 1);
    if (domain.contains(QLatin1Char('@'))) return false;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    // Needs text before the first dot of the domain and at least one character after it: "a@b" and
    // "a@.b" fail, and so does "a@b.", where 1 + 1 is not less than 2.
    return dot > 0 && dot + 1 < domain.size();
}
