#pragma once
// A department database on PostgreSQL built from the embedded server's own
// schema files (server/schema/<DATABASE>/NNN_name.sql, converted by ddl.h):
// one schema per server database ("RADIOLOGY", "BILLING", ...), the
// program's own objects in schema rad (base.sql), and the program's
// functions (functions.sql, fn.sql).

#include "server/pg/ddl.h"
#include "server/pg/link.h"

#include <QString>

#include <vector>

namespace server::pg {

// Brings the department database `link` is connected to up to the schema
// files, in one transaction: base.sql, then each database's files above the
// version it records, then the program's functions (functions.sql and fn.sql
// when the program has them). A database already up to date is only read.
// Two workstations starting at once on a new database apply it once: the
// second waits for the first (an advisory lock) and finds it done. Raises
// platform::DbError, the database left as it was, when a file fails, and
// refuses a database a newer release upgraded, naming it, as the embedded
// server does (server/schema/versions.h).
void applySchema(Link &link, const QString &schemaRoot = {});

// The highest schema file of `database` the department database recorded
// (0: none).
qlonglong schemaVersion(Link &link, const QString &database);

// Makes the indexes the schema files call for that the department database
// lacks: a database made before an index was added to a file it had
// already applied, or before the companions of an index were written
// otherwise, gets them. Returns how many it made. One transaction; raises
// platform::DbError, nothing made, when one fails.
int createMissingIndexes(Link &link, const QString &schemaRoot = {});

// What createDepartment did.
struct DepartmentCreated {
    bool databaseCreated = false; // the database was missing and was made
    bool schemaApplied = false;   // schema files were applied (it was new or older)
    bool demoLoaded = false;      // the demo department was copied in
    int indexesCreated = 0;       // missing indexes made (createMissingIndexes)
    QString note;                 // why the demo was not loaded, when asked for
};

// Makes the department database `settings` names ready: creates it when
// missing (through the server's maintenance database "postgres", UTF-8),
// applies the schema, makes the indexes it lacks, and, when `demo` is asked and the database holds no
// rows yet, copies the demo department into it (demo_copy.h). Raises
// platform::DbError naming the server when it cannot.
DepartmentCreated createDepartment(const Settings &settings, bool demo);

} // namespace server::pg
