/*
 * Keeps the installed window factory in a function-local static, built on first use, and makes
 * windows from it, raising ReportError while none is set.
 */
#include "platform/report/report_window.h"

#include "platform/report/report.h"

namespace platform {

namespace {
ReportWindowFactory &factory()
{
    static ReportWindowFactory installed;
    return installed;
}
} // namespace

void SetReportWindowFactory(ReportWindowFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<ReportWindow> NewReportWindow()
{
    if (!factory()) throw ReportError(QStringLiteral("No report viewer window is installed."));
    return factory()();
}

} // namespace platform
