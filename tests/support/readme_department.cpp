/*
 * Makes a department by running the guide's own SQL, so a statement that no longer works there
 * fails the tests that use it. Department's constructor drives the work: it names the roles, runs
 * the superuser's block, creates the schema as the owner and then runs the owner's block. Each
 * block passes through Roles::named on its way to psql, so the names must be set first. Errors are
 * thrown, except in the roles' destructor, which reports them as test failures.
 */
#include "support/readme_department.h"

#include "server/pg/schema.h"
#include "support/documents.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <stdexcept>

namespace readmedept {

// Looked up letter for letter in the guide: rewording a block's first line there means changing it
// here too.
const char *const SuperuserBlock = "-- As a superuser of the server:";
const char *const OwnerBlock = "-- As radiology_owner, in the database radiology, after risql --department:";

QString block(const QString &firstLine)
{
    const QString text = documents::Text(QLatin1String(documents::DepartmentServer));
    // The line break after `firstLine` makes the whole line match, not just its beginning.
    const QString opening = QStringLiteral("```sql\n") + firstLine + QLatin1Char('\n');
    const qsizetype start = text.indexOf(opening);
    const qsizetype end = text.indexOf(QStringLiteral("\n```"), start + opening.size());
    if (start < 0 || end < 0)
        throw std::runtime_error(
            (QLatin1String(documents::DepartmentServer) + " has no SQL block beginning " + firstLine)
                .toStdString());
    // The 7 skips "```sql" and its line break; the + 1 keeps the line break before the closing
    // fence. With start 100 and end 180 this takes 74 characters, 107 to 180.
    return text.mid(start + 7, end - start - 7 + 1);
}

void psql(const server::pg::Settings &cluster, const QString &user, const QString &database,
          const QString &sql)
{
    QProcess p;
    // psql writes its errors to standard error; merged, they reach the exception's text below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // -X keeps a user's psqlrc out of the run. Without ON_ERROR_STOP psql would go on after a
    // failed statement and still exit with 0.
    p.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), cluster.host, QStringLiteral("-p"),
             QString::number(cluster.port), QStringLiteral("-U"), user, QStringLiteral("-d"), database});
    p.write(sql.toUtf8());
    // psql reads its script to the end of input; with the channel open it would wait for more
    // until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            ("psql as " + user + " failed: " + QString::fromUtf8(p.readAll())).toStdString());
}

Roles::~Roles()
{
    // Empty until nameAfter has succeeded, so there is nothing to drop.
    if (database.isEmpty()) return;
    try {
        server::pg::Link admin(pgtest::clusterSettings());
        for (const QString &role : {workstation, owner})
            admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(server::pg::quotedIdentifier(role)));
    } catch (const std::exception &e) {
        // An exception leaving a destructor would end the whole test program.
        ADD_FAILURE() << "The test's roles were not dropped: " << e.what();
    }
}

void Roles::nameAfter(const QString &name)
{
    // simplified() turns line breaks into single spaces, so the rule is found however the guide
    // wraps it.
    const QString text = documents::Text(QLatin1String(documents::DepartmentServer)).simplified();
    static const QRegularExpression rule(
        QStringLiteral("in the database `(\\w+)`, runs them with every `radiology` replaced by `\\1`"));
    if (!rule.match(text).hasMatch())
        throw std::runtime_error(std::string(documents::DepartmentServer) +
                                 " does not say how a second department on the server names its roles");
    // Must be set before the two calls below, since named() puts it in.
    database = name;
    owner = named(QStringLiteral("radiology_owner"));
    workstation = named(QStringLiteral("radiology_workstation"));
}

QString Roles::named(const QString &sql) const
{
    // For a database dept7, radiology_owner becomes dept7_owner, while radiology_reports stays,
    // because no word ends before its underscore.
    QString text = sql;
    // The database's name alone and as its roles' first part; "RADIOLOGY",
    // the schema, is another word.
    text.replace(QRegularExpression(QStringLiteral("\\bradiology(?=_owner\\b|_workstation\\b|\\b)")),
                 database);
    return text;
}

Department::Department()
{
    {
        server::pg::Link admin(pgtest::clusterSettings());
        // The test's database already exists under this name, and the guide's block has to start
        // without it. FORCE ends sessions still connected to it.
        admin.exec(
            QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(server::pg::quotedIdentifier(place.name())));
    }
    roles.nameAfter(place.name());
    asSuperuser(QLatin1String(SuperuserBlock));
    owner = place.settings();
    owner.user = roles.owner;
    // The department's zone set as the README tells (risql --department
    // --time-zone): the test's own, so that its working morning is the
    // server's whatever zone the test runs in.
    server::pg::createDepartment(owner, true, {}, QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    // Runs after createDepartment, as the guide's order has it.
    psql(place.settings(), roles.owner, place.name(), roles.named(block(QLatin1String(OwnerBlock))));
    workstation = place.settings();
    workstation.user = roles.workstation;
}

void Department::asSuperuser(const QString &firstLine) const
{
    // The superuser's block runs while the department's database is dropped, so psql connects to
    // postgres instead.
    const QString database =
        firstLine == QLatin1String(SuperuserBlock) ? QStringLiteral("postgres") : place.name();
    psql(place.settings(), QStringLiteral("postgres"), database, roles.named(block(firstLine)));
}

} // namespace readmedept
