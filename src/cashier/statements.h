#pragma once
// Every statement of the cashier's windows: funds, discharge notices and
// clearance, credit memos, ledgers, reprints, professional fees and the cash
// patients' lists. Every value goes in through platform::SqlLiteral. Each
// window's statements are defined in a statements_<topic>.cpp of their own.

#include "common/statements.h"

#include <QString>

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

} // namespace cashier::sql
