#include "reports/report_window.h"

#include "reports/frmreport.h"

#include "platform/report/report.h"

namespace reports {

namespace {

// A new frmReport per report; it frees itself when the user closes it.
class ReportViewerWindow : public platform::ReportWindow {
public:
    void Open(platform::Report &report, const platform::ReportWindowSettings &settings) override
    {
        viewer_ = platform::NewForm<frmReport>();
        viewer_->TypeReport = settings.typeReport;
        viewer_->SetCaption(settings.caption);
        viewer_->Load();
        viewer_->crvReport->setOption(251, settings.groupTree);
        viewer_->crvReport->setReportSource(&report);
        try {
            viewer_->crvReport->ViewReport();
        } catch (...) {
            viewer_->Unload(); // never shown: nothing of it may stay behind
            viewer_ = nullptr;
            throw;
        }
    }
    void SetViewerOption(int option, bool on) override { viewer_->crvReport->setOption(option, on); }
    void SetResult(const platform::ReportWindowResult &result) override
    {
        viewer_->RequestNum = result.requestNum;
        viewer_->HospNum = result.hospNum;
        viewer_->REsultTable = result.resultTable;
        viewer_->UserID = result.userId;
        viewer_->Form = result.sectionForm;
        viewer_->IdNum = result.idNum;
        viewer_->ShowsResultOf(result.revenueId);
        // A result's report names no request of its own: printed to a file
        // it goes under the request's number.
        if (viewer_->crvReport) viewer_->crvReport->setDocumentNumber(result.requestNum);
    }
    void ShowExportButton() override { viewer_->cmdExport->SetVisible(true); }
    void ShowConsignmentButton() override { viewer_->cmdCathAddCon->SetVisible(true); }
    void ShowModal() override { viewer_->Show(platform::vbModal); }
    void ShowModeless(std::unique_ptr<platform::Report> report) override
    {
        if (!report || report.get() != viewer_->crvReport->reportSource())
            throw platform::ReportError(QStringLiteral("The report window keeps only the report it shows."));
        viewer_->KeepReport(std::move(report));
        viewer_->Show(platform::vbModeless);
    }

private:
    frmReport *viewer_ = nullptr;
};

} // namespace

std::unique_ptr<platform::ReportWindow> NewReportViewerWindow()
{
    return std::make_unique<ReportViewerWindow>();
}

} // namespace reports
