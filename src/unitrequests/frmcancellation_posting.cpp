// "&Proceed Cancel": the checks before the posting, the posting line by line
// and the marking of the whole slip.
#include "unitrequests/frmcancellation.h"

#include "unitrequests/cancellation.h"

#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/state.h"

using namespace platform;
using common::Prog;

namespace {

// The grey of a line already cancelled.
constexpr long PostedLineColor = 0x808080;

// Copies one grid row into the record that the posting works on. The quantity comes from the Films
// Used column, and all values are the texts as the grid holds them, hidden columns included. The
// copy stays valid when the grid is reloaded afterwards.
unitrequests::CancelLine lineOf(FlexGrid &grid, int row)
{
    unitrequests::CancelLine line;
    line.code = grid.TextMatrix(row, frmCancellation::ColCode);
    line.description = grid.TextMatrix(row, frmCancellation::ColDescription);
    line.amount = grid.TextMatrix(row, frmCancellation::ColAmount);
    line.quantity = grid.TextMatrix(row, frmCancellation::ColFilms);
    line.revenueId = grid.TextMatrix(row, frmCancellation::ColRevenue);
    line.requestNum = grid.TextMatrix(row, frmCancellation::ColRequest);
    line.locationId = grid.TextMatrix(row, frmCancellation::ColLocation);
    line.inventoryCode = grid.TextMatrix(row, frmCancellation::ColInventory);
    return line;
}

} // namespace

bool frmCancellation::LinePosted(int row) const
{
    // linePosted_ grows only as rows are marked, so a row beyond its end simply has not been
    // posted. The lower bound is tested first because a negative row must not reach the cast to
    // size_t.
    return row >= 0 && row < int(linePosted_.size()) && linePosted_[size_t(row)];
}

void frmCancellation::markLinePosted(int row)
{
    if (row < 0) return;
    // The index is the grid row itself, with slot 0 unused by data lines. Marking row 3 on an
    // empty vector makes four entries, of which only the last becomes true.
    if (int(linePosted_.size()) <= row) linePosted_.resize(size_t(row) + 1, false);
    linePosted_[size_t(row)] = true;
    for (int c = 1; c < grdExams->Cols(); ++c)
        grdExams->SetCellForeColor(row, c, PostedLineColor);
}

void frmCancellation::showSlipAsItIsNow(const unitrequests::CancelLine &line)
{
    const QString what =
        QStringLiteral("%1 (%2) of charge slip %3")
            .arg(line.description.trimmed(), line.code.trimmed(), txtCSlip->Text().trimmed());
    // Cutting the grid to its heading row drops the old lines. The marks must go with them, since
    // after the reload the same row number can mean another line.
    grdExams->SetRows(1);
    linePosted_.clear();
    ExamRowCount = 0;
    // Passing true makes an empty result count as nothing left to cancel, so the usual loading
    // error is not shown.
    if (!loadLines(true)) {
        MsgBox(what +
                   QStringLiteral(" was cancelled at another workstation meanwhile, and nothing is left to "
                                  "cancel on the slip."),
               vbInformation, common::ProgramTitle);
        txtSname->SetText(QString());
        Unload();
        return;
    }
    // Supply rows carry the number of their exam row, so they have to be rebuilt whenever the exam
    // rows change.
    InitSuppliesGrid();
    LoadAllExamSupplies();
    MsgBox(what +
               QStringLiteral(" was cancelled at another workstation meanwhile. The window now shows what is "
                              "left to cancel on the slip."),
           vbInformation, common::ProgramTitle);
}

void frmCancellation::ValidateCancellation()
{
    const QString reason = txtReason->Text();
    if (reason.isEmpty() || reason == QLatin1String(" ")) {
        MsgBox(QStringLiteral("Please Input a valid reason/remark before cancellation"), vbInformation,
               common::ProgramTitle);
        txtReason->SetFocus();
        return;
    }
    // The administrator is asked for only where the set-up demands it, and only after the reason
    // is accepted. A declined authorization ends here with nothing posted.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    CancelSelectedCharges();
}

void frmCancellation::CancelSelectedCharges()
{
    FlexGrid &grid = *grdExams;
    const bool perSlip = Prog.SetupCancelRequestBy;
    const int selected = grid.Row();
    // Per item the current row decides, so it must lie below the headings and hold a revenue ID or
    // a code. Per slip the selection plays no part.
    if (!perSlip && (selected < 1 || (grid.TextMatrix(selected, ColRevenue).trimmed().isEmpty() &&
                                      grid.TextMatrix(selected, ColCode).trimmed().isEmpty()))) {
        MsgBox(QStringLiteral("The row being selected/ highlighted has no data. Please check your grid."),
               vbCritical, common::ProgramTitle);
        return;
    }
    // The second button, No, is the default, so pressing Enter on this question cancels nothing.
    if (IsBilled &&
        MsgBox(QStringLiteral("Are you sure you want to cancel charges? Patient is already billed?"),
               vbYesNo + vbQuestion + vbDefaultButton2, common::ProgramTitle) == vbNo)
        return;

    // The slip data is gathered once and shared by every line of the run.
    unitrequests::CancelSlip slip;
    slip.refNum = txtCSlip->Text();
    slip.idNum = txtAdmNo->Text();
    slip.hospNum = txtHospNo->Text();
    slip.roomNo = txtRoomNo->Text();
    slip.transNo = txtTransNo->Text();
    slip.reason = txtReason->Text();
    slip.cancelRefNum = Prog.CancelRefNum;
    // SupplyRowCount bounds the loop because a slip without supplies still shows one blank row: a
    // count of 0 sends none. The values are given in the order of the supply record's members, and
    // the exam row turns from text back into a number.
    for (int r = 1; r <= SupplyRowCount && r < grdSupplies->Rows(); ++r)
        slip.supplies.push_back(
            {grdSupplies->TextMatrix(r, SupRevenue), grdSupplies->TextMatrix(r, SupCode),
             grdSupplies->TextMatrix(r, SupDescription), grdSupplies->TextMatrix(r, SupQuantity),
             grdSupplies->TextMatrix(r, SupLocation), grdSupplies->TextMatrix(r, SupInventory),
             grdSupplies->TextMatrix(r, SupExamCode), grdSupplies->TextMatrix(r, SupExamRow).toInt()});

    // These are grid row numbers, the same ones linePosted_ uses. A slip of three lines gives 1, 2
    // and 3; per item there is just the selected row.
    std::vector<int> rows;
    if (perSlip)
        for (int r = 1; r <= ExamRowCount; ++r)
            rows.push_back(r);
    else
        rows.push_back(selected);
    // Lines of the slip another workstation cancelled after this window
    // loaded them: nothing of theirs is posted here, and the rest of the
    // slip is cancelled all the same.
    QStringList cancelledElsewhere;
    // Lines of another department with no location of their own: nothing is
    // posted for them, and the clerk is told they stand.
    std::vector<unitrequests::CancelLine> leftAsCharged;
    // Runs before a posting failure is reported and again after the last line, so the skipped
    // lines are named in either case. Clearing the list keeps them from being named twice.
    auto nameCancelledElsewhere = [&] {
        if (cancelledElsewhere.isEmpty()) return;
        const bool one = cancelledElsewhere.size() == 1;
        MsgBox(cancelledElsewhere.join(QStringLiteral(", ")) +
                   QStringLiteral(" of charge slip %1 %2 cancelled at another workstation meanwhile; %3 not "
                                  "cancelled again.")
                       .arg(slip.refNum.trimmed(), one ? QStringLiteral("was") : QStringLiteral("were"),
                            one ? QStringLiteral("it was") : QStringLiteral("they were")),
               vbInformation, common::ProgramTitle);
        cancelledElsewhere.clear();
    };
    for (int r : rows) {
        // Cancelled by an earlier run that stopped at a later line.
        if (LinePosted(r)) continue;
        // Without a request number or slip number the line cannot be identified, so the run stops
        // here. Lines posted before it keep their marks and are skipped next time.
        if (perSlip && (grid.TextMatrix(r, ColRequest).isEmpty() || slip.refNum.isEmpty())) {
            MsgBox(
                QStringLiteral("There was a problem retrieving; Request number / Chargeslip. Cannot Proceed "
                               "Cancellation."),
                vbCritical, common::ProgramTitle);
            return;
        }
        const unitrequests::CancelLine line = lineOf(grid, r);
        const unitrequests::LinePosting posted = unitrequests::PostCancellation(slip, line);
        // This case has to be tested before the plain failure below, whose message states that the
        // line was not cancelled. Here that cannot be said.
        if (posted.endNotKnown) {
            nameCancelledElsewhere();
            // The line may be cancelled on the server: nothing is posted
            // again from this window.
            cmdSave->SetEnabled(false);
            MsgBox(
                posted.error +
                    QStringLiteral("\n\nLine %1 (%2 %3).").arg(r).arg(line.code, line.description.trimmed()),
                vbCritical, common::ProgramTitle);
            return;
        }
        // The server is asked about another workstation only when the posting did not go through.
        if (!posted.posted && unitrequests::CancelledMeanwhile(line)) {
            if (!perSlip) {
                showSlipAsItIsNow(line);
                return;
            }
            cancelledElsewhere << QStringLiteral("%1 (%2)").arg(line.description.trimmed(),
                                                                line.code.trimmed());
            // Marking the row although it was not posted here greys it and keeps a later Proceed
            // from sending it.
            markLinePosted(r);
            continue;
        }
        if (!posted.posted) {
            nameCancelledElsewhere();
            // A line that failed is left whole, and so is every line after
            // it: the clerk sees which one, and the slip stays as it is.
            MsgBox(posted.error + QStringLiteral("\n\nLine %1 (%2 %3) was not cancelled.")
                                      .arg(r)
                                      .arg(line.code, line.description.trimmed()),
                   vbCritical, common::ProgramTitle);
            return;
        }
        // Such a line counts as handled: it is marked like the others and named only in the
        // closing message.
        if (unitrequests::KindOfLine(line, Prog.CurrentRevenueID) == unitrequests::LineKind::Other)
            leftAsCharged.push_back(line);
        markLinePosted(r);
    }
    nameCancelledElsewhere();
    // Only a run per slip has gone through all loaded lines, so only then is the slip itself
    // marked. Per item other lines may still stand.
    if (perSlip) {
        // Every line is cancelled and stays so; a second Proceed sends none
        // of them again and only marks the slip.
        bool marked = false;
        QString failure;
        try {
            unitrequests::MarkSlipCancelled(txtCSlip->Text());
            marked = true;
        } catch (const std::exception &e) {
            failure = ErrorText(e);
        }
        if (!marked) {
            MsgBox(
                QStringLiteral("Every line of charge slip %1 is cancelled, but the slip itself could not be "
                               "marked cancelled:\n\n%2\n\nPress Proceed Cancel again to finish the slip; "
                               "no line is cancelled a second time.")
                    .arg(txtCSlip->Text().trimmed(), failure),
                vbCritical, common::ProgramTitle);
            return;
        }
    }
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                         QStringLiteral("Click Save Cancelled exam of ") +
                                             txtHospNo->Text().trimmed() + QStringLiteral("; "));
    // Emptying the last name lets Unload pass Form_Unload without the question about abandoning
    // the entry.
    txtSname->SetText(QString());
    const QString standing = unitrequests::LeftAsChargedWords(leftAsCharged);
    MsgBox(QStringLiteral("Record Successfully Cancelled.") +
               (standing.isEmpty() ? QString() : QStringLiteral("\n\n") + standing),
           vbInformation, common::ProgramTitle);
    Unload();
}
