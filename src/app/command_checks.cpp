#include "app/command_checks.h"

namespace app {

ChargeRefusal OutpatientChargeRefusal(const QString &billingDate, const QString &serverToday,
                                      const QString &hospitalNumber, const QString &accountNum,
                                      bool personalAccountsRefused)
{
    if (!billingDate.isEmpty() && billingDate == serverToday) return ChargeRefusal::ClosedBill;
    if (personalAccountsRefused && hospitalNumber == accountNum) return ChargeRefusal::PersonalAccount;
    return ChargeRefusal::None;
}

bool RepairDepartmentCode(platform::Connection &db, const QString &revenueId)
{
    const QString where = QStringLiteral(" WHERE RevenueID = ") + platform::SqlLiteral(revenueId);
    platform::Recordset rs =
        db.Execute(QStringLiteral("SELECT DepartmentCode FROM Build_File..tbcorevenuecode") + where);
    if (rs.Eof() || !rs.Text(QStringLiteral("DepartmentCode")).trimmed().isEmpty()) return false;
    db.Execute(QStringLiteral("UPDATE Build_File..tbcorevenuecode SET DepartmentCode = RevenueID") + where);
    return true;
}

} // namespace app
