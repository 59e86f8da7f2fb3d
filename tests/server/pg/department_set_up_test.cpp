// The department server set up as its guide (docs/department-server.md)
// says, its SQL read from the guide, the owner and the workstations logging in under
// the roles it makes (never the cluster's superuser):
// - the owner sees its own department's workstations and may end their
//   connections: the zone is not changed under them and the upgrade waits
//   for those of an older release (ending the idle ones). Under an older
//   set-up whose owner may not see into the workstations' sessions, each
//   such session still counts as a workstation connected, named by its
//   user and its program;
// - two departments on one server, each with the roles the guide names
//   after its database, reach neither the other's tables nor its sessions,
//   and the upgrade of one leaves the other as it was;
// - with the server logging every statement, the guide's settings for the
//   workstations' role keep a changed password's hash out of the log;
// - the guide's backup lines, run as they stand: the dump is its maker's
//   alone whatever the umask, and the restore brings the department back,
//   its zone with it.
#include "common/password_check.h"
#include "common/session.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "server/pg/schema.h"
#include "support/documents.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/readme_department.h"
#include "tools/risql_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::DbError;
using server::pg::Link;
using server::pg::Settings;

// A workstation's connection made by libpq alone, under the name `program`
// gives it (last release's "radiology", or a release's own name), standing
// idle until it is closed.
class IdleConnection {
public:
    IdleConnection(const Settings &settings, const QString &program)
    {
        const QByteArray info =
            (settings.conninfo() + QStringLiteral(" application_name='%1'").arg(program)).toUtf8();
        conn_ = PQconnectdb(info.constData());
        EXPECT_EQ(PQstatus(conn_), CONNECTION_OK) << PQerrorMessage(conn_);
    }
    ~IdleConnection() { PQfinish(conn_); }
    IdleConnection(const IdleConnection &) = delete;
    IdleConnection &operator=(const IdleConnection &) = delete;
    // Whether the server still serves it.
    bool served()
    {
        PGresult *r = PQexec(conn_, "SELECT 1");
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        return ok;
    }

private:
    PGconn *conn_ = nullptr;
};

QString programFunctions(const Settings &owner)
{
    Link link(owner);
    return link.exec(QStringLiteral("SELECT value FROM rad.rad_server WHERE name = 'program functions'"))
        .rows.at(0)
        .at(0)
        .toString();
}

// The database as an older release left it: its functions not this
// release's, so that the owner's next risql --department upgrades it.
void leftByAnOlderRelease(const Settings &owner)
{
    Link link(owner);
    link.exec(QStringLiteral(
        "UPDATE rad.rad_server SET value = 'an older release' WHERE name = 'program functions'"));
}

// The upgrade's refusal, run by the owner without waiting; empty when it
// upgraded.
QString upgradeRefusal(const Settings &owner)
{
    server::schema::UpgradeOptions atOnce;
    atOnce.waitLimit = std::chrono::milliseconds(0);
    try {
        server::pg::createDepartment(owner, false, atOnce);
    } catch (const DbError &e) {
        return e.Description();
    }
    return {};
}

QStringList ownersRisqlArgs(const Settings &s)
{
    return {QStringLiteral("--department"),
            QStringLiteral("--host"),
            s.host,
            QStringLiteral("--port"),
            QString::number(s.port),
            QStringLiteral("--database"),
            s.database,
            QStringLiteral("--user"),
            s.user};
}

struct Arrangement {
    const char *name;
    bool ownerAMember; // the guide's GRANT <workstation role> TO <owner> in force
};

const Arrangement Arrangements[] = {
    {"the guide's set-up", true},
    {"an older set-up whose owner is no member of the workstations' role", false},
};

TEST(DepartmentSetUp, WorkstationsTheOwnerSeesOrMayNotSeeIntoHoldTheZoneAndTheUpgrade)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) << "risql is not built";
    const QString release = server::schema::releaseName(server::pg::programLevel());
    for (const Arrangement &setUp : Arrangements) {
        SCOPED_TRACE(setUp.name);
        readmedept::Department d;
        if (!setUp.ownerAMember) {
            Link admin(pgtest::clusterSettings());
            admin.exec(QStringLiteral("REVOKE %1 FROM %2")
                           .arg(server::pg::quotedIdentifier(d.roles.workstation),
                                server::pg::quotedIdentifier(d.roles.owner)));
        }
        const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        const QString otherZone = zone == QLatin1String("Asia/Tokyo") ? QStringLiteral("Europe/Lisbon")
                                                                      : QStringLiteral("Asia/Tokyo");

        // Two workstations of this release at work: the zone's change is
        // refused, naming both, and the zone stays.
        {
            server::PgConnection first(d.workstation), second(d.workstation);
            first.Open();
            second.Open();
            const ToolRun run = risql(ownersRisqlArgs(d.owner) << QStringLiteral("--time-zone") << otherZone);
            EXPECT_EQ(run.exitCode, 1) << run.out.toStdString() << run.err.toStdString();
            EXPECT_TRUE(
                run.err.contains(QStringLiteral("was not set to %1: 2 workstations of the program are "
                                                "connected")
                                     .arg(otherZone)))
                << run.err.toStdString();
            EXPECT_EQ(run.err.count(QStringLiteral("user %1").arg(d.roles.workstation)), 2)
                << run.err.toStdString();
            EXPECT_EQ(run.err.count(release), 2) << run.err.toStdString();
            EXPECT_EQ(Link(d.owner).departmentZone(), zone);
        }

        // A workstation of last release, standing idle, names no release
        // and checks nothing: the upgrade waits for it, here not at all,
        // and refuses naming it, nothing changed.
        leftByAnOlderRelease(d.owner);
        {
            IdleConnection lastRelease(d.workstation, QStringLiteral("radiology"));
            const QString refusal = upgradeRefusal(d.owner);
            EXPECT_TRUE(refusal.contains(QStringLiteral("was not upgraded: 1 workstation of an older release "
                                                        "is still connected")))
                << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(QStringLiteral("(radiology"))) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(QStringLiteral("user %1").arg(d.roles.workstation)))
                << refusal.toStdString();
            EXPECT_EQ(programFunctions(d.owner), QStringLiteral("an older release"));
        }

        // One of an older release that names it, standing idle, checks the
        // schema at its next act: the owner that sees it idle ends its
        // connection and upgrades; one that may not see whether it is
        // idle (it may be saving) waits for it.
        {
            IdleConnection older(d.workstation, QStringLiteral("radiology 1-00000000"));
            const QString refusal = upgradeRefusal(d.owner);
            if (setUp.ownerAMember) {
                EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
                EXPECT_NE(programFunctions(d.owner), QStringLiteral("an older release"));
                EXPECT_FALSE(older.served());
            } else {
                EXPECT_TRUE(refusal.contains(QStringLiteral("1 workstation of an older release is still "
                                                            "connected (a connection of user %1 (radiology "
                                                            "1-00000000)")
                                                 .arg(d.roles.workstation)))
                    << refusal.toStdString();
                EXPECT_TRUE(refusal.contains(
                    QStringLiteral("GRANT %1 TO %2 shows it").arg(d.roles.workstation, d.roles.owner)))
                    << refusal.toStdString();
                EXPECT_EQ(programFunctions(d.owner), QStringLiteral("an older release"));
                EXPECT_TRUE(older.served());
            }
        }
    }
}

// A role's connection to a database of another department is refused.
QString connectionRefusal(const Settings &department, const QString &role)
{
    Settings s = department;
    s.user = role;
    try {
        Link link(s);
    } catch (const DbError &e) {
        return e.Description();
    }
    return {};
}

TEST(DepartmentSetUp, TwoDepartmentsOnOneServerReachNeitherTheOthersTablesNorItsSessionsNorItsUpgrade)
{
    readmedept::Department a, b;
    EXPECT_NE(a.roles.owner, b.roles.owner);
    EXPECT_NE(a.roles.workstation, b.roles.workstation);
    for (const auto &[from, to] : {std::pair{&a, &b}, std::pair{&b, &a}})
        for (const QString &role : {from->roles.workstation, from->roles.owner}) {
            SCOPED_TRACE(role.toStdString() + " on " + to->place.name().toStdString());
            EXPECT_TRUE(connectionRefusal(to->place.settings(), role)
                            .contains(QStringLiteral("permission denied for database")));
        }

    // A's owner may end none of B's workstations' connections.
    IdleConnection atWorkInB(b.workstation, server::schema::releaseName(server::pg::programLevel()));
    Link bWorkstation(b.workstation);
    const int pid = bWorkstation.exec(QStringLiteral("SELECT pg_backend_pid()")).rows.at(0).at(0).toInt();
    QString refused;
    try {
        Link(a.owner).exec(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {pid});
    } catch (const DbError &e) {
        refused = e.Description();
    }
    EXPECT_TRUE(refused.contains(QStringLiteral("must be a member of the role"))) << refused.toStdString();

    // A upgraded while B's workstations work: B as it was.
    const auto recorded = [](const Settings &owner) {
        Link link(owner);
        QStringList all;
        for (const auto &row :
             link.exec(
                     QStringLiteral("SELECT name || '=' || version FROM rad.rad_schema UNION ALL SELECT name "
                                    "|| '=' || value FROM rad.rad_server ORDER BY 1"))
                 .rows)
            all << row.at(0).toString();
        return all;
    };
    leftByAnOlderRelease(a.owner);
    leftByAnOlderRelease(b.owner);
    const QStringList bBefore = recorded(b.owner);
    EXPECT_EQ(upgradeRefusal(a.owner), QString());
    EXPECT_NE(programFunctions(a.owner), QStringLiteral("an older release"));
    EXPECT_EQ(recorded(b.owner), bBefore);
    EXPECT_TRUE(atWorkInB.served());
    EXPECT_EQ(bWorkstation.exec(QStringLiteral("SELECT 1")).rows.at(0).at(0).toInt(), 1);
}

// The cluster's log, read by its superuser from where a test started.
class ServerLog {
public:
    ServerLog()
    {
        Link admin(pgtest::clusterSettings());
        const QString data = admin.exec(QStringLiteral("SELECT current_setting('data_directory')"))
                                 .rows.at(0)
                                 .at(0)
                                 .toString();
        // scripts/pg-cluster logs beside the data folder.
        path_ = data.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/log");
        from_ = size(admin);
    }
    // What the server logged since.
    QString since() const
    {
        Link admin(pgtest::clusterSettings());
        const qlonglong to = size(admin);
        // Read as bytes: a line of another test's database may be in
        // another encoding.
        return admin
            .exec(QStringLiteral("SELECT encode(pg_read_binary_file($1, $2, $3), 'escape')"),
                  {path_, from_, to - from_})
            .rows.at(0)
            .at(0)
            .toString();
    }

private:
    qlonglong size(Link &admin) const
    {
        return admin.exec(QStringLiteral("SELECT size FROM pg_stat_file($1)"), {path_})
            .rows.at(0)
            .at(0)
            .toLongLong();
    }
    QString path_;
    qlonglong from_ = 0;
};

class DepartmentLog : public ::testing::Test {
protected:
    void TearDown() override { ResetProgram(); }

    // Employee 3001 changes his password from `from` to `to` through the
    // program at a workstation under the workstations' role; the hash
    // stored.
    QString changedHash(const QString &from, const QString &to)
    {
        auto connection = std::make_shared<server::PgConnection>(d.workstation);
        connection->Open();
        common::SetUserSession(
            std::make_shared<common::FixedUserSession>(connection, QStringLiteral("3001")));
        EXPECT_EQ(common::ChangePassword(QStringLiteral("3001"), from, to), common::PasswordChange::Changed);
        ResetProgram();
        return Link(d.owner)
            .exec(
                QStringLiteral("SELECT Password FROM \"PASSWORD\".tbPasswordMain WHERE EmployeeID = '3001'"))
            .rows.at(0)
            .at(0)
            .toString()
            .trimmed();
    }

    readmedept::Department d;
};

TEST_F(DepartmentLog, TheReadmesSettingsForTheWorkstationsRoleKeepAChangedPasswordsHashOutOfTheServersLog)
{
    // An administrator has the department's statements logged, each and
    // every one.
    {
        Link admin(d.place.settings());
        admin.exec(QStringLiteral("ALTER DATABASE %1 SET log_statement = 'all'")
                       .arg(server::pg::quotedIdentifier(d.place.name())));
        admin.exec(QStringLiteral("ALTER DATABASE %1 SET log_min_duration_statement = 0")
                       .arg(server::pg::quotedIdentifier(d.place.name())));
    }
    // As it is, the hash reaches the log.
    {
        const ServerLog log;
        const QString hash = changedHash(QStringLiteral("radio"), QStringLiteral("changed1"));
        ASSERT_TRUE(hash.startsWith(QLatin1String("$argon2"))) << hash.toStdString();
        EXPECT_TRUE(log.since().contains(hash));
    }
    // With the guide's settings for the workstations' role, it does not;
    // the owner's statements are still logged. Only a superuser may give
    // them, as the guide says: the owner is refused.
    const QString logging = QStringLiteral(
        "-- As a superuser of the server, so that no workstation's statement reaches its log:");
    EXPECT_THROW(readmedept::psql(d.place.settings(), d.roles.owner, d.place.name(),
                                  d.roles.named(readmedept::block(logging))),
                 std::runtime_error);
    d.asSuperuser(logging);
    const ServerLog log;
    const QString hash = changedHash(QStringLiteral("changed1"), QStringLiteral("changed2"));
    const QString marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Link(d.owner).exec(QStringLiteral("SELECT '%1'").arg(marker));
    const QString logged = log.since();
    EXPECT_TRUE(logged.contains(marker)) << "the owner's statements are not in the log read";
    EXPECT_FALSE(logged.contains(hash)) << logged.toStdString();
}

// The department server's guide's shell lines of "Backing up and
// restoring", in order.
QStringList readmesBackupLines()
{
    const QString text = documents::Text(QLatin1String(documents::DepartmentServer));
    const qsizetype start = text.indexOf(QStringLiteral("### Backing up and restoring"));
    if (start < 0) return {};
    const qsizetype end = text.indexOf(QStringLiteral("\n### "), start + 1);
    QStringList lines;
    for (const QString &line : text.mid(start, end - start).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("    ")) && !line.trimmed().isEmpty()) lines << line.trimmed();
    return lines;
}

TEST(DepartmentBackup, TheReadmesDumpIsItsMakersAloneAndItsRestoreBringsTheDepartmentBackWithItsZone)
{
    readmedept::Department d;
    const QStringList lines = readmesBackupLines();
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    const Settings &cluster = d.place.settings();
    const QString damaged = d.place.name() + QStringLiteral("_damaged");
    const auto patients = [](const Settings &s) {
        return Link(s)
            .exec(QStringLiteral("SELECT count(*) FROM \"PATIENT_DATA\".tbmaster"))
            .rows.at(0)
            .at(0)
            .toInt();
    };
    const int before = patients(d.owner);
    ASSERT_GT(before, 0);

    // Each line as a shell runs it, under a umask that lets others read
    // what it makes: the HOST and PORT the department's; the superuser's
    // lines (sudo -u postgres) through the server's socket.
    QTemporaryDir folder;
    for (QString line : lines) {
        SCOPED_TRACE(line.toStdString());
        line.replace(QStringLiteral("radiology_damaged"), damaged);
        line = d.roles.named(line);
        line.replace(QStringLiteral("HOST"), cluster.host);
        line.replace(QStringLiteral("PORT"), QString::number(cluster.port));
        line.replace(
            QStringLiteral("sudo -u postgres "),
            QStringLiteral("env PGHOST='%1' PGPORT=%2 PGUSER=postgres ").arg(cluster.host).arg(cluster.port));
        QProcess shell;
        shell.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/lib/postgresql/15/bin:") +
                                                       environment.value(QStringLiteral("PATH")));
        shell.setProcessEnvironment(environment);
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("umask 022; ") + line});
        ASSERT_TRUE(shell.waitForFinished(300000));
        ASSERT_EQ(shell.exitCode(), 0) << shell.readAll().toStdString();
    }
    const QFileInfoList dumps = QDir(folder.path()).entryInfoList({QStringLiteral("*.dump")}, QDir::Files);
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_EQ(dumps.front().permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // The department back under its name, as it was, in its zone.
    EXPECT_EQ(patients(d.owner), before);
    EXPECT_EQ(Link(d.owner).departmentZone(), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    EXPECT_NO_THROW(server::PgConnection(d.workstation).Open());
    Link admin(pgtest::clusterSettings());
    EXPECT_EQ(
        admin
            .exec(QStringLiteral("SELECT pg_get_userbyid(datdba)::text FROM pg_database WHERE datname = $1"),
                  {d.place.name()})
            .rows.at(0)
            .at(0)
            .toString(),
        d.roles.owner);
    admin.exec(
        QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(server::pg::quotedIdentifier(damaged)));
}

} // namespace
