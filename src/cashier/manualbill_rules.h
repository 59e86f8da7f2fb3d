#pragma once
// A doctor's fee paid by official receipt (a manual bill): the values of its
// call, the look-up of the same visit and receipt among the bills already on
// record, and the save.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform {
class Connection;
}

namespace cashier {

struct ManualBill {
    QString idNum;
    QString doctorId;
    QString orNum;
    QString amount;     // as typed; sent as the number it reads
    QString chargeDate; // the "Transaction Date" of the row the entry was loaded from
    QDateTime settled;  // the "Date Settled" picker
    QString employee;   // the logged-in user
    QString sequence;   // the payment corrected ("" for a new one)
    QString insertNew;  // the answer to the duplicate question: "1", "0" or "" (not asked)
    QString deleteFlag; // "1" deletes the payment, "0" or "" saves
    // The payment of `sequence` was chosen from the visit's payments to be
    // corrected: gone by the time of the save, it is not written again.
    bool correctsChosenPayment = false;
    // The window's look-up found the receipt on record and asked whether to
    // insert it anew: the save does not look again.
    bool duplicateAsked = false;
};

// The amount test: the usual decimal notation ("0.00", "1500") passes, text
// with letters does not.
bool ManualBillAmountIsNumeric(const QString &typed);
// The procedure's ten values in order; the amount as the number it reads
// with "." for decimals, the settlement in the workstation's general form.
QStringList ManualBillValues(const ManualBill &bill);
// True when the visit's receipt is among the department's manual bills or
// the hospital's daily bills (in-patient, then out-patient), looked at in
// that order and stopping at the first that has it.
bool ReceiptOnRecord(const QString &idNum, const QString &orNum);
bool ReceiptOnRecord(platform::Connection &db, const QString &idNum, const QString &orNum);
// True while the visit's payment of that sequence is among the manual
// bills (another workstation may have deleted it since it was chosen).
bool PaymentOnRecord(const QString &sequence, const QString &idNum);
// The payment being corrected was deleted at another workstation after it
// was chosen (the save is refused; nothing is written).
struct PaymentGone {};
// The visit's receipt was recorded at another workstation after the
// window's look-up found it nowhere (the save is refused; nothing is
// written): the window asks its duplicate question and saves again.
struct ReceiptRecordedMeanwhile {};
// Sends the manual bill in one transaction, the visit held first. A chosen
// payment is read again (PaymentGone when it is no longer on record):
// another workstation may delete it while the cashier answers the window's
// questions. A new entry the window asked nothing about looks for the
// visit's receipt again under the hold (ReceiptRecordedMeanwhile when it is
// now on record): two cashiers recording one receipt at once do not both
// record it unasked. Raises platform::DbError with the server's refusal;
// nothing is then written.
void SaveManualBill(const ManualBill &bill);
// The same on a connection of the caller's.
void SaveManualBill(platform::Connection &db, const ManualBill &bill);
// The doctor's name of a payment's description: every "PROFESSIONAL FEE - "
// taken out.
QString DoctorOfFeeDescription(const QString &description);

} // namespace cashier
