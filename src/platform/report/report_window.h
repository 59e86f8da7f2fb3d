#pragma once
// The window that shows a report to the user: its viewer and the "Print",
// "Export to Excel" and "Add Consignment" buttons. The report helpers open it
// through this interface; the program installs its report viewer window once,
// at start-up (SetReportWindowFactory).

#include <QString>

#include <functional>
#include <memory>

namespace platform {

class Report;

// What the opener tells the window besides the report.
struct ReportWindowSettings {
    QString caption;
    // How the report was asked for ("VIEWRESULTONLY" takes printing away,
    // "PRINTRESULT" releases the result when printed).
    QString typeReport;
    // The viewer's group tree beside the pages (its option 251).
    bool groupTree = false;
};

// The result a report shows, when it shows one: printing it from the window
// releases it and writes the audit row.
struct ReportWindowResult {
    QString requestNum;
    QString hospNum;
    QString idNum;
    QString resultTable;
    QString userId;
    QString sectionForm;
    QString revenueId; // the result's section
};

class ReportWindow {
public:
    virtual ~ReportWindow() = default;
    // Loads the window and lays `report` out in its viewer. Raises when the
    // report cannot be shown; nothing of the window stays behind then.
    virtual void Open(Report &report, const ReportWindowSettings &settings) = 0;
    // A display option of the viewer by its number (see ReportViewer::setOption).
    virtual void SetViewerOption(int option, bool on) = 0;
    virtual void SetResult(const ReportWindowResult &result) = 0;
    virtual void ShowExportButton() = 0;
    virtual void ShowConsignmentButton() = 0;
    // Shows the window modal and returns when the user closed it.
    virtual void ShowModal() = 0;
    // Shows the window modeless and returns at once. The window takes over
    // the report it was opened with (`report` must be that report) and
    // releases it when the user closes the window, so the opener may go away
    // meanwhile.
    virtual void ShowModeless(std::unique_ptr<Report> report) = 0;
};

using ReportWindowFactory = std::function<std::unique_ptr<ReportWindow>()>;
// Empty: none.
void SetReportWindowFactory(ReportWindowFactory factory);
// A new window from the installed factory. Raises ReportError when none is
// installed.
std::unique_ptr<ReportWindow> NewReportWindow();

} // namespace platform
