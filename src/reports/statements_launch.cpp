/*
 * Builds the film waste call for a period. Unlike FilmsWasted, it sends `to` as a third value even
 * when that is empty.
 */
#include "platform/database/database.h"
#include "reports/statements.h"

namespace reports::sql {

QString InOutDailyWaste(const QString &from, const QString &employeeCode, const QString &to)
{
    return QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep_Waste ") + platform::SqlLiteral(from) +
           QStringLiteral(",") + platform::SqlLiteral(employeeCode) + QStringLiteral(",") +
           platform::SqlLiteral(to);
}

} // namespace reports::sql
