#pragma once
// The report launcher's own reports: procedures of the launcher that open a
// report themselves (filling its fields by name, asking first, or closing
// the launcher). The launcher's catalogue names them by code; each one is
// registered here under that code (upper case):
//
//   {QStringLiteral("AUDITZORP"), &PrintAuditByRevenue},
//
// The code "STATISTICALPERUSER" names the report a user-group option runs.
// A code whose procedure is not registered tells the user the report is not
// available.

#include <QString>

#include <map>

namespace reports {

class frmDateRange;

using OwnReport = void (*)(frmDateRange &launcher);

const std::map<QString, OwnReport> &LauncherOwnReports();

// Runs the own report of `code`; NotAvailable when none is registered.
void RunOwnReport(frmDateRange &launcher, const QString &code);

} // namespace reports
