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

#include "support/growing_tables.h"

#include "common/session.h"
#include "server/connection/embedded_connection.h"
#include "server/engine/layout.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

int recordStatement(unsigned, void *context, void *statement, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (sql) static_cast<QStringList *>(context)->append(QString::fromUtf8(sql));
    return 0;
}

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
        QStringList recorded;
        sqlite3 *handle = db->session()->handle();
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, recordStatement, &recorded);
        try {
            db->ExecuteAll(tsql);
        } catch (...) {
            sqlite3_trace_v2(handle, 0, nullptr, nullptr);
            throw;
        }
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        return recorded;
    }

    struct PlanLine {
        int id = 0, parent = 0;
        QString detail;
    };
    using Plan = std::vector<PlanLine>;

    static Plan planOf(const QString &sql)
    {
        Plan plan;
        if (sql.startsWith(QLatin1String("--"))) return plan; // a trigger's body, reported by its name
        sqlite3 *handle = db->session()->handle();
        // Tables may be written <DATABASE>.<table>.
        const QByteArray text =
            (QStringLiteral("EXPLAIN QUERY PLAN ") + server::engine::storedNamesIn(sql, QString())).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(handle, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            plan.push_back(
                {0, 0, QStringLiteral("cannot explain: ") + QString::fromUtf8(sqlite3_errmsg(handle))});
            return plan;
        }
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            plan.push_back({sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1),
                            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)))});
        sqlite3_finalize(stmt);
        return plan;
    }

    static QString text(const Plan &plan)
    {
        QStringList lines;
        for (const PlanLine &line : plan)
            lines << line.detail;
        return lines.join(QStringLiteral(" | "));
    }

    // Names a statement and the views it reads give to growing tables.
    static QSet<QString> growingNames(const QString &sql)
    {
        static const QString views = [] {
            QString text;
            // Every database's views are in the server's one file.
            for (const char *database : {"main"}) {
                sqlite3_stmt *stmt = nullptr;
                const QByteArray q = QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'view'")
                                         .arg(QLatin1String(database))
                                         .toUtf8();
                if (sqlite3_prepare_v2(db->session()->handle(), q.constData(), -1, &stmt, nullptr) ==
                    SQLITE_OK)
                    while (sqlite3_step(stmt) == SQLITE_ROW)
                        text +=
                            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
                sqlite3_finalize(stmt);
            }
            return text;
        }();
        QSet<QString> names = growingTables();
        static const QRegularExpression aliased(
            QStringLiteral(R"re((?:\w+\.)?"?(\w+)"?\s+(?:AS\s+)?"?(\w+)"?)re"),
            QRegularExpression::CaseInsensitiveOption);
        // Another database's table by its own name, as its stored name
        // ("PATIENT_DATA.tbMaster") is not a word.
        static const QRegularExpression stored(
            QStringLiteral(
                R"re("(?:BUILD_FILE|PATIENT_DATA|PASSWORD|BILLING|STATION|INVENTORY|DUROVIDL_AREA|)re"
                R"re(LABORATORY|CARDIO|PREPAID|REGISTER)\.(\w+)")re"),
            QRegularExpression::CaseInsensitiveOption);
        for (QString text : {sql, views}) {
            text.replace(stored, QStringLiteral("\\1"));
            auto it = aliased.globalMatch(text);
            while (it.hasNext()) {
                const auto m = it.next();
                if (growingTables().contains(m.captured(1).toLower())) names.insert(m.captured(2).toLower());
            }
        }
        return names;
    }

    // The plan lines that read a growing table whole.
    static QStringList fullScans(const QString &sql, const Plan &plan)
    {
        static const QRegularExpression scan(
            QStringLiteral(R"(^SCAN (?:\w+\.)?(\S+)( USING (?:COVERING )?INDEX)?)"));
        static const QRegularExpression limited(QStringLiteral(R"(\bLIMIT\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
        QSet<QString> subqueries;
        QSet<int> sortedWhole; // query levels that sort all their rows
        for (const PlanLine &line : plan) {
            for (const char *kind : {"CO-ROUTINE ", "MATERIALIZE "})
                if (line.detail.startsWith(QLatin1String(kind)))
                    subqueries.insert(
                        line.detail.mid(qsizetype(qstrlen(kind))).section(QLatin1Char('.'), -1).toLower());
            if (line.detail == QLatin1String("USE TEMP B-TREE FOR ORDER BY")) sortedWhole.insert(line.parent);
        }
        const QSet<QString> growing = growingNames(sql);
        QStringList found;
        for (const PlanLine &line : plan) {
            const auto m = scan.match(line.detail);
            if (!m.hasMatch()) continue;
            const QString name = m.captured(1).toLower();
            if (subqueries.contains(name) || !growing.contains(name)) continue;
            const bool orderedAndLimited = !m.captured(2).isEmpty() && !sortedWhole.contains(line.parent) &&
                                           limited.match(sql).hasMatch();
            if (!orderedAndLimited) found << line.detail;
        }
        return found;
    }

    static QTemporaryDir *dir;
    static std::shared_ptr<server::EmbeddedConnection> db;
};

QTemporaryDir *QueryPlans::dir = nullptr;
std::shared_ptr<server::EmbeddedConnection> QueryPlans::db;

TEST_F(QueryPlans, NoStatementOfTheWindowsReadsAGrowingTableWhole)
{
    int explained = 0;
    for (const plans::WindowStatement &statement : plans::windowStatements()) {
        SCOPED_TRACE(statement.window.toStdString() + ": " + statement.sql.toStdString());
        QStringList recorded;
        try {
            recorded = statementsOf(statement.sql);
        } catch (const platform::DbError &e) {
            ADD_FAILURE() << "the statement fails: " << e.Description().toStdString();
            continue;
        }
        for (const QString &sql : recorded) {
            const Plan plan = planOf(sql);
            ++explained;
            const QStringList scans = fullScans(sql, plan);
            EXPECT_TRUE(scans.isEmpty())
                << "reads a growing table whole: " << scans.join(QStringLiteral("; ")).toStdString()
                << "\n  in " << sql.toStdString() << "\n  plan: " << text(plan).toStdString();
        }
    }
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
