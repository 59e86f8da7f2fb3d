/*
 * Chooses which report files a saved request produces, builds their parameters and sends them to
 * the printer or a viewer. PrintRequestForm splits by in-patient and out-patient, and the
 * program-wide settings and rights in Prog then decide which forms come out. Most forms go through
 * ModFunc, either as load followed by printOrView or in one call through showCaptioned. The
 * cost-center slip takes its own route: PrintCostCenterSlip gathers values by name and
 * ShowCostCenterSlip opens the report, fills it and shows it itself.
 */
#include "charges/request_forms.h"

#include "charges/save_values.h"
#include "charges/statements.h"
#include "common/clsfunction.h"
#include "common/masters.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/report.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "platform/vb/vb.h"

#include <QMap>

using common::Prog;
using platform::vb::Trim;

namespace charges {

QString ReportFile(const char *file)
{
    return platform::ProgramFolder() + QStringLiteral("\\Reports\\") + QLatin1String(file);
}

// The values carry no names, so their position alone tells them apart. Here the hospital's address
// comes before its name, while RequestFormParameters has the name first; do not copy the order
// from one to the other.
QVariantList ChargeSlipParameters(const RequestSnapshot &s, const QString &number)
{
    return {number,
            Trim(s.stayNumber),
            Prog.CurrentRevenueID,
            Prog.HospitalAddress,
            Prog.HospitalName,
            LoggedInEmployeeName(),
            QStringLiteral("0")};
}

// The user's name is taken as given: any change to capitals has to be made by the caller, as
// requestFormParameters does for out-patients.
QVariantList RequestFormParameters(const QString &number, const QString &hospNo, const QString &user)
{
    return {number,
            Prog.CurrentRevenueID,
            Prog.HospitalName,
            Prog.HospitalAddress,
            Prog.HospitalTitle,
            user,
            hospNo,
            QString()};
}

void PreparePatientPhoto(const QString &hospNo)
{
    // The photo is attached to the current report, so this belongs between loading the request
    // form and showing it. With the setting off or no report loaded it returns quietly and the
    // form goes out without this step.
    if (!Prog.RisSetting23 || !Prog.ReportLoading || !common::CurrentReport()) return;
    ModFunc::PrepareSubreport(QStringLiteral("PatientPhoto"), QStringLiteral("Patient_data"), {hospNo});
}

namespace {

const QString Database = QStringLiteral("RADIOLOGY");

// The request form's parameters; the out-patient form names the user in
// capitals.
QVariantList requestFormParameters(const RequestSnapshot &s, const QString &number)
{
    const QString user = LoggedInEmployeeName();
    return RequestFormParameters(number, s.hospNo, inPatient(s) ? user : user.toUpper());
}

// ShowReport in printOrView is given no file name and works on the report loaded last, so each
// load needs its own printOrView before the next load.
void load(const char *file, const QVariantList &parameters)
{
    ModFunc::LoadReport(ReportFile(file), Database, parameters);
}

void preparePhoto(const RequestSnapshot &s)
{
    PreparePatientPhoto(s.hospNo);
}

// One copy at once, or a modal viewer; a form whose file is missing was
// already named and is skipped.
void printOrView(bool direct)
{
    ModFunc::ShowReport(false, QStringLiteral("Radiology Request Form"), direct, 1, QString(), QString(),
                        QString(), QString(), QString());
}

void showCaptioned(const char *file, const QString &caption, const QVariantList &parameters)
{
    ModFunc::OpenAndShowReport(Database, ReportFile(file), caption, false, parameters);
}

void printInPatientForms(const RequestSnapshot &s, const QString &number)
{
    const bool direct = Prog.SetupAutoPrintForms;
    // The request form needs the user's right and, besides that, either a nursing request or the
    // section's admission setting. A user with the right, on a request not from nursing and with
    // that setting off, gets the charge slip without the request form.
    if (Prog.RightPrintRequestForm && (s.nursingRequest || Prog.SetupAdmRequestForm)) {
        load(RequestFormReport, requestFormParameters(s, number));
        preparePhoto(s);
        printOrView(direct);
    }
    load(ChargeSlipReport, ChargeSlipParameters(s, number));
    printOrView(direct);
    // The contrast pushes of the request, printed or shown like the others.
    if (Prog.ClientSwitch1) {
        load(PushContrastReport, requestFormParameters(s, number));
        printOrView(direct);
    }
    // The log entry is written after the forms, whichever of them came out; an exception raised on
    // the way leaves it unwritten.
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                         QStringLiteral("Click Print Request Form from Communication; "));
}

// Automatic printing and viewing treat revenue MD differently: when printing, its charge slip
// still comes out and only the request form is dropped; when viewing, nothing is shown for it.
void printOutPatientForms(const RequestSnapshot &s, const QString &number)
{
    const bool doctorsFees = Prog.CurrentRevenueID == QLatin1String("MD");
    const bool requestForm = Prog.RightPrintRequestForm && Prog.SetupOPDRequestForm;
    if (Prog.SetupAutoPrintForms) {
        load(ChargeSlipReport, ChargeSlipParameters(s, number));
        printOrView(true);
        if (requestForm && !doctorsFees) {
            load(RequestFormReport, requestFormParameters(s, number));
            preparePhoto(s);
            printOrView(true);
        }
        // Without this return the charge slip just printed would be opened in a viewer as well.
        return;
    }
    if (doctorsFees) return;
    showCaptioned(ChargeSlipReport, QStringLiteral("CHARGESLIP"), ChargeSlipParameters(s, number));
    if (requestForm)
        showCaptioned(RequestFormReport, QStringLiteral("REQUESTFORM"), requestFormParameters(s, number));
}

// The requesting nurse by name ("Last, First Middle") when the password
// master has the employee; the code as given otherwise.
QString requestingNurseName(const QString &code)
{
    // An empty code is returned before the query, so a request without a nurse costs no trip to
    // the database.
    if (code.isEmpty()) return code;
    const platform::Recordset rs = common::Open(sql::RequestingNurse(code));
    if (rs.Eof()) return code;
    return rs.Text(QStringLiteral("LastName")) + QStringLiteral(", ") + rs.Text(QStringLiteral("FirstName")) +
           QLatin1Char(' ') + rs.Text(QStringLiteral("MiddleName"));
}

// The hospital's tax identification line on the cost-center slip.
const QString TaxLine = QStringLiteral("VAT REG. TIN 000-000-000-000");

} // namespace

void PrintRequestForm(const RequestSnapshot &snapshot, const QString &number)
{
    if (inPatient(snapshot))
        printInPatientForms(snapshot, number);
    else
        printOutPatientForms(snapshot, number);
}

// There is no test for revenue MD here, unlike in printOutPatientForms, so this slip is shown for
// that section too when automatic printing is off.
void PrintChargeSlipNewFormat(const RequestSnapshot &snapshot, const QString &number)
{
    if (Prog.SetupAutoPrintForms) {
        load(ChargeSlipReport, ChargeSlipParameters(snapshot, number));
        printOrView(true);
        return;
    }
    showCaptioned(ChargeSlipReport, QStringLiteral("CHARGESLIP"), ChargeSlipParameters(snapshot, number));
}

void PrintSiteRequestForm(const RequestSnapshot &snapshot, const QString &number)
{
    if (Prog.ClientCode != QLatin1String("GELDAN")) return;
    // The slip's viewer is modal, so the site request form follows only once the user has closed
    // it. The nurse's name that the call returns is not used here.
    PrintCostCenterSlip(snapshot, number);
    if (!Prog.SetupOPDRequestForm) return;
    // These are the values of RequestFormParameters in the same order, but without its closing
    // empty one, and the user's name is not put in capitals.
    load(SiteRequestFormReport, {number, Prog.CurrentRevenueID, Prog.HospitalName, Prog.HospitalAddress,
                                 Prog.HospitalTitle, LoggedInEmployeeName(), snapshot.hospNo});
    printOrView(Prog.SetupAutoPrintForms);
}

QString PrintCostCenterSlip(const RequestSnapshot &s, const QString &number, const QString &title)
{
    const QString nurse = requestingNurseName(s.requestingNurse);
    QString company = Trim(StoredProcs::SearchAccountText(Trim(s.stayNumber)));
    // A stay for which no account text is found shows the patient's hospital number as the
    // company.
    if (company.isEmpty()) company = Trim(s.hospNo);
    // The keys must be in capitals, because ShowCostCenterSlip turns each field name into capitals
    // before looking it up and the map distinguishes case. CHARGEDATE is the moment the slip is
    // made, not a time from the snapshot, so a later call gives a later date.
    const QMap<QString, QVariant> values = {
        {QStringLiteral("TITLE"), title},
        {QStringLiteral("PATIENT"), s.sname + QStringLiteral(", ") + s.fname + QLatin1Char(' ') + s.mname},
        {QStringLiteral("COMPANY"), company},
        {QStringLiteral("ADMNO"), s.stayNumber},
        {QStringLiteral("ISSUER"), LoggedInEmployeeName()},
        {QStringLiteral("REMARKS"), QString()},
        {QStringLiteral("USERID"), RecordingUser()},
        {QStringLiteral("CHARGEDATE"), platform::vb::Now()},
        {QStringLiteral("HOSPITAL"), Prog.HospitalName},
        {QStringLiteral("ADDRESS"), Prog.HospitalAddress},
        {QStringLiteral("HOSPITALTITLE"), Prog.HospitalTitle},
        {QStringLiteral("TIN"), TaxLine},
        {QStringLiteral("HOSPNUM"), s.hospNo},
        {QStringLiteral("ROOMNUM"), s.roomNo},
        {QStringLiteral("DOCTOR"), s.doctor},
        {QStringLiteral("AGE"), s.age},
        {QStringLiteral("REMARKSTITLE"), s.nursingRequest ? QStringLiteral("Remarks") : QString()},
        {QStringLiteral("COSTCENTERNUM"), number},
        {QStringLiteral("REQUESTINGNURSE"), nurse},
    };
    ShowCostCenterSlip(values, number);
    // The name is returned even when the slip could not be opened, since ShowCostCenterSlip
    // reports such failures in a message and does not raise them.
    return nurse;
}

void ShowCostCenterSlip(const QMap<QString, QVariant> &values, const QString &number)
{
    // The slip's own file, never a customised copy; a missing one is named.
    const QString path = ReportFile(CostCenterSlipReport);
    if (!ModFunc::FileExists(path)) {
        platform::MsgBox(QLatin1String(CostCenterSlipReport) +
                             QStringLiteral(" not exists. Please contact IT "
                                            "Department."),
                         platform::vbCritical, common::ProgramTitle);
        return;
    }
    try {
        auto report = platform::ReportEngine(&common::Db()).OpenReport(platform::NativePath(path), 1);
        // Report tables are numbered from 1, so the loop includes TableCount itself. Each table
        // gets its log-on before the viewer opens the report.
        for (int i = 1; i <= report->TableCount(); ++i)
            ModFunc::SetReportTableLogOn(report->Tables(i), Database);
        // The report decides which values are used: a field without an entry in the map is not set
        // here, and an entry without a matching field is ignored.
        for (platform::ParameterField &field : report->parameters()) {
            const auto value = values.constFind(field.Name().toUpper());
            if (value != values.constEnd()) field.SetCurrentValue(*value);
        }
        // The viewer is declared after the report it shows, so it is destroyed first. ShowModal
        // keeps both in scope until the window is closed; a viewer that is not modal would outlast
        // neither.
        auto viewer = platform::NewReportWindow();
        viewer->Open(*report, {QStringLiteral("Charge Slip ") + number, QString(), false});
        viewer->SetViewerOption(253, false);
        viewer->SetViewerOption(258, true);
        viewer->ShowModal();
    } catch (const std::exception &e) {
        // A ReportError brings its own message, and other exceptions get theirs from ErrorText.
        // The failure ends here, so a caller such as PrintSiteRequestForm carries on with its next
        // form.
        const auto *r = dynamic_cast<const platform::ReportError *>(&e);
        platform::MsgBox(QStringLiteral("Cannot open the report ") + QLatin1String(CostCenterSlipReport) +
                             QStringLiteral(". ") + (r ? r->message() : platform::ErrorText(e)) +
                             QStringLiteral(" Please contact IT Department."),
                         platform::vbCritical, common::ProgramTitle);
    }
}

} // namespace charges
