#include "reports/statements.h"

#include "platform/database/database.h"

namespace reports::sql {

QString WardRequestForUpdate(const QString &requestNum)
{
    return QStringLiteral("SELECT * FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ") +
           platform::SqlLiteral(requestNum);
}

} // namespace reports::sql
