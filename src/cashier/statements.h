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
