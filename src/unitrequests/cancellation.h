#pragma once
// The request cancellation's rules, apart from its window: which lines of a
// charge slip are what, whether a patient's charges may still be cancelled
// and by whom, and the posting of one cancelled line in one transaction
// (its reversal by kind of line, the stock and fund reversals, the queue
// number), then the marking of a whole slip.
//
//   unitrequests::CancelSlip slip = ...;            // what the window shows
//   for (const CancelLine &line : lines) {
//       const LinePosting posted = unitrequests::PostCancellation(slip, line);
//       if (!posted.posted) { ...show posted.error, stop... }
//   }
//   unitrequests::MarkSlipCancelled(slip);          // per charge slip only

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <vector>

namespace unitrequests {

// One line of the exam grid, as loaded.
struct CancelLine {
    QString code, description, amount, quantity, revenueId, requestNum, locationId, inventoryCode;
};

// One supply built into an exam of the slip.
struct CancelSupply {
    QString revenueId, itemId, description, quantity, location, inventoryCode, examCode;
    int examRow = 0;
};

// What the window holds of the slip being cancelled; the texts as they
// stand in its boxes.
struct CancelSlip {
    QString refNum; // charge slip (an "OR" receipt for a cash line)
    QString idNum;  // admission or registration
    QString hospNum;
    QString roomNo;
    QString transNo; // the header's request
    QString reason;
    QString cancelRefNum; // the slip the main window handed over
    std::vector<CancelSupply> supplies;
};

enum class LineKind { Exam, Doctor, Supply, Other };
LineKind KindOfLine(const CancelLine &line, const QString &currentRevenueId);

// What the cancellation adds to its "Record Successfully Cancelled." for the
// lines it left as charged: lines of another department without a location
// of their own (LineKind::Other), for which nothing is posted. Names each
// line, its department and why; empty when there is none.
QString LeftAsChargedWords(const std::vector<CancelLine> &lines);

// An admission number ends in a digit (after trimming); anything else is an
// out-patient's registration.
bool IsInPatient(const QString &idNum);
// A line paid at the cashier: its slip is the official receipt ("OR...").
bool IsCashSlip(const QString &refNum);

// The header's billed rule: billed unless the late-charge switch keeps the
// account open or the billing date is 01/01/1900 (an empty date is billed).
bool CountsAsBilled(bool openLateCharge, const QVariant &billingDate);
// The date a header value stands for (a date, or its text); invalid when
// empty or no date.
QDateTime DateOf(const QVariant &value);
// The civil-status option of a stored status: empty and 6 give 3
// ("Widow/er"); a number outside 0 to 5 gives -1 (no option). A text that is
// no number raises std::invalid_argument.
int CivilStatusOption(const QString &status);

// fn_LabCanCancelBilled of the stay reads "Y".
bool CanCancelBilled(const QString &idNum);
// The employee holds right 29 (request cancellation), read afresh from the
// saved rights.
bool HasCancelRight(const QString &employeeCode);
// The stock card still holds an unreversed movement of the item on the slip.
bool CheckInventoryCancelled(const QString &itemId, const QString &refNum);

struct LinePosting {
    bool posted = false;
    QString error; // what stopped the line; nothing of it was kept
    // The commit's answer was lost and whether the server kept the line
    // could not be learned (`error` says so): nothing may be posted again.
    bool endNotKnown = false;
};
// Posts the cancellation of one line in one transaction: whatever fails,
// nothing of the line is kept.
LinePosting PostCancellation(const CancelSlip &slip, const CancelLine &line);

// The line's request reads cancelled now: another workstation cancelled it
// after this one loaded the slip.
bool CancelledMeanwhile(const CancelLine &line);

// The whole slip marked cancelled in the current section's request table,
// and its queue numbers given up (numbered setting 10). Raises on a failure.
void MarkSlipCancelled(const QString &refNum);

} // namespace unitrequests
