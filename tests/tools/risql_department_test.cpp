// The department database made from the command line: created, brought up to
// date and given the demo department once; the password never taken from the
// command line.
#include "support/last_release.h"
#include "support/pg_test.h"
#include "tools/risql_run.h"

#include "server/pg/link.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The command's arguments naming the department database of `s`.
QStringList departmentArgs(const server::pg::Settings &s)
{
    QStringList args{QStringLiteral("--department"), QStringLiteral("--database"), s.database};
    if (!s.host.isEmpty()) args << QStringLiteral("--host") << s.host;
    if (s.port > 0) args << QStringLiteral("--port") << QString::number(s.port);
    if (!s.user.isEmpty()) args << QStringLiteral("--user") << s.user;
    return args;
}

TEST(RisqlDepartment, CreatesTheDatabaseWithTheDemoOnceAndRefusesAPassword)
{
    if (!QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) GTEST_SKIP() << "risql is not built";
    pgtest::Database place; // its name, made anew by the command and dropped at the end
    {
        server::pg::Link maintenance(pgtest::clusterSettings());
        maintenance.exec(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(place.name()));
    }
    const server::pg::Settings &s = place.settings();
    const QStringList args = departmentArgs(s);

    const ToolRun made = risql(args + QStringList{QStringLiteral("--demo")});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("Created the database"))) << made.out.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("Brought the schema of"))) << made.out.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("Loaded the demo department."))) << made.out.toStdString();
    // A new database has every index already.
    EXPECT_FALSE(made.out.contains(QStringLiteral("lacked"))) << made.out.toStdString();
    server::pg::Link link(s);
    EXPECT_GT(link.exec(QStringLiteral("SELECT count(*) FROM \"PATIENT_DATA\".tbMaster"))
                  .rows.front()
                  .front()
                  .toInt(),
              1000);

    const ToolRun again = risql(args + QStringList{QStringLiteral("--demo")});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_FALSE(again.out.contains(QStringLiteral("Created"))) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("is up to date."))) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("already"))) << again.out.toStdString();

    const ToolRun password =
        risql(args + QStringList{QStringLiteral("--password"), QStringLiteral("secret")});
    EXPECT_EQ(password.exitCode, 2);
    EXPECT_TRUE(password.err.contains(QStringLiteral("~/.pgpass"))) << password.err.toStdString();

    const ToolRun nowhere = risql({QStringLiteral("--department"), QStringLiteral("--host"), s.host});
    EXPECT_EQ(nowhere.exitCode, 2);
    EXPECT_TRUE(nowhere.err.contains(QStringLiteral("usage:"))) << nowhere.err.toStdString();
}

// A database made before an index (or its companion for prefix searches)
// was called for keeps running without it until the command is run again.
TEST(RisqlDepartment, MakesTheIndexesAnOlderDatabaseLacks)
{
    if (!QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) GTEST_SKIP() << "risql is not built";
    pgtest::Database place(pgtest::Template::Schema);
    const server::pg::Settings &s = place.settings();
    const QStringList args = departmentArgs(s);
    const auto indexDefinition = [&s](const char *schema, const char *index) {
        server::pg::Link link(s);
        const auto rows = link.exec(
            QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = $1 AND indexname = $2"),
            {QString::fromLatin1(schema), QString::fromLatin1(index)});
        return rows.rows.empty() ? QString() : rows.rows.front().front().toString();
    };
    const QString name = indexDefinition("PATIENT_DATA", "ixmastername");
    const QString companion = indexDefinition("PATIENT_DATA", "ixmastername_f1");
    const QString section = indexDefinition("RADIOLOGY", "ixtbxrrequestsectiondate");
    ASSERT_FALSE(name.isEmpty());
    ASSERT_FALSE(companion.isEmpty());
    ASSERT_FALSE(section.isEmpty());
    {
        server::pg::Link link(s);
        link.exec(QStringLiteral("DROP INDEX \"PATIENT_DATA\".ixmastername"));
        link.exec(QStringLiteral("DROP INDEX \"PATIENT_DATA\".ixmastername_f1"));
        link.exec(QStringLiteral("DROP INDEX \"RADIOLOGY\".ixtbxrrequestsectiondate"));
    }

    const ToolRun upgraded = risql(args);
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains(QStringLiteral("Made 3 indexes the database lacked.")))
        << upgraded.out.toStdString();
    EXPECT_EQ(indexDefinition("PATIENT_DATA", "ixmastername"), name);
    EXPECT_EQ(indexDefinition("PATIENT_DATA", "ixmastername_f1"), companion);
    EXPECT_EQ(indexDefinition("RADIOLOGY", "ixtbxrrequestsectiondate"), section);

    const ToolRun again = risql(args);
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_FALSE(again.out.contains(QStringLiteral("lacked"))) << again.out.toStdString();
}

// Last release's database brought up to date by the command: the rights
// rows the upgrade brings into force are named in its answer (and among its
// steps), so the administrator who ran it sees whose rights it changed.
TEST(RisqlDepartment, NamesTheEmployeesWhoseRightsTheUpgradeBroughtIntoForce)
{
    if (!QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) GTEST_SKIP() << "risql is not built";
    lastrelease::Department department(lastrelease::versions(), false);
    department.write({
        "INSERT INTO {PASSWORD}.tbPasswordMain (EmployeeID, LastName, FirstName) VALUES ('3001', 'Santos', "
        "'Maria')",
        "INSERT INTO {RADIOLOGY}.tbRadioUserRights (EmployeeID, EmployeeRights, isActive) VALUES ('3001', "
        "'|4|6|35', NULL), ('3002', '|4|6|35', 1)",
    });
    const QString named = QStringLiteral(
        "The rights rows of 1 employee that named no state (isActive empty) are now in force: 3001 Santos, "
        "Maria. Besides the rights the last release gave them at log-in, they may now verify results where "
        "their verify rights name the section, and cancel verified results where their rows grant right 35; "
        "check their rights in \"User Access Rights\".");
    const ToolRun upgraded = risql(departmentArgs(department.settings()));
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains(QStringLiteral("up to date.\n") + named + QLatin1Char('\n')))
        << upgraded.out.toStdString();
    EXPECT_TRUE(upgraded.err.contains(named)) << upgraded.err.toStdString();

    const ToolRun again = risql(departmentArgs(department.settings()));
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_FALSE(again.out.contains(QStringLiteral("in force"))) << again.out.toStdString();
}

// The department's time zone given on the command line: told on its step
// line and kept on the database, where a backup made with the database
// (pg_dump --create) keeps it; a database without one says so and how to
// set it; a name the server does not know is refused, nothing changed.
TEST(RisqlDepartment, SetsTheDepartmentsTimeZoneThatABackupWithItsDatabaseKeeps)
{
    if (!QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) GTEST_SKIP() << "risql is not built";
    pgtest::Database place(pgtest::Template::None, pgtest::Zone::None);
    const QStringList args = departmentArgs(place.settings());

    const ToolRun none = risql(args);
    EXPECT_EQ(none.exitCode, 0) << none.err.toStdString();
    for (const QString &text : {none.out, none.err}) {
        EXPECT_TRUE(
            text.contains(QStringLiteral("has no time zone of its own: its day is that of the server's "
                                         "zone, ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("risql --department and --time-zone")))
            << text.toStdString();
    }

    const ToolRun offset = risql(args + QStringList{QStringLiteral("--time-zone"), QStringLiteral("UTC+8")});
    EXPECT_EQ(offset.exitCode, 1);
    EXPECT_TRUE(offset.err.contains(QStringLiteral("knows no time zone named \"UTC+8\"")))
        << offset.err.toStdString();

    const ToolRun manila =
        risql(args + QStringList{QStringLiteral("--time-zone"), QStringLiteral("Asia/Manila")});
    EXPECT_EQ(manila.exitCode, 0) << manila.err.toStdString();
    const QString words = QStringLiteral("works in its time zone, Asia/Manila.");
    EXPECT_TRUE(manila.err.contains(words)) << manila.err.toStdString();
    EXPECT_TRUE(manila.out.contains(words)) << manila.out.toStdString();
    server::pg::Link link(place.settings());
    EXPECT_EQ(link.departmentZone(), QStringLiteral("Asia/Manila"));
    EXPECT_EQ(link.sessionZone(), QStringLiteral("Asia/Manila"));

    // A backup with the database's own settings, as docs/department-server.md tells: a
    // plain script made with --create, and an archive (-Fc) restored with
    // --create, each re-making the database with its zone.
    const server::pg::Settings &s = place.settings();
    QStringList connection;
    if (!s.host.isEmpty()) connection << QStringLiteral("--host") << s.host;
    if (s.port > 0) connection << QStringLiteral("--port") << QString::number(s.port);
    if (!s.user.isEmpty()) connection << QStringLiteral("--username") << s.user;
    const auto run = [](const char *program, const QStringList &arguments) {
        QProcess p;
        p.start(qEnvironmentVariable("PG_BIN", QStringLiteral("/usr/lib/postgresql/15/bin")) +
                    QLatin1Char('/') + QLatin1String(program),
                arguments);
        EXPECT_TRUE(p.waitForFinished(-1)) << program << ": " << p.errorString().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << program << ": " << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString kept =
        QStringLiteral("ALTER DATABASE %1 SET \"TimeZone\" TO 'Asia/Manila';").arg(s.database);
    const QString script =
        run("pg_dump", QStringList{"--create", "--schema-only", "--dbname", s.database} + connection);
    EXPECT_TRUE(script.contains(kept)) << script.left(2000).toStdString();
    QTemporaryDir folder;
    const QString archive = folder.filePath(QStringLiteral("radiology.dump"));
    run("pg_dump",
        QStringList{"-Fc", "--schema-only", "--file", archive, "--dbname", s.database} + connection);
    const QString restored = run("pg_restore", {"--create", "--schema-only", "--file", "-", archive});
    EXPECT_TRUE(restored.contains(kept)) << restored.left(2000).toStdString();
}

} // namespace
