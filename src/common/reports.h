#pragma once
// Opening, viewing and printing report files.
//
// Callers name a report as the program folder followed by "\Reports\" and
// the file name; a same-named copy under "Reports\customised" is opened in
// its place. Three calling orders:
//
//   ModFunc::LoadReport(path, "RADIOLOGY", {requestNum});        // open
//   ModFunc::PrepareSubreport("CHARGESLIP", "RADIOLOGY", {slip});   // optional
//   ModFunc::ShowReport(false, "Charge Slip", true, 2, "", "", "", "", "");  // view or print
//
//   ModFunc::OpenAndShowReport("RADIOLOGY", path, "Census Report", true, {from, to});
//   ModFunc::OpenAndPrintReport(path, "RADIOLOGY", {requestNum});
//
// The report opened last is common::CurrentReport(); Prog.ReportLoading tells
// whether the last opening succeeded, Prog.ReportExportEnabled whether the
// next viewer carries "Export to Excel".

#include "platform/report/report.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace common {

// The report the helpers opened last (nullptr when none).
platform::Report *CurrentReport();
void ReleaseCurrentReport();
// Hands the report the helpers opened last to a window that outlives its
// opener (a viewer shown modeless); CurrentReport() is empty afterwards.
std::unique_ptr<platform::Report> TakeCurrentReport();

// The file the helpers open for a requested path: the customised copy, else
// the standard one; "" when neither exists. `name` receives the bare name.
QString ResolveReportPath(const QString &ReportPath, QString *name = nullptr);

// The title of the report windows' messages: the program's title, a blank,
// its major version, "." and its minor version.
QString VersionedTitle();
// The report windows' test of a report's standard file (program folder,
// "\Reports\", name; a customised copy does not count): true when it is
// there; otherwise the user is told "The file <path> does not exists. Please
// inform Technical Support." under VersionedTitle() and the answer is false.
//   if (!common::ReportFileThere(path)) return;
bool ReportFileThere(const QString &ReportPath);

// What the next viewer window opened by ShowReport carries besides
// "Export to Excel" (which is Prog.ReportExportEnabled).
bool PendingConsignmentButton();

} // namespace common

namespace ModFunc {

void LoadReport(const QString &ReportPath, const QString &DatabaseName, const QVariantList &Params);
// Opens the file at ReportPath itself into CurrentReport, whatever
// customised copy stands beside it, and logs its tables on to DatabaseName;
// the parameters are the caller's to fill. A missing or unreadable file says
// so and leaves Prog.ReportLoading off.
void LoadStandardReport(const QString &ReportPath, const QString &DatabaseName);
// Raises platform::ReportError when there is no open report or no such subreport.
void PrepareSubreport(const QString &SubreportName, const QString &DatabaseName, const QVariantList &Params);
void ShowReport(bool ViewerFlag, const QString &Caption, bool DirectPrint, int Copies,
                const QString &TypeReport, const QString &Unused, const QString &RequestNum,
                const QString &HospNum, const QString &IdNum);
void OpenAndShowReport(const QString &DatabaseName, const QString &ReportPath, const QString &Caption,
                       bool ViewerFlag, const QVariantList &Params);
void OpenAndPrintReport(const QString &ReportPath, const QString &DatabaseName, const QVariantList &Params);
// Re-points one table at DatabaseName and logs it on with the current
// user's server, user and password. Raises platform::ReportError when the
// table's location names no database.
void SetReportTableLogOn(platform::DatabaseTable &Table, const QString &DatabaseName);
// A file (hidden ones included) exists at Path.
bool FileExists(const QString &Path);

} // namespace ModFunc
