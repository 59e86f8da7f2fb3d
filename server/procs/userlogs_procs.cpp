// The user-log viewer's search: the log-ins of the program's users (or the
// communication module's log) for a search text, a span of days and a
// section, and the check of one listed row.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

#include <QDate>

namespace server {

using namespace procs;

namespace {

// What the viewer sends as its department: the communication module's log
// ("COMMU_MOD"; the printed list sends "COMMU"), every section (""), or a
// section's code.
bool communicationModule(const QString &department)
{
    return department.compare(QLatin1String("COMMU_MOD"), Qt::CaseInsensitive) == 0 ||
           department.compare(QLatin1String("COMMU"), Qt::CaseInsensitive) == 0;
}

// A date box's text ("12/13/2026"); a date box half typed gives no date,
// which leaves that end of the span open.
QDate logBoxDay(const QString &text)
{
    const QString day = text.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const char *format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(day, QLatin1String(format));
        if (date.isValid()) return date;
    }
    return {};
}

QString logDayStart(const QDate &date)
{
    return lit(date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"));
}

// " AND column lies on the days from..to", each end only when it is a date.
QString daysCondition(const QString &column, const QString &from, const QString &to)
{
    QString condition;
    const QDate first = logBoxDay(from), last = logBoxDay(to);
    if (first.isValid()) condition += QStringLiteral(" AND %1 >= %2").arg(column, logDayStart(first));
    if (last.isValid()) condition += QStringLiteral(" AND %1 < %2").arg(column, logDayStart(last.addDays(1)));
    return condition;
}

// The employees a search names: by the start of the code or of the last
// name, or "last name, first name"; and, for a section, only those whose
// section list holds it. Empty optional: no one is singled out (every log).
std::optional<QStringList> searchedEmployees(ProcedureContext &ctx, const QString &text,
                                             const QString &section)
{
    if (text.isEmpty() && section.isEmpty()) return std::nullopt;
    QString sql = QStringLiteral("SELECT p.EmployeeID FROM PASSWORD..tbPasswordMain p");
    QStringList where;
    if (!section.isEmpty()) {
        sql += QStringLiteral(" JOIN RADIOLOGY..tbRadioUserRights r ON r.EmployeeID = p.EmployeeID");
        where << QStringLiteral("'|' + ISNULL(r.RadioSectionID, '') + '|' LIKE %1")
                     .arg(lit(QStringLiteral("%|") + section + QStringLiteral("|%")));
    }
    if (!text.isEmpty()) {
        where << QStringLiteral("(p.EmployeeID LIKE %1 OR %2 OR %3)")
                     .arg(prefixLike(text), platform::SqlNameStarts(QStringLiteral("p.LastName"), text),
                          platform::SqlNameStarts(platform::SqlSurnameFirst(QStringLiteral("p.LastName"),
                                                                            QStringLiteral("p.FirstName")),
                                                  text));
    }
    sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QStringList employees;
    const ResultSet rs = ctx.queryOne(sql);
    for (const auto &row : rs.rows)
        employees << lit(row.at(0).toString());
    return employees;
}

QString employeeCondition(const QString &column, const std::optional<QStringList> &employees)
{
    if (!employees) return {};
    if (employees->isEmpty()) return QStringLiteral(" AND 1 = 0");
    return QStringLiteral(" AND %1 IN (%2)").arg(column, employees->join(QLatin1Char(',')));
}

// The name of the log's employee (aliased p), last name first.
QString userName()
{
    return platform::SqlSurnameFirst(QStringLiteral("p.LastName"), QStringLiteral("p.FirstName"),
                                     QStringLiteral("p.MiddleName"));
}

// The program's log: code, user id (initials), name, log-in, log-out, what
// was done, and the row's sequence.
QString programLog(const QString &condition)
{
    return QStringLiteral(
               "SELECT l.EmployeeID, ISNULL(p.Initial, '') AS UserID, "
               "ISNULL(%1, '') "
               "AS UserName, l.LogInDate AS LoginDate, l.LogOutDate AS LogoutDate, l.Remarks AS Activities, "
               "l.logsequence AS LogSequence "
               "FROM RADIOLOGY..tbRadiology_UserLogin l LEFT JOIN PASSWORD..tbPasswordMain p "
               "ON p.EmployeeID = l.EmployeeID WHERE 1 = 1")
               .arg(userName()) +
           condition + QStringLiteral(" ORDER BY l.LogInDate DESC, l.logsequence DESC");
}

// The communication module's log under the program log's column names:
// code, user id, when, name, no log-out, what was done.
QString communicationLog(const QString &condition)
{
    return QStringLiteral("SELECT c.EmployeeID, ISNULL(p.Initial, '') AS UserID, c.LogDate AS LoginDate, "
                          "ISNULL(%1, '') "
                          "AS UserName, NULL AS LogoutDate, c.Activities, c.LogID AS LogSequence "
                          "FROM RADIOLOGY..tbRadiology_CommuLog c LEFT JOIN PASSWORD..tbPasswordMain p "
                          "ON p.EmployeeID = c.EmployeeID WHERE 1 = 1")
               .arg(userName()) +
           condition + QStringLiteral(" ORDER BY c.LogDate DESC, c.LogID DESC");
}

// Mode, search text (mode 2: the row's user id), first day, last day, the
// row's code (mode 2), department. Mode 1 lists the log; mode 2 gives the
// listed row's log-ins back when the row is still there (the code's rows of
// those days, with the user id the row showed).
void searchUser(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radiology..sp_Radiology_Search_User"), {6});
    const QString mode = argText(args, 0).trimmed();
    const QString department = argText(args, 5).trimmed();
    const bool communication = communicationModule(department);
    const QString when = communication ? QStringLiteral("c.LogDate") : QStringLiteral("l.LogInDate");
    const QString who = communication ? QStringLiteral("c.EmployeeID") : QStringLiteral("l.EmployeeID");
    QString condition = daysCondition(when, argText(args, 2), argText(args, 3));
    if (mode == QLatin1String("2")) {
        condition += QStringLiteral(" AND %1 = %2 AND ISNULL(p.Initial, '') = %3")
                         .arg(who, lit(argText(args, 4).trimmed()), lit(argText(args, 1).trimmed()));
    } else {
        const QString section = communication ? QString() : department;
        condition += employeeCondition(who, searchedEmployees(ctx, argText(args, 1).trimmed(), section));
    }
    returnQuery(ctx, communication ? communicationLog(condition) : programLog(condition));
}

} // namespace

void registerUserLogProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("Radiology..sp_Radiology_Search_User"), searchUser);
}

} // namespace server
