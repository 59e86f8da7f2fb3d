// The department database made from the command line: created, brought up to
// date and given the demo department once; the password never taken from the
// command line.
#include "support/pg_test.h"
#include "tools/risql_run.h"

#include "server/pg/link.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(RisqlDepartment, CreatesTheDatabaseWithTheDemoOnceAndRefusesAPassword)
{
    if (!QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) GTEST_SKIP() << "risql is not built";
    pgtest::Database place; // its name, made anew by the command and dropped at the end
    {
        server::pg::Link maintenance(pgtest::clusterSettings());
        maintenance.exec(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(place.name()));
    }
    const server::pg::Settings &s = place.settings();
    QStringList args{QStringLiteral("--department"), QStringLiteral("--database"), s.database};
    if (!s.host.isEmpty()) args << QStringLiteral("--host") << s.host;
    if (s.port > 0) args << QStringLiteral("--port") << QString::number(s.port);
    if (!s.user.isEmpty()) args << QStringLiteral("--user") << s.user;

    const ToolRun made = risql(args + QStringList{QStringLiteral("--demo")});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("Created the database"))) << made.out.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("Brought the schema of"))) << made.out.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("Loaded the demo department."))) << made.out.toStdString();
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

} // namespace
