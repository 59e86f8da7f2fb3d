/*
 * Holds the menu's buttons as a table and runs the one chosen. A command reaches its launcher by
 * one of two routes: the daily window through Prog.CurrentReportCode and a hook, the date-range
 * window through its own ReportCode field.
 */
#include "reports/radmenu_commands.h"

#include "common/state.h"
#include "reports/frmdaterange.h"
#include "reports/viewer_hooks.h"

namespace reports {

const std::vector<RadMenuCommand> &RadMenuCommands()
{
    using L = RadMenuLauncher;
    // In a caption a doubled ampersand shows as one; a single one would mark a shortcut key.
    static const std::vector<RadMenuCommand> commands = {
        {"cmdZORPDailySummary", "Daily Summary", 180, 120, 1545, 1035, "DailySummaryPatientType", L::Daily},
        {"cmdPCensus", "Patient Census", 1830, 120, 1545, 1035, "PATIENTCENSUS", L::DateRange},
        {"Command15", "Pending Reader Report", 3480, 150, 1545, 1005, "PENDINGRESULTS", L::DateRange},
        {"Command16", "Statistical Report per User", 180, 1230, 1545, 1035, "STATISTICALPERUSER",
         L::DateRange},
        {"Command14", "Statistical Report (Per Modality)", 1830, 1230, 1545, 1035, "STATISTICALMODALITY",
         L::DateRange},
        {"Command18", "Results / Readings", 180, 2340, 1545, 1035, "RESULTSCLASSIFICATION", L::DateRange},
        // No launcher knows this code: the launcher opens and produces nothing.
        {"Command17", "Statistical Report (Pay && Charity)", 1830, 2340, 1545, 1035, "STATISTICALPAYCHARITY",
         L::DateRange},
    };
    return commands;
}

void RunRadMenuCommand(const RadMenuCommand &command)
{
    const QString code = QString::fromLatin1(command.reportCode);
    if (command.launcher == RadMenuLauncher::Daily) {
        // The code is stored before the hook runs because the daily window reads it from there.
        common::Prog.CurrentReportCode = code;
        // An empty hook is skipped, since calling an empty std::function throws.
        if (Hooks().showDailyReport) Hooks().showDailyReport();
        return;
    }
    frmDateRange &launcher = frmDateRange::Default();
    // Set before Show, which is modal and returns only after the user has finished.
    launcher.ReportCode = code;
    launcher.Show(platform::vbModal);
}

} // namespace reports
