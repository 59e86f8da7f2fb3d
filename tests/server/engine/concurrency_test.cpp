// Another workstation's long write, and a command that runs away: what waits,
// what does not, and what a time-out says.
#include "support/child_process.h"
#include "support/program_fixture.h"
#include "support/server_fixture.h"

#include "components/currentuser.h"
#include "server/procs/password_hash.h"

#include <QElapsedTimer>
#include <QThread>

#include <sqlite3.h>

using platform::DbError;
using servertest::ChildTest;

namespace {

// The program's own schema and procedures, no demo department.
server::ServerOptions programOptions()
{
    server::ServerOptions options = EmptyServer();
    options.durable = false;
    return options;
}

constexpr const char *HoldWriteIn = "RAD_HOLD_WRITE_IN";

// Runs `work`, which must succeed: the writer holds its write until it is
// killed, so a read that waited for it would fail at the time-out instead.
template <class F> void withoutWaiting(const char *what, F &&work)
{
    SCOPED_TRACE(what);
    try {
        work();
    } catch (const DbError &e) {
        ADD_FAILURE() << e.Description().toStdString();
    }
}

} // namespace

// The second process of the test below: another workstation in the middle of
// a long write to every database (all of them in the server's one file),
// until it is killed.
TEST(ChildProcess, DISABLED_HoldsAWriteOnEveryDatabase)
{
    const QString folder = servertest::childValue(HoldWriteIn);
    ASSERT_FALSE(folder.isEmpty());
    sqlite3 *db = nullptr;
    ASSERT_EQ(
        sqlite3_open(QDir(folder).filePath(QString::fromLatin1(server::ServerFileName)).toUtf8().constData(),
                     &db),
        SQLITE_OK);
    sqlite3_busy_timeout(db, 30000);
    for (const char *sql :
         {"BEGIN IMMEDIATE", "INSERT OR REPLACE INTO rad_server (name, value) VALUES ('held', 'x')"})
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    servertest::childSays("holding");
    for (int second = 0; second < 600; ++second)
        QThread::sleep(1);
}

// While another process holds a write on every database, the program starts,
// searches and checks a log-in at once: readers never wait for writers. A
// write still waits its turn.
TEST(ServerConcurrency, ReadsNeverWaitForAnotherWorkstationsWrite)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    {
        server::EmbeddedConnection setup(folder, programOptions());
        setup.Open();
        setup.Execute(QStringLiteral(
            "INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, radiologist) VALUES "
            "('D001', 'Santos', 'Maria', 'Y')"));
        setup.Execute(
            QStringLiteral(
                "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, "
                "OriginalDepartment, Password, Status) VALUES ('2001', 'Cruz', 'Ana', 'IMG', %1, 'A')")
                .arg(platform::SqlLiteral(server::password::hash("clerk", server::password::Cost::Minimal))));
    }
    ChildTest holder(QStringLiteral("ChildProcess.DISABLED_HoldsAWriteOnEveryDatabase"),
                     QString::fromLatin1(HoldWriteIn), folder);
    ASSERT_TRUE(holder.waitFor(QStringLiteral("holding"))) << holder.output().toStdString();

    server::EmbeddedConnection connection(folder, programOptions());
    withoutWaiting("a start", [&] { connection.Open(); });
    connection.CommandTimeout = 20;
    withoutWaiting("a search", [&] {
        const auto rs = connection.Execute(QStringLiteral("radiology..spRadio_SearchRadiologists '0','SAN'"));
        EXPECT_EQ(rs.RecordCount(), 1);
    });
    withoutWaiting("a log-in", [&] {
        EXPECT_TRUE(KESTRA_User::CheckLogin(connection, QStringLiteral("2001"), QStringLiteral("clerk"),
                                            QStringLiteral("IMG")));
    });

    // The writer really holds: a write waits, up to the time-out.
    connection.CommandTimeout = 1;
    EXPECT_THROW(connection.Execute(QStringLiteral("UPDATE BUILD_FILE..tbCoDoctor SET Firstname = 'Ana'")),
                 DbError);
    holder.kill();
    connection.CommandTimeout = 20;
    connection.Execute(QStringLiteral("UPDATE BUILD_FILE..tbCoDoctor SET Firstname = 'Ana'"));
}

// A procedure that reads and then writes runs first as a reader, then again
// whole as a writer: what it gives back, it gives once, and its write is kept.
TEST(ServerConcurrency, ProcedureThatWritesAfterReadingGivesItsResultsOnce)
{
    QTemporaryDir dir;
    server::EmbeddedConnection db(dir.filePath(QStringLiteral("data")), programOptions());
    db.Open();
    int runs = 0;
    db.embeddedServer()->procedures().addProcedure(
        QStringLiteral("RADIOLOGY..spTest_CountThenLog"),
        [&](server::ProcedureContext &ctx, const QVariantList &) {
            ++runs;
            ctx.returnResult(
                ctx.queryOne(QStringLiteral("SELECT COUNT(*) AS Before FROM BUILD_FILE..tbCoDoctor")));
            ctx.query(QStringLiteral("PRINT 'counted'"));
            ctx.query(QStringLiteral(
                "INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname) VALUES ('D9', 'New')"));
            ctx.returnResult(
                ctx.queryOne(QStringLiteral("SELECT COUNT(*) AS After FROM BUILD_FILE..tbCoDoctor")));
        });
    long affected = 0;
    const auto sets = db.ExecuteAll(QStringLiteral("RADIOLOGY..spTest_CountThenLog"), &affected);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].Text(0), QStringLiteral("0"));
    EXPECT_EQ(sets[1].Text(0), QStringLiteral("1"));
    EXPECT_EQ(db.session()->takeMessages(), std::vector<QString>{QStringLiteral("counted")});
    EXPECT_EQ(runs, 2); // once as a reader, once as the writer
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoDoctor")).Text(0),
              QStringLiteral("1"));
}

// The command time-out bounds a statement's running, not only its waits: a
// runaway query or loop ends with the server's time-out error, and the
// connection goes on working.
TEST(ServerConcurrency, CommandTimeoutStopsARunawayCommand)
{
    QTemporaryDir dir;
    server::EmbeddedConnection db(dir.filePath(QStringLiteral("data")), programOptions());
    db.Open();
    db.Execute(QStringLiteral("DECLARE @i INT\nSET @i = 0\nWHILE @i < 100\nBEGIN\n"
                              "  INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID) VALUES (@i)\n"
                              "  SET @i = @i + 1\nEND"));
    db.CommandTimeout = 1;
    for (const char *runaway :
         {"SELECT COUNT(*) FROM BUILD_FILE..tbCoDoctor a CROSS JOIN BUILD_FILE..tbCoDoctor b CROSS JOIN "
          "BUILD_FILE..tbCoDoctor c CROSS JOIN BUILD_FILE..tbCoDoctor d CROSS JOIN BUILD_FILE..tbCoDoctor e",
          "DECLARE @i INT\nSET @i = 0\nWHILE 1 = 1\nBEGIN\n  SET @i = @i + 1\nEND"}) {
        SCOPED_TRACE(runaway);
        QElapsedTimer timer;
        timer.start();
        try {
            db.Execute(QString::fromLatin1(runaway));
            ADD_FAILURE() << "the command ran to its end";
        } catch (const DbError &e) {
            EXPECT_EQ(e.Number(), -2147217871);
            EXPECT_EQ(e.Description(), QStringLiteral("Query timeout expired"));
        }
        EXPECT_LT(timer.elapsed(), 20000);
        EXPECT_FALSE(db.InTransaction());
    }
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT 1")).Text(0), QStringLiteral("1"));
}
