/*
 * Prints a stay's statement of account and the section's ledger, both from the header that
 * ReadPatientHeader returns. The statement takes its values by position and is loaded, given its
 * subreports and shown in one go. The ledger takes its values by parameter name and works in two
 * steps: PrepareRadioLedger lays it out in a viewer, and PreparedLedger::Show hands the report to
 * that viewer later. Both rely on the current section and hospital texts held in Prog, so these
 * must be set beforehand.
 */
#include "cashier/ledger_printing.h"

#include "cashier/statements.h"

#include "charges/request_forms.h"
#include "charges/save_values.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/report.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"

using common::Prog;

namespace cashier {

QVariantList StatementOfAccountValues(const PatientHeader &h, const QString &idNum)
{
    // The report matches these by position, so the two empty texts must stay as place holders:
    // without them the section would move from the seventeenth place to the fifteenth.
    return {idNum,
            h.accountNum,
            Prog.HospitalAddress,
            h.patientName,
            h.Address(),
            h.company,
            h.hospNum,
            h.admDate,
            h.dcrDate,
            h.roomId,
            h.roomRate,
            h.admTime,
            h.dcrTime,
            charges::LoggedInEmployeeName(),
            QString(),
            QString(),
            Prog.CurrentRevenueID};
}

QMap<QString, QVariant> RadioLedgerValues(const PatientHeader &h, const QString &idNum)
{
    // The comparison is exact. A header without a row has both texts empty, so it also comes out
    // as "PERSONAL".
    const bool personal = h.company == h.hospNum;
    return {
        {QStringLiteral("HOSPITAL"), Prog.HospitalName},
        {QStringLiteral("ADDRESS"), Prog.HospitalAddress},
        {QStringLiteral("TIN"), QString()},
        {QStringLiteral("TITLE"),
         QStringLiteral("PATIENT'S ") + Prog.CurrentSectionName.toUpper() + QStringLiteral(" LEDGER")},
        {QStringLiteral("USERID"), common::UserEmployeeCode()},
        {QStringLiteral("PATIENT"), h.patientName},
        {QStringLiteral("ACCTNO"), h.accountNum},
        {QStringLiteral("COMPANY"), personal ? QStringLiteral("PERSONAL") : h.company},
        {QStringLiteral("HOSPITALNO"), h.hospNum},
        {QStringLiteral("ROOM"), h.roomId},
        {QStringLiteral("ADMITTED"), h.admDate},
        {QStringLiteral("ADMITTEDTIME"), h.admTime},
        {QStringLiteral("DISCHARGED"), h.dcrDate},
        {QStringLiteral("DISCHARGEDTIME"), h.dcrTime},
        // The patient's address lines and the stay, at hand here.
        {QStringLiteral("ADDRESS1"), h.address1},
        {QStringLiteral("ADDRESS2"), h.address2},
        {QStringLiteral("ADMISSION"), idNum},
    };
}

void PrintStatementOfAccount(const QString &hospNum, const QString &idNum)
{
    const PatientHeader header = ReadPatientHeader(hospNum, idNum);
    const QString database = QStringLiteral("BILLING");
    // The header is not tested for found: a stay without a row still prints, with its header
    // values empty.
    ModFunc::LoadReport(charges::ReportFile(StatementOfAccountReport), database,
                        StatementOfAccountValues(header, idNum));
    // A statement that did not open (named to the user already) has no
    // subreports to fill.
    if (!Prog.ReportLoading || !common::CurrentReport()) return;
    // Subreports are filled between loading and showing. They get the stay number trimmed, while
    // the main report above gets it as typed.
    ModFunc::PrepareSubreport(QStringLiteral("HospitalBill"), database, {idNum.trimmed()});
    ModFunc::PrepareSubreport(QStringLiteral("MedicalFee"), database, {idNum.trimmed()});
    ModFunc::ShowReport(false, QStringLiteral("Patient Ledger"), false, 1, QString(), QString(), QString(),
                        QString(), QString());
}

// These members are defaulted here and not in the header, where Report and ReportWindow are only
// declared: destroying a unique_ptr needs the complete type.
PreparedLedger::PreparedLedger() = default;
PreparedLedger::~PreparedLedger() = default;
PreparedLedger::PreparedLedger(PreparedLedger &&) noexcept = default;
PreparedLedger &PreparedLedger::operator=(PreparedLedger &&) noexcept = default;

void PreparedLedger::Show()
{
    // Nothing happens when no ledger was prepared or it was already shown, because the window
    // pointer is cleared below after the first call.
    if (!window) return;
    window->ShowModeless(std::move(report));
    window.reset();
}

bool PrepareRadioLedger(const QString &hospNum, const QString &idNum, PreparedLedger &prepared)
{
    const PatientHeader header = ReadPatientHeader(hospNum, idNum, true);
    // This must run before the report is opened, as it prepares the lines the ledger prints, under
    // the user's code and the current section. It stands outside the try, so a failing statement
    // reaches the caller instead of becoming the report message below.
    common::Run(sql::Ledger(PatientType(idNum), idNum, Prog.CurrentRevenueID, common::UserEmployeeCode()));
    const QMap<QString, QVariant> values = RadioLedgerValues(header, idNum);
    // The ledger's own file, never a customised copy.
    const QString path = charges::ReportFile(RadioLedgerReport);
    try {
        auto report = platform::ReportEngine(&common::Db()).OpenReport(platform::NativePath(path), 1);
        // Tables are counted from 1, so the loop runs up to and including TableCount.
        for (int i = 1; i <= report->TableCount(); ++i)
            ModFunc::SetReportTableLogOn(report->Tables(i), QStringLiteral("RADIOLOGY"));
        for (platform::ParameterField &field : report->parameters()) {
            // The map's keys are upper case, so a report parameter named "Patient" is looked up as
            // "PATIENT". A parameter the map does not know keeps what it has, and a map entry the
            // report does not use is ignored.
            const auto value = values.constFind(field.Name().toUpper());
            if (value != values.constEnd()) field.SetCurrentValue(value->toString());
        }
        auto window = platform::NewReportWindow();
        window->Open(*report, {QStringLiteral("PATIENT'S LEDGER"), QString(), false});
        window->SetViewerOption(253, false);
        // The caller's struct is filled only once every step has succeeded, so a failure leaves it
        // as it was. Moving the pointer does not move the report itself, so the object the window
        // was opened on stays at its address.
        prepared.report = std::move(report);
        prepared.window = std::move(window);
        return true;
    } catch (const std::exception &e) {
        // A report error carries its own message; for other exceptions the text comes from
        // ErrorText.
        const auto *r = dynamic_cast<const platform::ReportError *>(&e);
        platform::MsgBox(QStringLiteral("Cannot open the report ") + QLatin1String(RadioLedgerReport) +
                             QStringLiteral(". ") + (r ? r->message() : platform::ErrorText(e)) +
                             QStringLiteral(" Please contact IT Department."),
                         platform::vbCritical, common::ProgramTitle);
        return false;
    }
}

} // namespace cashier
