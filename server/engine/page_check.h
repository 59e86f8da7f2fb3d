#pragma once
// The pages of the server's file checked by reading them, as SQLite's own
// check of the whole file checks them (PRAGMA quick_check), without SQLite:
// its check spends most of its time on bookkeeping of its own for each page
// (about 8 µs a page, over two processor-seconds for a million patients),
// where reading and judging a page takes a fraction of that.
//
// What SQLite's check finds, this finds too (each a test's damage, and the
// same damage made at random places, in whole_file_check_test.cpp):
// - a page of a b-tree that is no b-tree page, or whose header, cell
//   pointers, cells, free blocks and fragment count do not add up: cells off
//   the page or outside its content area, two cells or free blocks over the
//   same bytes, bytes accounted for by none (SQLite's "Offset ... out of
//   range", "Extends off end of page", "Multiple uses for byte ...",
//   "Fragmentation of ... bytes reported as ...", "free space corruption",
//   "btreeInitPage() returns error code 11");
// - a table's row ids out of order, within a page and across its pages;
// - children of one page at different depths;
// - an overflow chain of the wrong length, or through a page out of the file;
// - a page used twice, used by none (and not free), or out of the file; the
//   list of free pages walked as SQLite walks it (file_pages.h);
// - a table's row whose record does not describe its own bytes, or which
//   holds NULL in a column declared NOT NULL.
// It is stricter where SQLite's check passes what SQLite itself never
// writes (a page of an index under a table, an empty page below a root, a
// record of a reserved type): whatever it finds is confirmed by SQLite's own
// check of the whole file before anything is told, in SQLite's words, so it
// never refuses a file SQLite's check passes. Tables whose rows carry rules
// beyond NOT NULL (CHECK constraints, STRICT types, generated columns,
// WITHOUT ROWID) have their rows checked by SQLite's own check of the table.

#include "server/engine/file_pages.h"

#include <QString>

#include <atomic>
#include <vector>

namespace server {

// One b-tree of the file.
struct TreeToCheck {
    uint32_t root = 0;
    // A table's b-tree (rows by row id), not an index's.
    bool table = false;
    // For a table: whether its rows are checked here (not by SQLite's own
    // check of the table), and the columns, as a row stores them, that may
    // hold no NULL (the row id's alias, stored as NULL, left out), each with
    // whether it has a default a row older than the column takes.
    bool rowsHere = false;
    struct NotNull {
        int column = 0;
        bool defaulted = false;
    };
    std::vector<NotNull> notNull;
};

struct PagesChecked {
    // The first fault found, in this check's own words; empty when every
    // page holds together.
    QString fault;
};

// Checks every page of `file`: the b-trees of `groups` (each group on one
// thread, the groups spread over `threads`, the largest given first: the
// pages above the leaves, the leaves put aside), then the leaves in the order
// of the file, read a stretch of neighbours at a time, over `threads`; the
// list of free pages `free` (already walked, sound), and that every other
// page is used once. `pagesRead` counts the pages read so far (for the
// check's progress). Stops at the first fault.
PagesChecked CheckPages(const FilePages &file, const std::vector<std::vector<TreeToCheck>> &groups,
                        const std::vector<uint32_t> &free, int threads, std::atomic<long long> &pagesRead);

// For tests: the most pages of a file whose leaves are put aside to be read
// in the file's order (ten million unless set; 0: every file's leaves read
// in their trees' order). Returns the number before.
uint32_t SetMostPagesPutAside(uint32_t pages);

} // namespace server
