#pragma once
// Tests on the department server (PostgreSQL): a fresh database per test on
// the throw-away cluster the test run starts (tests/pg.cmake).
//
// The cluster is named by the environment: RADIOLOGY_PG_TEST, a libpq
// connection string of its maintenance database, or RADIOLOGY_PG_TEST_FILE,
// a file holding one (the fixture's <build>/pg-cluster/conninfo). A test run
// without either fails, saying so: the tests on the server are never skipped
// quietly.

#include "server/pg/link.h"

#include <QString>

#include <optional>

namespace pgtest {

// The cluster's maintenance database; throws std::runtime_error (and adds a
// failure to the running test) when the environment names no cluster.
server::pg::Settings clusterSettings();

// Libpq's parse of a connection string into the program's settings.
server::pg::Settings settingsOf(const QString &conninfo);

// A department prepared beforehand at the big hospital's own size (a
// million patients and as many requests: the benchmarks' hospital, which a
// benchmark run with RADIOLOGY_PG_BENCH copies to the department server as
// "rad_bench_hospital_1000000_<print>", bench/support/backend.h), named by
// RADIOLOGY_PG_HOSPITAL, a libpq connection string of its database; none
// when the environment names none. The plans tests (ListPlans, ReportPlans)
// run on it in place of the busy department when it is named, and tell
// each statement's verdict: CI cannot make a million rows in its time, so
// that they run on the busy department there.
std::optional<server::pg::Settings> hospitalDepartment();

// Restarts the fixture cluster's server (a clean, fast shutdown and a start
// on the same port); throws std::runtime_error when it cannot.
void restartCluster();

// What a test's database starts from.
enum class Template {
    None,   // empty (UTF-8)
    Schema, // the program's schema applied, no rows
    Demo,   // the schema and the demo department
    // The demo department as busy as a hospital's some years into its use:
    // every table that grows with its work (growing_tables.h) holds
    // BusyRows rows or more, the demo's own and, beside them, copies of
    // them under other numbers, names and codes, their days spread over
    // three years (a table the demo leaves empty gets one row of its own
    // first), and the server has analysed every table. The server plans
    // a statement by the share of a table it reads and the rows a page
    // holds, which these tables have as a hospital of a million patients
    // has them (a month's requests a thirtieth of the years', some twenty
    // rows to a page): so it plans each statement as it would there (the
    // month's logbook as a hash join over the whole X-ray result table,
    // as at a million patients, until its query read the month's first
    // rows alone).
    Busy,
};
constexpr int BusyRows = 5000;

// The template databases a test's database is copied from: "rad_tpl_schema",
// "rad_tpl_demo" and "rad_tpl_busy" (empty for Template::None).
QString templateName(Template t);

// Builds the template databases on the cluster anew, dropping earlier ones
// (the test run's fixture pg_templates does, once per run). A test whose
// template is missing (a test program run alone) builds it first, once,
// whichever test comes first.
void buildTemplates();

// The department's time zone a test's database is made with (link.h): the
// test process's own, as a department whose workstations are in its zone
// sets it, so that the server's day is the workstation's whatever zone the
// cluster runs in (scripts/pg-cluster runs it in UTC); or none, the
// cluster's zone.
enum class Zone { Workstation, None };

// A database of its own for one test: created when the object is made,
// empty or copied from a template (a copy takes a fraction of a second where
// applying the schema takes seconds), dropped, with whatever is still
// connected to it, when it goes.
class Database {
public:
    explicit Database(Template from = Template::None, Zone zone = Zone::Workstation);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &name() const { return name_; }
    // The cluster's settings with this database.
    const server::pg::Settings &settings() const { return settings_; }

private:
    QString name_;
    server::pg::Settings settings_;
};

} // namespace pgtest
