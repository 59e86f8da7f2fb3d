#pragma once
// Every statement of the cashier's windows: funds, discharge notices and
// clearance, credit memos, ledgers, reprints, professional fees and the cash
// patients' lists. Every value goes in through platform::SqlLiteral. Each
// window's statements are defined in a statements_<topic>.cpp of their own.

#include "common/statements.h"

#include <QString>

namespace cashier::sql {

using common::statements::LogUserUpdate;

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
