#pragma once
// The check of the server's whole file that a start makes after a run that
// did not end properly: every page read, the first fault named. The check
// tells how far it has come while it takes long enough for the user to
// wonder.
//
// What SQLite's own check of the whole file guaranteed, and how this one
// keeps it (each with its test in whole_file_check_test.cpp):
// - It finds every fault SQLite's check finds: the pages are read and
//   judged as SQLite's check judges them (page_check.h), and whatever they
//   show is confirmed by SQLite's check of the whole file, which words it;
//   a table whose rows follow rules beyond NOT NULL, and every index against
//   its table where that is asked, are checked by SQLite's own check of the
//   table.
// - It reads one state of the file, while a copy of the program at work
//   writes it: the start's connection holds that state for the whole check.
// - Its memory stays within what the process may use, whatever the file's
//   size: each thread holds a few pages at a time, the pages used one byte
//   each, read from the system's cache of the file as SQLite reads them (a
//   file read into memory for its check took as much memory as the file, and
//   was killed for it under a memory limit). The leaves of the trees, about
//   every page of the file, wait 24 bytes each to be read in the file's
//   order (page_check.h): 10 MB at a million patients, for a start after a
//   crash in half the time on two processors (a file of more than ten
//   million pages, 40 GB, is read in its trees' order, as one the process
//   has not the memory for).

#include <QString>

#include <functional>

struct sqlite3;

namespace server {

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
    // Told once the check holds its state of the file and knows its trees,
    // before it reads their pages.
    std::function<void()> stateHeld;
    // About how much of the file makes a further thread worth its own start;
    // a file of less than two is checked by SQLite's own check of it.
    static constexpr long long BytesWorthAWorker = 48LL * 1024 * 1024;
};

struct WholeFileChecked {
    // The first fault found, in SQLite's words; empty when the file holds
    // together.
    QString fault;
    // Whether the file was read whole by one check of SQLite's (a small
    // file, one this check does not read, or to confirm what it found).
    bool readByOneCheck = false;
};

// Checks the file `db` has open (with the layer below) as SQLite's own check
// of the whole file does: every table and index, the list of free pages, and
// every page used once. The tables are checked several at once, their pages
// read and judged here (page_check.h); whatever that finds is confirmed by
// SQLite's check of the whole file before it is told.
WholeFileChecked CheckWholeFile(sqlite3 *db, const WholeFileCheck &check);

// The processors this process may run on: its affinity mask (as the
// workstation, a container or the user's limits set it), not the machine's
// count.
int ProcessorsToRunOn();

// How many threads check a file of `fileBytes` bytes at once with
// `processors` to run on: one per processor, as far as the file is large
// enough to be worth each thread's own start, at most 16.
int CheckWorkers(int processors, long long fileBytes);

// The name of the file layer a connection to be checked opens its file with
// (registered on first use): SQLite's own, with the bytes read counted.
const char *CheckedFileLayer();

// The first fault SQLite's check `sql` ("PRAGMA quick_check(1)", ...) names
// of the file `db` has open, or the error that stopped it; empty when it
// finds nothing.
QString FirstFaultOf(sqlite3 *db, const char *sql);

// Whether what a check said (its first fault, or the error that stopped
// it) is the disk's refusal rather than damage: SQLite's words for a read
// or write the disk refused, a full disk, a file it cannot lock or memory it
// cannot have, or a page it could not get for such an error ("unable to get
// the page. error code=266").
bool DiskRefusalIn(const QString &said);

// Runs `check` (which reads the whole file of `db`, opened with the layer
// above) on a thread of its own while this thread waits, and returns what
// it returned. `progress`, when given, is
// told the share of the file read so far, in percent, once the check has
// taken a second, then each time the share grows.
QString ReadWholeFile(sqlite3 *db, const std::function<QString()> &check,
                      const std::function<void(int percent)> &progress);

} // namespace server
