#pragma once
// Data folders of the embedded server as tests find them on a machine: an
// older release's files, a log left beside the server's file, and what a
// refusal must leave exactly as it was.

#include "server/connection/embedded_connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

#include <map>

namespace servertest {

// The folder as an older release kept it: one file per database, each
// brought up to its schema files alone, with rows (a patient "Santos, Ana",
// a charge of 350, the request counter at 41).
void writeSeparateFiles(const QString &folder, const std::map<QString, QString> &schemaFiles);

// Every byte of each file of the folder but SQLite's shared-memory index
// (which any reader of a logged database rebuilds): what a refusal must
// leave exactly as it was.
std::map<QString, QByteArray> bytesOf(const QString &folder);

// Runs SQL on the folder's server file as a copy of the program that stops
// without folding its log back leaves it: what it wrote stays in
// server.db-wal.
void writeLeavingTheLog(const QString &data, const char *sql);

// Writes `bytes` over the file from `offset` on.
void overwrite(const QString &file, qint64 offset, const QByteArray &bytes);

// A data folder "data" in `dir` (its schema beside it, "schema") whose last
// pages hold the 3,000 rows of a table of notes (RADIOLOGY..tbCounted),
// written last and so near the end of the file, well past the pages the
// start reads.
QString folderOfManyPages(const QTemporaryDir &dir);

// What the start says while it checks the folder after a run that did not
// end properly.
inline constexpr const char *CheckingStep =
    "Checking the data folder after a run that did not end properly...";

// The options of a copy of the program opening `data` (its schema beside
// it), with the steps its start tells the user kept in `told`. A step that
// takes over a second also tells how far it got ("<step> 40% checked"):
// those lines are the step's progress, told on a slow machine and not on a
// fast one, and are kept only as far as they are exactly that.
server::ServerOptions tellingOptions(const QString &data, QStringList &told);
// A connection opened with those options.
std::unique_ptr<server::EmbeddedConnection> openTelling(const QString &data, QStringList &told);

// Eight pages of that table's rows overwritten: damage only a check of the
// whole file finds at a start.
void damageTheMiddlePages(const QString &data);

} // namespace servertest
