/*
 * Keeps one open report in a file-level owner and takes it through opening, table log-on and
 * parameter filling to a viewer or the printer. The stepwise route is LoadReport or
 * LoadStandardReport, then PrepareSubreport if wanted, then ShowReport; the two OpenAnd functions
 * make the whole run in one call. Both routes share the single owner, so opening a report drops
 * the one before. Prog.ReportLoading and the consignment flag carry the outcome of a load over to
 * ShowReport. Failures while opening end in a message box, whereas those in PrepareSubreport and
 * in ShowReport's printing reach the caller.
 */
#include "common/reports.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "platform/vb/vb.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace common {

namespace {

// Owns the open report. A pointer got from CurrentReport() is good only until the next opening or
// release.
std::unique_ptr<platform::Report> currentReport;
// Set by the two Load functions from the requested path and used up by ShowReport; the one-call
// openers neither read nor change it.
bool consignmentButton = false;

// Files whose viewer carries "Export to Excel"; the opener that shows the
// report at once knows only the first twelve.
const QStringList &exportFiles()
{
    // The order matters, because openedIs tests only the leading entries. A name inserted among
    // the first twelve would push RadioRadReport.rpt out of that group, so additions that only the
    // Load functions should know belong at the end.
    static const QStringList files = {QStringLiteral("InventoryReportWithPName.rpt"),
                                      QStringLiteral("Report_Procedure_All.rpt"),
                                      QStringLiteral("RadOncoReport.rpt"),
                                      QStringLiteral("ProcedureReportPet.rpt"),
                                      QStringLiteral("TurnAroundTIme.rpt"),
                                      QStringLiteral("RadOncoReportStatistical.rpt"),
                                      QStringLiteral("Report_Procedure_Detailed.rpt"),
                                      QStringLiteral("RISPatientsMonitoringList.rpt"),
                                      QStringLiteral("OutpatientList.rpt"),
                                      QStringLiteral("Radiology_CensusReport.rpt"),
                                      QStringLiteral("LogbookReport.rpt"),
                                      QStringLiteral("RadioRadReport.rpt"),
                                      QStringLiteral("MonthlyReportCalbrenta.rpt"),
                                      QStringLiteral("RadioProcedure.rpt"),
                                      QStringLiteral("IncomeReport_Newer.rpt"),
                                      QStringLiteral("MonthlyCensusReport.rpt"),
                                      QStringLiteral("MonthlyCensusUngroup.rpt")};
    return files;
}
const QString ConsignmentFile = QStringLiteral("CathlabInventoryReportNonConsignment.rpt");

QString reportsPrefix()
{
    return platform::ProgramFolder() + QStringLiteral("\\Reports\\");
}

// The requested path is compared as the system writes it: the same folder
// with either separator.
bool sameRequested(const QString &reportPath, const QString &fileName)
{
    // Both sides are brought to forward slashes before the compare, so with the program in C:\App
    // the paths "C:\App/Reports\A.rpt" and "C:/App/Reports/A.rpt" match. Letter case still counts.
    const QString a = QDir::fromNativeSeparators(QString(reportPath).replace(u'\\', u'/'));
    const QString b = QDir::fromNativeSeparators(reportsPrefix().replace(u'\\', u'/') + fileName);
    return a == b;
}

bool openedIs(const QString &openedPath, int firstN)
{
    // cleanPath drops the prefix's trailing separator so that the folder can equal absolutePath. A
    // file under "customised" lies one folder deeper and therefore fails the test below.
    const QString standard = QDir::cleanPath(platform::NativePath(reportsPrefix()));
    const QFileInfo info(openedPath);
    if (QDir::cleanPath(info.absolutePath()) != standard) return false;
    const QStringList &files = exportFiles();
    for (int i = 0; i < firstN && i < files.size(); ++i)
        if (info.fileName() == files.at(i)) return true;
    return false;
}

void logOnTables(platform::Report &report, const QString &databaseName)
{
    // Tables are numbered from 1. A table that cannot be re-pointed throws out of the loop and
    // leaves the later ones as they were.
    for (int i = 1; i <= report.TableCount(); ++i)
        ModFunc::SetReportTableLogOn(report.Tables(i), databaseName);
}

// Element i goes to the (i+1)-th field; extra elements or fields are left.
// `asDate` converts values for date and date-time fields first; `turn`
// follows the element being passed, for the printing opener's message.
void passParameters(platform::Report &report, const QVariantList &params, bool asDate, int *turn = nullptr)
{
    for (int i = 0; i < params.size() && i < report.ParameterFieldCount(); ++i) {
        // Noted before the value is converted: if CDate throws on the second value, turn is 1 and
        // the message can quote Params.at(1).
        if (turn) *turn = i;
        platform::ParameterField &field = report.ParameterFields(i + 1);
        const QVariant value = params.at(i);
        const auto type = field.ValueType();
        if (asDate &&
            (type == platform::ParameterValueType::Date || type == platform::ParameterValueType::DateTime))
            field.AddCurrentValue(platform::vb::CDate(value));
        else
            field.AddCurrentValue(value);
    }
    // One past the last index means that no element was at fault. With two values turn becomes 2,
    // so a PrintOut that fails afterwards adds no value to its message.
    if (turn) *turn = int(params.size());
}

platform::Connection *sessionConnection()
{
    // Db() is called only when a session exists; without one the engine is given a null
    // connection.
    return HasSession() ? &Db() : nullptr;
}

// Steps 1 to 4 of every opening: the file chosen and opened into
// CurrentReport. False (after the message) when the file is missing.
bool openChosen(const QString &reportPath, QString *openedPath)
{
    // Raised before the attempt, so when opening throws it is still on, and the caller's catch has
    // to turn it off.
    Prog.ReportLoading = true;
    QString name;
    const QString path = ResolveReportPath(reportPath, &name);
    if (path.isEmpty()) {
        platform::MsgBox(name + QStringLiteral(" not exists. Please contact IT Department."),
                         platform::vbCritical, ProgramTitle);
        return false;
    }
    // The earlier report goes before the new one is opened. If OpenReport throws, currentReport
    // stays empty instead of still holding the previous report.
    ReleaseCurrentReport();
    currentReport = platform::ReportEngine(sessionConnection()).OpenReport(path, 1);
    if (openedPath) *openedPath = path;
    return true;
}

QString describe(const std::exception &e)
{
    // A ReportError carries its own message text; other exceptions go through the platform's
    // general wording.
    if (auto *r = dynamic_cast<const platform::ReportError *>(&e)) return r->message();
    return platform::ErrorText(e);
}

// A failed opening used to end without a word, so a Print command did
// nothing at all; it now says what failed.
void tellOpeningFailed(const QString &reportPath, const std::exception &e)
{
    QString name;
    // Called only for the bare file name; the resolved path is ignored.
    ResolveReportPath(reportPath, &name);
    platform::MsgBox(QStringLiteral("Cannot open the report ") + name + QStringLiteral(". ") + describe(e) +
                         QStringLiteral(" Please contact IT Department."),
                     platform::vbCritical, ProgramTitle);
}

std::unique_ptr<platform::ReportWindow> newViewer(const QString &caption, bool viewerFlag,
                                                  const QString &typeReport)
{
    auto viewer = platform::NewReportWindow();
    // Dereferences currentReport, so a report must be open by now. The viewer gets a reference and
    // ownership stays with currentReport.
    viewer->Open(*currentReport, {caption, typeReport, viewerFlag});
    return viewer;
}

} // namespace

platform::Report *CurrentReport()
{
    return currentReport.get();
}

void ReleaseCurrentReport()
{
    currentReport.reset();
}

std::unique_ptr<platform::Report> TakeCurrentReport()
{
    // Moving from a unique_ptr leaves it null, which is why a later ShowReport finds nothing to
    // show.
    return std::move(currentReport);
}

QString VersionedTitle()
{
#if defined(RADIOLOGY_VERSION_MAJOR)
    const int major = RADIOLOGY_VERSION_MAJOR, minor = RADIOLOGY_VERSION_MINOR;
#else
    const int major = 0, minor = 0;
#endif
    // The arg calls bind to the literal before the join, so a percent sign in ProgramTitle is left
    // alone. Versions 2 and 5 give the title followed by " 2.5".
    return ProgramTitle + QStringLiteral(" %1.%2").arg(major).arg(minor);
}

bool ReportFileThere(const QString &ReportPath)
{
    if (ModFunc::FileExists(ReportPath)) return true;
    platform::MsgBox(QStringLiteral("The file ") + ReportPath +
                         QStringLiteral(" does not exists. Please inform Technical Support."),
                     platform::vbCritical, VersionedTitle());
    return false;
}

bool PendingConsignmentButton()
{
    return consignmentButton;
}

QString ResolveReportPath(const QString &ReportPath, QString *name)
{
    // The prefix is taken off by length and not compared, so callers must build the path from the
    // program folder. With the prefix "C:\App\Reports\" (15 characters),
    // "C:\App\Reports\Census.rpt" (25) leaves the last 10, "Census.rpt". A path no longer than the
    // prefix leaves an empty name.
    const int cut = int(ReportPath.size() - reportsPrefix().size());
    const QString bare = cut > 0 ? ReportPath.right(cut) : QString();
    // Handed out before the disk is searched, so the message about a missing file can still name
    // it.
    if (name) *name = bare;
    if (bare.isEmpty()) return {};
    const QString customised = reportsPrefix() + QStringLiteral("customised\\") + bare;
    if (ModFunc::FileExists(customised)) return platform::NativePath(customised);
    const QString standard = reportsPrefix() + bare;
    if (ModFunc::FileExists(standard)) return platform::NativePath(standard);
    return {};
}

} // namespace common

namespace ModFunc {

using namespace common;

bool FileExists(const QString &Path)
{
    if (Path.isEmpty()) return false;
    const QFileInfo info(platform::NativePath(Path));
    // A folder also exists as far as QFileInfo is concerned, hence the second test.
    return info.exists() && info.isFile();
}

void SetReportTableLogOn(platform::DatabaseTable &Table, const QString &DatabaseName)
{
    const QString location = Table.Location();
    const int dot = int(location.indexOf(u'.'));
    if (dot < 0)
        throw platform::ReportError(QStringLiteral("The table ") + Table.Name() + QStringLiteral(" (") +
                                    location +
                                    QStringLiteral(") names no database and cannot be re-pointed."));
    // Only the part before the first dot is replaced, and mid(dot) keeps the dot itself.
    // "OLD.dbo.Visits" has its dot at 3, so with "RADIOLOGY" it becomes "RADIOLOGY.dbo.Visits".
    Table.SetLocation(DatabaseName + location.mid(dot));
    const auto &user = components::Program.CurrentUser;
    // With no current user the server, user and password are passed as empty strings, which avoids
    // reading through an empty user.
    Table.SetLogOnInfo(user ? user->ServerName() : QString(), DatabaseName, user ? user->UserID() : QString(),
                       user ? user->serverpassword() : QString());
}

void LoadReport(const QString &ReportPath, const QString &DatabaseName, const QVariantList &Params)
{
    // The buttons of the next viewer follow the file asked for, before the
    // customised copy is looked for.
    Prog.ReportExportEnabled = false;
    consignmentButton = false;
    for (const QString &f : exportFiles())
        if (sameRequested(ReportPath, f)) Prog.ReportExportEnabled = true;
    consignmentButton = sameRequested(ReportPath, ConsignmentFile);
    try {
        if (!openChosen(ReportPath, nullptr)) {
            Prog.ReportLoading = false;
            return;
        }
        logOnTables(*currentReport, DatabaseName);
        // Values go to the fields as given, without date conversion; the one-call openers pass
        // true here and convert for date fields.
        passParameters(*currentReport, Params, false);
    } catch (const std::exception &e) {
        // With the flag off ShowReport returns at once, so a report that opened but failed at
        // log-on or at its parameters is never shown half prepared.
        Prog.ReportLoading = false;
        tellOpeningFailed(ReportPath, e);
    }
}

void LoadStandardReport(const QString &ReportPath, const QString &DatabaseName)
{
    Prog.ReportExportEnabled = false;
    consignmentButton = false;
    for (const QString &f : exportFiles())
        if (sameRequested(ReportPath, f)) Prog.ReportExportEnabled = true;
    consignmentButton = sameRequested(ReportPath, ConsignmentFile);
    Prog.ReportLoading = true;
    try {
        // Tests the exact path asked for and does not go through ResolveReportPath, which would
        // prefer a customised copy.
        if (!FileExists(ReportPath)) {
            Prog.ReportLoading = false;
            platform::MsgBox(QFileInfo(platform::NativePath(ReportPath)).fileName() +
                                 QStringLiteral(" not exists. Please contact IT Department."),
                             platform::vbCritical, ProgramTitle);
            return;
        }
        ReleaseCurrentReport();
        currentReport =
            platform::ReportEngine(sessionConnection()).OpenReport(platform::NativePath(ReportPath), 1);
        logOnTables(*currentReport, DatabaseName);
    } catch (const std::exception &e) {
        Prog.ReportLoading = false;
        tellOpeningFailed(ReportPath, e);
    }
}

void PrepareSubreport(const QString &SubreportName, const QString &DatabaseName, const QVariantList &Params)
{
    if (!currentReport)
        throw platform::ReportError(QStringLiteral("No report is open for the subreport ") + SubreportName);
    // The subreport belongs to the open main report, so this has to come after a load and before
    // ShowReport, which releases the main report once it is printed or viewed.
    platform::Report &sub = currentReport->OpenSubreport(SubreportName);
    sub.SetHospitalName(Prog.HospitalName);
    logOnTables(sub, DatabaseName);
    passParameters(sub, Params, false);
}

void ShowReport(bool ViewerFlag, const QString &Caption, bool DirectPrint, int Copies,
                const QString &TypeReport, const QString &Unused, const QString &RequestNum,
                const QString &HospNum, const QString &IdNum)
{
    (void)Unused;
    // Both tests are needed. After a report has been shown, ReportLoading is still on while
    // currentReport is empty; after a failed load, currentReport may be set while ReportLoading is
    // off.
    if (!Prog.ReportLoading || !currentReport) return;
    if (DirectPrint) {
        if (TypeReport == QLatin1String("VIEWRESULTONLY")) {
            platform::MsgBox(QStringLiteral("Direct Printing Cancelled. (No Access)"),
                             platform::vbInformation, ProgramTitle);
            return;
        }
        currentReport->DisplayProgressDialog = false;
        // A print that failed (no printer, a file not written whole) goes
        // to the caller, which tells it; the report is let go either way.
        struct Release {
            // The destructor runs on a normal return and also while an exception from PrintOut
            // travels up, so the release needs no catch block.
            ~Release() { ReleaseCurrentReport(); }
        } release;
        currentReport->PrintOut(false, Copies);
        return;
    }
    auto viewer = newViewer(Caption, ViewerFlag, TypeReport);
    viewer->SetResult({RequestNum, HospNum, IdNum, Prog.CurrentResultTable, UserEmployeeCode(),
                       Prog.CurrentSectionForm, Prog.CurrentRevenueID});
    if (consignmentButton) viewer->ShowConsignmentButton();
    // These captions bring the export button whatever file was loaded. The match is exact, letter
    // case included.
    if (Caption == QLatin1String("Patients Monitoring Print List") ||
        Caption == QLatin1String("Census Report") || Caption == QLatin1String("Logbook Report") ||
        Caption == QLatin1String("Professional Fee"))
        viewer->ShowExportButton();
    // Cleared before the modal wait, so PendingConsignmentButton() answers false while the window
    // is open unless another load sets it again.
    consignmentButton = false;
    viewer->ShowModal();
    // Released only after ShowModal returns, because the viewer works on a reference to this
    // report.
    ReleaseCurrentReport();
}

void OpenAndShowReport(const QString &DatabaseName, const QString &ReportPath, const QString &Caption,
                       bool ViewerFlag, const QVariantList &Params)
{
    QString opened;
    try {
        if (!openChosen(ReportPath, &opened)) return;
        currentReport->SetHospitalName(Prog.HospitalName);
        currentReport->SetHospitalAddress(Prog.HospitalAddress);
        logOnTables(*currentReport, DatabaseName);
        passParameters(*currentReport, Params, true);
    } catch (const std::exception &e) {
        Prog.ReportLoading = false;
        tellOpeningFailed(ReportPath, e);
        return;
    }
    std::unique_ptr<platform::ReportWindow> viewer;
    try {
        // The report is already loaded here, so a viewer that cannot open must also let it go; no
        // window is shown then.
        viewer = newViewer(Caption, ViewerFlag, QString());
    } catch (const std::exception &e) {
        Prog.ReportLoading = false;
        ReleaseCurrentReport();
        tellOpeningFailed(ReportPath, e);
        return;
    }
    viewer->SetViewerOption(253, true);
    // Buttons by the file actually opened: a customised copy gets none.
    if (openedIs(opened, 12)) viewer->ShowExportButton();
    // The name alone is not enough, since a customised copy has the same file name; the folder
    // tells the two apart.
    if (QFileInfo(opened).fileName() == ConsignmentFile &&
        QDir::cleanPath(QFileInfo(opened).absolutePath()) ==
            QDir::cleanPath(platform::NativePath(reportsPrefix())))
        viewer->ShowConsignmentButton();
    viewer->ShowModal();
    ReleaseCurrentReport();
}

void OpenAndPrintReport(const QString &ReportPath, const QString &DatabaseName, const QVariantList &Params)
{
    int turn = 0;
    try {
        if (!openChosen(ReportPath, nullptr)) {
            Prog.ReportLoading = false;
            return;
        }
        currentReport->SetHospitalName(Prog.HospitalName);
        currentReport->SetHospitalAddress(Prog.HospitalAddress);
        logOnTables(*currentReport, DatabaseName);
        passParameters(*currentReport, Params, true, &turn);
        currentReport->PrintOut(false);
    } catch (const std::exception &e) {
        Prog.ReportLoading = false;
        // turn is below the size only when filling stopped before its end. The bound also covers
        // an empty Params, where at(0) would be out of range.
        const QString element = turn < Params.size() ? platform::valueText(Params.at(turn)) : QString();
        platform::MsgBox(describe(e) + QStringLiteral(" ") + element, platform::vbOKOnly, ProgramTitle);
    }
}

} // namespace ModFunc
