/*
 * Maps a report code to the procedure that prints it and runs that procedure on the launcher it is
 * given. The table is built once, on first use, and is shared by later calls.
 */
#include "reports/launcher_own_reports.h"

#include "common/messages.h"
#include "reports/named_reports.h"

namespace reports {

const std::map<QString, OwnReport> &LauncherOwnReports()
{
    static const std::map<QString, OwnReport> reports = {
        {QStringLiteral("BMDAUDIT"), &PrintBMDAudit},
        {QStringLiteral("MAMMO"), &PrintMammographyAudit},
        {QStringLiteral("AUDIT_MAMMO"), &PrintMammoAudit},
        {QStringLiteral("AUDITZORP"), &PrintAuditByRevenue},
        {QStringLiteral("INCOMEZORP"), &PrintIncomeByRevenue},
        {QStringLiteral("INCOME"), &PrintIncomeReport},
        {QStringLiteral("STATISTICALPERUSER"), &PrintStatisticalPerUser},
        {QStringLiteral("PROFFEES"), &PrintDailyProfFeesByRadiologist},
        {QStringLiteral("UNPROFFEES"), &PrintUnsettledProfFees},
        {QStringLiteral("DIAGNOSTICLOG"), &PrintDiagnosticLog},
    };
    return reports;
}

void RunOwnReport(frmDateRange &launcher, const QString &code)
{
    const auto &own = LauncherOwnReports();
    // Keys are compared exactly and the code is upper-cased first, so "income" finds "INCOME", but
    // a key registered in lower or mixed case would never be found.
    const auto it = own.find(code.toUpper());
    if (it == own.end()) {
        common::NotAvailable();
        return;
    }
    it->second(launcher);
}

} // namespace reports
