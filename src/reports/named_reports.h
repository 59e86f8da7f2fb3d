#pragma once
// The report launcher's own report procedures, registered under their codes
// (launcher_own_reports.cpp). Five open their report file themselves, fill
// its fields by name, close the launcher and leave the report in a viewer of
// its own; five check something first (a question, the file) and show their
// report through the shared report routines, the launcher staying open.

namespace reports {

class frmDateRange;

// Fields by name; the launcher closes and the viewer stays open.
void PrintBMDAudit(frmDateRange &launcher);
void PrintMammographyAudit(frmDateRange &launcher);
void PrintMammoAudit(frmDateRange &launcher);
void PrintAuditByRevenue(frmDateRange &launcher);
void PrintIncomeByRevenue(frmDateRange &launcher);

// Fields by position; the launcher stays open.
void PrintIncomeReport(frmDateRange &launcher);
void PrintStatisticalPerUser(frmDateRange &launcher);
void PrintDailyProfFeesByRadiologist(frmDateRange &launcher);
void PrintUnsettledProfFees(frmDateRange &launcher);
void PrintDiagnosticLog(frmDateRange &launcher);

} // namespace reports
