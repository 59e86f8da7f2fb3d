#pragma once
// What the report windows open outside this folder, as function objects,
// so that this folder needs none of those windows: the program installs
// them at start-up, and one not installed (a test's program) answers "This
// command is not available yet.". A test swaps what it needs;
// ResetViewerHooks puts the defaults back.

#include "platform/report/report_viewer.h"

#include <functional>

namespace reports {

struct ViewerHooks {
    // The viewer's "Add Consignment": the cath-lab consignment items window,
    // modal.
    std::function<void()> addConsignment;
    // The radiologic reports menu's "Daily Summary": the one-date launcher,
    // modal, for the code just put in Prog.CurrentReportCode.
    std::function<void()> showDailyReport;
    // Where the viewer's own print operation gets its printer; empty: the
    // print dialog. Returning false is a cancelled choice.
    platform::ReportViewer::PrinterChooser printerChooser;
};

ViewerHooks &Hooks();
void ResetViewerHooks();

} // namespace reports
