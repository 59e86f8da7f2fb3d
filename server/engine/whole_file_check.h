#pragma once
// The check of the server's whole file that a start makes after a run that
// did not end properly: every page read, the first fault named. The check
// tells how far it has come while it takes long enough for the user to
// wonder.

#include <QString>

#include <functional>

struct sqlite3;

namespace server {

// The name of the file layer a connection to be checked opens its file with
// (registered on first use): SQLite's own, with the bytes read counted.
const char *CheckedFileLayer();

// Runs `check` (which reads the whole file of `db`, opened with the layer
// above) on a thread of its own while this thread waits, and returns what
// it returned. `progress`, when given, is
// told the share of the file read so far, in percent, once the check has
// taken a second, then each time the share grows.
QString ReadWholeFile(sqlite3 *db, const std::function<QString()> &check,
                      const std::function<void(int percent)> &progress);

} // namespace server
