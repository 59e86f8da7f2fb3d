/*
 * Builds the text of the ward request query; running it is left to the caller.
 */
#include "reports/statements.h"

#include "platform/database/database.h"

namespace reports::sql {

QString WardRequestForUpdate(const QString &requestNum)
{
    // ISNULL lets rows with a NULL status count as blank ones.
    return QStringLiteral("SELECT * FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ") +
           platform::SqlLiteral(requestNum) + QStringLiteral(" AND ISNULL(RecordStatus, '') IN ('', 'P')");
}

} // namespace reports::sql
