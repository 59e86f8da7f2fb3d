#pragma once
// The plan of every statement a workstation's connection runs on the
// department server, as the server plans it while it runs: auto_explain,
// loaded into the connection's session, sends each plan to the connection
// as a notice (the statements a function of the server runs included), and
// the watch keeps them until it goes.
//
//   PlanWatch watch(db->session()->link());
//   ... the save ...
//   EXPECT_EQ(watch.faults(), QStringList());
//
// A fault is a statement that reads a table growing with the department's
// work (growing_tables.h) whole (a sequential scan, or a walk of one of its
// indexes with no condition on it), or one the server costs for JIT
// compilation (at or above its jit_above_cost, or compiled). A scan a
// LIMIT stops at its first rows, with nothing to test on each row, reads
// only those and is none; so is a walk of an index in its order whose rows
// reach a LIMIT in that order, with a test the server expects half the
// table's rows or more to pass.

#include "server/pg/link.h"

#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <map>
#include <vector>

struct pg_result;

class PlanWatch {
public:
    struct Plan {
        QString statement;
        QJsonObject explained; // auto_explain's: "Query Text", "Plan", "JIT" when compiled
    };

    // Raises platform::DbError when the server cannot load auto_explain.
    explicit PlanWatch(server::pg::Link &link);
    ~PlanWatch();
    PlanWatch(const PlanWatch &) = delete;
    PlanWatch &operator=(const PlanWatch &) = delete;

    const std::vector<Plan> &plans() const { return plans_; }
    void clear() { plans_.clear(); }
    // Each fault found, with the table or cost and the statement.
    QStringList faults() const;
    // The table a fault (faults(), or one worded "hashes or sorts <table>
    // whole") names, lower case; empty for a cost.
    static QString tableOf(const QString &fault);
    // Whether a fault is a plan costed at or above the JIT threshold and no
    // more (not compiled by JIT, not a read of a table).
    static bool costedOnly(const QString &fault);
    // `faults` but those on a table the server counts fewer than `rows`
    // rows of: the big hospital's own department grows its patients,
    // requests and results, and leaves the other tables with the demo's
    // rows, which the server rightly reads whole.
    static QStringList onTablesHolding(server::pg::Link &link, const QStringList &faults, double rows);
    // The rows of each growing table (lower case), as the server counts them.
    static std::map<QString, double> rowsOfGrowingTables(server::pg::Link &link);
    // The department's tables (lower case, without their database) the
    // statements inserted rows into.
    QSet<QString> tablesInsertedInto() const;

private:
    static void receive(void *watch, const pg_result *notice);

    server::pg::Link &link_;
    std::vector<Plan> plans_;
    std::map<QString, double> tableRows_; // each growing table's, as the server counts them
    double jitAboveCost_ = 0;
    void (*before_)(void *, const pg_result *) = nullptr;
    void *beforeArg_ = nullptr;
};
