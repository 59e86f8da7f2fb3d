#pragma once
// The report viewer window: a new one per report, shown modal by the report
// helpers (common/reports.h). It shows the current report, prints it (a
// verified result printed from here is released and audited), exports it to
// a spreadsheet and closes.

#include "platform/forms/forms.h"
#include "platform/report/report_viewer.h"

#include <QPointer>

namespace reports {

class frmReport : public platform::Form {
    RAD_FORM(frmReport)
public:
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdExport);
    RAD_CONTROL(CommandButton, cmdCathAddCon);
    RAD_CONTROL(CommandButton, cmdClose);
    // The viewer control; lives while the window is loaded.
    QPointer<platform::ReportViewer> crvReport;

    // Set before showing.
    QString TypeReport;
    QString RequestNum;
    QString HospNum;
    QString IdNum;
    QString REsultTable;
    QString UserID;
    QString Form; // the section's form code

    // Tests and the program's own printing: where "&Print" sends the report
    // (the viewer's printer choice unless set).
    using PrintAction = std::function<void(platform::Report &)>;
    static void SetPrintAction(PrintAction action);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int &Cancel) override;

private:
    void cmdPrint_Click();
    void cmdExport_Click();
};

} // namespace reports
