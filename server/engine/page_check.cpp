#include "server/engine/page_check.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace server {

namespace {

uint32_t onPage2(const unsigned char *at)
{
    return (uint32_t(at[0]) << 8) | uint32_t(at[1]);
}

uint32_t onPage4(const unsigned char *at)
{
    return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | uint32_t(at[3]);
}

// SQLite's variable-length integer: seven bits a byte, the ninth byte whole.
// Its length in bytes.
int varintAt(const unsigned char *at, uint64_t &value)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v = (v << 7) | (at[i] & 0x7f);
        if (!(at[i] & 0x80)) {
            value = v;
            return i + 1;
        }
    }
    value = (v << 8) | at[8];
    return 9;
}

// A cell's payload size as SQLite reads it: at most nine bytes, kept to 32
// bits (sqlite3's btreeParseCellPtr).
int payloadSizeAt(const unsigned char *at, uint32_t &size)
{
    uint32_t v = at[0];
    int i = 0;
    if (v >= 0x80) {
        v &= 0x7f;
        do {
            ++i;
            v = (v << 7) | (at[i] & 0x7f);
        } while (at[i] >= 0x80 && i < 8);
    }
    size = v;
    return i + 1;
}

// The bytes a value of a record's serial type takes; -1 for the types SQLite
// keeps for itself, which it never writes.
int64_t valueBytes(uint64_t type)
{
    static const int small[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10) return small[type];
    if (type < 12) return -1;
    return int64_t((type - 12) / 2);
}

// The bytes of a page's content area taken by its cells and free blocks.
class ByteMap {
public:
    // None taken from `first` up to `end`.
    void clear(uint32_t first, uint32_t end)
    {
        std::fill(words_ + first / 64, words_ + (end + 63) / 64, uint64_t(0));
    }
    // Takes the bytes `first` to `last`; false when one was taken already.
    bool take(uint32_t first, uint32_t last)
    {
        for (uint32_t word = first / 64; word <= last / 64; ++word) {
            const uint32_t from = word == first / 64 ? first % 64 : 0;
            const uint32_t to = word == last / 64 ? last % 64 : 63;
            const uint64_t bits = (to - from == 63 ? ~uint64_t(0) : ((uint64_t(1) << (to - from + 1)) - 1))
                                  << from;
            if (words_[word] & bits) return false;
            words_[word] |= bits;
        }
        return true;
    }

private:
    uint64_t words_[65536 / 64] = {};
};

// The same for each type written in one byte, as most of a record's are.
const std::array<int8_t, 128> OneByteTypes = [] {
    std::array<int8_t, 128> sizes{};
    for (uint64_t type = 0; type < sizes.size(); ++type)
        sizes[type] = int8_t(valueBytes(type));
    return sizes;
}();

// Where a page's content stands: the page's kind and its parts.
struct PageLayout {
    uint32_t header = 0; // 100 on page 1
    bool leaf = false;
    bool intKey = false;
    uint32_t cells = 0;
    uint32_t contentStart = 0;
    uint32_t cellPointers = 0;
    uint32_t maxLocal = 0;
    uint32_t minLocal = 0;
};

// What a cell holds, as SQLite parses it.
struct Cell {
    uint32_t size = 0;
    int64_t key = 0;
    uint32_t payload = 0;
    uint32_t local = 0;
    const unsigned char *bytes = nullptr; // of its payload
};

// The state all threads share: the pages used so far, the first fault.
struct Shared {
    const FilePages &file;
    std::atomic<long long> &pagesRead;
    uint32_t usable;
    std::unique_ptr<std::atomic<bool>[]> used;
    std::atomic<bool> stop{false};
    std::mutex found;
    QString fault;

    Shared(const FilePages &f, std::atomic<long long> &read)
        : file(f), pagesRead(read), usable(f.usableSize()),
          used(std::make_unique<std::atomic<bool>[]>(size_t(f.pageCount()) + 1))
    {
        for (uint32_t page = 0; page <= f.pageCount(); ++page)
            used[page].store(false, std::memory_order_relaxed);
    }

    bool fail(const QString &why)
    {
        std::lock_guard<std::mutex> lock(found);
        if (fault.isEmpty()) fault = why;
        stop = true;
        return false;
    }

    // A page reached from a b-tree or an overflow chain: in the file, and
    // reached once.
    bool claim(uint32_t page)
    {
        if (page == 0 || page > file.pageCount())
            return fail(QStringLiteral("invalid page number %1").arg(page));
        if (used[page].exchange(true)) return fail(QStringLiteral("2nd reference to page %1").arg(page));
        return true;
    }
};

// The range of row ids a page of a table's b-tree may hold: above `lo`
// (where there is a page to its left) and up to `hi`, as the keys of the
// cells above it bound it.
struct RowIds {
    int64_t lo = 0;
    int64_t hi = INT64_MAX;
    bool hasLo = false;
};

// A leaf of a b-tree whose reading waits for the file's order: its tree
// (its place among the trees checked), its depth and the row ids its parent
// allows it, in 24 bytes (there is one for about every page of the file).
// Claimed already.
class Leaf {
public:
    Leaf(uint32_t page, uint32_t tree, int depth, const RowIds &rows)
        : page(page), tree_((tree << 6) | (rows.hasLo ? 32u : 0u) | uint32_t(depth)), lo_(rows.lo),
          hi_(rows.hi)
    {
    }
    uint32_t tree() const { return tree_ >> 6; }
    int depth() const { return int(tree_ & 31u); }
    RowIds rows() const { return {lo_, hi_, (tree_ & 32u) != 0}; }
    uint32_t page;

private:
    uint32_t tree_;
    int64_t lo_, hi_;
};
static_assert(sizeof(Leaf) == 24);

// Where a walker puts its leaves aside: a few thousand of its own at a time,
// handed to the one list of every thread's, so that a tree of many leaves is
// not held twice.
class LeafSink {
public:
    LeafSink(std::vector<Leaf> &all, std::mutex &taken) : all_(all), taken_(taken) {}
    ~LeafSink() { hand(); }
    LeafSink(const LeafSink &) = delete;
    LeafSink &operator=(const LeafSink &) = delete;
    void add(uint32_t page, uint32_t tree, int depth, const RowIds &rows)
    {
        mine_.emplace_back(page, tree, depth, rows);
        if (mine_.size() >= AtOnce) hand();
    }

private:
    void hand()
    {
        std::lock_guard<std::mutex> lock(taken_);
        all_.insert(all_.end(), mine_.begin(), mine_.end());
        mine_.clear();
    }
    static constexpr size_t AtOnce = 4096;
    std::vector<Leaf> &all_;
    std::mutex &taken_;
    std::vector<Leaf> mine_;
};

// Walks the b-trees given it, one at a time, each page read once: the
// pages above the leaves as it meets them, the leaves put aside to be read
// in the order of the file (a leaf read on its own, at the place its tree
// put it, costs the system's call several times what the leaf's check
// does). The first leaf of each tree is read as the walk meets it: it tells
// the depth at which the tree's leaves stand.
class TreeWalker {
public:
    explicit TreeWalker(Shared &shared) : s_(shared) {}
    ~TreeWalker() { s_.pagesRead += unsaid_; }
    TreeWalker(const TreeWalker &) = delete;
    TreeWalker &operator=(const TreeWalker &) = delete;

    // `later` takes the leaves put aside; without it each is read as the
    // walk meets it.
    bool walk(const TreeToCheck &tree, uint32_t index, LeafSink *later)
    {
        tree_ = &tree;
        treeIndex_ = index;
        later_ = later;
        leafDepth_ = -1;
        return page(tree.root, true, 0, RowIds{}, false);
    }

    // A leaf put aside, its bytes read with those near it (or null: read
    // here on its own).
    bool leaf(const Leaf &leaf, const TreeToCheck &tree, const unsigned char *bytes)
    {
        tree_ = &tree;
        later_ = nullptr;
        leafDepth_ = leaf.depth();
        given_ = bytes;
        givenPage_ = leaf.page;
        const bool sound = page(leaf.page, false, leafDepth_, leaf.rows(), true);
        given_ = nullptr;
        return sound;
    }

private:
    // A page's bytes, one buffer for each depth (a page's parent is read on
    // while its children are), with room past the page for a cell's
    // numbers read at its very end.
    const unsigned char *readPage(uint32_t number, int depth)
    {
        if (buffers_.size() <= size_t(depth))
            buffers_.resize(size_t(depth) + 1, std::vector<unsigned char>(s_.file.pageSize() + 32, 0));
        unsigned char *bytes = buffers_[size_t(depth)].data();
        if (++unsaid_ >= 256) {
            s_.pagesRead += unsaid_;
            unsaid_ = 0;
        }
        // Read with its stretch: read there, where room past it is kept too.
        if (given_ && number == givenPage_) return std::exchange(given_, nullptr);
        return s_.file.read(number, bytes) ? bytes : nullptr;
    }

    bool fail(uint32_t number, const QString &why)
    {
        return s_.fail(QStringLiteral("Page %1: %2").arg(number).arg(why));
    }

    // The page's header and kind, as SQLite's btreeInitPage and its
    // reckoning of the free space read them.
    bool layout(uint32_t number, const unsigned char *data, bool root, PageLayout &page)
    {
        page.header = number == 1 ? 100 : 0;
        const unsigned char *h = data + page.header;
        switch (h[0]) {
        case 0x0d:
            page.leaf = true, page.intKey = true;
            break;
        case 0x05:
            page.leaf = false, page.intKey = true;
            break;
        case 0x0a:
            page.leaf = true, page.intKey = false;
            break;
        case 0x02:
            page.leaf = false, page.intKey = false;
            break;
        default:
            return fail(number, QStringLiteral("not a page of a b-tree (kind %1)").arg(h[0]));
        }
        const uint32_t usable = s_.usable;
        const uint32_t pageSize = s_.file.pageSize();
        // Every page of a tree is of its kind, and only its root may be
        // empty (SQLite never leaves another so).
        if (page.intKey != tree_->table) return fail(number, QStringLiteral("of another kind than its tree"));
        page.cells = onPage2(h + 3);
        if (page.cells > (pageSize - 8) / 6) return fail(number, QStringLiteral("too many cells"));
        if (page.cells == 0 && !root) return fail(number, QStringLiteral("empty below its tree's root"));
        page.cellPointers = page.header + (page.leaf ? 8 : 12);
        page.contentStart = onPage2(h + 5);
        if (page.contentStart == 0) page.contentStart = 65536;
        const uint32_t firstFree = page.cellPointers + 2 * page.cells;
        if (page.contentStart < firstFree || page.contentStart > usable)
            return fail(number, QStringLiteral("content area out of range"));
        // The free blocks, in order of offset, within the content area.
        uint32_t free = h[7] + page.contentStart;
        uint32_t block = onPage2(h + 1);
        if (block > 0) {
            if (block < page.contentStart) return fail(number, QStringLiteral("free space corruption"));
            uint32_t next = 0, size = 0;
            for (;;) {
                if (block > usable - 4) return fail(number, QStringLiteral("free space corruption"));
                next = onPage2(data + block);
                size = onPage2(data + block + 2);
                free += size;
                if (next <= block + size + 3) break;
                block = next;
            }
            if (next > 0 || block + size > usable)
                return fail(number, QStringLiteral("free space corruption"));
        }
        if (free > usable || free < firstFree) return fail(number, QStringLiteral("free space corruption"));
        if (page.intKey && page.leaf) {
            page.maxLocal = usable - 35;
        } else {
            page.maxLocal = (usable - 12) * 64 / 255 - 23;
        }
        page.minLocal = (usable - 12) * 32 / 255 - 23;
        return true;
    }

    // The cell at `at`, as SQLite's btreeParseCellPtr and its kin parse it.
    Cell cellAt(const PageLayout &page, const unsigned char *at) const
    {
        Cell cell;
        const unsigned char *p = at;
        if (page.intKey && !page.leaf) {
            uint64_t key = 0;
            cell.size = 4 + uint32_t(varintAt(at + 4, key));
            cell.key = int64_t(key);
            return cell;
        }
        if (!page.leaf) p += 4;
        p += payloadSizeAt(p, cell.payload);
        if (page.intKey) {
            uint64_t key = 0;
            p += varintAt(p, key);
            cell.key = int64_t(key);
        }
        cell.bytes = p;
        const auto before = uint32_t(p - at);
        if (cell.payload <= page.maxLocal) {
            cell.local = cell.payload;
            cell.size = std::max<uint32_t>(4, cell.payload + before);
        } else {
            const uint32_t surplus = page.minLocal + (cell.payload - page.minLocal) % (s_.usable - 4);
            cell.local = surplus <= page.maxLocal ? surplus : page.minLocal;
            cell.size = before + cell.local + 4;
        }
        return cell;
    }

    // An overflow chain of `pages` pages from `first`, each reached once.
    bool overflow(uint32_t from, uint32_t first, uint32_t pages, int depth)
    {
        uint32_t left = pages;
        for (uint32_t at = first; at != 0;) {
            if (s_.stop || !s_.claim(at)) return false;
            --left;
            const unsigned char *bytes = readPage(at, depth);
            if (!bytes) return fail(at, QStringLiteral("unable to get the page"));
            at = onPage4(bytes);
        }
        if (left != 0)
            return fail(
                from,
                QStringLiteral("overflow list length is %1 but should be %2").arg(pages - left).arg(pages));
        return true;
    }

    // A table's row: its record's header describes its bytes, and a column
    // that may hold no NULL holds a value (or takes its default, where the
    // row is older than the column).
    bool row(uint32_t number, const Cell &cell)
    {
        const std::vector<TreeToCheck::NotNull> &notNull = tree_->notNull;
        auto wanted = notNull.begin();
        if (cell.payload > 0) {
            uint64_t headerSize = 0;
            const int sizeBytes = varintAt(cell.bytes, headerSize);
            if (uint32_t(sizeBytes) > cell.local || headerSize < uint64_t(sizeBytes) || headerSize > 98307 ||
                headerSize > cell.payload)
                return fail(number, QStringLiteral("record of row %1 is malformed").arg(cell.key));
            if (headerSize > cell.local)
                return fail(number,
                            QStringLiteral("record header of row %1 goes past its page").arg(cell.key));
            uint64_t bytes = headerSize;
            const unsigned char *at = cell.bytes + sizeBytes;
            const unsigned char *end = cell.bytes + headerSize;
            for (int column = 0; at < end; ++column) {
                uint64_t type = *at;
                int64_t size;
                if (type < 0x80) {
                    ++at;
                    size = OneByteTypes[type];
                } else {
                    at += varintAt(at, type);
                    size = valueBytes(type);
                }
                if (at > end || size < 0)
                    return fail(number, QStringLiteral("record of row %1 is malformed").arg(cell.key));
                bytes += uint64_t(size);
                if (wanted != notNull.end() && wanted->column == column) {
                    if (type == 0)
                        return fail(number,
                                    QStringLiteral("NULL in column %1 of row %2").arg(column).arg(cell.key));
                    ++wanted;
                }
            }
            if (bytes != cell.payload)
                return fail(number, QStringLiteral("record of row %1 is malformed").arg(cell.key));
        }
        // Columns the row is older than.
        for (; wanted != notNull.end(); ++wanted)
            if (!wanted->defaulted)
                return fail(number,
                            QStringLiteral("NULL in column %1 of row %2").arg(wanted->column).arg(cell.key));
        return true;
    }

    // The page `number` and the pages below it, as SQLite's checkTreePage
    // checks them. `rows` bounds the row ids of a table's page. A page of
    // the depth of its tree's leaves (once the first tells it) is put aside
    // for later, claimed, where `later_` takes it.
    bool page(uint32_t number, bool root, int depth, const RowIds &rows, bool claimed)
    {
        if (s_.stop || (!claimed && !s_.claim(number))) return false;
        // No cursor of SQLite's goes deeper.
        if (depth > MostDepth) return fail(number, QStringLiteral("deeper than a b-tree goes"));
        const unsigned char *data = readPage(number, depth);
        if (!data) return fail(number, QStringLiteral("unable to get the page"));
        PageLayout page;
        if (!layout(number, data, root, page)) return false;
        // Every leaf of a tree at one depth, and no page above them a leaf.
        if (leafDepth_ >= 0 && (page.leaf ? depth != leafDepth_ : depth >= leafDepth_))
            return fail(number, QStringLiteral("child page depth differs"));
        if (page.leaf && leafDepth_ < 0) leafDepth_ = depth;
        const uint32_t usable = s_.usable;
        // The cells from the last one back: row ids each below the one
        // after it, the last up to the page's bound.
        bool firstKey = true;
        int64_t bound = rows.hi;
        std::vector<uint32_t> &spans = spans_[size_t(depth)];
        spans.clear();
        std::vector<Child> &children = children_[size_t(depth)];
        children.clear();
        if (!page.leaf) children.push_back({onPage4(data + page.header + 8), rows});
        for (int i = int(page.cells) - 1; i >= 0; --i) {
            const uint32_t at = onPage2(data + page.cellPointers + 2 * uint32_t(i));
            if (at < page.contentStart || at > usable - 4)
                return fail(number, QStringLiteral("cell %1 offset %2 out of range").arg(i).arg(at));
            const Cell cell = cellAt(page, data + at);
            if (at + cell.size > usable)
                return fail(number, QStringLiteral("cell %1 extends off the page").arg(i));
            if (page.intKey) {
                if (firstKey ? cell.key > bound : cell.key >= bound)
                    return fail(number, QStringLiteral("row id %1 out of order").arg(cell.key));
                bound = cell.key;
                firstKey = false;
            }
            if (cell.payload > cell.local) {
                const uint32_t pages = (cell.payload - cell.local + usable - 5) / (usable - 4);
                if (!overflow(number, onPage4(data + at + cell.size - 4), pages, depth + 1)) return false;
            }
            if (!page.leaf) {
                // The child to the right of this cell takes row ids above
                // its key; this cell's own child those up to it.
                children.back().rows.lo = cell.key;
                children.back().rows.hasLo = true;
                children.push_back({onPage4(data + at), RowIds{rows.lo, cell.key, rows.hasLo}});
            } else if (page.intKey && tree_->rowsHere && !row(number, cell)) {
                return false;
            }
            spans.push_back((at << 16) | (at + cell.size - 1));
        }
        // The least row id above the page's lower bound.
        if (page.intKey && page.cells > 0 && rows.hasLo && bound <= rows.lo)
            return fail(number, QStringLiteral("row id %1 out of order").arg(bound));
        // Every byte of the content area in one cell or free block, or
        // counted among the fragments.
        for (uint32_t block = onPage2(data + page.header + 1); block > 0; block = onPage2(data + block)) {
            const uint32_t size = onPage2(data + block + 2);
            // SQLite counts a gap of less than four bytes among the fragments.
            if (size < 4) return fail(number, QStringLiteral("free block of %1 bytes").arg(size));
            spans.push_back((block << 16) | (block + size - 1));
        }
        // In order of their first byte (as a page's cells often are, read
        // from the last), each from past the end of those before it; out
        // of order, each byte taken once.
        const bool inOrder = std::is_sorted(spans.begin(), spans.end());
        if (!inOrder) bytesUsed_.clear(page.contentStart, usable);
        uint32_t covered = 0, free = 0;
        for (const uint32_t span : spans) {
            const uint32_t first = span >> 16, last = span & 0xffff;
            if (inOrder ? first < free : !bytesUsed_.take(first, last))
                return fail(number, QStringLiteral("multiple uses for byte %1").arg(first));
            free = last + 1;
            covered += last - first + 1;
        }
        const uint32_t fragments = usable - page.contentStart - covered;
        if (fragments != data[page.header + 7])
            return fail(number, QStringLiteral("fragmentation of %1 bytes reported as %2")
                                    .arg(fragments)
                                    .arg(data[page.header + 7]));
        // The children, the last first. Each walk below may use the lists
        // of deeper pages only: this page's list stays as it is.
        for (size_t c = 0; c < children.size(); ++c) {
            const Child child = children[c];
            if (later_ && leafDepth_ == depth + 1) {
                if (s_.stop || !s_.claim(child.page)) return false;
                later_->add(child.page, treeIndex_, depth + 1, child.rows);
            } else if (!this->page(child.page, false, depth + 1, child.rows, false)) {
                return false;
            }
        }
        return true;
    }

    struct Child {
        uint32_t page;
        RowIds rows;
    };

    Shared &s_;
    const TreeToCheck *tree_ = nullptr;
    uint32_t treeIndex_ = 0;
    LeafSink *later_ = nullptr;
    int leafDepth_ = -1;
    const unsigned char *given_ = nullptr;
    uint32_t givenPage_ = 0;
    std::vector<std::vector<unsigned char>> buffers_;
    static constexpr int MostDepth = 20;
    ByteMap bytesUsed_;
    std::vector<uint32_t> spans_[MostDepth + 1];
    std::vector<Child> children_[MostDepth + 1];
    long long unsaid_ = 0;
};

} // namespace

namespace {
std::atomic<uint32_t> MostPagesPutAside{10'000'000};
} // namespace

uint32_t SetMostPagesPutAside(uint32_t pages)
{
    return MostPagesPutAside.exchange(pages);
}

PagesChecked CheckPages(const FilePages &file, const std::vector<std::vector<TreeToCheck>> &groups,
                        const std::vector<uint32_t> &free, int threads, std::atomic<long long> &pagesRead)
{
    Shared shared(file, pagesRead);
    // The page of the lock bytes is SQLite's before anything else's: the
    // free list or a tree that lists it uses it a second time.
    if (const uint32_t lockBytes = file.lockBytePage()) shared.used[lockBytes] = true;
    for (uint32_t page : free)
        if (!shared.claim(page)) return {shared.fault};
    const auto onThreads = [threads](size_t units, const std::function<void()> &work) {
        std::vector<std::thread> others;
        for (int t = 1; t < std::min<int>(threads, int(std::min<size_t>(units, INT32_MAX))); ++t)
            others.emplace_back(work);
        work();
        for (std::thread &t : others)
            t.join();
    };

    // The trees in one list: a leaf names its tree by its place in it.
    std::vector<const TreeToCheck *> trees;
    std::vector<size_t> firstOfGroup;
    for (const std::vector<TreeToCheck> &group : groups) {
        firstOfGroup.push_back(trees.size());
        for (const TreeToCheck &tree : group)
            trees.push_back(&tree);
    }

    // The pages above the leaves, tree by tree; the leaves put aside (but
    // in a file of more than ten million pages, where their list would take
    // more than 240 MB, or where the process may not take it).
    std::vector<Leaf> leaves;
    bool putAside = file.pageCount() <= MostPagesPutAside.load();
    try {
        if (putAside) leaves.reserve(file.pageCount());
    } catch (const std::bad_alloc &) {
        putAside = false;
    }
    std::mutex leavesTaken;
    std::atomic<size_t> next{0};
    onThreads(groups.size(), [&] {
        TreeWalker walker(shared);
        LeafSink mine(leaves, leavesTaken);
        for (size_t g; !shared.stop && (g = next++) < groups.size();)
            for (size_t t = 0; t < groups[g].size(); ++t)
                if (!walker.walk(groups[g][t], uint32_t(firstOfGroup[g] + t), putAside ? &mine : nullptr))
                    return;
    });
    if (!shared.fault.isEmpty()) return {shared.fault};

    // The leaves in the order of the file, each stretch of them near one
    // another read at once: the system's cache of the file (or the disk)
    // gives it in order, and each leaf's check reads it from there.
    std::sort(leaves.begin(), leaves.end(), [](const Leaf &a, const Leaf &b) { return a.page < b.page; });
    constexpr uint32_t StretchPages = 64;
    constexpr size_t LeavesAtOnce = 1024;
    next = 0;
    onThreads((leaves.size() + LeavesAtOnce - 1) / LeavesAtOnce, [&] {
        TreeWalker walker(shared);
        // With room past its last page, as each page's own buffer has.
        std::vector<unsigned char> stretch(size_t(StretchPages) * file.pageSize() + 32);
        for (size_t from; !shared.stop && (from = next.fetch_add(LeavesAtOnce)) < leaves.size();) {
            const size_t to = std::min(leaves.size(), from + LeavesAtOnce);
            for (size_t i = from; i < to;) {
                const uint32_t first = leaves[i].page;
                size_t j = i + 1;
                while (j < to && leaves[j].page - first < StretchPages)
                    ++j;
                const uint32_t count = leaves[j - 1].page - first + 1;
                const bool read = count > 1 && file.readRun(first, count, stretch.data());
                for (; i < j; ++i) {
                    const unsigned char *bytes =
                        read ? stretch.data() + size_t(leaves[i].page - first) * file.pageSize() : nullptr;
                    if (!walker.leaf(leaves[i], *trees[leaves[i].tree()], bytes)) return;
                }
            }
        }
    });
    if (!shared.fault.isEmpty()) return {shared.fault};
    for (uint32_t page = 1; page <= file.pageCount(); ++page)
        if (!shared.used[page]) return {QStringLiteral("Page %1 is never used").arg(page)};
    return {};
}

} // namespace server
