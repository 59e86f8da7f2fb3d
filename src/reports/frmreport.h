#pragma once
// The report viewer window: a new one per report, shown modal by the report
// helpers (common/reports.h) or modeless by a window that outlives its
// report's opener. It shows the report, prints it (a verified result
// printed from here is released and audited; at the site that asks for it,
// a ward's printed request form is marked printed), exports it to a
// spreadsheet, opens the cath-lab consignment items and closes.

#include "common/checks.h"
#include "platform/forms/forms.h"
#include "platform/report/report_viewer.h"

#include <QPointer>

#include <memory>

namespace reports {

class frmReport : public platform::Form {
    RAD_FORM(frmReport)
public:
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdExport);
    RAD_CONTROL(CommandButton, cmdCathAddCon);
    // The viewer control; lives while the window is loaded.
    QPointer<platform::ReportViewer> crvReport;

    // Set before showing ("PRINTRESULT", "VIEWRESULTONLY" or anything else;
    // before the caption, since the load reads it).
    QString TypeReport;
    QString RequestNum;
    QString HospNum;
    QString IdNum;
    QString REsultTable;
    QString UserID;
    QString Form; // the section's form code

    // The result of the request as the window shows it (a verified result
    // to print and release): another workstation may withdraw it while the
    // window stays open, and then it is neither printed nor released.
    void ShowsResultOf(const QString &revenueId);

    // Tests and the program's own printing: where "&Print" sends the report
    // instead of the viewer's own print operation.
    using PrintAction = std::function<void(platform::Report &)>;
    static void SetPrintAction(PrintAction action);

    // A window shown modeless keeps the report it shows and releases it when
    // it unloads (its opener is gone by then).
    void KeepReport(std::unique_ptr<platform::Report> report) { keptReport_ = std::move(report); }

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int &Cancel) override;

private:
    std::unique_ptr<platform::Report> keptReport_;
    QString resultRevenueId_;
    common::ResultOnFile shownResult_;
    // The result shown was withdrawn since (the user is told so).
    bool resultWithdrawn();

    void cmdPrint_Click();
    void cmdExport_Click();
    // A print that failed, in its words; a result is not released.
    void tellFailedPrint(const platform::ReportError &e);
    // After a print the print service took: the release and its audit row,
    // together.
    void releaseResult();
    // After a print at the site that marks ward request forms, whether or
    // not the print service took it.
    void markWardRequestPrinted();
};

} // namespace reports
