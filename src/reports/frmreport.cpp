#include "reports/frmreport.h"

#include "common/checks.h"
#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/session.h"
#include "common/state.h"
#include "reports/statements.h"

#include <QPrinter>

namespace reports {

namespace {
frmReport::PrintAction &printAction()
{
    static frmReport::PrintAction action;
    return action;
}
} // namespace

void frmReport::SetPrintAction(PrintAction action)
{
    printAction() = std::move(action);
}

void frmReport::Design()
{
    SetBorderStyle(2);
    Move(0, 0, 12000, 9000);
    SetWindowState(platform::vbMaximized);
    crvReport = new platform::ReportViewer(Client());
    crvReport->setObjectName(QStringLiteral("crvReport"));
    crvReport->setPrintHandler([this] { cmdPrint_Click(); });
    cmdPrint->SetCaption(QStringLiteral("&Print"));
    cmdPrint->Click = [this] { cmdPrint_Click(); };
    cmdExport->SetCaption(QStringLiteral("Export to Excel"));
    cmdExport->SetVisible(false);
    cmdExport->Click = [this] { cmdExport_Click(); };
    cmdCathAddCon->SetCaption(QStringLiteral("Add Consignment"));
    cmdCathAddCon->SetVisible(false);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->SetCancel(true);
    cmdClose->Click = [this] { Unload(); };
    Form_Resize();
}

void frmReport::Form_Load()
{
    if (common::Prog.ReportExportEnabled) {
        cmdExport->SetVisible(true);
        cmdExport->SetEnabled(true);
    }
    if (TypeReport == QLatin1String("VIEWRESULTONLY")) {
        cmdPrint->SetEnabled(false);
        cmdPrint->SetToolTipText(QStringLiteral("Please notify IT department for result printing access."));
    }
}

void frmReport::Form_Resize()
{
    if (!crvReport) return;
    const double buttonTop = ScaleHeight() - 500;
    crvReport->setGeometry(0, 0, Client()->width(), std::max(0, Client()->height() - 40));
    double left = 120;
    for (platform::CommandButton *b :
         {cmdPrint.get(), cmdExport.get(), cmdCathAddCon.get(), cmdClose.get()}) {
        b->Move(left, std::max(0.0, buttonTop + 60), 1600, 375);
        left += 1700;
    }
}

void frmReport::Form_Unload(int &Cancel)
{
    (void)Cancel;
    common::FunctionLib().Update_LogFile(common::UserEmployeeCode(),
                                         QStringLiteral("Exit Verification of Result; "));
    common::Prog.ReportExportEnabled = false;
    // The opener releases the report as soon as this returns, before the
    // window itself is gone: the viewer must stop laying it out now.
    if (crvReport) crvReport->setReportSource(nullptr);
}

void frmReport::cmdPrint_Click()
{
    platform::Report *report = crvReport ? crvReport->reportSource() : nullptr;
    if (!report) return;
    bool printed = true;
    try {
        if (printAction())
            printAction()(*report);
        else
            printed = crvReport->PrintReport();
    } catch (const platform::ReportError &e) {
        platform::MsgBox(e.message(), platform::vbCritical, common::ProgramTitle);
        return;
    }
    // A result counts as released only once it went to the printer: a
    // cancelled printer choice used to leave it released and audited all
    // the same.
    if (!printed) return;
    if (TypeReport == QLatin1String("PRINTRESULT")) {
        StoredProcs::MarkResultReleased(RequestNum, HospNum, REsultTable);
        common::Run(sql::LogUserUpdate(UserID, Form,
                                       QStringLiteral("RELEASED VERIFIED RESULT{") + RequestNum +
                                           QStringLiteral("}; HOSPNUM:") + HospNum +
                                           QStringLiteral(" ;IDNUM:") + IdNum));
    }
    // At the site that marks a ward's request form printed only once it
    // went to the printer, the form's request is marked here.
    if (common::Prog.ClientCode == QLatin1String("K7VA") && !common::Prog.NurseCommRequestNum.isEmpty()) {
        platform::Recordset rs =
            platform::Db().OpenUpdatable(sql::WardRequestForUpdate(common::Prog.NurseCommRequestNum));
        if (!rs.Eof()) {
            rs.SetValue(QStringLiteral("RecordStatus"), QStringLiteral("P"));
            rs.Update();
        }
        rs.Close();
        common::FunctionLib().NewLog_Update_LogFile(common::UserEmployeeCode(),
                                                    common::Prog.NurseCommRequestNum, {}, {}, {}, {}, {});
        common::Prog.NurseCommRequestNum.clear();
    }
}

void frmReport::cmdExport_Click()
{
    platform::Report *report = crvReport ? crvReport->reportSource() : nullptr;
    if (!report) return;
    platform::FileDialogRequest request;
    request.filter = QStringLiteral("Microsof Excel (*.xls)|*.xls");
    const auto path = platform::CurrentDialogs().SaveFile(request);
    if (!path || path->isEmpty()) return;
    try {
        report->ExportOptions().FormatType = platform::ExportFormat::Excel;
        report->ExportOptions().DestinationType = platform::ExportDestination::DiskFile;
        report->ExportOptions().DiskFileName = *path;
        report->Export(false);
    } catch (const platform::ReportError &e) {
        platform::MsgBox(e.message(), platform::vbCritical, common::ProgramTitle);
    }
}

} // namespace reports
