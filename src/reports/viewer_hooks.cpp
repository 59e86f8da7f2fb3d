#include "reports/viewer_hooks.h"

#include "common/messages.h"
#include "reports/frmdaily.h"

namespace reports {

namespace {
ViewerHooks defaults()
{
    ViewerHooks h;
    h.addConsignment = [] { common::NotAvailable(); };
    // The daily report window reads the code the command stored.
    h.showDailyReport = [] { frmDaily::Default().Show(platform::vbModal); };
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
