#pragma once
// The report viewer window (frmReport) behind the platform's report window
// interface: the program installs it at start-up so that the report helpers
// open it without knowing the window.
//
//   platform::SetReportWindowFactory(reports::NewReportViewerWindow);

#include "platform/report/report_window.h"

#include <memory>

namespace reports {

std::unique_ptr<platform::ReportWindow> NewReportViewerWindow();

} // namespace reports
