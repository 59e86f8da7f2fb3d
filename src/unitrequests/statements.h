#pragma once
// Every statement of the ward, pharmacy, supply and package requests and of
// the cancellations. Every value goes in through platform::SqlLiteral.

#include <QString>
#include <QStringList>

namespace unitrequests::sql {

// The nursing (ward) requests: the list, the hand-over into the request
// windows, their processing and printing.

// Cancellations and their posting.

// The header row of the slip (of the first picked request when numbers are
// given), and the lines of a whole slip or of the picked requests.
QString LoadRequestHeader(const QString &refNum, const QString &requestNumbers);
QString LoadRequestBySlip(const QString &refNum);
QString LoadRequestByItem(const QString &gtype, const QString &requestNumbers);
// "Y" in CancelBilled while the patient's charges may still be cancelled.
QString CanCancelBilled(const QString &idNum);
// The supplies built into an exam.
QString ExamSupplies(const QString &revenueId, const QString &examCode);
// What the stock card still holds of an item on a slip (Amount).
QString StockCardBalance(const QString &refNum, const QString &itemId);

// The reversal of one line. Values in the order the procedures take them.
QString CashCancellation(const QString &gtype, const QString &requestNum, const QString &idNum,
                         const QString &code, const QString &amount, const QString &refNum);
QString OutCancellation(const QString &gtype, const QString &requestNum, const QString &idNum,
                        const QString &code, const QString &amount, const QString &refNum,
                        const QString &employee, const QString &revenueId);
QString InCancellation(const QString &gtype, const QString &requestNum, const QString &idNum,
                       const QString &code, const QString &amount, const QString &refNum,
                       const QString &employee, const QString &revenueId);
QString OutRevokeRecord(const QString &revenueId, const QString &requestNum, const QString &employee,
                        const QString &reason);
QString InRevokeRecord(const QString &revenueId, const QString &requestNum, const QString &employee,
                       const QString &reason);
QString LogUserUpdate(const QString &employee, const QString &sectionForm, const QString &activity);
QString DoctorFeeReversal(const QString &patientKind, const QString &refNum, const QString &idNum,
                          const QString &code, const QString &negatedAmount, const QString &employee,
                          const QString &hospNum, const QString &accountNum);
QString CancelRequestOnly(const QString &revenueId, const QString &requestNum);
// Client "BEX": a cancelled supply's request in the other-sections table.
QString CancelSupplyRequest(const QString &requestNum);
QString DeleteRequestQueueNumber(const QString &requestNum, const QString &revenueId);
QString DeleteSlipQueueNumber(const QString &refNum);
// The whole slip marked cancelled in the section's request table (two
// statements for a section whose requests stand in two tables).
QStringList MarkSlipCancelled(const QString &revenueId, const QString &refNum);

// Pharmacy and supply requests.

// The package and prepaid list, the requesting doctor's change, the ER
// charges of admitted patients and the charge-slip number entry.

} // namespace unitrequests::sql
