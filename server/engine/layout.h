#pragma once
// Where the server keeps its databases in a data folder, and how SQLite text
// written for one server database names its tables there.
//
// A data folder holds one SQLite file, "server.db", in WAL mode, with every
// server database in it (dialect.h, storedName: RADIOLOGY's objects under
// their own names, another database D's as "D.<name>"). One commit is one
// set of frames of one write-ahead log, so a transaction that wrote several
// server databases is kept whole or not at all, and readers never wait for
// the writer.

#include <QSet>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace server::engine {

// SQLite text written for the server database `home` alone (a schema or demo
// file), or naming tables as <DATABASE>.<table> (a loader's statement), as
// the server's one file runs it: <DATABASE>.<name> becomes the stored name,
// and a bare name of one of `homeObjects` (lower case) where a table, view,
// index or trigger is named (after TABLE, INDEX, VIEW, TRIGGER, EXISTS, INTO,
// UPDATE, FROM, JOIN, ON, REFERENCES, TO, INDEXED BY, or before a dot) becomes
// the home database's stored name. Strings, comments and quoted names other
// than those stay as written.
QString storedNamesIn(const QString &sql, const QString &home, const QSet<QString> &homeObjects = {});

// The own names (lower case) of the objects `database` has in the file open
// as `db`'s main database.
QSet<QString> objectsOf(sqlite3 *db, const QString &database);
// The names (lower case) of the tables, indexes, views and triggers a script
// creates.
QSet<QString> createdObjects(const QString &sql);

} // namespace server::engine
