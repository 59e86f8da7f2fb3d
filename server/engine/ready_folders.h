#pragma once
// Ready folders: building a data folder costs seconds (the schema files, and
// the demo department's ten thousand patients, hashed passwords and
// dictionary), so a new folder is copied, every file of it, from a folder
// built ahead of time when one of the same kind is at hand: the empty server
// at the current schema, or the demo department. A ready folder is taken only
// when it was built from the same server files (and word list); a demo
// department built on another day has its dates moved by the days between,
// so that its requests, appointments and admissions lie around today as they
// lay around the day it was built, unless its rows of the last hours would
// then lie ahead of the clock (built late yesterday, copied just after
// midnight). Otherwise, or when a copy fails, the folder is built as before.
// A folder with schema files of its own (ServerOptions::schemaRoot) is always
// built.
//
// Ready folders are looked for in the folder RADIOLOGY_READY_DIR names, else
// in the "prebuilt" folder beside the program: <root>/empty and <root>/demo,
// each described by <root>/<kind>.ready.

#include <QString>

namespace server {

// Where ready folders are looked for now (empty when nowhere).
QString readyFoldersRoot();

// Builds the ready folder of one kind (the demo department, or the empty
// server) in <root>/<kind>, replacing the one there: it is built beside it
// and appears whole, its description written last. Raises platform::DbError
// when it cannot be built.
void buildReadyFolder(const QString &root, bool demo);

} // namespace server
