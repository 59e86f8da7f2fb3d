#pragma once
// Table-valued functions on a session's connection: each registered one is
// an eponymous virtual table of SQLite, so "FROM fn_LabSplit('a,b', ',')"
// selects its rows and joins them like a table's.

struct sqlite3;

namespace server {
struct FunctionBinding;
}

namespace server::engine {

// Makes the binding's table-valued function callable on `db`; the binding
// outlives the connection.
void addTableFunction(sqlite3 *db, FunctionBinding *binding);

} // namespace server::engine
