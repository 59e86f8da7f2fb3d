/*
 * Decides how a line of a charge slip is cancelled and posts that cancellation. PostCancellation
 * is the centre: it opens a transaction, lets KindOfLine choose among postExam, postDoctor and
 * postSupply, and commits, posting again when the server rolled the run back. The helpers run
 * inside that transaction and report failure by throwing, which PostCancellation turns into a
 * LinePosting. The current section, the login set-up and the numbered settings are read from the
 * shared Prog state, so these must be set before a line is posted. MarkSlipCancelled works on the
 * whole slip, apart from the posting of lines.
 */
#include "unitrequests/cancellation.h"

#include "platform/vb/wall_clock.h"
#include "unitrequests/statements.h"

#include "charges/fund.h"
#include "charges/save_values.h"
#include "common/masters.h"
#include "common/rights.h"
#include "common/save_mark.h"
#include "common/session.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "common/textconv.h"
#include "platform/database/save_runs.h"
#include "platform/vb/vb.h"

#include <algorithm>
#include <stdexcept>

using common::Prog;

namespace unitrequests {

namespace {

// The exam postings and their audit rows name this employee, who is the authorizing one when
// SetupLoginID is set. Fund and doctor-fee reversals use UserEmployeeCode instead, whatever that
// setting is.
QString actingEmployee()
{
    return Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
}

QString negated(const QString &amount)
{
    // "12.5" becomes "-12.50", and an amount that is already negative becomes positive.
    return QString::number(-platform::vb::Val(amount), 'f', 2);
}

// What a doctor or supply line left in the connection's error collection
// stops the line as an error would.
void raiseConnectionErrors()
{
    // The first collected error is the one thrown. The call must come after the line's statements
    // and before Commit, so that the throw keeps the line from being committed.
    const auto &errors = common::Db().Errors();
    if (!errors.empty()) throw platform::DbError(errors.front().number, errors.front().description);
}

// The amount is passed on with the sign the caller gives it; nothing here negates it.
void reverseFund(const CancelSlip &slip, const CancelLine &line, double amount, const QString &revenueId)
{
    charges::FundAllocation a;
    a.deptId = Prog.CurrentRevenueID;
    a.drCr = QStringLiteral("C");
    a.hospNum = slip.hospNum.trimmed();
    a.idNum = slip.idNum.trimmed();
    a.itemAmount = amount;
    a.itemId = line.code;
    a.refNum = slip.refNum;
    a.revenueId = revenueId;
    a.userId = common::UserEmployeeCode();
    if (charges::FundService *fund = charges::InstalledFundService())
        fund->WithSavedPayment(a);
    else
        charges::CancelSavedPayment(a);
}

// The supplies built into a cancelled exam go back to the stock they were
// issued from. "CS" (or the row's own inventory code) names that stock, the
// central supply's or the pharmacy's; it says nothing of the direction: the
// stock-card posting of ModFunc.AppendStockCard is always an issue
// (transaction "O"), so calling it again would take the supplies out a
// second time. The return is the reversal posting, the quantity negated, at
// no charge, of what the slip's card still holds issued for the supply:
// under the item's own code, or under the department code where the charge
// posted the exam's supplies under it. What the card no longer holds
// (returned by an earlier cancellation, or never issued) is not returned.
void returnCancelledSupplies(const CancelSlip &slip, const QString &examCode)
{
    // No row on the card counts as a balance of 0, which makes the loop below pass the supply
    // over.
    const auto held = [&](const QString &code) {
        platform::Recordset rs = common::Open(sql::BuiltInStockBalance(slip.refNum, code));
        return rs.Eof() ? 0.0 : platform::vb::Val(rs.Text(QStringLiteral("Quantity")));
    };
    // The card is asked again for each supply, after the reversals of the earlier ones have been
    // posted.
    for (const CancelSupply &s : slip.supplies) {
        if (s.itemId.isEmpty() || s.examCode != examCode) continue;
        const double quantity = platform::vb::Val(s.quantity);
        if (quantity <= 0) continue;
        QString code = s.itemId;
        double issued = held(code);
        // The department code is tried when nothing is held under the item's own code, and the
        // reversal is then posted under whichever code held the balance.
        if (issued <= 0 && !s.revenueId.isEmpty()) {
            code = s.revenueId;
            issued = held(code);
        }
        if (issued <= 0) continue;
        // The smaller of the two quantities goes back, so the card is not credited beyond what it
        // holds: 5 built in with 3 still held posts -3, and 2 built in with 3 held posts -2.
        ModFunc::AppendStockCardReversal(s.inventoryCode.isEmpty() ? QStringLiteral("CS") : s.inventoryCode,
                                         slip.hospNum, slip.idNum, code, slip.refNum,
                                         -std::min(quantity, issued), 0, QString(), s.location, slip.roomNo,
                                         QString(), 0);
    }
}

// Posts an exam line's reversal along one of three paths: cash slip, out-patient or in-patient.
// The last two each write the cancellation, a revoke record with the reason and an audit row, then
// share the return of the built-in supplies.
void postExam(const CancelSlip &slip, const CancelLine &line, bool inPatient, bool funds)
{
    const QString employee = actingEmployee();
    const QString revenue = Prog.CurrentRevenueID;
    const QString &gtype = Prog.CurrentGtype;
    // The cash test comes before the patient's mode is looked at. A cash slip ends with its one
    // statement, without a revoke record, audit row, fund reversal or supply return from here.
    if (IsCashSlip(slip.refNum)) {
        common::Run(
            sql::CashCancellation(gtype, line.requestNum, slip.idNum, line.code, line.amount, slip.refNum));
        return;
    }
    // Each line cancels its own request, in either mode.
    const QString &request = line.requestNum;
    if (!inPatient) {
        common::Run(sql::OutCancellation(gtype, request, slip.idNum, line.code, line.amount, slip.refNum,
                                         employee, revenue));
        common::Run(sql::OutRevokeRecord(revenue, request, employee, slip.reason));
        common::Run(sql::LogUserUpdate(employee, Prog.CurrentSectionForm,
                                       QStringLiteral("CANCEL OPD REQUEST; IDNUM:") + slip.idNum +
                                           QStringLiteral("CSNO.:") + slip.refNum));
        // An exam's fund reversal belongs to the out-patient path alone; a line of 250 reaches the
        // fund as -250.
        if (funds) reverseFund(slip, line, -platform::vb::Val(line.amount), revenue);
    } else {
        common::Run(sql::InCancellation(gtype, request, slip.idNum, line.code, line.amount, slip.refNum,
                                        employee, revenue));
        common::Run(sql::InRevokeRecord(revenue, request, employee, slip.reason));
        common::Run(sql::LogUserUpdate(employee, Prog.CurrentSectionForm,
                                       QStringLiteral("CANCEL IPD REQUEST; IDNUM:") + slip.idNum +
                                           QStringLiteral("CSNO.:") + slip.refNum));
    }
    returnCancelledSupplies(slip, line.code);
}

// Reverses the fee with the amount negated ("500" is posted as "-500.00"), then cancels the
// request, and last checks the connection for errors that the statements left without throwing.
void postDoctor(const CancelSlip &slip, const CancelLine &line, bool inPatient, bool funds)
{
    common::Run(sql::DoctorFeeReversal(inPatient ? QStringLiteral("I") : QStringLiteral("O"), slip.refNum,
                                       slip.idNum, line.code, negated(line.amount),
                                       common::UserEmployeeCode(), slip.hospNum,
                                       StoredProcs::SearchAccountNumber(slip.idNum)));
    common::Run(sql::CancelRequestOnly(Prog.CurrentRevenueID, line.requestNum));
    // The fund gets the grid's amount with its own sign.
    if (funds) reverseFund(slip, line, platform::vb::Val(line.amount), line.revenueId);
    raiseConnectionErrors();
}

void postSupply(const CancelSlip &slip, const CancelLine &line)
{
    const QString stockType = line.inventoryCode;
    // The code must match exactly, without trimming. The exception is not a DbError, so
    // PostCancellation reports its text and does not try the line again.
    if (stockType != QLatin1String("CS") && stockType != QLatin1String("PH"))
        throw std::runtime_error(
            (QStringLiteral("Inventory code '") + stockType + QStringLiteral("' is invalid!")).toStdString());
    // When the card shows no remaining amount the stock reversal is skipped, but the request is
    // still cancelled below. Otherwise a quantity of "2" at "30" posts -2 and -30.
    if (CheckInventoryCancelled(line.code, slip.cancelRefNum))
        ModFunc::AppendStockCardReversal(stockType, slip.hospNum, slip.idNum, line.code, slip.refNum,
                                         -platform::vb::Val(line.quantity), negated(line.amount).toDouble(),
                                         QString(), line.locationId, QString(), QString(), 0);
    if (Prog.ClientCode == QLatin1String("BEX") && line.revenueId != QLatin1String("MD") &&
        line.revenueId != QLatin1String("PH"))
        common::Run(sql::CancelSupplyRequest(line.requestNum));
    common::Run(sql::CancelRequestOnly(Prog.CurrentRevenueID, line.requestNum));
    raiseConnectionErrors();
}

} // namespace

// The order of the tests decides. A line of the current department is an exam even when it has a
// location, and a doctor's line with a location is still a doctor's; a location makes a supply of
// what is left. Department codes are compared with the current one untrimmed.
LineKind KindOfLine(const CancelLine &line, const QString &currentRevenueId)
{
    if (line.revenueId == currentRevenueId) return LineKind::Exam;
    // A doctor line of the grid is charged under its doctors' department
    // ("RS", "SN", "RD") as a reader's fee is under "MD": each is a doctor's
    // fee on the bill, taken off as one.
    if (charges::IsDoctorDepartment(line.revenueId)) return LineKind::Doctor;
    if (!line.locationId.isEmpty()) return LineKind::Supply;
    return LineKind::Other;
}

QString LeftAsChargedWords(const std::vector<CancelLine> &lines)
{
    if (lines.empty()) return {};
    QStringList named;
    // The texts are filled in by one arg call, in a single pass, so a "%2" inside a description is
    // not mistaken for a place to fill.
    for (const CancelLine &line : lines)
        named << QStringLiteral("%1 (%2) under %3")
                     .arg(line.description.trimmed(), line.code.trimmed(), line.revenueId.trimmed());
    const QString why =
        lines.size() == 1
            ? QStringLiteral(
                  "A line of another department has no location of its own to post its cancellation "
                  "to from here: cancel it from its own department.")
            : QStringLiteral("Lines of other departments have no location of their own to post their "
                             "cancellation to from here: cancel them from their own departments.");
    return QStringLiteral("Not cancelled, left as charged: %1. %2")
        .arg(named.join(QStringLiteral("; ")), why);
}

bool IsInPatient(const QString &idNum)
{
    const QString t = idNum.trimmed();
    // The empty test must come first, because back() needs at least one character. "12345" is an
    // in-patient, "12345B" is not.
    return !t.isEmpty() && t.back().isDigit();
}

bool IsCashSlip(const QString &refNum)
{
    return refNum.trimmed().left(2) == QLatin1String("OR");
}

// Real date values are taken by type before the text is tried. Text goes through IsDate first, so
// text that is no date gives an invalid result instead of a conversion error.
QDateTime DateOf(const QVariant &value)
{
    if (platform::valueIsNull(value)) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    if (value.typeId() == QMetaType::QDate) return platform::WallClock(value.toDate());
    const QString text = platform::valueText(value).trimmed();
    if (text.isEmpty()) return {};
    return platform::vb::IsDate(text) ? platform::vb::CDate(text) : QDateTime();
}

bool CountsAsBilled(bool openLateCharge, const QVariant &billingDate)
{
    if (openLateCharge) return false;
    const QDateTime date = DateOf(billingDate);
    // The day alone is compared, so a time on 01/01/1900 makes no difference. An unreadable date
    // is invalid and therefore counts as billed.
    return !date.isValid() || date.date() != QDate(1900, 1, 1);
}

// "2" gives 2, "7" and "2.5" give -1. Blanks around a number raise the error just as letters do,
// and so does a text of blanks alone, since it is not empty.
int CivilStatusOption(const QString &status)
{
    if (status.isEmpty()) return 3;
    bool number = false;
    const double value = status.trimmed().toDouble(&number);
    if (!number || status.trimmed() != status) throw std::invalid_argument("Type mismatch");
    const int option = static_cast<int>(value);
    if (option == 6) return 3;
    return option >= 0 && option <= 5 && option == value ? option : -1;
}

bool CanCancelBilled(const QString &idNum)
{
    platform::Recordset rs = common::Open(sql::CanCancelBilled(idNum));
    // A stay for which the query returns no row is refused.
    return !rs.Eof() && rs.Text(QStringLiteral("CancelBilled")).trimmed() == QLatin1String("Y");
}

bool HasCancelRight(const QString &employeeCode)
{
    const QString e = employeeCode.trimmed();
    // Asking for the right also stores the employee's section in the shared state, whether or not
    // the right is held.
    Prog.UserRadioSectionID = ModFunc::GetUserRightsSection(e);
    const std::vector<QString> rights = ModFunc::DumpedUserRights(e);
    return std::any_of(rights.begin(), rights.end(),
                       [](const QString &r) { return r.trimmed() == QLatin1String("29"); });
}

bool CheckInventoryCancelled(const QString &itemId, const QString &refNum)
{
    platform::Recordset rs = common::Open(sql::StockCardBalance(refNum, itemId));
    // The amount is tested, not the quantity, and a balance of either sign counts as unreversed;
    // no row means nothing is left.
    return !rs.Eof() && platform::vb::Val(rs.Text(QStringLiteral("Amount"))) != 0;
}

// Each pass of the loop is one complete attempt with its own mark and transaction. The loop goes
// round again solely through the continue in the DbError handler; success and the other failures
// reach a return.
LinePosting PostCancellation(const CancelSlip &slip, const CancelLine &line)
{
    LinePosting outcome;
    const bool inPatient = IsInPatient(slip.idNum);
    const bool funds = common::TextToBool(Prog.HospitalPDAF).value_or(false);
    // A run the server rolled back kept nothing: the line is posted again,
    // reading afresh what it cancels.
    platform::SaveRuns runs;
    for (;;) {
        common::SaveMark mark;
        try {
            platform::Transaction transaction(common::Db());
            // The mark is written inside the transaction, so it is kept or lost together with the
            // line. That is what lets LearnSaveEnd find out afterwards how an unanswered commit
            // ended.
            mark.Write(slip.refNum.trimmed());
            switch (KindOfLine(line, Prog.CurrentRevenueID)) {
            case LineKind::Exam:
                postExam(slip, line, inPatient, funds);
                break;
            case LineKind::Doctor:
                postDoctor(slip, line, inPatient, funds);
                break;
            case LineKind::Supply:
                postSupply(slip, line);
                break;
            // Nothing is reversed, yet the transaction still commits and the line answers posted,
            // so a caller cannot tell it from a cancelled line by the outcome; LeftAsChargedWords
            // is there to name such lines.
            case LineKind::Other:
                break;
            }
            // The delete is keyed by the header's request rather than the line's, so it is
            // repeated with each line of the slip.
            if (Prog.RisSetting10)
                common::Run(sql::DeleteRequestQueueNumber(slip.transNo, Prog.CurrentRevenueID));
            transaction.Commit();
            // Set after Commit has returned, so an exception from Commit itself leaves it false.
            outcome.posted = true;
        } catch (const platform::DbError &e) {
            // Asked before the outcome is touched, so a repeated run starts without the error text
            // of the failed one. The transaction object is already gone here, as unwinding
            // destroys it before the handler runs.
            if (runs.Again(e)) continue;
            outcome.error = platform::DbErrorText(e);
            if (const std::optional<QString> note =
                    common::EndLeftOpenByDisk(e, QStringLiteral("cancellation"))) {
                outcome.endNotKnown = true;
                outcome.error = *note;
                return outcome;
            }
            // When the mark leaves no doubt about the end, the server's error stands as the answer
            // and posted stays false.
            if (!mark.EndNotKnownAfter(e)) return outcome;
            // The commit's answer was lost: the line may be cancelled on the
            // server.
            switch (common::LearnSaveEnd(mark, QStringLiteral("cancellation"))) {
            case common::SaveEnd::Kept:
                // Clears the error text set above, so that a line found to be kept is not reported
                // with a failure message.
                outcome = {};
                outcome.posted = true;
                break;
            case common::SaveEnd::NotKept:
                outcome.error += QStringLiteral(" The server kept nothing of it.");
                break;
            case common::SaveEnd::NotKnown:
                outcome.endNotKnown = true;
                outcome.error = common::SaveEndNotKnownNote(QStringLiteral("cancellation"));
                break;
            }
        } catch (const std::exception &e) {
            // Errors from outside the database, such as an invalid inventory code, end the line at
            // the first attempt.
            outcome.error = platform::ErrorText(e);
        }
        return outcome;
    }
}

bool CancelledMeanwhile(const CancelLine &line)
{
    // Without a request number there is nothing to look up, and the line counts as not cancelled.
    if (line.requestNum.trimmed().isEmpty()) return false;
    platform::Recordset rs = common::Open(sql::RequestCancelMark(line.requestNum.trimmed()));
    return !rs.Eof() && rs.Text(QStringLiteral("swfin")).trimmed() == QLatin1String("C");
}

// The statements run in the order given, and an exception from one leaves the rest, and the queue
// numbers, untouched.
void MarkSlipCancelled(const QString &refNum)
{
    for (const QString &statement : sql::MarkSlipCancelled(Prog.CurrentRevenueID, refNum.trimmed()))
        common::Run(statement);
    if (Prog.RisSetting10) common::Run(sql::DeleteSlipQueueNumber(refNum));
}

} // namespace unitrequests
