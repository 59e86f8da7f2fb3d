#pragma once
// Every statement of the cashier's windows: funds, discharge notices and
// clearance, credit memos, ledgers, reprints, professional fees and the cash
// patients' lists. Every value goes in through platform::SqlLiteral. Each
// window's statements are defined in a statements_<topic>.cpp of their own.

#include "common/statements.h"

#include <QString>

namespace cashier::sql {

using common::statements::LogUserUpdate;

// --- Discharge notices and clearance (statements_discharge.cpp) --------------

// The discharge notices a section lists, each with its clearance date there.
QString LoadDischargeNotice(const QString &revenueId);
// The laboratory's count (Total) of an admission's pending work for a section.
QString CheckWithPending(const QString &idNum, const QString &revenueId);
// One admission's notice with the admission and the section's clearance.
QString LoadDischargeNoticePatient(const QString &idNum, const QString &revenueId);
QString ClearPatientForDischarge(const QString &idNum, const QString &revenueId, const QString &employee,
                                 const QString &remarks);
// The header of a patient's ledger: institution, patient, account, stay.
QString PatientInfoForSoa(const QString &hospNum, const QString &idNum);

} // namespace cashier::sql
