// The statements of the user-log viewer.
#include "setup/statements.h"

#include "platform/database/database.h"

using platform::SqlLiterals;

namespace setup::sql {

// The leading "1" selects the list. The procedure takes its values by position, so the fifth
// place, which CheckUserLogRow fills with a code, is sent empty to keep the department sixth.
QString SearchUserLogs(const QString &search, const QString &startDate, const QString &endDate,
                       const QString &department)
{
    return QStringLiteral("Radiology..sp_Radiology_Search_User ") +
           SqlLiterals({QStringLiteral("1"), search, startDate, endDate, QString(), department});
}

// The leading "2" selects the check of one row. The user id takes the place that holds the search
// text in the list call.
QString CheckUserLogRow(const QString &userId, const QString &startDate, const QString &endDate,
                        const QString &code, const QString &department)
{
    return QStringLiteral("Radiology..sp_Radiology_Search_User ") +
           SqlLiterals({QStringLiteral("2"), userId, startDate, endDate, code, department});
}

} // namespace setup::sql
