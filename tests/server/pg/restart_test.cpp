// The department server restarted while workstations are connected: each
// gets a clear error on its next statement and works again after it, and
// nothing committed is lost. (It restarts the run's cluster: tests/CMakeLists
// runs it alone.)

#include "server/pg/link.h"
#include "support/pg_test.h"

#include <gtest/gtest.h>

namespace {

using platform::DbError;
using server::pg::Link;

TEST(PgRestart, EachWorkstationGetsOneErrorThenWorksAndKeepsWhatWasCommitted)
{
    pgtest::Database db;
    Link setup(db.settings());
    setup.exec(QStringLiteral("CREATE TABLE saves (workstation text, n bigint)"));
    Link first(db.settings()), second(db.settings());
    first.exec(QStringLiteral("INSERT INTO saves VALUES ('first', 1)"));
    second.exec(QStringLiteral("INSERT INTO saves VALUES ('second', 1)"));
    // A save under way when the server goes: it is not kept.
    second.exec(QStringLiteral("BEGIN"));
    second.exec(QStringLiteral("INSERT INTO saves VALUES ('second', 2)"));
    ASSERT_TRUE(second.inTransaction());

    pgtest::restartCluster();

    for (Link *link : {&first, &second, &setup}) {
        SCOPED_TRACE(link == &first ? "first" : link == &second ? "second" : "setup");
        try {
            link->exec(QStringLiteral("INSERT INTO saves VALUES ('after', 0)"));
            ADD_FAILURE() << "the statement after the restart did not fail";
        } catch (const DbError &e) {
            EXPECT_EQ(e.Number(), 11) << qPrintable(e.Description());
            EXPECT_TRUE(e.Description().contains(db.settings().describe())) << qPrintable(e.Description());
            EXPECT_TRUE(e.Description().contains(QStringLiteral("lost"))) << qPrintable(e.Description());
        }
        EXPECT_TRUE(link->lost());
        EXPECT_FALSE(link->inTransaction());
        // The save under way fails and rolls back, as the program's
        // Transaction does when its save raises.
        if (link == &second) link->exec(QStringLiteral("ROLLBACK"));
        const server::ResultSet r = link->exec(
            QStringLiteral("SELECT string_agg(workstation || n, ',' ORDER BY workstation, n) FROM saves"));
        EXPECT_EQ(r.rows.at(0).at(0), QStringLiteral("first1,second1"));
        EXPECT_FALSE(link->lost());
    }
}

// A transaction's BEGIN goes with its first statement. A server restarted
// before the BEGIN went took nothing of the transaction: it begins whole on
// a new connection, its first statement included, and is never run outside
// a transaction; the same when the loss was known before the transaction
// began.
TEST(PgRestart, ATransactionBegunBeforeItsFirstStatementIsNeverRunOutsideIt)
{
    pgtest::Database db;
    Link setup(db.settings());
    setup.exec(QStringLiteral("CREATE TABLE saves (workstation text, n bigint)"));
    Link caught(db.settings()), knownLost(db.settings());

    pgtest::restartCluster();

    // Caught by the restart at its first statement: nothing of it had gone,
    // so it runs on a new connection, in its transaction, and is undone whole.
    caught.begin();
    EXPECT_TRUE(caught.inTransaction());
    caught.exec(QStringLiteral("INSERT INTO saves VALUES ('caught', 1)"));
    caught.exec(QStringLiteral("INSERT INTO saves VALUES ('caught', 2)"));
    EXPECT_TRUE(caught.inTransaction());
    caught.exec(QStringLiteral("ROLLBACK"));

    // Lost before the transaction began: it runs, and is undone, whole.
    try {
        knownLost.exec(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "the statement after the restart did not fail";
    } catch (const DbError &) {
    }
    ASSERT_TRUE(knownLost.lost());
    knownLost.begin();
    knownLost.exec(QStringLiteral("INSERT INTO saves VALUES ('undone', 1)"));
    knownLost.exec(QStringLiteral("INSERT INTO saves VALUES ('undone', 2)"));
    knownLost.exec(QStringLiteral("ROLLBACK"));
    knownLost.begin();
    knownLost.exec(QStringLiteral("INSERT INTO saves VALUES ('kept', 1)"));
    knownLost.exec(QStringLiteral("COMMIT"));

    Link check(db.settings());
    const server::ResultSet r = check.exec(
        QStringLiteral("SELECT string_agg(workstation || n, ',' ORDER BY workstation, n) FROM saves"));
    EXPECT_EQ(r.rows.at(0).at(0), QStringLiteral("kept1"));
}

} // namespace
