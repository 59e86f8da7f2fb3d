#pragma once
// Every statement of the cashier's windows: funds, discharge notices and
// clearance, credit memos, ledgers, reprints, professional fees and the cash
// patients' lists. Every value goes in through platform::SqlLiteral. Each
// window's statements are defined in a statements_<topic>.cpp of their own.

#include "common/statements.h"

#include <QString>
#include <QStringList>

namespace cashier::sql {

using common::statements::LogUserUpdate;

// --- Patient ledger, charge-slip reprint and credit memos -------------------

// The patient header of a stay: hospital number first, then the admission
// or registration number as typed. The ledger printing spells the prefix in
// capitals.
QString PatientInfoForSOA(const QString &hospNum, const QString &idNum, bool ledgerSpelling = false);
// Prepares the user's ledger lines of a stay ('I' admission, 'O' otherwise)
// in a section.
QString Ledger(const QString &patientType, const QString &idNum, const QString &revenueId,
               const QString &employeeCode);
// A stay's charges in a section: RefNum, TransDate, ItemID, Description,
// Quantity, Amount, UserID.
QString ChargesByPatient(const QString &revenueId, const QString &idNum);
QString ChargesBySlip(const QString &slip, const QString &employeeCode);
// The doctor who requested a slip's exams (DoctorName); patient type 'I'
// or 'O'.
QString RequestingDoctor(const QString &refNum, const QString &patientType);
// The employee's row of the password master (LastName, FirstName).
QString EmployeeRecord(const QString &employeeId);

// The cancelled exams paid under an official receipt.
QString CancelledRequestsOfOR(const QString &orNumber);
// The memo rows of a receipt with their advice number (CsNum, AdviseNo).
QString CreditMemoRowsOfOR(const QString &orNumber);
// Draws the credit-memo number (CMAdvisenum); no row when there is no
// counter.
QString DrawCreditMemoNumber();
QString CreditAdviceCount(const QString &orNumber, const QString &itemId);
QString DeleteCreditMemoRowsOfOR(const QString &orNumber);
QString DeleteCreditMemoRowsOfUser(const QString &employeeCode);
// One credit-advice line.
QString SaveCMAdvise(const QString &revenueId, const QString &memoNumber, const QString &orNumber,
                     const QString &patientName, const QString &itemId, double unitPrice, long long quantity,
                     double amount, const QString &employeeCode);
// One memo row (positional: user, slip, item, description, section, amount,
// quantity, receipt).
QString InsertCreditMemoRow(const QString &employeeCode, const QString &slip, const QString &itemId,
                            const QString &description, const QString &revenueId, double amount,
                            double quantity, const QString &orNumber);

// --- Company funds (statements_fund.cpp) ----------------------------------
// The patient's fund accounts for a department, the registered one first:
// AccountNum, FundBalance, CompanyID, SeqNum.
QString FundAllocation(const QString &hospNum, const QString &revenueId);
// The balance (FundBalance) of the account the registration names.
QString FundRegisteredAccount(const QString &hospNum, const QString &idNum, const QString &deptId);
// One company-payment line: registration, hospital number, account, amount,
// slip, DrCr, department, sequence, employee, item.
QString SaveCompanyPayment(const QStringList &values);
// The registration's record of what the fund paid.
QString UpdateFundRegistration(const QString &hospNum, const QString &idNum);
// FundBalance, UtilizedFund and AllocatedFund of the patient's funds.
QString FundBalance(const QString &hospNum, const QString &deptId);
// Amount (the bill after the fund) and HospBill of the registration.
QString FundRemainingBill(const QString &idNum, const QString &deptId);

} // namespace cashier::sql

// --- Cash patients: the cash list, the cash patient window, the hand-over of
// a paid receipt to the out-patient request window, the paid-assessment list.
namespace cashier::sql {

// The paid receipts of the section's group not yet charged, narrowed by the
// start of the patient's name or the receipt number: O.R. number, patient,
// item, item description, amount.
QString CashList(const QString &groupType, const QString &search);
// The walk-in patients whose last name starts with the text, in the order
// the cash patient window reads them: hospital number, registration number,
// last, first and middle name, house, barangay, town, birth date, age,
// civil-status code, sex.
QString CashPatients(const QString &lastName);
// The exams a receipt paid for in the group, not yet charged: Code,
// Description, Price, Quantity, Amount.
QString ReceiptExams(const QString &orNumber, int groupType);
// The paid assessment lines of the section whose patient or receipt starts
// with the text; the patient, receipt and item are the second to fourth
// fields.
QString PaidAssessments(const QString &revenueId, const QString &search);

} // namespace cashier::sql

// --- Professional fees, slip look-ups and the cash back-log ----------------
// (statements_fees.cpp)

namespace cashier::sql {

// What the server holds for one charge slip (admission, code, description,
// quantity, amount, encoder).
QString VerifySlip(const QString &slip);
// The professional-fee census of a period ("mm/dd/yyyy" days) and section,
// by patient name ("Lastname, Firstname M.").
QString DailyCensusPF(const QString &start, const QString &end, const QString &revenueId,
                      const QString &criteria);
// The doctors' fees charged to a visit, and those paid.
QString PFCharges(const QString &idNum);
QString PFPayments(const QString &idNum);
// A visit's official receipt among the department's manual bills, the
// in-patients' daily bill and the out-patients' daily bill.
QString ManualBillOfReceipt(const QString &idNum, const QString &orNum);
QString DailyBillOfReceipt(const QString &idNum, const QString &orNum);
QString OPDailyOutOfReceipt(const QString &idNum, const QString &orNum);
// A visit's payment among the department's manual bills, by its sequence.
QString ManualBillPayment(const QString &sequence, const QString &idNum);
// The same payment held (written unchanged) for the rest of the save's
// transaction.
QString HoldManualBillPayment(const QString &sequence, const QString &idNum);
// The visit's rows of the fee census held (written unchanged) for the rest
// of a manual bill's save: every save of the visit's manual bills holds them
// first, so that one save's look at the visit's receipts comes after
// another's is committed.
QString HoldManualBillVisit(const QString &idNum);
// Records, corrects or deletes a doctor's fee paid by official receipt; the
// ten values in the procedure's order.
QString ManualInsertBill(const QStringList &values);
// The doctors' professional fees of one charge slip.
QString ProfessionalFeesOfSlip(const QString &slip);
// One line of the department's cash assessment with that charge slip.
QString BackLogAssessment(const QString &slip);
// Records a manual receipt against an assessed charge slip.
QString BackEntry(const QString &slip, const QString &orNum);

// --- Discharge notices and clearance (statements_discharge.cpp) --------------

// The discharge notices a section lists, each with its clearance date there.
QString LoadDischargeNotice(const QString &revenueId);
// The laboratory's count (Total) of an admission's pending work for a section.
QString CheckWithPending(const QString &idNum, const QString &revenueId);
// One admission's notice with the admission and the section's clearance.
QString LoadDischargeNoticePatient(const QString &idNum, const QString &revenueId);
QString ClearPatientForDischarge(const QString &idNum, const QString &revenueId, const QString &employee,
                                 const QString &remarks);
// The admission's notice held (written unchanged) for the rest of the
// clearance's transaction: a clearance of the same admission elsewhere waits
// for this one, or this one for it, before reading where the notice stands.
QString HoldDischargeNotice(const QString &idNum);

} // namespace cashier::sql
