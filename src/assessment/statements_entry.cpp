// The assessment window's entry statements: the default film and the
// patient's addresses.
#include "assessment/statements.h"

#include "platform/database/database.h"

namespace assessment::sql {

using platform::SqlLiteral;

QString DefaultFilm(const QString &examCode, const QString &section)
{
    return QStringLiteral("SELECT * FROM Radiology..tbInvDefaultFilm WHERE ItemID = %1 and DepartmentID = %2")
        .arg(SqlLiteral(examCode), SqlLiteral(section));
}

QString PatientEmailAddresses(const QString &hospNum)
{
    return QStringLiteral(
               "select TOP 3 EmailAddress,HospNum from radiology..tbRISPatientEmailAddresses where "
               "HospNum = %1")
        .arg(SqlLiteral(hospNum));
}

} // namespace assessment::sql
