#pragma once
// The rows of an embedded data folder copied into a department database on
// PostgreSQL whose schema is applied (schema.h), so that a department starts
// from the demo department, or from a workstation's own folder.
//
// Each table of the folder's server.db goes to its server database's schema
// ("BILLING".tbcashassessment), the engine's counters and facts to rad, every
// value converted by the PostgreSQL column's type: dates from their stored
// text (to the millisecond), money exact to four decimals, bits, blobs. A
// table with a rowid column has its identity sequence set past the highest
// number used (the one SQLite's AUTOINCREMENT remembers included), so the
// next row gets a new one.

#include "server/pg/link.h"

#include <QString>

namespace server::pg {

// Copies every table of the data folder `dataFolder` into the database
// `link` is connected to, in one transaction. The tables are expected empty.
// Raises platform::DbError naming the table, column and value it could not
// convert (nothing is copied then), or a table or column PostgreSQL does not
// have. Returns the rows copied.
qlonglong copyDataFolder(Link &link, const QString &dataFolder);

// The demo department (built in a temporary folder, or copied from the ready
// demo folder when one fits: server/engine/ready_folders.h) copied into the
// department database; marks it loaded in rad.rad_server.
qlonglong copyDemoDepartment(Link &link);

} // namespace server::pg
