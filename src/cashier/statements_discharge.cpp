/*
 * Builds the text of the discharge statements and runs none of them: the section's list of
 * notices, the laboratory's pending count, one admission's notice and its clearance. The hold on a
 * notice is borrowed from the charges statements, so both windows lock it alike.
 */
#include "cashier/statements.h"

#include "charges/statements.h"
#include "platform/database/database.h"

namespace cashier::sql {

using platform::SqlLiteral;

QString LoadDischargeNotice(const QString &revenueId)
{
    return QStringLiteral("Radiology..spRadio_LoadDischargeNotice ") + SqlLiteral(revenueId);
}

QString CheckWithPending(const QString &idNum, const QString &revenueId)
{
    // The admission number is trimmed here, while the two notice procedures below receive it as
    // given.
    return QStringLiteral("LABORATORY..Lab_CheckWithPending %1,%2")
        .arg(SqlLiteral(idNum.trimmed()), SqlLiteral(revenueId));
}

QString LoadDischargeNoticePatient(const QString &idNum, const QString &revenueId)
{
    return QStringLiteral("Radiology..spRadio_LoadDischargeNoticePatient %1, %2")
        .arg(SqlLiteral(idNum), SqlLiteral(revenueId));
}

QString ClearPatientForDischarge(const QString &idNum, const QString &revenueId, const QString &employee,
                                 const QString &remarks)
{
    // All four values go in with one arg call, so a remark containing "%2" stays as typed.
    return QStringLiteral("Radiology..spRadio_ClearPatientForDischarge %1,%2,%3, %4")
        .arg(SqlLiteral(idNum), SqlLiteral(revenueId), SqlLiteral(employee), SqlLiteral(remarks));
}

QString HoldDischargeNotice(const QString &idNum)
{
    // The request windows' save holds the same notice with the same words.
    return charges::sql::HoldDischargeNotice(idNum);
}

} // namespace cashier::sql
