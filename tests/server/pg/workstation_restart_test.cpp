// The department server restarted (a clean fast shutdown, and an immediate
// one as a crash would leave it) while a workstation saves a request, reads
// a list or polls for ward requests, or while it stands idle: a list or a
// poll, and the reads a save makes before its transaction, run on a new
// connection as if nothing happened, and so does a save whose transaction
// had sent nothing yet; a save caught at its commit fails once and saying
// so, and nothing of it is kept half; everything the workstation does
// afterwards works without the program being started again. The test
// restarts a cluster of its own, so that the tests running on the run's
// cluster meanwhile are not disturbed.

#include "charges/request_saver.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/stockcard.h"
#include "server/connection/pg_connection.h"
#include "server/pg/pg_server.h"
#include "server/pg/schema.h"
#include "server/pg/session.h"
#include "support/own_cluster.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include <gtest/gtest.h>

using common::Prog;

namespace {

class PgWorkstationRestart : public ::testing::Test {
protected:
    PgWorkstationRestart()
    {
        department = cluster.settings();
        department.database = QStringLiteral("radiology");
        {
            server::pg::Link admin(cluster.settings());
            admin.exec(QStringLiteral("CREATE DATABASE radiology TEMPLATE template0 ENCODING 'UTF8'"));
            server::pg::Link link(department);
            server::pg::applySchema(link);
        }
        ResetProgram();
        db = std::make_shared<server::PgConnection>(department);
        db->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
        common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
        Prog.CurrentEmployeeCode = QStringLiteral("E001");
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
        // The server restarts just before the statement chosen goes.
        db->SetStatementHook([this](const QString &sql) {
            if (restartBefore && restartBefore(sql)) {
                restartBefore = {};
                ++restarts;
                cluster.restart(mode);
            }
        });
    }
    ~PgWorkstationRestart() override
    {
        db->SetStatementHook({});
        ResetProgram();
    }

    charges::SaveOutcome save()
    {
        rows::makeCurrent("XR");
        charges::SavePorts ports;
        ports.fund = &fund;
        return charges::SaveRequest(rows::inPatientRequest(), ports);
    }
    // The department's saved slips, as a list shows them.
    QString slips()
    {
        QStringList values;
        for (platform::Recordset rs = common::Open(QStringLiteral(
                 "SELECT DISTINCT RefNum FROM RADIOLOGY..tbRadiologyRequests ORDER BY RefNum"));
             !rs.Eof(); rs.MoveNext())
            values << rs.Text(0);
        return values.join(QLatin1Char(','));
    }
    // The ward-request poll's count, as its timer reads it.
    qlonglong pending()
    {
        platform::Recordset rs =
            common::Open(common::statements::PendingRequests(false, QStringLiteral("XR")));
        return rs.Eof() ? -1 : rs.Value(QStringLiteral("TotalPending")).toLongLong();
    }
    // An immediate restart is the server crashing: a commit it has
    // answered must outlive it, as on the department's server (the shared
    // test cluster answers before its commits are written).
    pgtest::OwnCluster cluster{{{QStringLiteral("PG_CLUSTER_SYNCHRONOUS_COMMIT"), QStringLiteral("on")}}};
    server::pg::Settings department;
    std::shared_ptr<server::PgConnection> db;
    rows::RecordingFund fund;
    std::function<bool(const QString &sql)> restartBefore;
    QString mode;
    int restarts = 0;
};

TEST_F(PgWorkstationRestart, SavesListsAndPollsWorkAgainAfterTheServerRestartsUnderThem)
{
    // Before any restart: one save, the first slip of X-ray's counter.
    ASSERT_TRUE(save().saved);
    ASSERT_EQ(slips(), QStringLiteral("C100X"));
    ASSERT_EQ(pending(), 0);
    const QString savedBefore = rows::savedCounts(*db);
    int inTransaction = 0;
    struct Moment {
        const char *name;
        const char *mode;
    };
    QStringList expectedSlips{QStringLiteral("C100X")};
    int nextSlip = 101;
    for (const Moment &m : {Moment{"during a poll", "fast"}, Moment{"during a list", "fast"},
                            Moment{"at a save's first statement in its transaction", "fast"},
                            Moment{"at a save's commit, in its transaction", "immediate"},
                            Moment{"during a poll", "immediate"}, Moment{"during a list", "immediate"}}) {
        SCOPED_TRACE(std::string(m.name) + ", " + m.mode);
        mode = QString::fromLatin1(m.mode);
        const int restartsBefore = restarts;
        const QString what = QString::fromLatin1(m.name);
        if (what.contains(QLatin1String("poll"))) {
            // The poll found the connection closed before it went: it runs
            // again on a new one, and the clerk sees nothing of the restart.
            restartBefore = [](const QString &) { return true; };
            EXPECT_EQ(pending(), 0);
        } else if (what.contains(QLatin1String("list"))) {
            restartBefore = [](const QString &) { return true; };
            EXPECT_EQ(slips(), expectedSlips.join(QLatin1Char(',')));
        } else {
            // A statement of the save inside its transaction (after the
            // checks it reads before it): its first, before anything of the
            // transaction went; or the one that commits it, the save under
            // way on the server when the server goes.
            const int at = what.contains(QLatin1String("commit")) ? 0 : 1;
            inTransaction = 0;
            restartBefore = [&, at](const QString &sql) {
                return at == 0 ? sql.contains(QLatin1String("spRadio_StampNumbers"))
                               : db->InTransaction() && ++inTransaction == at;
            };
            const QString counts = rows::savedCounts(*db);
            const charges::SaveOutcome lostSave = save();
            if (at == 1) {
                // Its BEGIN and first statement had not gone: the transaction
                // began on a new connection and the save went through whole.
                EXPECT_TRUE(lostSave.saved)
                    << lostSave.failedStep.toStdString() << ": " << lostSave.error.toStdString();
                expectedSlips << QStringLiteral("C%1X").arg(nextSlip++);
                EXPECT_EQ(lostSave.slip, expectedSlips.constLast());
                EXPECT_EQ(slips(), expectedSlips.join(QLatin1Char(',')));
            } else {
                EXPECT_FALSE(lostSave.saved);
                EXPECT_TRUE(lostSave.error.contains(QStringLiteral("lost"))) << lostSave.error.toStdString();
                // Its mark, read on a new connection, told that the server
                // kept nothing of it; nor did it use up a slip number.
                EXPECT_TRUE(lostSave.lostAtCommit);
                EXPECT_FALSE(lostSave.endUnknown);
                EXPECT_EQ(rows::savedCounts(*db), counts);
            }
        }
        ASSERT_EQ(restarts, restartsBefore + 1) << "the server was not restarted";

        // The workstation goes on: a list, a poll and a save, each working
        // the first time, the save drawing the next slip (101, 102, ...).
        EXPECT_EQ(slips(), expectedSlips.join(QLatin1Char(',')));
        EXPECT_EQ(pending(), 0);
        const charges::SaveOutcome next = save();
        EXPECT_TRUE(next.saved) << next.failedStep.toStdString() << ": " << next.error.toStdString();
        expectedSlips << QStringLiteral("C%1X").arg(nextSlip++);
        EXPECT_EQ(next.slip, expectedSlips.constLast());
        EXPECT_EQ(slips(), expectedSlips.join(QLatin1Char(',')));
    }
    EXPECT_NE(rows::savedCounts(*db), savedBefore);
}

// A workstation left idle while the server restarts: its next list, poll
// and save each work the first time, whichever way the server went down.
TEST_F(PgWorkstationRestart, AnIdleWorkstationsFirstListPollAndSaveAfterARestartWork)
{
    ASSERT_TRUE(save().saved);
    ASSERT_EQ(slips(), QStringLiteral("C100X"));
    for (const char *how : {"fast", "immediate"}) {
        SCOPED_TRACE(how);
        const QString slip = QString::fromLatin1(how) == QLatin1String("fast") ? "C101X" : "C102X";
        cluster.restart(QString::fromLatin1(how));
        EXPECT_EQ(slips(), QString::fromLatin1(how) == QLatin1String("fast") ? "C100X" : "C100X,C101X");
        cluster.restart(QString::fromLatin1(how));
        EXPECT_EQ(pending(), 0);
        cluster.restart(QString::fromLatin1(how));
        const charges::SaveOutcome saved = save();
        EXPECT_TRUE(saved.saved) << saved.failedStep.toStdString() << ": " << saved.error.toStdString();
        EXPECT_EQ(saved.slip, slip);
    }
    EXPECT_EQ(slips(), QStringLiteral("C100X,C101X,C102X"));
}

// A connection opened and not used yet when the server restarts (a window
// opened at the end of a day, its first statement sent the next morning),
// one whose time-out changed while it stood idle, one whose first statement
// reads the names of the server's tables again (another workstation changed
// them): its first statement found the connection closed before anything
// went, and runs on a new one the first time, whichever way it goes to the
// server.
TEST_F(PgWorkstationRestart, AConnectionsFirstStatementAfterARestartRunsTheFirstTime)
{
    using Connection = server::PgConnection;
    enum class Before { Nothing, ARead, AReadAndTheNamesChanged };
    struct Case {
        const char *what;
        Before before;                              // what the connection did before the restart
        std::function<QString(Connection &)> first; // what it reads back
        const char *expected;
        const char *timeout; // the session's, after it
    };
    const QString prefix =
        QStringLiteral("SELECT FileNoPrefix FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
    const Case cases[] = {
        {"a read", Before::Nothing, [&](Connection &c) { return c.Execute(prefix).Text(0); }, "X", "30s"},
        {"a batch of two reads", Before::Nothing,
         [](Connection &c) {
             const auto sets = c.ExecuteAll(QStringLiteral("SELECT 'one' AS a; SELECT 'two' AS b"));
             return sets.size() == 2 ? sets[0].Text(0) + sets[1].Text(0) : QStringLiteral("(sets)");
         },
         "onetwo", "30s"},
        {"a save: its transaction begun, a row written, committed", Before::Nothing,
         [&](Connection &c) {
             c.BeginTrans();
             c.Execute(QStringLiteral(
                 "UPDATE RADIOLOGY..tbRadioSetup SET FileNoPrefix = 'Y' WHERE Department = 'XR'"));
             c.CommitTrans();
             return c.Execute(prefix).Text(0);
         },
         "Y", "30s"},
        {"an updatable read", Before::Nothing, [&](Connection &c) { return c.OpenUpdatable(prefix).Text(0); },
         "X", "30s"},
        {"a read a slice at a time", Before::Nothing,
         [&](Connection &c) {
             std::vector<std::vector<QVariant>> rows;
             // A slice may come back empty while the server still runs the query.
             const std::unique_ptr<platform::RowReader> reader = c.ReadForward(prefix);
             while (reader->ReadMore(rows, 10) && rows.empty()) {
             }
             return rows.size() == 1 ? rows[0][0].toString() : QStringLiteral("(rows)");
         },
         "X", "30s"},
        {"a read after its time-out changed while it stood idle", Before::ARead,
         [&](Connection &c) {
             c.CommandTimeout = 90;
             return c.Execute(prefix).Text(0);
         },
         "X", "90s"},
        {"a read that reads the names of the tables first", Before::AReadAndTheNamesChanged,
         [&](Connection &c) { return c.Execute(prefix).Text(0); }, "X", "30s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db->Execute(
            QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET FileNoPrefix = 'X' WHERE Department = 'XR'"));
        Connection fresh(department);
        fresh.Open();
        if (c.before != Before::Nothing) fresh.Execute(prefix);
        if (c.before == Before::AReadAndTheNamesChanged) fresh.departmentServer()->schemaChanged();
        cluster.restart();
        try {
            EXPECT_EQ(c.first(fresh), QString::fromLatin1(c.expected));
        } catch (const platform::DbError &e) {
            ADD_FAILURE() << "the first statement failed: " << e.Description().toStdString();
        }
        // The session on the new connection is the one it was set up as.
        const server::ResultSet timeout =
            fresh.session()->link().exec(QStringLiteral("SHOW statement_timeout"));
        EXPECT_EQ(timeout.rows.at(0).at(0).toString(), QString::fromLatin1(c.timeout));
        // No plan of a workstation is compiled or split among workers.
        const server::ResultSet planning = fresh.session()->link().exec(QStringLiteral(
            "SELECT current_setting('jit'), current_setting('max_parallel_workers_per_gather')"));
        EXPECT_EQ(planning.rows.at(0).at(0).toString(), QStringLiteral("off"));
        EXPECT_EQ(planning.rows.at(0).at(1).toString(), QStringLiteral("0"));
    }
}

} // namespace
