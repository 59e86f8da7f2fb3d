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

#include <QString>

#include <memory>

namespace benchsupport {

// True when the benchmarks run on PostgreSQL.
bool OnPostgres();

// `embedded` itself, or on PostgreSQL a connection to the copy of its rows in
// the database "rad_bench_<key>" (made when missing).
std::shared_ptr<platform::Connection>
OnChosenBackend(const std::shared_ptr<server::EmbeddedConnection> &embedded, const QString &key);

} // namespace benchsupport
