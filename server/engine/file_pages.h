#pragma once
// The pages of the server's file as SQLite reads them at a start: the file
// itself, with the frames its write-ahead log holds for transactions that
// committed laid over it (the log as SQLite recovers it when it is the first
// to open the folder). Read without SQLite, so that the whole-file check can
// look at what no table's check reads: the list of free pages, and how big
// each table is before it is checked.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace server {

class FilePages {
public:
    // The file at `path` and its log at `path`-wal (when it holds frames).
    explicit FilePages(const QString &path);

    // False when the file (or its log) is laid out in a way this reader does
    // not follow; `why()` says how. Nothing else may be asked then.
    bool readable() const { return why_.isEmpty(); }
    const QString &why() const { return why_; }

    uint32_t pageSize() const { return pageSize_; }
    // The bytes of a page SQLite leaves for its cells (the page less the
    // space reserved at its end).
    uint32_t usableSize() const { return usableSize_; }
    // The number of pages in the file, as SQLite counts them.
    uint32_t pageCount() const { return pageCount_; }
    // Whether pages record their parents (auto-vacuum files).
    bool mapsParents() const { return mapsParents_; }
    // The page SQLite never uses (the one holding the file's lock bytes),
    // or 0 when the file does not reach it.
    uint32_t lockBytePage() const;

    // The page's bytes as committed (empty when it cannot be read).
    QByteArray page(uint32_t number) const;
    // The same into `into` (pageSize() bytes); false when it cannot be read.
    // Safe from several threads at once.
    bool read(uint32_t number, unsigned char *into) const;
    // The `count` pages from `first` on into `into` (count × pageSize()
    // bytes) with one read of the file, those with a frame in the log then
    // read from it, where every one of them is in the file on the disk;
    // false otherwise (each page is then read on its own). Safe from
    // several threads at once.
    bool readRun(uint32_t first, uint32_t count, unsigned char *into) const;
    // Whether the log was begun again (or removed) since this reader read
    // it: the frames it laid over the file may hold other pages now.
    bool logBegunAgain() const;
    // The page held by the log's frame at `offset` bytes into the log (the
    // offset of the frame's page, past its header), or 0 when no frame that
    // follows from the log's header starts there.
    uint32_t pageOfLogOffset(int64_t offset) const;
    int64_t logBytes() const { return logBytes_; }

private:
    bool readLog();

    // Read from the one thread that walks the file's own pages.
    mutable QFile data_;
    mutable QFile log_;
    QString why_;
    uint32_t pageSize_ = 0;
    uint32_t usableSize_ = 0;
    uint32_t pageCount_ = 0;
    bool mapsParents_ = false;
    int64_t logBytes_ = 0;
    // The log's frames: each page's latest committed frame, and each
    // frame's page.
    std::unordered_map<uint32_t, uint32_t> latestFrame_;
    // Whether a page has a frame there, by its number (asked of every page
    // the check reads).
    std::vector<bool> logged_;
    std::vector<uint32_t> framePages_;
    // The log's header as read (its salts tell one run of the log from the
    // next).
    QByteArray logHeader_;
};

// Whether `header` (a write-ahead log's first 32 bytes) is one SQLite reads
// the log's frames after: its magic number, version, page size and
// checksum. SQLite takes a log whose header does not read for an empty one.
bool LogHeaderReads(const QByteArray &header);

// The free pages of the file, walked as SQLite's own check walks them: the
// pages listed (the list's own pages included), or the first fault found.
struct FreeList {
    std::vector<uint32_t> pages;
    QString fault;
};
FreeList WalkFreeList(const FilePages &file);

// About how many pages the b-tree at `root` has, from the fan-out down its
// leftmost path: enough to check the largest tables first.
double EstimatedTreePages(const FilePages &file, uint32_t root);

} // namespace server
