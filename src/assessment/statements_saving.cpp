// The statements of saving an assessment, its numbering, charge slips and
// quotations.
#include "assessment/statements.h"

#include "platform/database/database.h"

namespace assessment::sql {

using platform::SqlLiteral;

QString RevokeQuotation(const QString &number, const QString &revenueId)
{
    return QStringLiteral("RADIOLOGY..spAssess_Revoke 'NULL',%1,%2")
        .arg(SqlLiteral(number), SqlLiteral(revenueId));
}

} // namespace assessment::sql
