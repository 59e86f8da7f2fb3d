#pragma once
// The radiologic reports menu's commands: each chooses a report by its code
// and shows the launcher that produces it, the date-range launcher or the
// one-date launcher.

#include <QString>

#include <vector>

namespace reports {

enum class RadMenuLauncher {
    DateRange, // frmDateRange, its ReportCode set
    Daily,     // the one-date launcher, through Prog.CurrentReportCode
};

struct RadMenuCommand {
    const char *control;
    const char *caption;
    double left, top, width, height; // twips
    const char *reportCode;
    RadMenuLauncher launcher;
};
const std::vector<RadMenuCommand> &RadMenuCommands();

// Sets the command's code (that alone) and shows its launcher, modal.
void RunRadMenuCommand(const RadMenuCommand &command);

} // namespace reports
