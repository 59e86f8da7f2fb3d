#include "server/engine/whole_file_check.h"

#include "server/engine/file_pages.h"

#include <sqlite3.h>

#include <QElapsedTimer>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

namespace {

constexpr const char *LayerName = "rad-counted";

// The pages the tables' checks read, each put down to the table whose
// check read it. A page put down to two tables, or read from where the
// file's own reading finds no page, is a fault of the file as a whole.
struct PageOwners {
    const FilePages *file = nullptr;
    std::unique_ptr<std::atomic<int>[]> owner; // by page number; -1: none
    std::atomic<sqlite3_int64> read{0};
    std::atomic<bool> doubtful{false};
    // The file as read into memory for the checks (none: read from the
    // system's cache of it as SQLite reads it).
    const char *inMemory = nullptr;
    sqlite3_int64 inMemoryBytes = 0;

    void claim(uint32_t page, int table)
    {
        // Page 1 is read by every check (it heads the file).
        if (page <= 1) return;
        if (page > file->pageCount()) {
            doubtful = true;
            return;
        }
        int none = -1;
        if (!owner[page].compare_exchange_strong(none, table) && none != table) doubtful = true;
    }
};

// What this thread's connection is checking: the table whose pages its
// reads are, while its check runs, and the bytes it has read and not yet
// added to the count of all (added now and then rather than at each page,
// whose count every worker would otherwise pass between their caches).
struct Recording {
    PageOwners *owners = nullptr;
    int table = -1;
    sqlite3_int64 unsaid = 0;
    void say()
    {
        if (owners) owners->read += unsaid;
        unsaid = 0;
    }
};
thread_local Recording recording;

enum class FileKind { Data, Log, Other };

// A file of SQLite's own layer with the bytes read from it counted, whether
// read into the cache or taken from the memory map.
struct CountedFile {
    sqlite3_file base;
    sqlite3_file *real;
    std::atomic<sqlite3_int64> *counted;
    FileKind kind;
    // Where a check's connection reads the file from memory.
    const PageOwners *served;
};

// The bytes at `offset` of a file served from memory, or null where they
// are read as SQLite reads them.
const char *fromMemory(sqlite3_file *f, sqlite3_int64 offset, int amount)
{
    const auto *file = reinterpret_cast<CountedFile *>(f);
    const PageOwners *served = file->served;
    if (!served || file->kind != FileKind::Data || offset < 0 || offset + amount > served->inMemoryBytes)
        return nullptr;
    return served->inMemory + offset;
}

void record(sqlite3_file *f, int bytes, sqlite3_int64 offset)
{
    PageOwners *owners = recording.owners;
    if (!owners || recording.table < 0) return;
    recording.unsaid += bytes;
    if (recording.unsaid >= 1024 * 1024) recording.say();
    const uint32_t size = owners->file->pageSize();
    if (uint32_t(bytes) != size) return;
    switch (reinterpret_cast<CountedFile *>(f)->kind) {
    case FileKind::Data:
        if (offset % size == 0) owners->claim(uint32_t(offset / size) + 1, recording.table);
        break;
    case FileKind::Log:
        if (const uint32_t page = owners->file->pageOfLogOffset(offset))
            owners->claim(page, recording.table);
        else
            owners->doubtful = true;
        break;
    case FileKind::Other:
        break;
    }
}

sqlite3_vfs *realLayer = nullptr;

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<CountedFile *>(f)->real;
}

void count(sqlite3_file *f, int bytes)
{
    if (auto *counted = reinterpret_cast<CountedFile *>(f)->counted) *counted += bytes;
}

int fileClose(sqlite3_file *f)
{
    sqlite3_file *r = real(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int fileRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    // A table's check reads the file's own pages from memory, where it was
    // read into; its log, and whatever lies past what was read, as SQLite
    // reads them.
    if (const char *bytes = fromMemory(f, offset, amount)) {
        std::memcpy(buffer, bytes, size_t(amount));
        count(f, amount);
        record(f, amount, offset);
        return SQLITE_OK;
    }
    const int rc = real(f)->pMethods->xRead(real(f), buffer, amount, offset);
    if (rc == SQLITE_OK) {
        count(f, amount);
        record(f, amount, offset);
    }
    return rc;
}
int fileWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file *f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file *f, int lock)
{
    return real(f)->pMethods->xLock(real(f), lock);
}
int fileUnlock(sqlite3_file *f, int lock)
{
    return real(f)->pMethods->xUnlock(real(f), lock);
}
int fileReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int fileCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
// The shared memory of the log and the memory map, where SQLite's own file
// has them (every file of the system's layer has).
int fileShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    if (real(f)->pMethods->iVersion < 2) return SQLITE_IOERR_SHMMAP;
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    if (real(f)->pMethods->iVersion < 2) return SQLITE_IOERR_SHMLOCK;
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file *f)
{
    if (real(f)->pMethods->iVersion >= 2) real(f)->pMethods->xShmBarrier(real(f));
}
int fileShmUnmap(sqlite3_file *f, int deleteFlag)
{
    if (real(f)->pMethods->iVersion < 2) return SQLITE_OK;
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int fileFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    // Pages of a file in memory are read where they lie, not copied; past
    // what memory holds, read (never mapped by the system's layer, which
    // would take the file a small page at a time).
    if (reinterpret_cast<CountedFile *>(f)->served) {
        *out = const_cast<char *>(fromMemory(f, offset, amount));
        if (*out) {
            count(f, amount);
            record(f, amount, offset);
        }
        return SQLITE_OK;
    }
    if (real(f)->pMethods->iVersion < 3) {
        *out = nullptr; // read instead
        return SQLITE_OK;
    }
    const int rc = real(f)->pMethods->xFetch(real(f), offset, amount, out);
    if (rc == SQLITE_OK && *out) {
        count(f, amount);
        record(f, amount, offset);
    }
    return rc;
}
int fileUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
    if (page && reinterpret_cast<CountedFile *>(f)->served) return SQLITE_OK;
    if (real(f)->pMethods->iVersion < 3) return SQLITE_OK;
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

const sqlite3_io_methods countedMethods = {3,
                                           fileClose,
                                           fileRead,
                                           fileWrite,
                                           fileTruncate,
                                           fileSync,
                                           fileSize,
                                           fileLock,
                                           fileUnlock,
                                           fileReservedLock,
                                           fileControl,
                                           fileSectorSize,
                                           fileCharacteristics,
                                           fileShmMap,
                                           fileShmLock,
                                           fileShmBarrier,
                                           fileShmUnmap,
                                           fileFetch,
                                           fileUnfetch};

int layerOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<CountedFile *>(f);
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    file->counted = nullptr;
    file->served = nullptr;
    file->kind = (flags & SQLITE_OPEN_MAIN_DB) ? FileKind::Data
                 : (flags & SQLITE_OPEN_WAL)   ? FileKind::Log
                                               : FileKind::Other;
    const int rc = realLayer->xOpen(realLayer, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &countedMethods : nullptr;
    return rc;
}
int layerDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    return realLayer->xDelete(realLayer, name, syncDir);
}
int layerAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return realLayer->xAccess(realLayer, name, flags, out);
}
int layerFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return realLayer->xFullPathname(realLayer, name, size, out);
}
void *layerDlOpen(sqlite3_vfs *, const char *name)
{
    return realLayer->xDlOpen(realLayer, name);
}
void layerDlError(sqlite3_vfs *, int size, char *out)
{
    realLayer->xDlError(realLayer, size, out);
}
void (*layerDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return realLayer->xDlSym(realLayer, handle, symbol);
}
void layerDlClose(sqlite3_vfs *, void *handle)
{
    realLayer->xDlClose(realLayer, handle);
}
int layerRandomness(sqlite3_vfs *, int size, char *out)
{
    return realLayer->xRandomness(realLayer, size, out);
}
int layerSleep(sqlite3_vfs *, int microseconds)
{
    return realLayer->xSleep(realLayer, microseconds);
}
int layerCurrentTime(sqlite3_vfs *, double *out)
{
    return realLayer->xCurrentTime(realLayer, out);
}
int layerLastError(sqlite3_vfs *, int size, char *out)
{
    return realLayer->xGetLastError ? realLayer->xGetLastError(realLayer, size, out) : 0;
}
int layerCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    if (realLayer->iVersion >= 2 && realLayer->xCurrentTimeInt64)
        return realLayer->xCurrentTimeInt64(realLayer, out);
    double day = 0;
    const int rc = realLayer->xCurrentTime(realLayer, &day);
    *out = sqlite3_int64(day * 86400000.0);
    return rc;
}

} // namespace

const char *CheckedFileLayer()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        realLayer = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs layer{};
        layer.iVersion = 2;
        layer.szOsFile = int(sizeof(CountedFile)) + realLayer->szOsFile;
        layer.mxPathname = realLayer->mxPathname;
        layer.zName = LayerName;
        layer.xOpen = layerOpen;
        layer.xDelete = layerDelete;
        layer.xAccess = layerAccess;
        layer.xFullPathname = layerFullPathname;
        layer.xDlOpen = layerDlOpen;
        layer.xDlError = layerDlError;
        layer.xDlSym = layerDlSym;
        layer.xDlClose = layerDlClose;
        layer.xRandomness = layerRandomness;
        layer.xSleep = layerSleep;
        layer.xCurrentTime = layerCurrentTime;
        layer.xGetLastError = layerLastError;
        layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
        sqlite3_vfs_register(&layer, 0);
    });
    return LayerName;
}

QString ReadWholeFile(sqlite3 *db, const std::function<QString()> &check,
                      const std::function<void(int percent)> &progress)
{
    sqlite3_file *file = nullptr;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    CountedFile *counted =
        file && file->pMethods == &countedMethods ? reinterpret_cast<CountedFile *>(file) : nullptr;
    std::atomic<sqlite3_int64> read{0};
    sqlite3_int64 size = 0;
    if (counted) {
        counted->counted = &read;
        file->pMethods->xFileSize(file, &size);
    }
    // Read as SQLite reads by itself, each page copied into the cache: a
    // memory map saves the copy but costs the check more than twice the
    // time on its own side, its pages taken and given back one by one.
    QElapsedTimer taken;
    taken.start();
    std::future<QString> done = std::async(std::launch::async, check);
    int told = -1;
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        if (!progress || size <= 0 || taken.elapsed() < 1000) continue;
        // Pages above the leaves are read more than once: never more than
        // all of it while the check still runs.
        const int percent = int(std::min<sqlite3_int64>(99, read.load() * 100 / size));
        if (percent > told) {
            told = percent;
            progress(percent);
        }
    }
    if (counted) counted->counted = nullptr;
    return done.get();
}

namespace {

// The first row a check answers ("ok" when it finds nothing), or its error.
QString firstRow(sqlite3 *db, sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    if (rc == SQLITE_DONE) return QStringLiteral("ok");
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

QString FirstFaultOf(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    QString said;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
        said = firstRow(db, stmt);
    else
        said = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return said == QLatin1String("ok") ? QString() : said;
}

namespace {

// A table with its indexes, as one check reads them.
struct Tree {
    QByteArray table;
    std::vector<uint32_t> roots;
    double pages = 0;
};

// The tables of the file with their indexes' roots, the largest first; empty
// when the schema names an index of no table (the check of the whole file
// says what of it).
std::vector<Tree> treesOf(sqlite3 *db, const FilePages &file)
{
    std::vector<Tree> trees{{QByteArrayLiteral("sqlite_master"), {1}, 0}};
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT tbl_name, rootpage, type = 'table' FROM sqlite_master WHERE rootpage > 0 "
                           "ORDER BY type = 'table' DESC",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return {};
    bool named = true;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QByteArray table(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        const auto root = uint32_t(sqlite3_column_int64(stmt, 1));
        auto it = std::find_if(trees.begin(), trees.end(), [&](const Tree &t) { return t.table == table; });
        if (sqlite3_column_int(stmt, 2)) {
            trees.push_back({table, {root}, 0});
        } else if (it == trees.end()) {
            named = false;
        } else {
            it->roots.push_back(root);
        }
    }
    sqlite3_finalize(stmt);
    if (!named) return {};
    for (Tree &tree : trees)
        for (uint32_t root : tree.roots)
            tree.pages += EstimatedTreePages(file, root);
    std::stable_sort(trees.begin(), trees.end(),
                     [](const Tree &a, const Tree &b) { return a.pages > b.pages; });
    return trees;
}

QByteArray quoted(const QByteArray &name)
{
    return '"' + QByteArray(name).replace('"', "\"\"") + '"';
}

// The file's bytes read into memory of large pages, several reads of a
// megabyte at once; empty when any read fails or no memory is given (the
// checks then read as SQLite reads, and meet the failure themselves).
class FileInMemory {
public:
    FileInMemory(const QString &path, int readers)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0) return;
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            constexpr size_t LargePage = size_t(2) << 20;
            mapped_ = (size_t(st.st_size) + LargePage - 1) / LargePage * LargePage;
            void *at = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (at == MAP_FAILED) {
                mapped_ = 0;
            } else {
                data_ = static_cast<char *>(at);
                // Taken a small page at a time, the memory costs more than
                // the reads it saves.
                ::madvise(data_, mapped_, MADV_HUGEPAGE);
                std::atomic<sqlite3_int64> next{0};
                std::atomic<bool> failed{false};
                const auto read = [&] {
                    constexpr sqlite3_int64 Part = sqlite3_int64(1) << 20;
                    for (sqlite3_int64 at; !failed && (at = next.fetch_add(Part)) < st.st_size;) {
                        const auto want = size_t(std::min<sqlite3_int64>(Part, st.st_size - at));
                        if (::pread(fd, data_ + at, want, at) != ssize_t(want)) failed = true;
                    }
                };
                std::vector<std::thread> threads;
                for (int r = 1; r < readers; ++r)
                    threads.emplace_back(read);
                read();
                for (std::thread &t : threads)
                    t.join();
                // What the checks are given to read is not theirs to change.
                if (!failed && ::mprotect(data_, mapped_, PROT_READ) == 0) bytes_ = st.st_size;
            }
        }
        ::close(fd);
    }
    ~FileInMemory()
    {
        if (data_) ::munmap(data_, mapped_);
    }
    FileInMemory(const FileInMemory &) = delete;
    FileInMemory &operator=(const FileInMemory &) = delete;

    const char *data() const { return bytes_ > 0 ? data_ : nullptr; }
    sqlite3_int64 bytes() const { return bytes_; }

private:
    char *data_ = nullptr;
    size_t mapped_ = 0;
    sqlite3_int64 bytes_ = 0;
};

// The start's own connection kept reading one state of the file while the
// file is read into memory and checked: a copy of the program at work may
// write the file meanwhile, but folds nothing of its log into the file past
// that state until this lets go, so each page a check reads from the file
// itself is what was read into memory.
class StateHeld {
public:
    explicit StateHeld(sqlite3 *db)
    {
        if (!sqlite3_get_autocommit(db)) return;
        if (sqlite3_exec(db, "BEGIN; SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
            SQLITE_OK)
            db_ = db;
        else if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ~StateHeld() { release(); }
    StateHeld(const StateHeld &) = delete;
    StateHeld &operator=(const StateHeld &) = delete;

    bool held() const { return db_ != nullptr; }
    void release()
    {
        if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        db_ = nullptr;
    }

private:
    sqlite3 *db_ = nullptr;
};

// Whether the system gives large pages to memory that asks for them.
bool largePagesGiven()
{
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!mode.open(QIODevice::ReadOnly)) return false;
    const QByteArray said = mode.readAll();
    return said.contains("[always]") || said.contains("[madvise]");
}

// The memory the system has at hand for a new need, in bytes (0: unknown).
long long memoryAvailable()
{
    QFile info(QStringLiteral("/proc/meminfo"));
    if (!info.open(QIODevice::ReadOnly)) return 0;
    for (QByteArray line; !(line = info.readLine()).isEmpty();) {
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

} // namespace

bool CheckReadsInMemory(long long fileBytes, long long memoryAvailable, bool largePages, int workers)
{
    return workers >= 2 && largePages && fileBytes > 0 && fileBytes <= memoryAvailable / 4;
}

int ProcessorsToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1, int(std::thread::hardware_concurrency()));
}

int CheckWorkers(int processors, long long fileBytes)
{
    // A connection of its own costs each further worker a read of the
    // schema and a cache of its own: worth it for tens of megabytes of the
    // file, not for fewer.
    constexpr qint64 BytesWorthAWorker = qint64(WholeFileCheck::BytesWorthAWorker);
    const qint64 worth = std::max<qint64>(1, fileBytes / BytesWorthAWorker);
    return int(std::clamp<qint64>(std::min<qint64>(processors, worth), 1, 16));
}

WholeFileChecked CheckWholeFile(sqlite3 *db, const WholeFileCheck &check)
{
    const char *whole = check.indexContents ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)";
    const auto readWhole = [&] {
        return WholeFileChecked{ReadWholeFile(
                                    db, [db, whole] { return FirstFaultOf(db, whole); }, check.progress),
                                true};
    };
    FilePages file(check.path);
    const qint64 fileBytes = qint64(file.pageCount()) * qint64(file.pageSize());
    const int workers = check.workers > 0 ? check.workers : CheckWorkers(ProcessorsToRunOn(), fileBytes);
    // Pages that record their parents are checked with the whole file.
    if (workers < 2 || !file.readable() || file.mapsParents()) return readWhole();
    const FreeList free = WalkFreeList(file);
    if (!free.fault.isEmpty()) return readWhole();
    const std::vector<Tree> trees = treesOf(db, file);
    if (trees.empty()) return readWhole();

    // One state of the file for all the checks, read into memory where it
    // pays; the state let go once they have ended.
    StateHeld state(db);
    const bool inMemory =
        state.held() && (check.reading == CheckReading::InMemory ||
                         (check.reading == CheckReading::WherePaying &&
                          CheckReadsInMemory(fileBytes, memoryAvailable(), largePagesGiven(), workers)));
    std::unique_ptr<FileInMemory> memory;
    if (inMemory) memory = std::make_unique<FileInMemory>(check.path, workers);

    PageOwners owners;
    owners.file = &file;
    if (memory && memory->data()) {
        owners.inMemory = memory->data();
        owners.inMemoryBytes = memory->bytes();
    }
    owners.owner = std::make_unique<std::atomic<int>[]>(size_t(file.pageCount()) + 1);
    for (uint32_t page = 0; page <= file.pageCount(); ++page)
        owners.owner[page].store(-1, std::memory_order_relaxed);

    std::atomic<size_t> next{0};
    // About how many of the pages are in tables whose check has ended.
    std::atomic<sqlite3_int64> checkedPages{0};
    std::atomic<bool> stop{false};
    std::atomic<int> running{0};
    std::mutex found;
    QString firstFault;
    size_t faultAt = trees.size();
    const QByteArray path = check.path.toUtf8();
    const auto work = [&] {
        sqlite3 *c = nullptr;
        if (sqlite3_open_v2(path.constData(), &c, SQLITE_OPEN_READWRITE, CheckedFileLayer()) != SQLITE_OK) {
            sqlite3_close_v2(c);
            owners.doubtful = true;
            return;
        }
        // The log stays as it is when this connection closes.
        sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(c, 60000);
        if (check.prepare) check.prepare(c);
        // The schema read before any table's pages are put down to it.
        if (sqlite3_exec(c, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            owners.doubtful = true;
        // The file in memory: its pages read where they lie.
        sqlite3_file *cf = nullptr;
        sqlite3_file_control(c, "main", SQLITE_FCNTL_FILE_POINTER, &cf);
        if (owners.inMemory && cf && cf->pMethods == &countedMethods) {
            reinterpret_cast<CountedFile *>(cf)->served = &owners;
            const QByteArray mapped = "PRAGMA mmap_size = " + QByteArray::number(owners.inMemoryBytes);
            sqlite3_exec(c, mapped.constData(), nullptr, nullptr, nullptr);
        }
        for (size_t i; !stop && !owners.doubtful && (i = next++) < trees.size();) {
            const QByteArray sql = (check.indexContents ? QByteArrayLiteral("PRAGMA integrity_check(")
                                                        : QByteArrayLiteral("PRAGMA quick_check(")) +
                                   quoted(trees[i].table) + ')';
            sqlite3_stmt *stmt = nullptr;
            QString said;
            // Each table's pages read afresh, none kept from the last.
            sqlite3_db_release_memory(c);
            if (sqlite3_prepare_v2(c, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
                recording = {&owners, int(i)};
                said = firstRow(c, stmt);
                recording.say();
                recording = {};
            } else {
                said = QString::fromUtf8(sqlite3_errmsg(c));
            }
            sqlite3_finalize(stmt);
            checkedPages += sqlite3_int64(trees[i].pages);
            if (said != QLatin1String("ok")) {
                std::lock_guard<std::mutex> lock(found);
                if (i < faultAt) {
                    faultAt = i;
                    firstFault = said;
                }
                stop = true;
            }
        }
        sqlite3_close_v2(c);
    };
    const auto worker = [&] {
        work();
        --running;
    };

    QElapsedTimer taken;
    taken.start();
    std::vector<std::thread> threads;
    running = std::min<int>(workers, int(trees.size()));
    for (int w = running; w > 0; --w)
        threads.emplace_back(worker);
    double estimated = 0;
    for (const Tree &tree : trees)
        estimated += double(sqlite3_int64(tree.pages));
    int told = -1;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (running.load() == 0) break;
        if (!check.progress || fileBytes <= 0 || taken.elapsed() < 1000) continue;
        // Each page is read once by the check of the pages; the check of the
        // indexes against their tables reads them again and again, and is
        // as far as the tables it has ended.
        const int percent =
            check.indexContents
                ? int(std::min<double>(99, double(checkedPages.load()) * 100 / std::max(1.0, estimated)))
                : int(std::min<sqlite3_int64>(99, owners.read.load() * 100 / fileBytes));
        if (percent > told) {
            told = percent;
            check.progress(percent);
        }
    }
    for (std::thread &t : threads)
        t.join();
    memory.reset();
    state.release();
    const bool readInMemory = owners.inMemory != nullptr;
    if (!firstFault.isEmpty()) return {firstFault, false, readInMemory};
    if (owners.doubtful) return readWhole();
    // Every page used once: by a table, on the list of free pages, or the
    // page of the lock bytes.
    std::vector<bool> listed(size_t(file.pageCount()) + 1, false);
    // The schema's own check walks the list of free pages too.
    const int schema = int(
        std::find_if(trees.begin(), trees.end(), [](const Tree &t) { return t.table == "sqlite_master"; }) -
        trees.begin());
    for (uint32_t page : free.pages) {
        if (const int owner = owners.owner[page].load(); owner != -1 && owner != schema) return readWhole();
        listed[page] = true;
    }
    const uint32_t lockBytes = file.lockBytePage();
    for (uint32_t page = 2; page <= file.pageCount(); ++page)
        if (owners.owner[page].load() == -1 && !listed[page] && page != lockBytes) return readWhole();
    return {QString(), false, readInMemory};
}

} // namespace server
