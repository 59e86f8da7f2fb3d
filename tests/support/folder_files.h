#pragma once
// Data folders of the embedded server as tests find them on a machine: an
// older release's files, a log left beside the server's file, and what a
// refusal must leave exactly as it was.

#include <QByteArray>
#include <QString>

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

} // namespace servertest
