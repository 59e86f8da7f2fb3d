// The query tool from outside: tab-separated result sets, rows affected, and
// errors ending the run with a non-zero status.
#include "tools/risql_run.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Risql, PrintsResultSetsAndFailsOnErrors)
{
    if (!QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) GTEST_SKIP() << "risql is not built";
    QTemporaryDir dir;
    const QString folder = dir.path();

    ToolRun ok = risql({QStringLiteral("-d"), folder, QStringLiteral("-Q"),
                        QStringLiteral("SELECT 1 AS One, 'O''Neil' AS Name, NULL AS Nothing\n"
                                       "SELECT 2 AS Two UNION ALL SELECT 3")});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.out, QStringLiteral("One\tName\tNothing\n1\tO'Neil\t\n(1 row affected)\n"
                                     "Two\n2\n3\n(2 rows affected)\n"));

    ToolRun batches =
        risql({QStringLiteral("-d"), folder}, "SELECT 'a' AS A\nGO\nPRINT 'hello'\nSELECT 'b' AS B\n");
    EXPECT_EQ(batches.out, QStringLiteral("A\na\n(1 row affected)\nhello\nB\nb\n(1 row affected)\n"));

    ToolRun bad = risql(
        {QStringLiteral("-d"), folder, QStringLiteral("-Q"), QStringLiteral("RADIOLOGY..spNothing 'x'")});
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Could not find stored procedure 'RADIOLOGY..spNothing'.")))
        << bad.err.toStdString();
}

// A runaway query ends at the time-out with the server's time-out error. (A
// loop that never ends on its own: only the time-out ends it, on a machine
// of any speed.)
TEST(Risql, RunawayQueryEndsAtTheTimeout)
{
    if (!QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) GTEST_SKIP() << "risql is not built";
    QTemporaryDir dir;
    ToolRun runaway = risql(
        {QStringLiteral("-d"), dir.path(), QStringLiteral("-t"), QStringLiteral("1"), QStringLiteral("-Q"),
         QStringLiteral("DECLARE @i INT\nSET @i = 0\nWHILE 1 = 1\nBEGIN\n  SET @i = @i + 1\nEND")});
    EXPECT_EQ(runaway.exitCode, 1);
    EXPECT_EQ(runaway.err, QStringLiteral("Msg -2147217871: Query timeout expired\n"));
}

TEST(Risql, WithoutAFolderUsesTheProgramsDataFolder)
{
    if (!QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) GTEST_SKIP() << "risql is not built";
    // The user's data folder, moved by XDG_DATA_HOME; RADIOLOGY_DATA_DIR moves it for both.
    QTemporaryDir home, chosen;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("RADIOLOGY_DATA_DIR"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    const QString create = QStringLiteral("CREATE TABLE RADIOLOGY..tbWhere (Name varchar(20))\n"
                                          "INSERT INTO RADIOLOGY..tbWhere VALUES ('home')");
    ToolRun made = risql({QStringLiteral("-Q"), create}, {}, env);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("radiology/server.db"))));
    EXPECT_EQ(
        risql({QStringLiteral("-Q"), QStringLiteral("SELECT Name FROM RADIOLOGY..tbWhere")}, {}, env).out,
        QStringLiteral("Name\nhome\n(1 row affected)\n"));

    env.insert(QStringLiteral("RADIOLOGY_DATA_DIR"), chosen.path());
    ToolRun elsewhere =
        risql({QStringLiteral("-Q"), QStringLiteral("SELECT Name FROM RADIOLOGY..tbWhere")}, {}, env);
    EXPECT_NE(elsewhere.exitCode, 0);
    EXPECT_TRUE(QFile::exists(chosen.filePath(QStringLiteral("server.db"))));
}

} // namespace
