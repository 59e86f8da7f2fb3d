#include "server/engine/file_pages.h"

#include <QFile>

#include <cerrno>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace server {

namespace {

constexpr int FileHeader = 100;
constexpr int LogHeader = 32;
constexpr int FrameHeader = 24;
// Where SQLite keeps its lock bytes: the page holding this offset is never
// part of the data.
constexpr int64_t LockByteOffset = 0x40000000;

uint32_t big4(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}
uint32_t big2(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    return (uint32_t(b[0]) << 8) | uint32_t(b[1]);
}

QByteArray readAt(QFile &file, int64_t offset, int64_t size)
{
    if (!file.isOpen() || !file.seek(offset)) return {};
    QByteArray bytes = file.read(size);
    return bytes.size() == size ? bytes : QByteArray();
}

bool validPageSize(uint32_t size)
{
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// The log's running checksum over `bytes` (a multiple of 8), its words read
// in the byte order the log's header names.
void checksum(const char *bytes, size_t size, bool bigEndian, uint32_t &s1, uint32_t &s2)
{
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint32_t x0, x1;
        if (bigEndian) {
            x0 = big4(bytes + i);
            x1 = big4(bytes + i + 4);
        } else {
            std::memcpy(&x0, bytes + i, 4);
            std::memcpy(&x1, bytes + i + 4, 4);
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
            x0 = __builtin_bswap32(x0);
            x1 = __builtin_bswap32(x1);
#endif
        }
        s1 += x0 + s2;
        s2 += x1 + s1;
    }
}

// `bytes` bytes of the file `fd` from `offset` on, read whole (a read
// the system cuts short or interrupts goes on).
bool readWhole(int fd, unsigned char *into, size_t bytes, int64_t offset)
{
    for (size_t done = 0; fd >= 0 && done < bytes;) {
        const ssize_t got = ::pread(fd, into + done, bytes - done, off_t(offset + int64_t(done)));
        if (got <= 0) {
            if (got < 0 && errno == EINTR) continue;
            return false;
        }
        done += size_t(got);
    }
    return fd >= 0;
}

} // namespace

bool LogHeaderReads(const QByteArray &header)
{
    if (header.size() < LogHeader) return false;
    const uint32_t magic = big4(header.constData());
    if ((magic & 0xFFFFFFFEu) != 0x377f0682u) return false;
    uint32_t s1 = 0, s2 = 0;
    checksum(header.constData(), 24, (magic & 1) != 0, s1, s2);
    return big4(header.constData() + 4) == 3007000 && validPageSize(big4(header.constData() + 8)) &&
           s1 == big4(header.constData() + 24) && s2 == big4(header.constData() + 28);
}

FilePages::FilePages(const QString &path) : data_(path), log_(path + QStringLiteral("-wal"))
{
    // Each file opened once for every page read of the check.
    data_.open(QIODevice::ReadOnly);
    const QByteArray header = readAt(data_, 0, FileHeader);
    if (header.size() != FileHeader || !header.startsWith("SQLite format 3")) {
        why_ = QStringLiteral("no database header");
        return;
    }
    const uint32_t size = big2(header.constData() + 16);
    pageSize_ = size == 1 ? 65536 : size;
    if (!validPageSize(pageSize_)) {
        why_ = QStringLiteral("page size %1").arg(size);
        return;
    }
    // A last page cut short is a page all the same (SQLite reads it as if
    // its missing bytes were zeros).
    pageCount_ = uint32_t((data_.size() + pageSize_ - 1) / pageSize_);
    if (!readLog()) return;
    // The header as committed (its page may be in the log).
    const QByteArray first = page(1);
    if (first.size() != int(pageSize_)) {
        why_ = QStringLiteral("page 1 cannot be read");
        return;
    }
    usableSize_ = pageSize_ - uint8_t(first.at(20));
    mapsParents_ = big4(first.constData() + 52) != 0;
    // Pages given back one at a time (incremental vacuum) need their parents
    // mapped: SQLite's check refuses the one without the other.
    if (!mapsParents_ && big4(first.constData() + 64) != 0) {
        why_ = QStringLiteral("incremental vacuum without a largest root page");
        return;
    }
    // The count the header gives, where the header says it is current; the
    // file's length otherwise (SQLite does the same).
    const uint32_t counted = big4(first.constData() + 28);
    if (counted != 0 && std::memcmp(first.constData() + 24, first.constData() + 92, 4) == 0)
        pageCount_ = counted;
}

bool FilePages::readLog()
{
    QFile &log = log_;
    if (!log.exists() || log.size() < LogHeader) return true;
    if (!log.open(QIODevice::ReadOnly)) {
        why_ = QStringLiteral("the log cannot be read");
        return false;
    }
    const QByteArray header = log.read(LogHeader);
    // A header SQLite would not accept: it reads no frame of the log.
    if (!LogHeaderReads(header)) return true;
    logHeader_ = header;
    const bool bigEndian = (big4(header.constData()) & 1) != 0;
    const uint32_t size = big4(header.constData() + 8);
    uint32_t s1 = 0, s2 = 0;
    checksum(header.constData(), 24, bigEndian, s1, s2);
    if (size != pageSize_) {
        why_ = QStringLiteral("the log's page size differs from the file's");
        return false;
    }
    // Frames up to the first that does not follow (another salt, a wrong
    // checksum, cut short); those after the last commit are not committed.
    std::vector<uint32_t> frames;
    std::unordered_map<uint32_t, uint32_t> latest;
    uint32_t committedFrames = 0, committedPages = 0;
    QByteArray frame(FrameHeader + int(size), Qt::Uninitialized);
    while (log.read(frame.data(), frame.size()) == frame.size()) {
        const char *f = frame.constData();
        if (std::memcmp(f + 8, header.constData() + 16, 8) != 0) break;
        checksum(f, 8, bigEndian, s1, s2);
        checksum(f + FrameHeader, size, bigEndian, s1, s2);
        if (s1 != big4(f + 16) || s2 != big4(f + 20)) break;
        const uint32_t number = big4(f);
        if (number == 0) break;
        frames.push_back(number);
        if (const uint32_t pagesAfter = big4(f + 4); pagesAfter != 0) {
            committedFrames = uint32_t(frames.size());
            committedPages = pagesAfter;
        }
    }
    // Each page's latest frame of a transaction that committed.
    for (uint32_t at = 0; at < committedFrames; ++at)
        latest[frames[at]] = at;
    latestFrame_ = std::move(latest);
    if (committedFrames == 0) return true;
    // (No page past the file's committed end is ever read.)
    logged_.assign(size_t(committedPages) + 1, false);
    for (const auto &latestOfPage : latestFrame_)
        if (latestOfPage.first <= committedPages) logged_[latestOfPage.first] = true;
    // Every frame that follows keeps its page named, so that a read of the
    // log is always put down to the right page.
    framePages_ = std::move(frames);
    logBytes_ = log.size();
    pageCount_ = committedPages;
    return true;
}

uint32_t FilePages::lockBytePage() const
{
    const uint32_t page = uint32_t(LockByteOffset / pageSize_) + 1;
    return page <= pageCount_ ? page : 0;
}

QByteArray FilePages::page(uint32_t number) const
{
    QByteArray bytes(int(pageSize_), Qt::Uninitialized);
    if (!read(number, reinterpret_cast<unsigned char *>(bytes.data()))) return {};
    return bytes;
}

bool FilePages::read(uint32_t number, unsigned char *into) const
{
    if (number == 0 || number > pageCount_) return false;
    const bool logged = number < logged_.size() && logged_[number];
    const auto frame = logged ? latestFrame_.find(number) : latestFrame_.end();
    const bool inLog = frame != latestFrame_.end();
    const int fd = inLog ? log_.handle() : data_.handle();
    const int64_t offset = inLog
                               ? LogHeader + int64_t(frame->second) * (FrameHeader + pageSize_) + FrameHeader
                               : int64_t(number - 1) * pageSize_;
    return readWhole(fd, into, pageSize_, offset);
}

bool FilePages::readRun(uint32_t first, uint32_t count, unsigned char *into) const
{
    if (first == 0 || count == 0 || first > pageCount_ || count > pageCount_ - first + 1) return false;
    // (A run past the file's end on the disk, grown by the log alone, does
    // not read whole: each page is then read on its own.)
    if (!readWhole(data_.handle(), into, size_t(count) * pageSize_, int64_t(first - 1) * pageSize_))
        return false;
    // The pages the log holds later than the file, each from its frame.
    for (uint32_t page = first; page < first + count && page < logged_.size(); ++page)
        if (logged_[page] && !read(page, into + size_t(page - first) * pageSize_)) return false;
    return true;
}

bool FilePages::logBegunAgain() const
{
    if (logHeader_.isEmpty()) return false;
    QFile log(log_.fileName());
    return !log.open(QIODevice::ReadOnly) || log.read(LogHeader) != logHeader_;
}

uint32_t FilePages::pageOfLogOffset(int64_t offset) const
{
    const int64_t stride = FrameHeader + int64_t(pageSize_);
    const int64_t into = offset - LogHeader - FrameHeader;
    if (into < 0 || into % stride != 0) return 0;
    const int64_t frame = into / stride;
    return frame < int64_t(framePages_.size()) ? framePages_[size_t(frame)] : 0;
}

FreeList WalkFreeList(const FilePages &file)
{
    FreeList list;
    const QByteArray first = file.page(1);
    uint32_t trunk = big4(first.constData() + 32);
    const uint32_t expected = big4(first.constData() + 36);
    const uint32_t count = file.pageCount();
    const uint32_t mostLeaves = file.usableSize() / 4 - 2;
    std::set<uint32_t> seen;
    const auto listed = [&](uint32_t page) {
        if (page == 0 || page > count) {
            list.fault = QStringLiteral("Freelist: invalid page number %1").arg(page);
            return false;
        }
        if (!seen.insert(page).second) {
            list.fault = QStringLiteral("Freelist: 2nd reference to page %1").arg(page);
            return false;
        }
        list.pages.push_back(page);
        return true;
    };
    while (trunk != 0) {
        if (!listed(trunk)) return list;
        const QByteArray bytes = file.page(trunk);
        if (bytes.isEmpty()) {
            list.fault = QStringLiteral("Freelist: failed to get page %1").arg(trunk);
            return list;
        }
        const uint32_t leaves = big4(bytes.constData() + 4);
        if (leaves > mostLeaves) {
            list.fault = QStringLiteral("Freelist: freelist leaf count too big on page %1").arg(trunk);
            return list;
        }
        for (uint32_t i = 0; i < leaves; ++i)
            if (!listed(big4(bytes.constData() + 8 + 4 * i))) return list;
        trunk = big4(bytes.constData());
    }
    if (list.pages.size() != expected)
        list.fault =
            QStringLiteral("Freelist: size is %1 but should be %2").arg(list.pages.size()).arg(expected);
    return list;
}

double EstimatedTreePages(const FilePages &file, uint32_t root)
{
    double pages = 1, level = 1;
    uint32_t at = root;
    for (int depth = 0; depth < 20; ++depth) {
        const QByteArray bytes = file.page(at);
        if (bytes.isEmpty()) break;
        const int header = at == 1 ? FileHeader : 0;
        const auto kind = uint8_t(bytes.at(header));
        // Interior pages (table 5, index 2) point down their cells and the
        // right-most child; leaves end the path.
        if (kind != 2 && kind != 5) break;
        const uint32_t cells = big2(bytes.constData() + header + 3);
        level *= double(cells + 1);
        pages += level;
        if (cells == 0) break;
        const uint32_t pointer = big2(bytes.constData() + header + 12);
        if (pointer + 4 > uint32_t(bytes.size())) break;
        at = big4(bytes.constData() + pointer);
    }
    return pages;
}

} // namespace server
