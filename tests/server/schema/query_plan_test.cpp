// Every statement the built windows send (window_statements.cpp) runs on the
// demo department while the session records what SQLite is asked to run;
// each of those statements is then explained, and a full scan of a table
// that grows with the hospital fails the test. What the windows send must
// be served by indexes at any size of hospital.
//
// A scan in an index's order that a LIMIT stops (the first 500 names of a
// pick list with nothing typed) reads only what it shows, and passes, as
// long as no sort of the whole table comes after it.

#include "window_statements.h"

#include "support/sqlite_plan_watch.h"

#include "common/session.h"
#include "server/connection/embedded_connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

class QueryPlans : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        db = std::make_shared<server::EmbeddedConnection>(dir->path()); // the demo department
        db->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
        // The databases the checks read the views of, attached.
        db->Execute(
            QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster m JOIN STATION..tbNurseLogbook n "
                           "ON n.Idnum = m.HospNum WHERE 1 = 0"));
    }
    static void TearDownTestSuite()
    {
        common::SetUserSession({});
        db.reset();
        delete dir;
    }

    // The SQLite statements one T-SQL text runs as (a procedure's own
    // included).
    static QStringList statementsOf(const QString &tsql)
    {
        SqlitePlanWatch watch(*db);
        db->ExecuteAll(tsql);
        return watch.statements();
    }

    static sqliteplans::Plan planOf(const QString &sql)
    {
        return sqliteplans::planOf(db->session()->handle(), sql);
    }
    static QStringList fullScans(const QString &sql, const sqliteplans::Plan &plan)
    {
        return sqliteplans::fullScans(db->session()->handle(), sql, plan);
    }

    static QTemporaryDir *dir;
    static std::shared_ptr<server::EmbeddedConnection> db;
};

QTemporaryDir *QueryPlans::dir = nullptr;
std::shared_ptr<server::EmbeddedConnection> QueryPlans::db;

// The windows' statements still known to read a growing table whole, each
// with what it reads: a row fails once its statement no longer does, so
// that the list only shrinks.
const std::map<QString, QString> KnownWholeReads = {};

TEST_F(QueryPlans, NoStatementOfTheWindowsReadsAGrowingTableWhole)
{
    int explained = 0;
    std::set<QString> windows;
    for (const plans::WindowStatement &statement : plans::windowStatements()) {
        SCOPED_TRACE(statement.window.toStdString() + ": " + statement.sql.toStdString());
        windows.insert(statement.window);
        QStringList recorded;
        try {
            recorded = statementsOf(statement.sql);
        } catch (const platform::DbError &e) {
            ADD_FAILURE() << "the statement fails: " << e.Description().toStdString();
            continue;
        }
        QStringList found;
        for (const QString &sql : recorded) {
            const sqliteplans::Plan plan = planOf(sql);
            ++explained;
            const QStringList scans = fullScans(sql, plan);
            if (!scans.isEmpty())
                found << QStringLiteral("%1\n  in %2\n  plan: %3")
                             .arg(scans.join(QStringLiteral("; ")), sql, sqliteplans::text(plan));
        }
        if (KnownWholeReads.count(statement.window))
            EXPECT_FALSE(found.isEmpty()) << "reads no growing table whole any more: remove its row";
        else
            EXPECT_TRUE(found.isEmpty())
                << "reads a growing table whole: " << found.join(QLatin1Char('\n')).toStdString();
    }
    for (const auto &[window, reads] : KnownWholeReads)
        EXPECT_TRUE(windows.count(window)) << "a row for no statement: " << window.toStdString();
    EXPECT_GT(explained, 100);
}

// The check itself finds what it must: a search the indexes cannot serve.
TEST_F(QueryPlans, AScanOfAGrowingTableIsFound)
{
    const QString unindexed =
        QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster m WHERE m.Town = 'x'");
    EXPECT_FALSE(fullScans(unindexed, planOf(unindexed)).isEmpty());
    const QString sorted =
        QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster m ORDER BY m.Town LIMIT 10");
    EXPECT_FALSE(fullScans(sorted, planOf(sorted)).isEmpty());
    const QString firstNames = QStringLiteral(
        "SELECT HospNum FROM PATIENT_DATA.tbMaster m ORDER BY m.LastName, m.FirstName LIMIT 500");
    EXPECT_TRUE(fullScans(firstNames, planOf(firstNames)).isEmpty());
}

} // namespace
