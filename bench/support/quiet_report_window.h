#pragma once
// A report viewer for the benchmarks: what it does on Open is the
// benchmark's own; buttons, options and shows do nothing.

#include "platform/report/report_window.h"

#include <memory>

namespace benchsupport {

class QuietReportWindow : public platform::ReportWindow {
public:
    void SetViewerOption(int, bool) override {}
    void SetResult(const platform::ReportWindowResult &) override {}
    void ShowExportButton() override {}
    void ShowConsignmentButton() override {}
    void ShowModal() override {}
    void ShowModeless(std::unique_ptr<platform::Report>) override {}
};

} // namespace benchsupport
