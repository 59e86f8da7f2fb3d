#include "reports/viewer_hooks.h"

#include "common/messages.h"

namespace reports {

namespace {
ViewerHooks defaults()
{
    ViewerHooks h;
    h.addConsignment = [] { common::NotAvailable(); };
    h.showDailyReport = [] { common::NotAvailable(); };
    return h;
}
} // namespace

ViewerHooks &Hooks()
{
    static ViewerHooks hooks = defaults();
    return hooks;
}

void ResetViewerHooks()
{
    Hooks() = defaults();
}

} // namespace reports
