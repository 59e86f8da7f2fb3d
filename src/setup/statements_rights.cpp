// The statements of the user-rights, verification-rights and program access
// windows.
#include "setup/statements.h"

#include "platform/database/database.h"

using platform::SqlLiteral;

namespace setup::sql {

namespace {
// The procedures' values: quoted and separated by a comma, no blank.
QString values(const QStringList &list)
{
    // The procedure calls below pass their values by position, so the order of the list is the
    // order of the parameters.
    return platform::SqlLiterals(list);
}
} // namespace

// Limited to rows with status A and sorted by description, so the database fixes the order in
// which the rights arrive.
QString RightsMaster()
{
    return QStringLiteral(
        "Select * From  RADIOLOGY..tbRadioUserSettings Where Status = 'A' Order by Description");
}

QString RadioSections()
{
    return QStringLiteral("Select * From  RADIOLOGY..tbRadioSection Where Status = 'A'");
}

QString VerifySections()
{
    return QStringLiteral("SELECT GType,Description,RevenueID from Radiology..tbRadiologyRevenues");
}

// The user-rights table leads the join. An employee with user rights but no verification row still
// yields a row, with EmployeeId and Access both NULL; an employee without user rights yields none.
// Callers must therefore expect NULL as well as an empty result.
QString SavedVerifyAccess(const QString &employee)
{
    return QStringLiteral(
               "select R.EmployeeId, Access from RADIOLOGY..tbRadioUserRights E Left Join "
               "Radiology..tbVerifyRights R on E.EmployeeID = R.EmployeeId WHERE E.EmployeeID = ") +
           SqlLiteral(employee);
}

// The employee whose rights change comes first and the one who saves them last; swapping the two
// would still make a valid statement.
QString SaveUserRights(const QString &employee, const QString &rights, const QString &sections,
                       const QString &saver)
{
    return QStringLiteral("RADIOLOGY..spRadio_SaveUserRights ") + values({employee, rights, sections, saver});
}

QString SaveVerifyRights(const QString &employee, const QString &access, const QString &saver)
{
    return QStringLiteral("RADIOLOGY..[spRadio_SaveVerify] ") + values({employee, access, saver});
}

// The search text goes to the procedure as a quoted literal with no wildcards added here.
QString ProgramAccess(const QString &search)
{
    return QStringLiteral("RADIOLOGY..spRadio_SearchProgramAccess ") + SqlLiteral(search);
}

QString SaveProgramSettings(const QString &mode, const QString &code, const QString &description,
                            const QString &status)
{
    return QStringLiteral("RADIOLOGY..spRadio_SaveProgramSettings ") +
           values({mode, code, description, status});
}

} // namespace setup::sql
