// The relay that cuts a workstation's connection at its COMMIT
// (support/commit_cutter.h) is what the tests of a lost commit stand on:
// what the workstation finds once its end went must be what the server made
// of the COMMIT by then, however the processes are scheduled. Each cut is
// made here against a commit the test holds up on the server (a deferred
// trigger waiting for a lock the test holds), so that the order is the
// test's, not the scheduler's.

#include "support/commit_cutter.h"
#include "support/eventually.h"
#include "support/pg_test.h"

#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <poll.h>

namespace commit_cutter_test {

using Cut = CommitCutter::Cut;

// True once the workstation's end of `conn` was closed (its socket reads
// the end), waiting at most `waitMs` for it.
bool endGone(PGconn *conn, int waitMs)
{
    pollfd socket{PQsocket(conn), POLLIN, 0};
    if (::poll(&socket, 1, waitMs) <= 0) return false;
    return PQconsumeInput(conn) == 0;
}

TEST(PgCommitCutter, TheWorkstationLearnsOfTheCutOnlyOnceTheServerMadeOfTheCommitWhatTheCutSays)
{
    struct Case {
        const char *name;
        Cut cut;
        bool goneWhileHeld; // the workstation's end goes while the commit is held
        bool kept;          // the server keeps the row
    };
    for (const Case &k : {Case{"answer lost", Cut::AnswerLost, false, true},
                          Case{"answer lost mid-commit", Cut::AnswerLostMidCommit, true, true},
                          Case{"commit lost", Cut::CommitLost, true, false}}) {
        SCOPED_TRACE(k.name);
        pgtest::Database db;
        server::pg::Link admin(db.settings());
        admin.execScript(QStringLiteral(
            "CREATE TABLE saved (what text); "
            "CREATE FUNCTION held() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM "
            "pg_advisory_lock(4242); PERFORM pg_advisory_unlock(4242); RETURN NULL; END $$; "
            "CREATE CONSTRAINT TRIGGER held AFTER INSERT ON saved DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
            "EXECUTE FUNCTION held()"));
        server::pg::Link holder(db.settings());
        holder.exec(QStringLiteral("SELECT pg_advisory_lock(4242)"));
        const auto rows = [&] {
            return admin.exec(QStringLiteral("SELECT count(*) FROM saved")).rows.at(0).at(0).toInt();
        };
        const auto state = [&](int pid) {
            const server::ResultSet r = admin.exec(
                QStringLiteral("SELECT state || ':' || coalesce(wait_event_type, '') FROM pg_stat_activity "
                               "WHERE pid = %1")
                    .arg(pid));
            return r.rows.empty() ? QStringLiteral("gone") : r.rows.at(0).at(0).toString();
        };

        CommitCutter relay(db.settings());
        PGconn *ws = PQconnectdb(relay.settings().conninfo().toUtf8().constData());
        ASSERT_EQ(PQstatus(ws), CONNECTION_OK) << PQerrorMessage(ws);
        const int pid = PQbackendPID(ws);
        PQclear(PQexec(ws, "BEGIN"));
        relay.cutAtCommit(k.cut, "the row of the save");
        PQclear(PQexec(ws, "INSERT INTO saved VALUES ('the row of the save')"));
        ASSERT_EQ(PQsendQuery(ws, "COMMIT"), 1);

        if (k.cut != Cut::CommitLost) {
            // The server runs the COMMIT, held in its trigger.
            ASSERT_TRUE(testwait::Eventually([&] { return state(pid) == "active:Lock"; }))
                << state(pid).toStdString();
        }
        if (k.goneWhileHeld) {
            ASSERT_TRUE(endGone(ws, 60000));
            EXPECT_EQ(rows(), 0) << "a commit still held was found kept";
        } else {
            // However long it is held, the workstation hears nothing yet.
            ASSERT_FALSE(endGone(ws, 0)) << "the workstation's end went before the server answered";
        }
        holder.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
        if (!k.goneWhileHeld) {
            ASSERT_TRUE(endGone(ws, 60000));
            // The moment the workstation learns of the cut, the save is
            // there to be found.
            EXPECT_EQ(rows(), 1);
        }
        EXPECT_TRUE(relay.cut());
        // The server process ends its transaction one way or the other.
        ASSERT_TRUE(testwait::Eventually([&] { return state(pid) != "idle in transaction:Client"; }));
        ASSERT_TRUE(testwait::Eventually([&] { return !state(pid).startsWith("active"); }));
        EXPECT_EQ(rows(), k.kept ? 1 : 0);
        PQfinish(ws);
    }
}

} // namespace commit_cutter_test
