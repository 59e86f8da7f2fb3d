/*
 * Shared readings of the session and of grid cells, so that one cell gives the same value in each
 * statement it feeds. Nothing is kept here: the user lookups read the program's globals at the
 * time of the call, and only the name lookup may query the database.
 */
#include "charges/save_values.h"

#include "charges/statements.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "platform/vb/vb.h"

namespace charges {

QString RecordingUser()
{
    return common::Prog.SetupLoginID ? common::Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
}

QString LoggedInEmployee()
{
    return common::UserEmployeeCode();
}

QString LoggedInEmployeeName()
{
    // A connected current-user component answers without a query. Otherwise the name is read by
    // employee code, and no row gives an empty string.
    if (const auto &user = components::Program.CurrentUser; user && user->Connected)
        return user->employeename();
    const platform::Recordset rs = common::Open(sql::EmployeeName(common::UserEmployeeCode()));
    return rs.Eof() ? QString() : rs.Text(0);
}

QString AmountText(const QString &cell)
{
    return platform::vb::Format(QVariant(cell), QStringLiteral("0.00"));
}

bool ReadsAboveZero(const QString &cell)
{
    return platform::vb::Val(cell) > 0;
}

bool IsDoctorDepartment(const QString &department)
{
    // The codes are compared exactly, letter case included.
    return department == QLatin1String("RS") || department == QLatin1String("SN") ||
           department == QLatin1String("RD") || department == QLatin1String("MD");
}

bool NamesDoctor(const QString &code)
{
    return !code.isEmpty() && code != QLatin1String("0");
}

bool ReadsRoutine(const QString &type)
{
    return type == QLatin1String("Routine") || type.trimmed().isEmpty();
}

QString StatFlagOf(const QString &type)
{
    return ReadsRoutine(type) ? QStringLiteral("0") : QStringLiteral("1");
}

QString StatTypeOf(const QString &type)
{
    // The same test as in StatFlagOf keeps the pair in step: "Stat" gives "1" and "Stat", a blank
    // cell "0" and "0".
    return ReadsRoutine(type) ? QStringLiteral("0") : type;
}

QString Backticked(const QString &text)
{
    // replace() changes its string in place, so it works on a copy.
    return QString(text).replace(QLatin1Char('\''), QLatin1Char('`'));
}

} // namespace charges
