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
// Records, corrects or deletes a doctor's fee paid by official receipt; the
// ten values in the procedure's order.
QString ManualInsertBill(const QStringList &values);
// The doctors' professional fees of one charge slip.
QString ProfessionalFeesOfSlip(const QString &slip);
// One line of the department's cash assessment with that charge slip.
QString BackLogAssessment(const QString &slip);
// Records a manual receipt against an assessed charge slip.
QString BackEntry(const QString &slip, const QString &orNum);

} // namespace cashier::sql
