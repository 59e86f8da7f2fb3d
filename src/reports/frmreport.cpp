#include "reports/frmreport.h"

#include "common/checks.h"
#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/server_refusals.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/database/save_runs.h"
#include "reports/statements.h"
#include "reports/viewer_hooks.h"

#include <QPrinter>

namespace reports {

namespace {
frmReport::PrintAction &printAction()
{
    static frmReport::PrintAction action;
    return action;
}

QString errorText(const std::exception &e)
{
    if (auto *r = dynamic_cast<const platform::ReportError *>(&e)) return r->message();
    return platform::ErrorText(e);
}
} // namespace

void frmReport::SetPrintAction(PrintAction action)
{
    printAction() = std::move(action);
}

void frmReport::Design()
{
    SetCaption(QStringLiteral("Report Window"));
    SetBorderStyle(2);
    SetControlBox(false); // it closes only through its own commands
    Move(0, 0, 12000, 9000);
    SetWindowState(platform::vbMaximized);

    struct Button {
        platform::CommandButton *button;
        const char *caption;
        double left, top, width, height;
        bool visible;
    };
    const Button buttons[] = {
        {cmdClose.get(), "&Close", 210, 180, 1530, 1080, true},
        {cmdPrint.get(), "&Print", 1830, 180, 1530, 1080, true},
        // "Export to Excel" and "Add Consignment" share one place; no opener
        // shows both.
        {cmdExport.get(), "Export to Excel", 3510, 180, 1530, 1080, false},
        {cmdCathAddCon.get(), "Add Consignment", 3510, 180, 2505, 1095, false},
    };
    for (const Button &b : buttons) {
        b.button->SetCaption(QString::fromLatin1(b.caption));
        b.button->SetFontName(QStringLiteral("Arial"));
        b.button->Move(b.left, b.top, b.width, b.height);
        b.button->SetVisible(b.visible);
    }
    cmdClose->SetCancel(true);
    cmdClose->Click = [this] { Unload(); };
    cmdPrint->Click = [this] { cmdPrint_Click(); };
    cmdExport->Click = [this] { cmdExport_Click(); };
    cmdCathAddCon->Click = [] {
        // The viewer stays as it is behind the consignment items.
        if (Hooks().addConsignment) Hooks().addConsignment();
    };

    crvReport = new platform::ReportViewer(Client());
    crvReport->setObjectName(QStringLiteral("crvReport"));
    crvReport->move(platform::TwipsToPixels(210), platform::TwipsToPixels(1350));
    // The viewer's own print button prints as "&Print" does.
    crvReport->setPrintHandler([this] { cmdPrint_Click(); });
    if (Hooks().printerChooser) crvReport->setPrinterChooser(Hooks().printerChooser);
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

// The viewer fills the window below the buttons; the buttons stay.
void frmReport::Form_Resize()
{
    if (!crvReport || !cmdClose) return;
    const double left = cmdClose->Left();
    const double top = cmdClose->Top() + cmdClose->Height() + 100;
    const double width = ScaleWidth() - left;
    const double height = ScaleHeight() - cmdClose->Height() - 300;
    // Too small a window (minimized) leaves the viewer as it was; the next
    // size change lays it out again.
    if (width <= 0 || height <= 0) return;
    crvReport->setGeometry(platform::TwipsToPixels(left), platform::TwipsToPixels(top),
                           platform::TwipsToPixels(width), platform::TwipsToPixels(height));
}

void frmReport::Form_Unload(int &Cancel)
{
    (void)Cancel;
    common::FunctionLib().Update_LogFile(common::Prog.CurrentEmployeeCode,
                                         QStringLiteral("Exit Verification of Result; "));
    common::Prog.ReportExportEnabled = false;
    // The opener releases the report as soon as this returns, before the
    // window itself is gone: the viewer must stop laying it out now.
    if (crvReport) crvReport->setReportSource(nullptr);
    keptReport_.reset();
}

void frmReport::ShowsResultOf(const QString &revenueId)
{
    resultRevenueId_.clear();
    if (TypeReport != QLatin1String("PRINTRESULT") || RequestNum.isEmpty()) return;
    resultRevenueId_ = revenueId;
    shownResult_ = common::ReadResultOnFile(RequestNum, revenueId);
}

bool frmReport::resultWithdrawn()
{
    if (resultRevenueId_.isEmpty() ||
        !common::WithdrawnSince(shownResult_, common::ReadResultOnFile(RequestNum, resultRevenueId_)))
        return false;
    platform::MsgBox(
        QStringLiteral("This result was cancelled at another workstation after this window opened "
                       "it. Nothing was printed or released.\n\nPlease close this window and open "
                       "the request again from the worklist."),
        platform::vbExclamation, common::ProgramTitle);
    return true;
}

void frmReport::cmdPrint_Click()
{
    platform::Report *report = crvReport ? crvReport->reportSource() : nullptr;
    // The viewer's own print button comes here too: a result the user may
    // only view is not printed from it either.
    if (!report || !cmdPrint->isEnabled()) return;
    // A paper copy of a withdrawn result, or its release, would put it
    // back into the patient's hands.
    if (resultWithdrawn()) return;
    bool printed = true;
    try {
        if (printAction())
            printAction()(*report);
        else
            printed = crvReport->PrintReport();
    } catch (const platform::ReportStopped &) {
        // Stopped by the user's own Cancel: nothing printed, nothing released.
        return;
    } catch (const platform::ReportPrintRefused &e) {
        // The print service took no job: the result waits for a print that
        // is taken, but the ward request's mark does not wait for the queue.
        tellFailedPrint(e);
        if (common::Prog.ClientCode == QLatin1String("K7VA")) markWardRequestPrinted();
        return;
    } catch (const platform::ReportError &e) {
        tellFailedPrint(e);
        return;
    }
    // A result counts as released only once it went to the printer: a
    // cancelled printer choice used to leave it released and audited all
    // the same.
    if (!printed) return;
    if (TypeReport == QLatin1String("PRINTRESULT")) releaseResult();
    if (common::Prog.ClientCode == QLatin1String("K7VA")) markWardRequestPrinted();
}

void frmReport::tellFailedPrint(const platform::ReportError &e)
{
    QString told = e.message();
    if (!told.endsWith(QLatin1Char('.'))) told += QLatin1Char('.');
    if (TypeReport == QLatin1String("PRINTRESULT")) told += QStringLiteral(" The result is not released.");
    platform::MsgBox(told, platform::vbCritical, common::ProgramTitle);
}

void frmReport::releaseResult()
{
    // The release and its audit row stand or fall together: a release
    // without its row (or a row for a release that failed) is never kept.
    bool withdrawnMeanwhile = false;
    try {
        platform::RunAgainWhenRolledBack([&] {
            platform::Transaction transaction(common::Db());
            StoredProcs::MarkResultReleasedOrRaise(RequestNum, HospNum, REsultTable);
            // The release holds the result's row, so a withdrawal under way
            // has been stored by now: one stored while the page printed
            // leaves on file a result that is not the one printed.
            withdrawnMeanwhile =
                !resultRevenueId_.isEmpty() &&
                common::WithdrawnSince(shownResult_, common::ReadResultOnFile(RequestNum, resultRevenueId_));
            if (!withdrawnMeanwhile) {
                common::Run(sql::LogUserUpdate(UserID, Form,
                                               QStringLiteral("RELEASED VERIFIED RESULT{") + RequestNum +
                                                   QStringLiteral("}; HOSPNUM:") + HospNum +
                                                   QStringLiteral(" ;IDNUM:") + IdNum));
                transaction.Commit();
            }
        });
    } catch (const std::exception &e) {
        platform::MsgBox(QStringLiteral("unable to update as isReleased.") + platform::NewerReleaseNote(e),
                         platform::vbInformation, common::ProgramTitle);
        return;
    }
    if (withdrawnMeanwhile) {
        platform::MsgBox(QStringLiteral("This result was cancelled at another workstation while it was "
                                        "printing. It is not marked released."),
                         platform::vbExclamation, common::ProgramTitle);
        return;
    }
    if (common::AfterResultReleased()) common::AfterResultReleased()();
}

void frmReport::markWardRequestPrinted()
{
    const QString requestNum = common::Prog.NurseCommRequestNum;
    // Once per ward-request print, whatever follows.
    common::Prog.NurseCommRequestNum.clear();
    if (requestNum.isEmpty()) return;
    try {
        platform::RunAgainWhenRolledBack([&] {
            platform::Transaction transaction(common::Db());
            platform::Recordset rs = common::Db().OpenUpdatable(sql::WardRequestForUpdate(requestNum));
            // A request no longer there has nothing to mark, and nothing is
            // logged.
            if (rs.Eof()) return;
            rs.SetValue(QStringLiteral("RecordStatus"), QStringLiteral("P"));
            try {
                rs.Update();
            } catch (const platform::DbError &e) {
                // Charged or cancelled at another workstation at the moment
                // of the mark: no longer pending, it has nothing to mark
                // either.
                if (common::ChangedSinceRead(e)) return;
                throw;
            }
            rs.Close();
            common::FunctionLib().NewLog_Update_LogFile(common::UserEmployeeCode(), requestNum, {}, {}, {},
                                                        {}, {});
            transaction.Commit();
        });
    } catch (const std::exception &e) {
        platform::MsgBox(QStringLiteral("The ward request ") + requestNum +
                             QStringLiteral(" could not be marked printed. ") + errorText(e) +
                             QStringLiteral(" Please contact IT Department."),
                         platform::vbCritical, common::ProgramTitle);
    }
}

void frmReport::cmdExport_Click()
{
    // The report the window shows (the one the helpers opened last, when
    // they opened it).
    platform::Report *report = crvReport ? crvReport->reportSource() : nullptr;
    if (!report) return;
    platform::FileDialogRequest request;
    request.filter = QStringLiteral("Microsof Excel (*.xls)|*.xls");
    const auto path = platform::CurrentDialogs().SaveFile(request);
    if (!path || path->isEmpty()) return; // a cancelled dialog says nothing
    try {
        // From the pages the viewer shows, not a second rendering of them.
        crvReport->ExportReport(*path);
    } catch (const platform::ReportStopped &) {
        return; // the user's own Cancel: nothing was written
    } catch (const platform::ReportError &e) {
        // A failed export used to end without a word; it is told.
        platform::MsgBox(e.message(), platform::vbCritical, common::ProgramTitle);
    }
}

} // namespace reports
