// The board's three panels over the grid: the time of procedure (shown,
// marked by Start and End, or entered and saved), the examinations without
// result (imaging and cancel reasons) and, at the site that keeps them, case
// numbers.
#include "worklist/frmrequeststatus.h"

#include "platform/vb/wall_clock.h"
#include "worklist/board_statements.h"
#include "worklist/case_numbers.h"

#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;
using platform::vb::Trim;
namespace bsql = worklist::board_sql;

namespace {

// Shown by every handler of the time panel when the current row has no request number, so no
// statement is run for a blank request.
const QString NoRequestSelected = QStringLiteral("No Entry");

// Both pickers get the whole moment. The first one later supplies only its date and the second
// only its time, which is how dateTimeText and combined read the pair back.
void showDateTime(DatePicker &date, DatePicker &time, const QVariant &value)
{
    date.SetValue(value);
    time.SetValue(value);
}

// A stored moment, or nothing for a Null or the server's zero date.
std::optional<QDateTime> recorded(const Recordset &rs, const QString &column)
{
    // Null and blank are settled before the conversion, so the catch below is left for text that
    // is really unreadable as a date.
    if (rs.IsNull(column) || rs.Text(column).trimmed().isEmpty()) return std::nullopt;
    QDateTime when;
    try {
        when = vb::CDate(rs.Value(column));
    } catch (...) {
        // A value that cannot be converted counts as never recorded. The panel then offers the
        // current time instead of failing to open.
        return std::nullopt;
    }
    // Only the date part is compared, so 1900-01-01 with any time of day is taken as not recorded.
    if (!when.isValid() || when.date() == QDate(1900, 1, 1)) return std::nullopt;
    return when;
}

// The text handed to the save statement, in twelve-hour form and without seconds: 5 March 2024 in
// the date picker and 14:07 in the time picker give "03/05/2024 02:07 PM".
QString dateTimeText(DatePicker &date, DatePicker &time)
{
    return date.DateTime().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ') +
           time.DateTime().toString(QStringLiteral("hh:mm AP"));
}

// Seconds are dropped so that the comparison in cmdOk_Click works on what is saved. A start picked
// at 10:15:40 and an end at 10:15:05 both become 10:15 and count as equal, not as an end before
// the start.
QDateTime combined(DatePicker &date, DatePicker &time)
{
    return platform::WallClock(date.DateTime().date(),
                               QTime(time.DateTime().time().hour(), time.DateTime().time().minute()));
}

} // namespace

// --- Time of procedure ------------------------------------------------------------

void frmRequestStatus::mnuDateandTime_Click()
{
    // The panel works in two ways. With RisSetting46 the start and the end come from separate
    // queries and decide which of the Start and End buttons can be used. Without it one query
    // supplies both moments, and the pickers are only filled.
    const int row = currentRow();
    SelectedRequestNum = cell(row, colRequestNum);
    if (Trim(SelectedRequestNum).isEmpty()) {
        MsgBox(NoRequestSelected, vbOKOnly);
        return;
    }
    txtPname->SetText(cell(row, colPatientName));
    txtIdNum->SetText(cell(row, colIdNum));
    txtRef->SetText(cell(row, colRefNum));
    txtProc->SetText(cell(row, colDescription));
    // A lambda rather than a value, so the server is asked for its time only when a moment is
    // missing.
    auto now = [] { return QVariant(StoredProcs::GetServerDate()); };
    if (Prog.RisSetting46) {
        Recordset start = common::Open(bsql::ProcedureStart(SelectedRequestNum, Prog.CurrentSectionForm));
        const std::optional<QDateTime> started = start.Eof() ? std::nullopt : recorded(start, "StartDate");
        // The existence of a start row disables Start, not its date. A row whose StartDate is Null
        // or the zero date still counts as started, and the pickers then offer the current time.
        if (!start.Eof()) {
            showDateTime(*dtBeginDate, *dtBeginTime, started ? QVariant(*started) : now());
            cmdStart->SetEnabled(false);
        } else {
            showDateTime(*dtBeginDate, *dtBeginTime, now());
            cmdStart->SetEnabled(true);
            txtStatus->SetText(QStringLiteral("Not Started"));
        }
        Recordset end = common::Open(bsql::ProcedureEnd(SelectedRequestNum, Prog.CurrentSectionForm));
        if (!end.Eof()) {
            // An end row alone does not finish the procedure: its DateandTime must hold a real
            // moment. Without one the status is "Ongoing" and End can still be pressed.
            if (const auto ended = recorded(end, "DateandTime")) {
                showDateTime(*dtReportDate, *dtReportTime, *ended);
                cmdEnd->SetEnabled(false);
                txtStatus->SetText(QStringLiteral("Done"));
            } else {
                showDateTime(*dtReportDate, *dtReportTime, now());
                txtStatus->SetText(QStringLiteral("Ongoing"));
                cmdEnd->SetEnabled(true);
            }
        } else {
            showDateTime(*dtReportDate, *dtReportTime, now());
            // End is opened only for a procedure that has a start row. This reads the state given
            // to cmdStart above, so the start query has to be handled before the end query.
            cmdEnd->SetEnabled(!cmdStart->Enabled());
        }
    } else {
        const QString sql = bsql::ProcedureTimesOfSection(SelectedRequestNum, Prog.CurrentSectionForm);
        // An empty statement is not opened, so a section form without one skips the lookup.
        if (!sql.isEmpty()) {
            Recordset rs = common::Open(sql);
            if (!rs.Eof()) {
                const auto ended = recorded(rs, "DateandTime");
                const auto started = recorded(rs, "StartDate");
                // A moment never recorded is offered as now.
                showDateTime(*dtReportDate, *dtReportTime, ended ? QVariant(*ended) : now());
                showDateTime(*dtBeginDate, *dtBeginTime, started ? QVariant(*started) : now());
            } else {
                showDateTime(*dtReportDate, *dtReportTime, now());
                showDateTime(*dtBeginDate, *dtBeginTime, now());
            }
        }
    }
    placeOverGrid(*frmDatetime);
}

// Writes the mark for the row that is current at this moment and hides the panel. The flag goes to
// the statement as text and tells Start from End. There is no check for a blank request number
// here, as cmdStartEnd_Click makes it first.
void frmRequestStatus::SaveProcedureExam(int flag)
{
    SelectedRequestNum = cell(currentRow(), colRequestNum);
    const QString hospNum = cell(currentRow(), colHospNum);
    const QString user = common::UserEmployeeCode();
    common::Run(
        bsql::SaveProcedureExam(SelectedRequestNum, Prog.CurrentGtype, hospNum, QString::number(flag), user));
    frmDatetime->SetVisible(false);
}

// Serves both buttons, told apart only by the flag. The mark is saved before Search_criteria runs,
// because the save reads its request and hospital numbers from the current grid row and the search
// comes to show the result.
void frmRequestStatus::cmdStartEnd_Click(int flag)
{
    if (Trim(cell(currentRow(), colRequestNum)).isEmpty()) {
        MsgBox(NoRequestSelected, vbOKOnly);
        return;
    }
    SaveProcedureExam(flag);
    SetMousePointer(vbHourglass);
    Search_criteria();
    SetMousePointer(vbDefault);
}

// Saves times typed by the user, where cmdStartEnd_Click only sends a flag. A refusal leaves the
// panel open with the entries, so they can be corrected.
void frmRequestStatus::cmdOk_Click()
{
    SelectedRequestNum = cell(currentRow(), colRequestNum);
    if (Trim(SelectedRequestNum).isEmpty()) {
        MsgBox(NoRequestSelected, vbOKOnly);
        return;
    }
    // Dates take part in the comparison, so an exam from 23:40 to 00:10 of the next day passes.
    // Equal moments pass too.
    if (combined(*dtReportDate, *dtReportTime) < combined(*dtBeginDate, *dtBeginTime)) {
        MsgBox(QStringLiteral("The exam cannot end before it started. Please check the start and end times."),
               vbExclamation, common::ProgramTitle);
        return;
    }
    const QString end = dateTimeText(*dtReportDate, *dtReportTime);
    const QString start = dateTimeText(*dtBeginDate, *dtBeginTime);
    // The end is passed before the start. Both are plain strings, so swapping them would compile
    // and store the times the wrong way round.
    common::Run(bsql::SaveDateAndTimeOfProcedure(SelectedRequestNum, Prog.CurrentGtype,
                                                 cell(currentRow(), colHospNum), end, start));
    frmDatetime->SetVisible(false);
}

// --- Examinations without result ------------------------------------------------

void frmRequestStatus::LoadCancelReason(const QString &Status)
{
    // The status picks the box that receives the reason: "X" fills the imaging reason, any other
    // status the cancel reason. lblUpdateWoResult_Click makes the same choice when it reads the
    // text back, so the two must change together.
    const int row = currentRow();
    const Recordset rs = common::Open(
        bsql::RequestReason(Status, cell(row, colRefNum), cell(row, colItemCode), Prog.CurrentRevenueID));
    // Without a stored reason nothing is filled, not even the patient's fields.
    if (rs.Eof()) return;
    (Status == QLatin1String("X") ? txtImaginReason : txtCancelReason)
        ->SetText(rs.Text(QStringLiteral("CancelReason")));
    txtPatientName->SetText(cell(row, colPatientName));
    txtAdmNum->SetText(cell(row, colIdNum));
    txtRoom->SetText(cell(row, colRoom));
    txtHospNum->SetText(cell(row, colHospNum));
    txtProcedure->SetText(cell(row, colDescription));
    txtRefNum->SetText(cell(row, colRefNum));
}

// Shared by the cancel and the update label. The update has to call it last, as it empties the
// cancel reason that is about to be written.
void frmRequestStatus::clearNoResultPanel()
{
    fraNoResult->SetVisible(false);
    for (TextBox *box : {txtPatientName.get(), txtAdmNum.get(), txtHospNum.get(), txtProcedure.get(),
                         txtCancelReason.get(), txtRefNum.get(), txtRoom.get()})
        box->SetText(QString());
}

void frmRequestStatus::lblCancelNoResult_Click()
{
    clearNoResultPanel();
}

// Writes the reason of the request the panel was opened for, whichever row
// is current now; the remark tells of a reason actually written.
void frmRequestStatus::lblUpdateWoResult_Click()
{
    const QString reason =
        noResultStatus_ == QLatin1String("X") ? txtImaginReason->Text() : txtCancelReason->Text();
    // The statement is built from the kept status, reference and item, not from the grid. It may
    // come back empty, and then neither the update nor the log entry is made.
    const QString sql = bsql::UpdateRequestReason(Prog.CurrentSectionForm, noResultStatus_, reason,
                                                  noResultRef_, noResultItem_, Prog.CurrentRevenueID);
    if (!sql.isEmpty() && common::Run(sql) > 0)
        common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                             QStringLiteral("Updated Imaging Reason(") +
                                                 txtImaginReason->Text() + QStringLiteral(", Refnum ") +
                                                 noResultRef_ + QStringLiteral(" ItemCode ") + noResultItem_ +
                                                 QStringLiteral("); "));
    clearNoResultPanel();
}

// --- Case numbers --------------------------------------------------------------------

void frmRequestStatus::openCaseNumber()
{
    const int row = currentRow();
    // Row 0 is the heading, so the first request is in row 1. The panel is not opened for the
    // heading or for a row without a request number.
    if (row < 1 || Trim(cell(row, colRequestNum)).isEmpty()) return;
    frmPInfo->SetVisible(true);
    frmPInfo->ZOrder(0);
    txtPatName->SetText(cell(row, colPatientName));
    txtIdNumB->SetText(cell(row, colIdNum));
    txtRefNumB->SetText(cell(row, colRefNum));
    txtRefNumberB->SetText(cell(row, colDescription));
    // The patient's fields are filled before this test, so the message appears over a panel that
    // shows which request it is about. No number is looked up or proposed for status "R".
    if (Trim(cell(row, colStatus)) == QLatin1String("R")) {
        MsgBox(QStringLiteral("Cannot Add Case Number if the Procedure was Revoke!"), vbInformation);
        return;
    }
    // A number already stored for the request is looked up first. The proposal further down is
    // made only while the box is blank, so a stored number is not replaced by a new one.
    const QString table = bsql::CaseNumberTableOfForm(Prog.CurrentSectionForm);
    if (!table.isEmpty()) {
        const Recordset rs = common::Open(bsql::StoredCaseNumber(table, cell(row, colRequestNum)));
        if (!rs.Eof()) {
            txtCaseNum->SetText(rs.Text(QStringLiteral("AccessNum")));
            txtPeriod->SetText(rs.Text(QStringLiteral("Period")));
        }
    }
    if (Trim(txtCaseNum->Text()).isEmpty()) {
        const Recordset proposal =
            common::Open(bsql::ProposedCaseNumber(Prog.CurrentRevenueID, cell(row, colItemCode)));
        if (proposal.Eof()) {
            // With no proposal there is nothing to store, so Save is closed.
            cmdSave->SetEnabled(false);
        } else {
            txtCaseNum->SetText(proposal.Text(QStringLiteral("AccessNum")));
            txtCaseNum->SetEnabled(true);
            txtCaseNum->SetForeColor(0xFF0000);
            cmdSave->SetEnabled(true);
            // For sex "M" the period is fixed to "N/A" and locked, and cmdSave_Click stores that
            // text like a typed one. For any other value, a blank one included, the field is open
            // for typing.
            const bool male = Trim(cell(row, colSex)) == QLatin1String("M");
            txtPeriod->SetEnabled(!male);
            if (male) txtPeriod->SetText(QStringLiteral("N/A"));
        }
    } else {
        // A number that is already there can be viewed but not changed, and the same holds for its
        // period.
        txtCaseNum->SetEnabled(false);
        txtPeriod->SetEnabled(false);
    }
    // The focus moves only to a field that can take typing, so it stays put for a male patient or
    // a number already stored.
    if (txtPeriod->Enabled() && txtPeriod->isVisible()) txtPeriod->SetFocus();
}

void frmRequestStatus::cmdSave_Click()
{
    const int row = currentRow();
    const QString table = bsql::CaseNumberTableOfForm(Prog.CurrentSectionForm);
    const QString number = Trim(txtCaseNum->Text());
    // A form without a table, a blank number or a row without a request stores nothing, and the
    // handler goes straight on to closing the panel.
    if (!table.isEmpty() && !number.isEmpty() && !Trim(cell(row, colRequestNum)).isEmpty()) {
        try {
            // False means the number is in use. That answer is reported and the panel still
            // closes, while a database error returns early and keeps it open.
            if (!worklist::StoreCaseNumber(common::Db(), table, number, Trim(txtPeriod->Text()),
                                           cell(row, colRequestNum), cell(row, colItemCode)))
                MsgBox(QStringLiteral("This Case Number is already taken!"), vbCritical);
        } catch (const DbError &e) {
            // The panel stays with the number. When the server could not
            // tell whether it kept it, Save stays disabled: a second one
            // would find the number taken, by this very request.
            if (e.Number() == ErrCommitEndNotKnown) cmdSave->SetEnabled(false);
            MsgBox(DbErrorText(e), vbCritical);
            return;
        }
    }
    frmPInfo->SetVisible(false);
    Command1->Click();
}
