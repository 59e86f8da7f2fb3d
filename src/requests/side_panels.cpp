/*
 * Small rules for the side panels that keep no state; only the charge-slip check reads the
 * database.
 */
#include "requests/side_panels.h"

#include "requests/statements.h"

#include "common/clsfunction.h"
#include "platform/database/database.h"

namespace requests {

bool EmailAddressValid(const QString &address)
{
    if (address.isEmpty()) return false;
    clsFunction check;
    return check.ValidEmail(address);
}

std::vector<int> InvalidEmailBoxes(const QStringList &boxes)
{
    std::vector<int> invalid;
    // Positions count from 0: with boxes "", "bad" and a valid address, and "bad" refused by the
    // check, the result holds just 1.
    for (int i = 0; i < boxes.size(); ++i)
        if (!boxes[i].isEmpty() && !EmailAddressValid(boxes[i])) invalid.push_back(i);
    return invalid;
}

bool RadTechPicksOnClick(int gridRows)
{
    // Seven rows, the heading and six names, still pick on a single click; eight do not.
    return gridRows < 8;
}

ChargeSlipCheck CheckEmailChargeSlip(platform::Connection &db, const QString &slip)
{
    ChargeSlipCheck check;
    if (slip.trimmed().isEmpty()) return check;
    platform::Recordset rs = db.Execute(sql::EmailChargeSlipRequests(slip));
    if (!rs.IsOpen() || rs.RecordCount() <= 0) return check;
    check.found = true;
    // Only the exact text "1" counts. Three requests of which two read "1" give found true and
    // emailCharged 2; found alone says that the slip exists.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Text(QStringLiteral("isEmailCharge")) == QLatin1String("1")) ++check.emailCharged;
    return check;
}

QString ScheduleAddress(const QString &house, const QString &barangay, const QString &town)
{
    return house + QStringLiteral(", ") + barangay + QStringLiteral(", ") + town;
}

} // namespace requests
