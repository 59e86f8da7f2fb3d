/*
 * Builds the two census calls for one day. Each sends an empty second value after the day, so both
 * procedures get two arguments.
 */
#include "reports/statements.h"

#include "platform/database/database.h"

namespace reports::sql {

QString CensusAllPatients(const QString &day)
{
    return QStringLiteral("Patient_Data..sp_adm_censusallpatient ") + platform::SqlLiterals({day, QString()});
}

QString CensusByStation(const QString &day)
{
    return QStringLiteral("Patient_Data..sp_adm_censusbystation ") + platform::SqlLiterals({day, QString()});
}

} // namespace reports::sql
