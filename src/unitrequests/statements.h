#pragma once
// Every statement of the ward, pharmacy, supply and package requests and of
// the cancellations. Every value goes in through platform::SqlLiteral.

#include "common/statements.h"

#include <QString>
#include <QStringList>

namespace unitrequests::sql {

using common::statements::LogUserUpdate;

// The nursing (ward) requests: the list, the hand-over into the request
// windows, their processing and printing.

// The section's pending ward requests, filtered by a name typed
// "LASTNAME, FIRSTNAME, MIDDLENAME" (as typed; "" for all).
QString NurseRequestList(const QString &section, const QString &name);
// Cancelling a ward request: the item rows of the request in the ward's
// communication file and in its log book.
QString CancelNurseCommunication(const QString &employee, const QString &idNum, const QString &itemId,
                                 const QString &requestNum);
QString CancelNurseLogBook(const QString &employee, const QString &idNum, const QString &itemId,
                           const QString &requestNum);
// A ward credit memo recognised: the procedure the request windows call
// when they save a ward request.
QString RecognizeCreditMemo(const QString &hospNum, const QString &idNum, const QString &itemId,
                            const QString &section, const QString &requestNum);
// The chief complaint and brief history of the stay.
QString PatientAdmissionDetails(const QString &idNum);
// The ward's reason for the item: whatever its status (the panel), or
// leaving out revoked requests (processing).
QString WardReasonShown(const QString &section, const QString &idNum, const QString &itemId);
QString WardReasonToProcess(const QString &section, const QString &idNum, const QString &itemId);
// The rate class of a room; the name of a civil-status code.
QString RoomClassOfRoom(const QString &roomId);
QString CivilStatusName(const QString &code);
// The request's item rows still to be charged (pending or printed), opened
// to mark its form printed: a cancelled or charged row is never made pending
// again.
QString WardRequestRows(const QString &requestNum);
// The status of a ward request's item rows (RecordStatus, "" when Null),
// read when a command acts on it; the item's rows when one is given.
QString WardRequestStatus(const QString &requestNum, const QString &idNum, const QString &itemId);
// The same rows held (written unchanged) for the rest of the command's
// transaction, so that the status read next stands until it commits.
QString HoldWardRequest(const QString &requestNum, const QString &idNum, const QString &itemId);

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
// A request's cancel mark as it stands now (swfin, "C" when cancelled).
QString RequestCancelMark(const QString &requestNum);
// What the stock card still holds of an item on a slip (Amount).
QString StockCardBalance(const QString &refNum, const QString &itemId);
// The quantity of a code the slip's stock card still holds issued at no
// charge (the supplies built into its exams, and their returns): Quantity.
QString BuiltInStockBalance(const QString &refNum, const QString &code);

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
// One item line of the nursing log book: the 21 quoted values in order and
// the closing 0.
QString AppendNurseLogBook(const QStringList &values);
// The out-patient's cash-basis flag (AskCashbasis).
QString OutPatientCashBasis(const QString &idNum);
// The registration's status (OPDStatus; "R" revoked).
QString OutPatientStatus(const QString &idNum);
// The admission's cash-basis and pharmacy flags (Askcashbasis, OkeyPH).
QString ConfinedPatientFlags(const QString &idNum);
// The doctor of an admission (its first attending doctor) or of a
// registration (its first doctor): DoctorID.
QString PatientDoctor(const QString &idNum);

// The package and prepaid list, the requesting doctor's change, the ER
// charges of admitted patients and the charge-slip number entry.

// The package list: the section's ward requests for package items whose
// request form has not been printed, in the log book's order.
QString PackageRequests(const QString &revenueId);
// The section's prepaid requests not yet recognized.
QString PrepaidRequests(const QString &revenueId);
// Every line of the charge slip in the section stamped as printed.
QString RecognizePackageSlip(const QString &slip, const QString &employee, const QString &revenueId);
QString RecognizePrepaidSlip(const QString &slip, const QString &revenueId);
QString RequestingDoctorOfSlip(const QString &slip, const QString &typeCode);
QString PackageNameOfSlip(const QString &slip);
QString EmployeeByCode(const QString &employee);

// The charge slip or official receipt of a section: its patient, date and
// requesting doctor; and the change of its doctor (a name is given for a
// doctor without a code, "0").
QString FindSlipForDoctorChange(const QString &number, const QString &revenueId);
QString ChangeRequestingDoctor(const QString &number, const QString &revenueId, const QString &doctorId,
                               const QString &doctorName);

// The emergency-room charges of later-admitted patients between two dates
// (the workstation's date texts) of a section ("" for every section).
QString AdmittedERCharges(const QString &criteria, const QString &start, const QString &end,
                          const QString &revenueId);

// The charge-slip numbers in use, and a new one stored for a section.
QString UsedChargeSlips();
QString StoreChargeSlip(const QString &revenueId, const QString &slip, const QString &employee);

} // namespace unitrequests::sql
