// Every statement the built windows send (tests/server/schema/
// window_statements.cpp: the pick lists, the searches, the look-ups and
// the polls) runs on a department as busy as a hospital of a million
// patients (pgtest::Template::Busy: the server plans by the share of a
// table a statement reads, which that department's tables have as the big
// hospital's have them), with the server telling the plan of each
// statement it runs, those its functions run included (PlanWatch): none
// may read a table that grows with the department's work whole, nor hash
// or sort half its rows or more (a section's requests read through the
// section's index, to join them or order them), for one page. The embedded server's half is
// QueryPlans (tests/server/schema/query_plan_test.cpp).
//
// With RADIOLOGY_PG_HOSPITAL naming the big hospital's own department
// (pgtest::hospitalDepartment) the same statements run there instead, and
// each prints its verdict, its time and what it reads whole; a row of
// KnownWholeReads is then told whole at that size too or at the busy size
// only, and a statement without its row still fails when it reads whole.

#include "../schema/window_statements.h"

#include "common/session.h"
#include "server/connection/pg_connection.h"
#include "server/pg/session.h"

#include "support/pg_test.h"
#include "support/plan_watch.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>

namespace list_plans_test {

// The windows' statements the department server still reads a growing
// table whole for (one statement of the window's or more), each with what
// it reads: a row fails once its window's statements no longer do, so that
// the list only shrinks.
//
// The busy department holds each growing table's rows as the big hospital
// holds them in share (a day's, a month's, a section's), not in number: a
// pick list's first 500 rows are a tenth of its table here, where they are
// a two-thousandth there, and the server may read such a table whole here
// for a list it would read through its index there. Such a row stays until
// its statement reads through an index at this size too.
//
// Run on the big hospital's own department (RADIOLOGY_PG_HOSPITAL), the
// rows whole at the busy size only: the patient lists of categories 3 and
// 4 by no name, the result master by "SAN", and the requests master file (with no
// radiologist, verification or text chosen, of every patient type, of the
// admitted or of those charged: the 500 requests it picks, read again by
// their numbers, are a tenth of the busy section). Not told there, as the
// benchmarks' hospital holds only the demo's rows of their tables: the
// discharge notice list, the paid assessments, the user logs of every
// section. Every other row is whole there too; the
// request status board of a day only just, costed at the JIT's threshold.
// The request searches by no section there and the cancellation's by a
// name read the newest first through an index and test each row they pass
// over, which the check cannot tell from a whole read where the server
// expects fewer than half the rows to pass the test (PlanWatch): of a million requests, the cancellation's
// X-ray requests of "SAN" with no result yet pass over the entries of the index of the section's requests
// with no result, newest first (and the lines charged in the X-ray table walk their own small index, which
// the check cannot tell either).
const std::map<QString, QString> KnownWholeReads = {
    {"Confined Patients list", "tbmaster, tbpatient"},
    {"Film Folder File Numbers list", "tbmaster"},
    {"Registered Outpatients list", "tboutpatient"},
    {"discharge notice list", "tbmaster, tbnursedischargenotice, tbradioclearance"},
    {"discharge notices", "tbxrrequest, tbxrresult"},
    {"out-patient requests to print, mode 0", "tbmaster, tbopdcommunicationfile, tboutpatient"},
    {"out-patient requests to print, mode 1", "tbopdcommunicationfile, tboutpatient"},
    {"out-patient requests to print, mode 3", "tbopdcommunicationfile, tboutpatient"},
    {"package list", "tbnurselogbook"},
    {"paid assessments ''", "tbcashassessment"},
    {"patient list, category 1, field 3 ''", "tbcashpatient"},
    {"patient list, category 3, field 3 ''", "tbmaster"},
    {"patient list, category 4, field 3 ''", "tboutpatient"},
    {"prepaid list", "tbmaster, tbprepaidcharges"},
    {"registered out-patients by name", "tboutpatient"},
    {"request search RADIOLOGY..spRadio_SearchRequest mode 1",
     "every section's requests, every section's results"},
    {"request search RADIOLOGY..spRadio_SearchRequestCancel_New mode 1",
     "every section's requests, every section's results"},
    {"request status board, a day", "tboutpatient"},
    {"requests master file", "tbxrrequest, tbxrresult"},
    {"result master '1','XR','SAN'", "tbxrrequest, tbxrresult"},
    {"schedules of a week", "tbmaster"},
    {"unprinted package requests", "tbnurselogbook, tboutpatient, tbpatient"},
    {"user logs of every section", "tbradiology_userlogin"},
    {"worklist, newest 100 of all dates", "tbxrrequest, tbxrresult"},
};

// The growing tables a hash or a sort of `node`'s plan takes half or more
// of the rows of (by the server's own estimate), through whatever index:
// the whole section's requests hashed to join them or sorted to order
// them, for one page. (A scan the server repeats for each row of a nested
// loop estimates the rows of one repetition, and is none; a scan under a
// limit estimates the rows it would give read to its end, but gives the
// limit's first rows alone to a hash or sort above: a list's first rows
// read through an index in its order, then joined and ordered again, are
// not its table whole.)
void wholeHashesAndSorts(const QJsonObject &node, bool under, const std::map<QString, double> &rows,
                         QStringList &found)
{
    const QString type = node.value(QLatin1String("Node Type")).toString();
    const bool hashOrSort = type == QLatin1String("Hash") || type == QLatin1String("Sort") ||
                            type == QLatin1String("Incremental Sort");
    const QString table = node.value(QLatin1String("Relation Name")).toString().toLower();
    const auto it = rows.find(table);
    if (under && it != rows.end() && it->second > 0 &&
        node.value(QLatin1String("Plan Rows")).toDouble() >= it->second / 2)
        found << QStringLiteral("hashes or sorts %1 whole").arg(table);
    const bool limited = type == QLatin1String("Limit");
    for (const QJsonValue &child : node.value(QLatin1String("Plans")).toArray())
        wholeHashesAndSorts(child.toObject(), (under || hashOrSort) && !limited, rows, found);
}

// One statement's verdict, its time and what it reads whole, for the run on
// the hospital's own department (the statement itself is the window's, and
// long).
void tellVerdict(const QString &window, double ms, const QStringList &found)
{
    QStringList what;
    for (const QString &fault : found)
        what << fault.section(QStringLiteral(": "), 0, 0);
    what.removeDuplicates();
    std::printf("%9.2f ms  %-5s  %s%s%s\n", ms, found.isEmpty() ? "index" : "WHOLE", qPrintable(window),
                what.isEmpty() ? "" : ": ", qPrintable(what.join(QStringLiteral("; "))));
}

class ListPlans : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fullSize = pgtest::hospitalDepartment();
        if (!fullSize) busy = new pgtest::Database(pgtest::Template::Busy);
        db = std::make_shared<server::PgConnection>(fullSize ? *fullSize : busy->settings());
        db->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
    }
    static void TearDownTestSuite()
    {
        common::SetUserSession({});
        db.reset();
        delete busy;
    }

    static inline std::optional<server::pg::Settings> fullSize; // the hospital's own, when named
    static inline pgtest::Database *busy = nullptr;
    static inline std::shared_ptr<server::PgConnection> db;
};

TEST_F(ListPlans, NoStatementOfTheWindowsReadsAGrowingTableWhole)
{
    size_t planned = 0;
    // Each window's statements (a pick list in several modes) and whether
    // one of them reads a growing table whole.
    std::map<QString, bool> readsWhole;
    // On the hospital's own department: whether one of them reads whole a
    // table it holds only the demo's rows of (of which it tells nothing).
    std::map<QString, bool> untold;
    const std::map<QString, double> tableRows = PlanWatch::rowsOfGrowingTables(db->session()->link());
    for (const plans::WindowStatement &statement : plans::windowStatements()) {
        SCOPED_TRACE(statement.window.toStdString() + ": " + statement.sql.toStdString());
        bool &whole = readsWhole[statement.window];
        PlanWatch watch(db->session()->link());
        QElapsedTimer timer;
        timer.start();
        try {
            db->ExecuteAll(statement.sql);
        } catch (const platform::DbError &e) {
            ADD_FAILURE() << "the statement fails: " << e.Description().toStdString();
            continue;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        planned += watch.plans().size();
        QStringList found = watch.faults();
        for (const PlanWatch::Plan &plan : watch.plans())
            wholeHashesAndSorts(plan.explained.value(QLatin1String("Plan")).toObject(), false, tableRows,
                                found);
        if (fullSize) {
            untold[statement.window] = untold[statement.window] || !found.isEmpty();
            found = PlanWatch::onTablesHolding(db->session()->link(), found, pgtest::BusyRows);
            tellVerdict(statement.window, ms, found);
        }
        whole = whole || !found.isEmpty();
        if (!KnownWholeReads.count(statement.window)) {
            EXPECT_TRUE(found.isEmpty())
                << "reads a growing table whole: " << found.join(QLatin1Char('\n')).toStdString();
        }
    }
    for (const auto &[window, reads] : KnownWholeReads) {
        const auto it = readsWhole.find(window);
        if (it == readsWhole.end())
            ADD_FAILURE() << "a row for no statement: " << window.toStdString();
        else if (fullSize)
            std::printf("row %s: %s\n",
                        it->second       ? "whole at the hospital's size too"
                        : untold[window] ? "not told, its tables hold the demo's rows there"
                                         : "whole at the busy size only",
                        qPrintable(window));
        else
            EXPECT_TRUE(it->second) << window.toStdString()
                                    << " reads no growing table whole any more: remove its row";
    }
    EXPECT_GT(planned, 100u);
}

// A list's first rows in the order of a table's key, newest or oldest
// first, alone or with another table joined, are read in the key's index's
// order: written with the server's order of NULLs, which the key's index
// does not keep, PostgreSQL sorted the whole table for them.
TEST_F(ListPlans, FirstRowsInAKeysOrderAreReadThroughTheKey)
{
    const std::map<QString, double> tableRows = PlanWatch::rowsOfGrowingTables(db->session()->link());
    for (const char *sql :
         {"SELECT TOP 1 IDNum FROM PATIENT_DATA..tbOutPatient ORDER BY IDNum DESC",
          "SELECT TOP 20 o.IDNum, m.LastName FROM PATIENT_DATA..tbOutPatient o LEFT JOIN "
          "PATIENT_DATA..tbMaster "
          "m ON m.HospNum = o.HospNum ORDER BY o.IDNum",
          "SELECT TOP 20 RequestNum, TransDate FROM RADIOLOGY..tbXRRequest ORDER BY RequestNum DESC"}) {
        SCOPED_TRACE(sql);
        PlanWatch watch(db->session()->link());
        db->ExecuteAll(QString::fromLatin1(sql));
        QStringList found;
        for (const PlanWatch::Plan &plan : watch.plans())
            wholeHashesAndSorts(plan.explained.value(QLatin1String("Plan")).toObject(), false, tableRows,
                                found);
        EXPECT_EQ(found, QStringList());
    }
}

// The check finds a section's requests sorted whole though read through
// the section's index, and not the request a nested loop reads by its
// number for each row.
TEST(ListPlansCheck, AHashOrSortOfHalfATableIsFound)
{
    const std::map<QString, double> rows = {{QStringLiteral("tbxrrequest"), 5000}};
    const auto plan = [](const char *json) { return QJsonDocument::fromJson(json).object(); };
    QStringList found;
    wholeHashesAndSorts(plan(R"json({"Node Type": "Limit", "Plans": [{"Node Type": "Sort", "Plans": [
        {"Node Type": "Index Scan", "Relation Name": "tbXRRequest", "Index Cond": "(revenueid = 'XR')",
         "Plan Rows": 4900}]}]})json"),
                        false, rows, found);
    EXPECT_EQ(found, QStringList{QStringLiteral("hashes or sorts tbxrrequest whole")});
    found.clear();
    wholeHashesAndSorts(plan(R"json({"Node Type": "Sort", "Plans": [{"Node Type": "Nested Loop", "Plans": [
        {"Node Type": "Index Scan", "Relation Name": "tbxrresult", "Plan Rows": 30},
        {"Node Type": "Index Scan", "Relation Name": "tbXRRequest", "Index Cond": "(requestnum = r.requestnum)",
         "Plan Rows": 1}]}]})json"),
                        false, rows, found);
    EXPECT_EQ(found, QStringList());
    // A list's first rows read through an index in its order, joined and
    // sorted again above their limit: the sort takes the limit's rows.
    wholeHashesAndSorts(plan(R"json({"Node Type": "Limit", "Plans": [{"Node Type": "Sort", "Plans": [
        {"Node Type": "Hash Join", "Plans": [{"Node Type": "Limit", "Plan Rows": 500, "Plans": [
            {"Node Type": "Index Scan", "Relation Name": "tbxrrequest", "Plan Rows": 5000}]},
        {"Node Type": "Hash", "Plans": [{"Node Type": "Seq Scan", "Relation Name": "tbcodoctor",
         "Plan Rows": 15}]}]}]}]})json"),
                        false, rows, found);
    EXPECT_EQ(found, QStringList());
}

} // namespace list_plans_test
