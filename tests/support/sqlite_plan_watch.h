#pragma once
// The plan of every statement the embedded server runs for a connection,
// as SQLite plans it (EXPLAIN QUERY PLAN): while the watch lives it keeps
// each statement SQLite is asked to run (a procedure's own included), and
// explains them when asked.
//
//   SqlitePlanWatch watch(*db);
//   ... the report opened ...
//   EXPECT_EQ(watch.faults(), QStringList());
//
// A fault is a plan line that reads a table growing with the department's
// work (growing_tables.h) whole: a scan of it, unless the scan walks an
// index in the statement's order and a LIMIT stops it with no sort of all
// its rows after it (the first 500 names of a pick list with nothing
// typed); or a search of it by a column's missing value alone (IS NULL),
// which reads every row that lacks the value. The embedded server's plans do not hang on the rows it holds
// (its statistics are written in the schema), so the demo department shows
// them as a hospital's.

#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3;

namespace server {
class EmbeddedConnection;
}

namespace sqliteplans {

struct PlanLine {
    int id = 0, parent = 0;
    QString detail;
};
using Plan = std::vector<PlanLine>;

// SQLite's plan of one of its statements (tables may be written
// <DATABASE>.<table>); a line "cannot explain: ..." when it cannot.
Plan planOf(sqlite3 *handle, const QString &sql);
// The plan's lines, " | " between them.
QString text(const Plan &plan);
// The lines of `plan` (of `sql`) that read a growing table whole.
QStringList fullScans(sqlite3 *handle, const QString &sql, const Plan &plan);

} // namespace sqliteplans

class SqlitePlanWatch {
public:
    explicit SqlitePlanWatch(server::EmbeddedConnection &db);
    ~SqlitePlanWatch();
    SqlitePlanWatch(const SqlitePlanWatch &) = delete;
    SqlitePlanWatch &operator=(const SqlitePlanWatch &) = delete;

    const QStringList &statements() const { return statements_; }
    // Each fault found, with the plan line, the statement and its plan.
    QStringList faults() const;

private:
    static int record(unsigned, void *watch, void *statement, void *);

    sqlite3 *handle_;
    QStringList statements_;
};
