/*
 * Two independent checks: one only compares the texts it is given, the other reads a row and may
 * write to it through the caller's connection.
 */
#include "app/command_checks.h"

#include "app/statements.h"
namespace app {

ChargeRefusal OutpatientChargeRefusal(const QString &billingDate, const QString &serverToday,
                                      const QString &hospitalNumber, const QString &accountNum,
                                      bool personalAccountsRefused)
{
    // Tested first, so a closed bill is the reason given when both refusals apply.
    if (!billingDate.isEmpty() && billingDate == serverToday) return ChargeRefusal::ClosedBill;
    if (personalAccountsRefused && hospitalNumber == accountNum) return ChargeRefusal::PersonalAccount;
    return ChargeRefusal::None;
}

bool RepairDepartmentCode(platform::Connection &db, const QString &revenueId)
{
    platform::Recordset rs = db.Execute(statements::RevenueDepartmentCode(revenueId));
    // Eof is asked before the field is read; a code of blanks counts as missing.
    if (rs.Eof() || !rs.Text(QStringLiteral("DepartmentCode")).trimmed().isEmpty()) return false;
    db.Execute(statements::RevenueOwnDepartmentCode(revenueId));
    return true;
}

} // namespace app
