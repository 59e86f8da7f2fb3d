#include "server/engine/whole_file_check.h"

#include "server/engine/file_pages.h"
#include "server/engine/page_check.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QRegularExpression>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace server {

namespace {

// A file of SQLite's own layer with the bytes read from it counted, whether
// read into the cache or taken from the memory map.
struct CountedFile {
    sqlite3_file base;
    sqlite3_file *real;
    std::atomic<sqlite3_int64> *counted;
};

// The file system a layer lies over: SQLite's default when it was made.
sqlite3_vfs *below(sqlite3_vfs *layer)
{
    return static_cast<sqlite3_vfs *>(layer->pAppData);
}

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
    const int rc = real(f)->pMethods->xRead(real(f), buffer, amount, offset);
    if (rc == SQLITE_OK) count(f, amount);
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
    if (real(f)->pMethods->iVersion < 3) {
        *out = nullptr; // read instead
        return SQLITE_OK;
    }
    const int rc = real(f)->pMethods->xFetch(real(f), offset, amount, out);
    if (rc == SQLITE_OK && *out) count(f, amount);
    return rc;
}
int fileUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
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

int layerOpen(sqlite3_vfs *layer, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    sqlite3_vfs *realLayer = below(layer);
    auto *file = reinterpret_cast<CountedFile *>(f);
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    file->counted = nullptr;
    const int rc = realLayer->xOpen(realLayer, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &countedMethods : nullptr;
    return rc;
}
int layerDelete(sqlite3_vfs *layer, const char *name, int syncDir)
{
    sqlite3_vfs *realLayer = below(layer);
    return realLayer->xDelete(realLayer, name, syncDir);
}
int layerAccess(sqlite3_vfs *layer, const char *name, int flags, int *out)
{
    sqlite3_vfs *realLayer = below(layer);
    return realLayer->xAccess(realLayer, name, flags, out);
}
int layerFullPathname(sqlite3_vfs *layer, const char *name, int size, char *out)
{
    sqlite3_vfs *realLayer = below(layer);
    return realLayer->xFullPathname(realLayer, name, size, out);
}
void *layerDlOpen(sqlite3_vfs *layer, const char *name)
{
    sqlite3_vfs *realLayer = below(layer);
    return realLayer->xDlOpen(realLayer, name);
}
void layerDlError(sqlite3_vfs *layer, int size, char *out)
{
    sqlite3_vfs *realLayer = below(layer);
    realLayer->xDlError(realLayer, size, out);
}
void (*layerDlSym(sqlite3_vfs *layer, void *handle, const char *symbol))(void)
{
    sqlite3_vfs *realLayer = below(layer);
    return realLayer->xDlSym(realLayer, handle, symbol);
}
void layerDlClose(sqlite3_vfs *layer, void *handle)
{
    sqlite3_vfs *realLayer = below(layer);
    realLayer->xDlClose(realLayer, handle);
}
int layerRandomness(sqlite3_vfs *layer, int size, char *out)
{
    sqlite3_vfs *realLayer = below(layer);
    return realLayer->xRandomness(realLayer, size, out);
}
int layerSleep(sqlite3_vfs *layer, int microseconds)
{
    sqlite3_vfs *realLayer = below(layer);
    return realLayer->xSleep(realLayer, microseconds);
}
int layerCurrentTime(sqlite3_vfs *layer, double *out)
{
    sqlite3_vfs *realLayer = below(layer);
    return realLayer->xCurrentTime(realLayer, out);
}
int layerLastError(sqlite3_vfs *layer, int size, char *out)
{
    sqlite3_vfs *realLayer = below(layer);
    return realLayer->xGetLastError ? realLayer->xGetLastError(realLayer, size, out) : 0;
}
int layerCurrentTimeInt64(sqlite3_vfs *layer, sqlite3_int64 *out)
{
    sqlite3_vfs *realLayer = below(layer);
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
    // Laid over whatever file system is SQLite's default as the check opens
    // its file (one registered later, such as a layer of the system's own,
    // included): one layer for each such file system, kept to the end.
    static std::mutex made;
    static std::map<sqlite3_vfs *, std::pair<std::string, sqlite3_vfs>> layers;
    std::lock_guard lock(made);
    sqlite3_vfs *realLayer = sqlite3_vfs_find(nullptr);
    auto [it, isNew] = layers.try_emplace(realLayer);
    auto &[name, layer] = it->second;
    if (isNew) {
        name = "rad-counted-" + std::to_string(layers.size());
        layer.iVersion = 2;
        layer.szOsFile = int(sizeof(CountedFile)) + realLayer->szOsFile;
        layer.mxPathname = realLayer->mxPathname;
        layer.zName = name.c_str();
        layer.pAppData = realLayer;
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
    }
    return name.c_str();
}

namespace {

// Runs `work` on a thread of its own while this thread tells `progress` the
// share of it done (`share`, in percent), once it has taken a second, then
// each time the share grows; `told` is the share told last.
void tellingProgress(const std::function<void()> &work, const std::function<int()> &share,
                     const std::function<void(int percent)> &progress, int &told)
{
    QElapsedTimer taken;
    taken.start();
    std::future<void> done = std::async(std::launch::async, work);
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (!progress || taken.elapsed() < 1000) continue;
        const int percent = std::min(99, share());
        if (percent > told) {
            told = percent;
            progress(percent);
        }
    }
    done.get();
}

} // namespace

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
    // Read as SQLite reads by itself, each page copied into the cache.
    QString said;
    int told = -1;
    tellingProgress([&] { said = check(); },
                    // Pages above the leaves are read more than once: never
                    // more than all of it while the check still runs.
                    [&] { return size > 0 ? int(read.load() * 100 / size) : -1; }, progress, told);
    if (counted) counted->counted = nullptr;
    return said;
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

bool DiskRefusalIn(const QString &said)
{
    for (const int code :
         {SQLITE_IOERR, SQLITE_FULL, SQLITE_NOMEM, SQLITE_BUSY, SQLITE_LOCKED, SQLITE_CANTOPEN})
        if (said.contains(QLatin1String(sqlite3_errstr(code)))) return true;
    // A page the check could not get names the error that refused it.
    static const QRegularExpression named(QStringLiteral("error code[= ](\\d+)"));
    for (auto m = named.globalMatch(said); m.hasNext();) {
        const int primary = m.next().captured(1).toInt() & 0xff;
        if (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_NOMEM ||
            primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_CANTOPEN)
            return true;
    }
    return false;
}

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

// Calls `row` with each row of a query; false when it cannot be read.
template <typename F> bool eachRowOf(sqlite3 *db, const QByteArray &sql, F &&row)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

QByteArray textOf(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return text ? QByteArray(text) : QByteArray();
}

QByteArray quoted(const QByteArray &name)
{
    return '"' + QByteArray(name).replace('"', "\"\"") + '"';
}

// A table with its indexes, as one thread checks them.
struct Tree {
    QByteArray table;
    std::vector<TreeToCheck> trees;
    double pages = 0;
    // Whether SQLite's own check of the table checks its rows (rules beyond
    // NOT NULL, a table this check does not read the rows of).
    bool rowsBySQLite = false;
};

// How a table's rows are checked here: its columns that may hold no NULL,
// or false where its rows follow rules SQLite's own check of the table
// checks (CHECK constraints, STRICT types, generated columns, no row id, a
// row id's alias declared in a way SQLite takes for none).
bool rowRulesOf(sqlite3 *db, const QByteArray &table, const QByteArray &sql, bool withoutRowId, bool strict,
                std::vector<TreeToCheck::NotNull> &notNull)
{
    static const QRegularExpression checks(QStringLiteral("\\bCHECK\\b|\\bDESC\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (withoutRowId || strict || checks.match(QString::fromUtf8(sql)).hasMatch()) return false;
    struct Column {
        bool notNull, defaulted, key, integer;
    };
    std::vector<Column> columns;
    bool generated = false;
    const bool read =
        eachRowOf(db,
                  "SELECT \"notnull\", dflt_value IS NOT NULL AND upper(dflt_value) <> 'NULL', pk > 0, "
                  "upper(type) = 'INTEGER', hidden FROM pragma_table_xinfo(" +
                      quoted(table).replace('"', '\'') + ")",
                  [&](sqlite3_stmt *s) {
                      columns.push_back({sqlite3_column_int(s, 0) != 0, sqlite3_column_int(s, 1) != 0,
                                         sqlite3_column_int(s, 2) != 0, sqlite3_column_int(s, 3) != 0});
                      generated = generated || sqlite3_column_int(s, 4) != 0;
                  });
    if (!read || columns.empty() || generated) return false;
    // The one INTEGER column of a primary key is the row id's alias, stored
    // as NULL in the row.
    const auto keys = std::count_if(columns.begin(), columns.end(), [](const Column &c) { return c.key; });
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].notNull && !(keys == 1 && columns[i].key && columns[i].integer))
            notNull.push_back({int(i), columns[i].defaulted});
    return true;
}

// The tables of the file with their indexes' trees, the largest first;
// empty when the schema names an index of no table, or cannot be read (the
// check of the whole file says what of it).
std::vector<Tree> treesOf(sqlite3 *db, const FilePages &file)
{
    std::vector<Tree> trees{{QByteArrayLiteral("sqlite_master"), {{1, true, true, {}}}, 0, false}};
    std::map<QByteArray, std::pair<bool, bool>> kinds; // without row id, strict
    const bool listed = eachRowOf(
        db, "SELECT name, wr, strict FROM pragma_table_list WHERE schema = 'main'", [&](sqlite3_stmt *s) {
            kinds[textOf(s, 0)] = {sqlite3_column_int(s, 1) != 0, sqlite3_column_int(s, 2) != 0};
        });
    bool named = true;
    const bool read =
        eachRowOf(db,
                  "SELECT tbl_name, rootpage, type = 'table', sql FROM sqlite_master WHERE rootpage > 0 "
                  "ORDER BY type = 'table' DESC",
                  [&](sqlite3_stmt *s) {
                      const QByteArray table = textOf(s, 0);
                      const auto root = uint32_t(sqlite3_column_int64(s, 1));
                      auto it = std::find_if(trees.begin(), trees.end(),
                                             [&](const Tree &t) { return t.table == table; });
                      if (sqlite3_column_int(s, 2)) {
                          const auto kind = kinds.find(table);
                          Tree tree{table, {}, 0, true};
                          TreeToCheck rows{root, true, false, {}};
                          if (listed && kind != kinds.end()) {
                              tree.rowsBySQLite = !rowRulesOf(db, table, textOf(s, 3), kind->second.first,
                                                              kind->second.second, rows.notNull);
                              // Rows without a row id are kept in a tree of an
                              // index's kind.
                              rows.table = !kind->second.first;
                              rows.rowsHere = !tree.rowsBySQLite;
                          }
                          tree.trees.push_back(rows);
                          trees.push_back(std::move(tree));
                      } else if (it == trees.end()) {
                          named = false;
                      } else {
                          it->trees.push_back({root, false, false, {}});
                      }
                  });
    if (!read || !named) return {};
    for (Tree &tree : trees)
        for (const TreeToCheck &t : tree.trees)
            tree.pages += EstimatedTreePages(file, t.root);
    std::stable_sort(trees.begin(), trees.end(),
                     [](const Tree &a, const Tree &b) { return a.pages > b.pages; });
    return trees;
}

// The start's own connection kept reading one state of the file while the
// file's pages are read and checked: a copy of the program at work may
// write the file meanwhile, but folds nothing of its log into the file past
// that state, nor begins its log again, until this lets go, so each page
// read from the file itself is of that state.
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

// SQLite's own check of each of `trees` (those `wanted`), spread over
// `workers` connections of their own: the first fault found, in the order
// of the trees, or empty; none where a connection could not be made.
std::optional<QString> checkTablesBySQLite(const WholeFileCheck &check, const std::vector<Tree> &trees,
                                           const std::function<bool(const Tree &)> &wanted, int workers,
                                           int &told)
{
    std::vector<const Tree *> chosen;
    for (const Tree &tree : trees)
        if (wanted(tree)) chosen.push_back(&tree);
    if (chosen.empty()) return QString();
    std::atomic<size_t> next{0};
    // About how many of the pages are in tables whose check has ended.
    std::atomic<sqlite3_int64> checkedPages{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> unopened{false};
    std::mutex found;
    QString firstFault;
    size_t faultAt = chosen.size();
    const QByteArray path = check.path.toUtf8();
    const auto foundAt = [&](size_t i, const QString &said) {
        std::lock_guard<std::mutex> lock(found);
        if (i < faultAt) {
            faultAt = i;
            firstFault = said;
        }
        stop = true;
    };
    const auto work = [&] {
        sqlite3 *c = nullptr;
        if (sqlite3_open_v2(path.constData(), &c, SQLITE_OPEN_READWRITE, CheckedFileLayer()) != SQLITE_OK) {
            sqlite3_close_v2(c);
            unopened = stop = true;
            return;
        }
        // The log stays as it is when this connection closes.
        sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(c, 60000);
        if (check.prepare) check.prepare(c);
        for (size_t i; !stop && (i = next++) < chosen.size();) {
            const QByteArray sql = (check.indexContents ? QByteArrayLiteral("PRAGMA integrity_check(")
                                                        : QByteArrayLiteral("PRAGMA quick_check(")) +
                                   quoted(chosen[i]->table) + ')';
            // Each table's pages read afresh, none kept from the last.
            sqlite3_db_release_memory(c);
            const QString fault = FirstFaultOf(c, sql.constData());
            checkedPages += sqlite3_int64(chosen[i]->pages);
            if (!fault.isEmpty()) foundAt(i, fault);
        }
        sqlite3_close_v2(c);
    };
    double estimated = 0;
    for (const Tree *tree : chosen)
        estimated += tree->pages;
    tellingProgress(
        [&] {
            std::vector<std::thread> others;
            for (int w = 1; w < std::min<int>(workers, int(chosen.size())); ++w)
                others.emplace_back(work);
            work();
            for (std::thread &t : others)
                t.join();
        },
        // The check of the indexes against their tables reads them again and
        // again, and is as far as the tables it has ended.
        [&] { return int(double(checkedPages.load()) * 100 / std::max(1.0, estimated)); }, check.progress,
        told);
    if (unopened && firstFault.isEmpty()) return std::nullopt;
    return firstFault;
}

} // namespace

int ProcessorsToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1, int(std::thread::hardware_concurrency()));
}

int CheckWorkers(int processors, long long fileBytes)
{
    // A thread of its own is worth tens of megabytes of the file, not fewer.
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
    // One state of the file for the whole check: its pages read as that
    // state holds them, the log as it stood once the state was taken.
    StateHeld state(db);
    FilePages file(check.path);
    const qint64 fileBytes = qint64(file.pageCount()) * qint64(file.pageSize());
    const int workers = check.workers > 0 ? check.workers : CheckWorkers(ProcessorsToRunOn(), fileBytes);
    // A small file costs SQLite's own check of it a moment; pages that record
    // their parents are checked by it too.
    const bool byPages = check.workers > 1 || fileBytes >= 2 * WholeFileCheck::BytesWorthAWorker;
    if (!state.held() || !byPages || !file.readable() || file.mapsParents()) return readWhole();
    const FreeList free = WalkFreeList(file);
    if (!free.fault.isEmpty()) return readWhole();
    const std::vector<Tree> trees = treesOf(db, file);
    if (trees.empty()) return readWhole();

    std::vector<std::vector<TreeToCheck>> groups;
    for (const Tree &tree : trees)
        groups.push_back(tree.trees);
    if (check.stateHeld) check.stateHeld();
    std::atomic<long long> pagesRead{0};
    PagesChecked pages;
    int told = -1;
    const bool sqliteAfter = check.indexContents || std::any_of(trees.begin(), trees.end(),
                                                                [](const Tree &t) { return t.rowsBySQLite; });
    tellingProgress([&] { pages = CheckPages(file, groups, free.pages, workers, pagesRead); },
                    // Each page is read once; where SQLite's checks of tables
                    // follow, they take the most of the time.
                    [&] {
                        return sqliteAfter
                                   ? -1
                                   : int(pagesRead.load() * 100 / std::max<qint64>(1, file.pageCount()));
                    },
                    check.progress, told);
    // Whatever the pages show is confirmed by SQLite's check of the whole
    // file, which tells it in its words; so is a log begun again meanwhile
    // under a copy at work (the frames read may have held other pages).
    if (!pages.fault.isEmpty() || file.logBegunAgain()) return readWhole();
    const std::optional<QString> fault = checkTablesBySQLite(
        check, trees, [&](const Tree &t) { return check.indexContents || t.rowsBySQLite; }, workers, told);
    if (!fault) return readWhole();
    return {*fault, false};
}

} // namespace server
