// The worklist's further actions: the ward-request poll and its button,
// e-mailing a verified result, and the printed list.
#include "worklist/frmstatuspatientlist.h"

#include "common/messages.h"
#include "common/reports.h"
#include "common/result_email.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "platform/database/save_runs.h"
#include "platform/forms/errors.h"
#include "platform/services/services.h"
#include "worklist/result_entry_link.h"
#include "worklist/statements.h"

#include <QSysInfo>

using common::Prog;
using namespace platform;

namespace {
// Watches for pending ward requests, mails the selected row's result and produces the printed
// list. Timer1_Timer reads the pending count and shows or hides the request button; Timer2_Timer
// flips that button's colour while the first timer keeps it enabled. The e-mail path goes by the
// stored state of the result, not by the grid row, and may switch the current section before it
// sends. Printing writes the filtered rows to a print list keyed by workstation and user, then
// opens a report that is given the same key.
constexpr long ButtonColour = 0xFF8080;
constexpr long BlinkColour = 0xFFC0C0;
} // namespace

// --- The ward-request poll -------------------------------------------------------

void frmStatusPatientList::Timer1_Timer()
{
    // Without a session, or with the connection in any state but 1, the tick changes nothing: a
    // button already showing stays.
    if (!common::HasSession() || common::Db().State() != 1) return;
    long pending = 0;
    try {
        Recordset rs = common::Open(
            common::statements::PendingRequests(Prog.SetupUnifiedSections, Prog.CurrentRevenueID));
        // No row at all also leaves the button alone; hiding it takes a row whose count is zero.
        if (rs.Eof()) return;
        pending = rs.Value(QStringLiteral("TotalPending")).toLongLong();
    } catch (...) {
        // A tick that cannot read the count is skipped; the button stays as
        // it is until a tick reads one.
        return;
    }
    if (pending > 0) {
        Timer2->SetEnabled(true);
        cmdResultEntryPR->SetVisible(true);
    } else {
        // The colour is put back because blinking may stop on either colour; the button then
        // starts from ButtonColour when it next appears.
        Timer2->SetEnabled(false);
        cmdResultEntryPR->SetVisible(false);
        cmdResultEntryPR->SetBackColor(ButtonColour);
    }
}

void frmStatusPatientList::Timer2_Timer()
{
    // Any colour other than BlinkColour turns into BlinkColour, so the first tick after the button
    // appears changes it visibly.
    cmdResultEntryPR->SetBackColor(cmdResultEntryPR->BackColor() == BlinkColour ? ButtonColour : BlinkColour);
}

void frmStatusPatientList::cmdResultEntryPR_Click()
{
    SetMousePointer(vbHourglass);
    if (worklist::NursingRequestWindow())
        worklist::NursingRequestWindow()();
    else
        common::NotAvailable();
    SetMousePointer(vbDefault);
}

// --- E-mailing a verified result ---------------------------------------------------

void frmStatusPatientList::cmdESend_Click()
{
    if (!grdRequest->Visible()) return;
    const FlexGrid &g = *grdRequest;
    const int row = g.RowSel();
    // Row 0 is the heading, so the first request is row 1.
    if (row < 1 || row >= g.Rows()) return;
    auto cell = [&](int col) { return g.TextMatrix(row, col); };
    const bool emailCharge = cell(worklist::ColIsRequestEmail) == QLatin1String("1");
    auto inform = [](const QString &text) { MsgBox(text, vbInformation, common::ProgramTitle); };
    // Matters only when the send is refused: a row the list showed as sendable is then out of date
    // and the list is searched again, while a row already shown as unsendable costs no new query.
    const bool listedAsSendable = cell(worklist::ColIsReleased).trimmed() == QLatin1String("1") ||
                                  cell(worklist::ColStatus) == QLatin1String("V");
    // The row is as the last search found it: another workstation may have
    // withdrawn the verified result since (a new draft may stand in its
    // place) or sent it. The patient gets only a result verified now.
    const worklist::ResultSendState now = worklist::StoredSendState(cell(worklist::ColAccession));
    const QString released = now.released;
    if (!now.MaySend()) {
        inform(QStringLiteral("Unable to send. Request is not yet been verified."));
        // The list shows the request as it now stands.
        if (listedAsSendable) Search();
        return;
    }
    // This informs but does not stop: a charged result marked 1 or 2 is sent again.
    if ((released == QLatin1String("2") || released == QLatin1String("1")) && emailCharge)
        inform(QStringLiteral("Result already been sent"));
    // Without the charge, the request goes out only when RisSetting21 is on, and after a notice;
    // otherwise the click ends silently.
    if (!emailCharge) {
        if (!Prog.RisSetting21) return;
        inform(QStringLiteral("This request has no E-mail charge."));
    }
    const QString section = cell(worklist::ColSection);
    if (section != Prog.CurrentRevenueID) {
        // The send reads the section's result table and set-up: both follow.
        StoredProcs::SelectSection(section);
        // Has to follow SelectSection, since the set-up is loaded for Prog.CurrentRevenueID.
        StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    }
    ModFunc::SendPatientResult(Prog.CurrentGtype, cell(worklist::ColHospNo), cell(worklist::ColAccession),
                               cell(worklist::ColAdmNo).trimmed(), emailCharge, this);
}

// --- The printed list ------------------------------------------------------------------

void frmStatusPatientList::mnuPrintGrid_Click()
{
    // With no status chosen at all, Pending is ticked before CurrentFilter reads the boxes. The
    // tick stays on the screen afterwards.
    if (chkAllExams->Value() != 1 &&
        !(optPending->Value() == 1 || optDrafts->Value() == 1 || optVerified->Value() == 1 ||
          optCancelled->Value() == 1 || optReleased->Value() == 1 || optOngoingExam->Value() == 1))
        optPending->SetValue(1);
    const worklist::WorklistFilter filter = CurrentFilter();
    // Name order gives 3 ascending and 4 descending; the other order gives 1 and 2. The same code
    // goes to the fill statement and to the report.
    const int sortCode = filter.nameOrder ? (filter.descending ? 4 : 3) : (filter.descending ? 2 : 1);
    const QString workStation = QSysInfo::machineHostName();
    const QString user = Prog.CurrentEmployeeCode;
    try {
        worklist::WorklistContext context =
            worklist::CurrentContext(filter.byInterpretation && !filter.reportBody.trimmed().isEmpty());
        context.searchByExam = SearchByExam;
        const QString list = worklist::BuildWorklistQuery(
            filter, context, worklist::SplitSearchText(filter.searchText), worklist::QueryUse::PrintList);
        Connection &db = common::Db();
        // Clearing and filling share one transaction, and a repeated run starts again at the
        // clearing, so the rows of an earlier run are not doubled.
        RunAgainWhenRolledBack(
            [&] {
                Transaction tx(db);
                db.Execute(worklist::sql::ClearPrintList(workStation, user));
                db.Execute(worklist::sql::FillPrintList(workStation, user, list, sortCode));
                tx.Commit();
            },
            &db);
    } catch (...) {
        MsgBox(QStringLiteral("The print list could not be made. ") + CurrentError().Description,
               vbExclamation, common::ProgramTitle);
        // Leaving here keeps the report from opening on a list that was not refilled.
        return;
    }
    txtReportTitle->SetText(InputBox(QStringLiteral("Report Title "),
                                     QStringLiteral("Patients Monitoring Print List"),
                                     QStringLiteral("Report Title")));
    // The values are passed by position; the last three are those the list was filled with, so
    // keep them in step with FillPrintList.
    ModFunc::LoadReport(
        ProgramFolder() + QStringLiteral("/Reports/RISPatientsMonitoringList.rpt"),
        QStringLiteral("RADIOLOGY"),
        {Prog.HospitalName, Prog.HospitalAddress, txtReportTitle->Text(), sortCode, workStation, user});
    ModFunc::ShowReport(false, QStringLiteral("Patients Monitoring Print List"), false, 1, QString(),
                        QString(), QString(), QString(), QString());
}
