#pragma once
// The backend a benchmark's department runs on: the embedded server (the
// default), or, when RADIOLOGY_PG_BENCH names a PostgreSQL server (a libpq
// connection string of a maintenance database), a department database there
// holding a copy of the embedded department's rows.
//
// The copy is made once per embedded department (server/pg/demo_copy.h) into
// a database named after the department's key, analysed, and reused by later
// runs; RAD_BENCH_PG_FRESH=1 makes it again.

#include "platform/database/database.h"
#include "server/connection/embedded_connection.h"
#include "server/pg/link.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace benchsupport {

// A libpq connection string read into the program's settings; the program
// ends, saying why, when it cannot be read.
server::pg::Settings SettingsOf(const QString &conninfo);

// The PostgreSQL server a benchmark of the department server runs on:
// RADIOLOGY_PG_BENCH, else a throw-away cluster (scripts/pg-cluster) in a
// temporary folder, started when made and stopped when it goes.
class DepartmentCluster {
public:
    DepartmentCluster();
    ~DepartmentCluster();
    DepartmentCluster(const DepartmentCluster &) = delete;
    DepartmentCluster &operator=(const DepartmentCluster &) = delete;
    // The connection string of its maintenance database.
    const QString &conninfo() const { return conninfo_; }

private:
    QString conninfo_;
    std::unique_ptr<QTemporaryDir> dir_; // a throw-away cluster's
};

// True when the benchmarks run on PostgreSQL.
bool OnPostgres();

// `embedded` itself, or on PostgreSQL a connection to the copy of its rows in
// the database "rad_bench_<key>" (made when missing).
std::shared_ptr<platform::Connection>
OnChosenBackend(const std::shared_ptr<server::EmbeddedConnection> &embedded, const QString &key);

} // namespace benchsupport
