#pragma once
// The department of the worklist benchmarks: the demo department with
// 1,000,000 requests more in the real section request tables (about 900 a
// day over three years, every section by its share, most of those older
// than a day resulted), patients of the demo department's master.
//
// Generated once into $RAD_BENCH_FOLDER or /tmp/radiology-bench-worklist
// and reused by every later run made from the same schema and demo files.

#include "server/connection/embedded_connection.h"

#include <QDate>

#include <memory>

namespace benchsupport {

inline constexpr int WorklistRequestCount = 1'000'000;

// The connection to the department, generated on first use.
std::shared_ptr<server::EmbeddedConnection> WorklistRequests();
// The same department on the chosen backend (support/backend.h).
std::shared_ptr<platform::Connection> WorklistDepartment();
// A day well inside the generated range whose page the benchmarks read.
QDate WorklistPageDay();

} // namespace benchsupport
