#include "reports/launcher_own_reports.h"

#include "common/messages.h"

namespace reports {

const std::map<QString, OwnReport> &LauncherOwnReports()
{
    static const std::map<QString, OwnReport> reports = {};
    return reports;
}

void RunOwnReport(frmDateRange &launcher, const QString &code)
{
    const auto &own = LauncherOwnReports();
    const auto it = own.find(code.toUpper());
    if (it == own.end()) {
        common::NotAvailable();
        return;
    }
    it->second(launcher);
}

} // namespace reports
