/*
 * Reprints three papers of a charge already saved: the charge slip, the request form and the cost
 * center slip. The first two go through the shared report functions with values by position, and
 * the form chosen depends on the client code. The cost center slip gathers its values by name,
 * with the doctor, company and encoder looked up on the server, and has its lines prepared there
 * before it is shown. The section, user and hospital texts come from the session.
 */
#include "cashier/reprint_printing.h"

#include "cashier/ledger_patient.h"
#include "cashier/statements.h"
#include "platform/vb/wall_clock.h"

#include "charges/request_forms.h"
#include "charges/save_snapshot.h"
#include "charges/save_values.h"
#include "common/clsfunction.h"
#include "common/masters.h"
#include "common/reports.h"
#include "common/session.h"
#include "common/state.h"

#include <QDateTime>
#include <QLocale>

using common::Prog;

namespace cashier {

namespace {

const QString ReprintDatabase = QStringLiteral("RADIOLOGY");
constexpr const char *NurseRequestReport = "RadioNurseRequest.rpt";

} // namespace

QVariantList DuplicateChargeSlipValues(const QString &slip, const QString &idNum)
{
    charges::RequestSnapshot stay;
    // Only the stay number is set; the rest of the snapshot keeps its defaults.
    stay.stayNumber = idNum;
    QVariantList values = charges::ChargeSlipParameters(stay, slip);
    // The reprint uses the same parameters as the ordinary slip except the last, which is
    // overwritten with "1". This relies on ChargeSlipParameters returning a list that is not empty
    // and keeping that value at the end.
    values.last() = QStringLiteral("1");
    return values;
}

void ReprintChargeSlip(const QString &slip, const QString &idNum)
{
    // The log entry is written before the report opens, so an attempt is logged even if the report
    // then fails to open.
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, QStringLiteral("Click Print; "));
    ModFunc::OpenAndShowReport(ReprintDatabase, charges::ReportFile(charges::ChargeSlipReport),
                               QStringLiteral("CHARGESLIP"), false, DuplicateChargeSlipValues(slip, idNum));
}

void ReprintRequestForm(const QString &slip, const QString &itemCode, const QString &hospNum)
{
    // This client's form takes the section, slip and single item; the other form takes the slip,
    // patient and user name, and leaves itemCode unused.
    if (Prog.ClientCode == QLatin1String("ZORP")) {
        ModFunc::LoadReport(charges::ReportFile(NurseRequestReport), ReprintDatabase,
                            {Prog.CurrentRevenueID, slip, itemCode});
    } else {
        ModFunc::LoadReport(charges::ReportFile(charges::RequestFormReport), ReprintDatabase,
                            charges::RequestFormParameters(slip, hospNum, charges::LoggedInEmployeeName()));
        // The photo belongs to the form just loaded, so it is prepared after LoadReport and before
        // ShowReport.
        charges::PreparePatientPhoto(hospNum);
    }
    // A form that did not open (named already) has no subreports.
    if (Prog.ClientCode == QLatin1String("ROX") && Prog.ReportLoading && common::CurrentReport()) {
        // Both subreports take the same three values, in this order: slip, section, hospital
        // number.
        const QVariantList items = {slip, Prog.CurrentRevenueID, hospNum};
        ModFunc::PrepareSubreport(QStringLiteral("ItemCharged"), ReprintDatabase, items);
        ModFunc::PrepareSubreport(QStringLiteral("ItemCharged2"), ReprintDatabase, items);
    }
    ModFunc::ShowReport(false, QStringLiteral("Radiology Request Form"), false, 1, QString(), QString(),
                        QString(), QString(), QString());
}

void ReprintCostCenterSlip(const CostCenterReprint &r)
{
    const QString employee = common::UserEmployeeCode();
    // The reprint is logged first, before the look-ups and the printing, so a later failure still
    // leaves its entry.
    common::Run(sql::LogUserUpdate(employee, Prog.CurrentSectionForm,
                                   QStringLiteral("REPRINT CHARGE SLIP; CSNUM:") + r.slip));
    // The kind of stay is derived from the admission number's last character: one ending in a
    // digit looks for the doctor as "I", others as "O".
    const QString doctor = GetRequestingDoctor(r.slip, PatientType(r.admissionNumber));
    const QString company = StoredProcs::SearchAccountText(r.admissionNumber);
    // The server prepares the slip's lines; the report reads them itself.
    common::Run(sql::ChargesBySlip(r.slip, employee));
    // The text is trimmed because it is read against a fixed pattern, as in "03/05/2024 02:30PM".
    // The report gets a date and time, not the text.
    const QDateTime chargeDate =
        platform::ReadWallClock(r.chargeDate.trimmed(), QStringLiteral("MM/dd/yyyy hh:mmAP"));
    const QMap<QString, QVariant> values = {
        {QStringLiteral("TITLE"), QStringLiteral(" COST CENTER SLIP")},
        {QStringLiteral("PATIENT"), r.patient},
        {QStringLiteral("COMPANY"), company},
        {QStringLiteral("ADMNO"), r.admissionNumber},
        {QStringLiteral("ISSUER"), GetEmployeeName(r.encoder)},
        {QStringLiteral("REMARKS"), QStringLiteral("/")},
        {QStringLiteral("USERID"), employee},
        {QStringLiteral("CHARGEDATE"), chargeDate},
        {QStringLiteral("HOSPITAL"), Prog.HospitalName},
        {QStringLiteral("ADDRESS"), Prog.HospitalAddress},
        {QStringLiteral("TIN"), QString()},
        {QStringLiteral("HOSPNUM"), r.hospNum},
        {QStringLiteral("ROOMNUM"), r.roomNumber},
        {QStringLiteral("DOCTOR"), doctor},
        {QStringLiteral("REQUESTINGNURSE"), QString()},
        {QStringLiteral("AGE"), r.age},
        {QStringLiteral("HOSPITALTITLE"), Prog.HospitalTitle},
        {QStringLiteral("COSTCENTERNUM"), r.slip},
        {QStringLiteral("REMARKSTITLE"), QString()},
    };
    // Showing comes last, since the lines prepared above under this slip and employee must be
    // there when the report reads them.
    charges::ShowCostCenterSlip(values, r.slip);
}

QString GetRequestingDoctor(const QString &RefNum, const QString &PatientType)
{
    // Only the DoctorName of the first row is used, even if the statement returns several.
    return common::FirstText(sql::RequestingDoctor(RefNum, PatientType), QStringLiteral("DoctorName"));
}

QString GetEmployeeName(const QString &EmployeeID)
{
    platform::Recordset rs = common::Open(sql::EmployeeRecord(EmployeeID));
    // An unknown employee gives an empty text, not a lone comma; a known one reads "LastName,
    // FirstName".
    if (rs.Eof()) return {};
    return rs.Text(QStringLiteral("LastName")) + QStringLiteral(", ") + rs.Text(QStringLiteral("FirstName"));
}

} // namespace cashier
