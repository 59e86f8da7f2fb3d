/*
 * Prints the launcher's own reports in two ways. openNamed opens the file itself, matches values
 * to fields by name, unloads the launcher and leaves a viewer that owns the report. The other
 * procedures test for the file first and pass an ordered list of values to the shared ModFunc
 * routines, so the order of each list is part of the contract with its report file. Dates come
 * from the launcher's two boxes; hospital, section and revenue data come from the shared Prog
 * state.
 */
#include "reports/named_reports.h"

#include "common/messages.h"
#include "common/reports.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "platform/vb/vb.h"
#include "reports/frmdaterange.h"

#include <memory>
#include <utility>
#include <vector>

namespace reports {

namespace {

using common::Prog;
using NamedFields = std::vector<std::pair<QString, QString>>;

// The prefix of the audit reports' titles, which no site sets.
const QString departmentLabel;

// The path is built with backslashes. openNamed turns it into the platform's form with NativePath,
// while the other procedures pass it on as it is.
QString namedReportPath(const QString &fileName)
{
    return platform::ProgramFolder() + QStringLiteral("\\Reports\\") + fileName;
}

QString namedErrorText(const std::exception &e)
{
    // The cast is made on a pointer, so an error of another type gives null and falls through to
    // the general text instead of throwing.
    if (auto *r = dynamic_cast<const platform::ReportError *>(&e)) return r->message();
    return platform::ErrorText(e);
}

// Opens the file as it stands (no existence test, no customised copy), logs
// its tables on to RADIOLOGY, sets the fields whose names match exactly,
// closes the launcher and leaves the report in a viewer of its own. Any
// failure is told with the error's text; what was done stays done.
void openNamed(frmDateRange &launcher, const QString &fileName, const NamedFields &fields,
               const QString &caption)
{
    try {
        // Db() is asked for only when a session exists; otherwise the engine gets a null database.
        std::unique_ptr<platform::Report> report =
            platform::ReportEngine(common::HasSession() ? &common::Db() : nullptr)
                .OpenReport(platform::NativePath(namedReportPath(fileName)), 1);
        // Tables and parameter fields are numbered from 1, so both loops run up to and including
        // the count.
        for (int i = 1; i <= report->TableCount(); ++i)
            ModFunc::SetReportTableLogOn(report->Tables(i), QStringLiteral("RADIOLOGY"));
        for (int i = 1; i <= report->ParameterFieldCount(); ++i) {
            platform::ParameterField &field = report->ParameterFields(i);
            // The comparison is case-sensitive: "@FirstDay" does not set a field called
            // "@firstday". A name the report lacks is passed over silently, and if a name were
            // listed twice the later value would win.
            for (const auto &[name, value] : fields)
                if (field.Name() == name) field.SetCurrentValue(value);
        }
        std::unique_ptr<platform::ReportWindow> viewer = platform::NewReportWindow();
        // Open comes before the options because the viewer form they are set on is created by it.
        viewer->Open(*report, {caption, QString(), false});
        viewer->SetViewerOption(253, false);
        viewer->SetViewerOption(259, true);
        // The field values were copied out of the launcher by the caller, so unloading it loses
        // nothing. An error before this line leaves the launcher open behind the message; one
        // after it finds the launcher already closed.
        launcher.Unload();
        // The window keeps the report and lives on until the user closes it.
        viewer->ShowModeless(std::move(report));
    } catch (const std::exception &e) {
        platform::MsgBox(namedErrorText(e), platform::vbOKOnly, common::ProgramTitle);
    }
}

QString fromText(frmDateRange &launcher)
{
    return launcher.mskRange1->Text();
}

QString toText(frmDateRange &launcher)
{
    return launcher.mskRange2->Text();
}

// Shared by PrintMammoAudit and PrintAuditByRevenue, which differ only in their report file. A
// field renamed here must be renamed in both files.
NamedFields auditFields(frmDateRange &launcher)
{
    return {{QStringLiteral("Hospital"), Prog.HospitalName},
            {QStringLiteral("Address"), Prog.HospitalAddress},
            {QStringLiteral("@FirstDay"), fromText(launcher)},
            {QStringLiteral("@LastDay"), toText(launcher)},
            {QStringLiteral("Title"), departmentLabel + QStringLiteral(" Audit Report")},
            {QStringLiteral("@RevenueID"), Prog.CurrentRevenueID}};
}

QString formatted(const QString &text)
{
    // In this VB-style pattern mm is the month, unlike the Qt pattern in the launcher window,
    // which needs MM.
    return platform::vb::Format(text, QStringLiteral("mm/dd/yyyy"));
}

} // namespace

// The revenue ID is fixed at "BM", so the report covers the same revenue whatever
// Prog.CurrentRevenueID holds.
void PrintBMDAudit(frmDateRange &launcher)
{
    openNamed(launcher, QStringLiteral("BMDAudit.rpt"),
              {{QStringLiteral("Hospital"), Prog.HospitalName},
               {QStringLiteral("Address"), Prog.HospitalAddress},
               {QStringLiteral("@FirstDay"), fromText(launcher)},
               {QStringLiteral("@LastDay"), toText(launcher)},
               {QStringLiteral("@RevenueID"), QStringLiteral("BM")},
               {QStringLiteral("Title"), QStringLiteral("OSTEOPOROSIS Audit Report")}},
              QStringLiteral("Audit Report"));
}

void PrintMammographyAudit(frmDateRange &launcher)
{
    openNamed(launcher, QStringLiteral("MammographyReport.rpt"),
              {{QStringLiteral("Hospital"), Prog.HospitalName},
               {QStringLiteral("Address"), Prog.HospitalAddress},
               {QStringLiteral("@FirstDay"), fromText(launcher)},
               {QStringLiteral("@LastDay"), toText(launcher)}},
              QStringLiteral("Audit Report"));
}

void PrintMammoAudit(frmDateRange &launcher)
{
    openNamed(launcher, QStringLiteral("RadioAudit_MM.rpt"), auditFields(launcher),
              QStringLiteral("Audit Report"));
}

void PrintAuditByRevenue(frmDateRange &launcher)
{
    openNamed(launcher, QStringLiteral("RadioAuditZORP.rpt"), auditFields(launcher),
              QStringLiteral("Audit Report"));
}

// This report calls its dates @StartDate and @EndDate, not @FirstDay and @LastDay. As names must
// match exactly, auditFields cannot stand in for this list.
void PrintIncomeByRevenue(frmDateRange &launcher)
{
    openNamed(launcher, QStringLiteral("RadioIncomeReportZORP.rpt"),
              {{QStringLiteral("Hospital"), Prog.HospitalName},
               {QStringLiteral("Address"), Prog.HospitalAddress},
               {QStringLiteral("@RevenueID"), Prog.CurrentRevenueID},
               {QStringLiteral("Department"), Prog.CurrentSectionName},
               {QStringLiteral("@StartDate"), fromText(launcher)},
               {QStringLiteral("@EndDate"), toText(launcher)}},
              QStringLiteral("Income Report"));
}

void PrintIncomeReport(frmDateRange &launcher)
{
    // The client code decides both the file and the number of values, so the two must change
    // together.
    const bool bex = Prog.ClientCode == QLatin1String("BEX");
    const QString path = namedReportPath(bex ? QStringLiteral("IncomeReport_BEX.rpt")
                                             : QStringLiteral("IncomeReport_Newer.rpt"));
    if (!common::ReportFileThere(path)) return;
    const QString grouping =
        launcher.chkSection->Value() == platform::vbChecked ? QStringLiteral("1") : QStringLiteral("0");
    QVariantList params{Prog.HospitalName,     Prog.HospitalAddress, Prog.CurrentSectionName.toUpper(),
                        Prog.CurrentRevenueID, fromText(launcher),   toText(launcher)};
    // The exam ID goes in before the grouping. BEX therefore gets eight values with the grouping
    // eighth, and other clients get seven with it seventh; swapping these two lines would shift
    // both values for BEX.
    if (bex) params << launcher.txtExamID->Text();
    params << grouping;
    // ShowReport is given no path or report, so the load has to come first.
    ModFunc::LoadReport(path, QStringLiteral("RADIOLOGY"), params);
    ModFunc::ShowReport(true, QStringLiteral("Income  Report"), false, 1, QString(), QString(), QString(),
                        QString(), QString());
}

// SelectedCode is sent last as the launcher holds it; it is neither set nor checked here, so it
// must be chosen before this runs. The path is stored in the launcher even when the file is
// missing.
void PrintStatisticalPerUser(frmDateRange &launcher)
{
    launcher.ReportPath = namedReportPath(QStringLiteral("StatisticalSummaryPerUser.rpt"));
    if (!common::ReportFileThere(launcher.ReportPath)) return;
    ModFunc::LoadReport(launcher.ReportPath, QStringLiteral("RADIOLOGY"),
                        {Prog.HospitalName, Prog.HospitalAddress, QStringLiteral("RESULTS"),
                         fromText(launcher), toText(launcher), launcher.SelectedCode});
    ModFunc::ShowReport(false, QStringLiteral("RESULTS"), false, 1, QString(), QString(), QString(),
                        QString(), QString());
}

void PrintDailyProfFeesByRadiologist(frmDateRange &launcher)
{
    // The question comes first, even when the file then proves missing.
    const int answer = platform::MsgBox(
        QStringLiteral("Do you want to include patients exam requests?"),
        platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2, common::ProgramTitle);
    launcher.ReportPath = namedReportPath(QStringLiteral("DailyProfessionalFeesRevenuePatient.rpt"));
    if (!common::ReportFileThere(launcher.ReportPath)) return;
    // Values go by position, with the answer last: Yes sends "1", and No, the preselected button,
    // sends "0". The dates pass through formatted here, whereas PrintIncomeReport sends the boxes'
    // text unchanged.
    ModFunc::OpenAndShowReport(QStringLiteral("RADIOLOGY"), launcher.ReportPath,
                               QStringLiteral("Daily Summary of Professional Fees"), false,
                               {Prog.HospitalName, Prog.HospitalAddress, common::UserEmployeeCode(),
                                launcher.txtRadioID->Text(), QStringLiteral("0"),
                                formatted(fromText(launcher)), formatted(toText(launcher)),
                                answer == platform::vbYes ? QStringLiteral("1") : QStringLiteral("0")});
}

namespace {

// The common body of the two reports below. Both files must accept the same seven values in this
// order, ending with the revenue ID; unlike the daily fees report, no radiologist is sent.
void printUnsettled(frmDateRange &launcher, const QString &fileName, const QString &caption)
{
    launcher.ReportPath = namedReportPath(fileName);
    if (!common::ReportFileThere(launcher.ReportPath)) return;
    ModFunc::OpenAndShowReport(QStringLiteral("RADIOLOGY"), launcher.ReportPath, caption, false,
                               {Prog.HospitalName, Prog.HospitalAddress, common::UserEmployeeCode(),
                                QStringLiteral("0"), formatted(fromText(launcher)),
                                formatted(toText(launcher)), Prog.CurrentRevenueID});
}

} // namespace

void PrintUnsettledProfFees(frmDateRange &launcher)
{
    printUnsettled(launcher, QStringLiteral("DailyUnsettledProfFees.rpt"),
                   QStringLiteral("Daily Summary of Unsettled Professional Fees"));
}

// Differs from PrintUnsettledProfFees only in file and caption, so a change to the shared value
// list affects this report too.
void PrintDiagnosticLog(frmDateRange &launcher)
{
    printUnsettled(launcher, QStringLiteral("DiagnosticLog.rpt"),
                   QStringLiteral("Daily Summary of Professional Fees"));
}

} // namespace reports
