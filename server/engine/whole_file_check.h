#pragma once
// The check of the server's whole file that a start makes after a run that
// did not end properly: every page read, the first fault named. The check
// tells how far it has come while it takes long enough for the user to
// wonder.

#include <QString>

#include <functional>

struct sqlite3;

namespace server {

// How the checks of the tables read the file's pages.
enum class CheckReading {
    // Each page read from the system's cache of the file as SQLite reads
    // it, a call to the system for every page every time it is read.
    AsSQLiteReads,
    // The file read into memory first, in large reads, and each page copied
    // from there: a call to the system per megabyte, not per page.
    InMemory,
    // In memory where it pays: the file split over connections, memory
    // for it at hand (CheckReadsInMemory()); as SQLite reads otherwise.
    WherePaying,
};

// How the whole file is checked.
struct WholeFileCheck {
    // The server's file.
    QString path;
    // Also whether every index holds what its table holds (as a log that
    // is not the file's own would leave them), not only whether every page
    // holds together.
    bool indexContents = false;
    // Readies each further connection the check opens (the functions its
    // schema names).
    std::function<void(sqlite3 *)> prepare;
    // Told the share of the file read so far, as ReadWholeFile tells it.
    std::function<void(int percent)> progress;
    // How many tables are checked at once (0: CheckWorkers() of the
    // processors this process may run on and of the file's size).
    int workers = 0;
    CheckReading reading = CheckReading::WherePaying;
    // About how much of the file makes a further connection worth its
    // own start.
    static constexpr long long BytesWorthAWorker = 48LL * 1024 * 1024;
};

struct WholeFileChecked {
    // The first fault found, in SQLite's words; empty when the file holds
    // together.
    QString fault;
    // Whether the file was read whole by one check of SQLite's (where the
    // tables could not be checked apart, or to confirm what they found).
    bool readByOneCheck = false;
    // Whether the tables' checks read the file from memory.
    bool readInMemory = false;
};

// Checks the file `db` has open (with the layer below) as SQLite's own check
// of the whole file does: every table and index, the list of free pages, and
// every page used once. The tables are checked apart, several at once, each
// page read put down to the table that read it; whatever that finds of the
// file as a whole (a page used twice, or by none) is confirmed by SQLite's
// check of the whole file before it is told.
WholeFileChecked CheckWholeFile(sqlite3 *db, const WholeFileCheck &check);

// The processors this process may run on: its affinity mask (as the
// workstation, a container or the user's limits set it), not the machine's
// count.
int ProcessorsToRunOn();

// How many connections check a file of `fileBytes` bytes at once with
// `processors` to run on: one per processor, as far as the file is large
// enough to be worth each connection's own start (a small file: one, which
// reads it whole), at most 16.
int CheckWorkers(int processors, long long fileBytes);

// Whether the tables' checks read a file of `fileBytes` from memory: where
// the system gives large pages to the memory that holds it (taking it a page
// at a time costs more than the reads it saves), and the file takes no more
// than a quarter of the memory available, checked over `workers` connections.
bool CheckReadsInMemory(long long fileBytes, long long memoryAvailable, bool largePages, int workers);

// The name of the file layer a connection to be checked opens its file with
// (registered on first use): SQLite's own, with the bytes read counted.
const char *CheckedFileLayer();

// The first fault SQLite's check `sql` ("PRAGMA quick_check(1)", ...) names
// of the file `db` has open, or the error that stopped it; empty when it
// finds nothing.
QString FirstFaultOf(sqlite3 *db, const char *sql);

// Runs `check` (which reads the whole file of `db`, opened with the layer
// above) on a thread of its own while this thread waits, and returns what
// it returned. `progress`, when given, is
// told the share of the file read so far, in percent, once the check has
// taken a second, then each time the share grows.
QString ReadWholeFile(sqlite3 *db, const std::function<QString()> &check,
                      const std::function<void(int percent)> &progress);

} // namespace server
