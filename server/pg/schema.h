#pragma once
// A department database on PostgreSQL built from the embedded server's own
// schema files (server/schema/<DATABASE>/NNN_name.sql, converted by ddl.h):
// one schema per server database ("RADIOLOGY", "BILLING", ...), the
// program's own objects in schema rad (base.sql), and the program's
// functions (functions.sql, fn.sql).

#include "server/pg/ddl.h"
#include "server/pg/link.h"
#include "server/schema/upgrade.h"

#include <QString>

#include <vector>

namespace server::pg {

// Brings the department database `link` is connected to up to the schema
// files, in one transaction: base.sql, then each database's files above the
// version it records, then the program's functions (functions.sql and fn.sql
// when the program has them). A database already up to date is only read.
//
// An upgrade as the department meets it (server/schema/upgrade.h): it
// starts once no workstation of an older release is connected (one that
// checks the schema at its next act and stands idle has its connection
// ended; the others are waited for, told by name, a session of another
// role this one may not see into among them), and looks again before
// it commits; each step is told through `options.tellStep`; a step that
// waits longer than a moment for another transaction's lock gives up,
// the upgrade rolls back whole and waits for that transaction, saying
// whose, then starts again; two workstations starting at once on a new
// database apply it once: the second waits for the first (an advisory
// lock, told) and finds it done. Past the options' wait it refuses in
// words, nothing changed. Raises platform::DbError, the database left as
// it was, when a file fails, and refuses a database a newer release
// upgraded, naming it, as the embedded server does
// (server/schema/versions.h). A database without the schema yet that
// keeps its text in another encoding than UTF8 is refused, naming it; one
// with the schema is upgraded, its encoding and how to move it told.
void applySchema(Link &link, const QString &schemaRoot = {}, const schema::UpgradeOptions &options = {});

// What the schema files under `schemaRoot` (empty: the compiled-in ones)
// make of each database: its highest file.
schema::Level levelOf(const QString &schemaRoot = {});
// The program's own: every link is named after it and checks the versions
// a department database records against it as it connects (link.h).
const schema::Level &programLevel();

// The highest schema file of `database` the department database recorded
// (0: none).
qlonglong schemaVersion(Link &link, const QString &database);

// Makes the indexes the schema files call for that the department database
// lacks: a database made before an index was added to a file it had
// already applied, or before the companions of an index were written
// otherwise, gets them. Returns how many it made. One transaction; raises
// platform::DbError, nothing made, when one fails.
int createMissingIndexes(Link &link, const QString &schemaRoot = {});

// The department's time zone, kept once: on its database (ALTER DATABASE
// ... SET TimeZone), where the server gives it to every new session and
// pg_dump --create and pg_restore --create keep it, and where every
// workstation's connection finds it (link.h). Sets it to `zone`, a zone the
// server knows by name ("Asia/Manila", any letter case; written as the
// server spells it); false when it was so already. Refused in words,
// nothing changed, for a name the server does not know (an offset such as
// "UTC+8", which the server would read the other way round, included), or
// while a workstation of the program is connected, which would go on in the
// zone it started with until it connects again. `link`'s own session keeps
// the zone it had: a connection made after this takes the new one.
bool setDepartmentZone(Link &link, const QString &zone);

// The department's zone as the step line tells it: the one set on the
// database `link` is connected to, or, when it has none, that its day is
// the server's zone's and how to set it.
QString departmentZoneWords(const Link &link);

// The words telling that the department's database `where` keeps its text
// in `encoding` (as the server names it) and how to move it to UTF8; empty
// for UTF8. The upgrade's step line tells them; the server's refusal of a
// character the encoding has no place for names the encoding too.
QString encodingWords(const QString &where, const QString &encoding);

// The program's own SQL (base.sql, functions.sql) as a database keeping its
// text in `encoding` takes it: the server converts a statement's whole text
// into the database's encoding and refuses a letter it has no place for, so
// for a database not in UTF8 the lines between "-- @utf8" and "-- @otherwise"
// are left out, those between "-- @otherwise" and "-- @end" kept, and so are
// no lines of comment. In UTF8 the text is as written.
QString sqlForEncoding(const QByteArray &sql, const QString &encoding);

// What createDepartment did.
struct DepartmentCreated {
    bool databaseCreated = false; // the database was missing and was made
    bool schemaApplied = false;   // schema files were applied (it was new or older)
    bool demoLoaded = false;      // the demo department was copied in
    int indexesCreated = 0;       // missing indexes made (createMissingIndexes)
    QString note;                 // why the demo was not loaded, when asked for
    QString zoneWords;            // the department's zone, as departmentZoneWords tells it
};

// Makes the department database `settings` names ready: creates it when
// missing (through the server's maintenance database "postgres", UTF-8),
// sets the department's time zone when `zone` names one (setDepartmentZone;
// told through `options.tellStep`, as is the zone it works in), so that the
// upgrade's session works in it, applies the schema, makes the indexes it
// lacks, and, when `demo` is asked and the database holds no rows yet,
// copies the demo department into it (demo_copy.h). A database without the
// department's schema that keeps its text in another encoding than UTF8 is
// refused, naming the encoding, before anything is set on it. Raises
// platform::DbError naming the server when it cannot.
DepartmentCreated createDepartment(const Settings &settings, bool demo,
                                   const schema::UpgradeOptions &options = {}, const QString &zone = {});

} // namespace server::pg
