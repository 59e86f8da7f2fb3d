/*
 * Wraps SQLite's default file system in one that passes calls on to the real one, but can end the
 * process, refuse a call or report a refused lock on the way. xOpen gives each file a File record
 * with the real file behind it, and the file calls reach that through inner(). Writes, truncations
 * and syncs first pass counts(), which may end the process, and then refused(), which may answer
 * an error; reads pass refused() only. The settings are shared by the whole process, and
 * installDyingVfs() must come before the databases are opened.
 */
#include "support/dying_vfs.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include <unistd.h>

namespace servertest {

namespace {

// Null until installDyingVfs() has run, which also makes it the sign that the wrapper is
// installed.
sqlite3_vfs *real = nullptr;
sqlite3_vfs dying;
std::atomic<bool> armed{false};
std::atomic<int> counted{0};
std::atomic<int> dieAt{0};
std::atomic<bool> databaseFilesOnly{false};
// Not guarded by a lock, so it is to be set while no other thread is locking a database file.
std::function<void()> exclusiveRefused;

// SQLite allocates this and knows it only as an sqlite3_file, so `base` must stay the first member
// for the casts to hold.
struct File {
    sqlite3_file base;
    sqlite3_file *real; // right after this struct, in the same allocation
    bool database;
    const char *name; // SQLite keeps it until the file is closed
};

// The kind of call refused, where, and which of them.
std::mutex failingMutex;
bool failing = false;
FileCall failedCall = FileCall::Sync;
std::string failedEnd;
int failFrom = 0, failTimes = 0, failCode = SQLITE_OK, callsSeen = 0;
std::atomic<int> callsFailed{0};

// SQLITE_OK, or the error the call meets.
int refused(sqlite3_file *f, FileCall call)
{
    std::lock_guard lock(failingMutex);
    if (!failing || call != failedCall) return SQLITE_OK;
    const char *name = reinterpret_cast<File *>(f)->name;
    const size_t length = name ? std::strlen(name) : 0;
    // Compares the end of the name only: for "/tmp/x/server.db-wal", 20 characters, and
    // "server.db-wal", 13, the comparison starts at character 7. A file without a name counts as
    // length 0, too short for a non-empty ending.
    if (length < failedEnd.size() ||
        failedEnd.compare(0, std::string::npos, name + length - failedEnd.size()) != 0)
        return SQLITE_OK;
    const int n = ++callsSeen;
    // With from 2 and times 1, call 1 passes, call 2 is refused and call 3 passes, as 3 >= 2 + 1.
    // With times 0 the second test is skipped and every call from the second on is refused.
    if (n < failFrom || (failTimes > 0 && n >= failFrom + failTimes)) return SQLITE_OK;
    ++callsFailed;
    return failCode;
}

sqlite3_file *inner(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->real;
}

void counts(sqlite3_file *f)
{
    if (!armed || (databaseFilesOnly && !reinterpret_cast<File *>(f)->database)) return;
    const int n = ++counted;
    // Runs before the real call, so the n-th write never reaches the file: with 7, six are done
    // and the seventh is not. _exit skips destructors and exit handlers, which could otherwise
    // close the database in good order.
    if (dieAt > 0 && n >= dieAt) _exit(DyingVfsExitCode);
}

int xClose(sqlite3_file *f)
{
    return inner(f)->pMethods->xClose(inner(f));
}
int xRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    if (const int rc = refused(f, FileCall::Read)) {
        // A read cut short gives zeros for what it did not read, as SQLite
        // asks of every file system.
        if (rc == SQLITE_IOERR_SHORT_READ) std::memset(buffer, 0, size_t(amount));
        return rc;
    }
    return inner(f)->pMethods->xRead(inner(f), buffer, amount, offset);
}
int xWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    // Counted before it may be refused, so a refused write counts too.
    counts(f);
    if (const int rc = refused(f, FileCall::Write)) return rc;
    return inner(f)->pMethods->xWrite(inner(f), buffer, amount, offset);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    counts(f);
    if (const int rc = refused(f, FileCall::Truncate)) return rc;
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int xSync(sqlite3_file *f, int flags)
{
    counts(f);
    if (const int rc = refused(f, FileCall::Sync)) return rc;
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int xLock(sqlite3_file *f, int lock)
{
    const int rc = inner(f)->pMethods->xLock(inner(f), lock);
    // The hook runs before SQLite learns of the refusal, so a hook that waits holds the connection
    // at this very point. The result is passed on unchanged.
    if (rc == SQLITE_BUSY && lock == SQLITE_LOCK_EXCLUSIVE && reinterpret_cast<File *>(f)->database &&
        exclusiveRefused)
        exclusiveRefused();
    return rc;
}
int xUnlock(sqlite3_file *f, int lock)
{
    return inner(f)->pMethods->xUnlock(inner(f), lock);
}
int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file *f, int op, void *arg)
{
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file *f)
{
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file *f)
{
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int xShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    // The shared memory of the log's index goes straight to the real file system: it is neither
    // counted nor refused.
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file *f)
{
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int xFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    // Pages SQLite reads through a memory mapping come this way and not through xRead, so a
    // refusal of reads does not touch them.
    return inner(f)->pMethods->xFetch(inner(f), offset, amount, out);
}
int xUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
    return inner(f)->pMethods->xUnfetch(inner(f), offset, page);
}

// Version 3 tells SQLite that the shared-memory and fetch calls are present, so the real file's
// methods must have them as well. The order is that of sqlite3_io_methods.
const sqlite3_io_methods methods = {3,
                                    xClose,
                                    xRead,
                                    xWrite,
                                    xTruncate,
                                    xSync,
                                    xFileSize,
                                    xLock,
                                    xUnlock,
                                    xCheckReservedLock,
                                    xFileControl,
                                    xSectorSize,
                                    xDeviceCharacteristics,
                                    xShmMap,
                                    xShmLock,
                                    xShmBarrier,
                                    xShmUnmap,
                                    xFetch,
                                    xUnfetch};

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<File *>(f);
    // The real file's record starts right behind this one; szOsFile, set at installation, makes
    // SQLite allocate room for both.
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    file->name = name;
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Following the real
    // file's pointer closes what it wants closed and avoids calling through a null table.
    file->base.pMethods = file->real->pMethods ? &methods : nullptr;
    return rc;
}

} // namespace

void installDyingVfs()
{
    // A second run would find the wrapper itself as the default and make it forward to itself
    // without end.
    if (real) return;
    real = sqlite3_vfs_find(nullptr);
    // Copies the fields not replaced below, such as the version and the longest path name.
    std::memcpy(&dying, real, sizeof dying);
    dying.zName = "dying";
    dying.szOsFile = int(sizeof(File)) + real->szOsFile;
    dying.xOpen = xOpen;
    dying.pAppData = nullptr;
    // The real file system's own calls take it as their first argument.
    dying.xDelete = [](sqlite3_vfs *, const char *name, int syncDir) {
        return real->xDelete(real, name, syncDir);
    };
    dying.xAccess = [](sqlite3_vfs *, const char *name, int flags, int *out) {
        return real->xAccess(real, name, flags, out);
    };
    dying.xFullPathname = [](sqlite3_vfs *, const char *name, int n, char *out) {
        return real->xFullPathname(real, name, n, out);
    };
    dying.xDlOpen = [](sqlite3_vfs *, const char *name) { return real->xDlOpen(real, name); };
    dying.xDlError = [](sqlite3_vfs *, int n, char *out) { real->xDlError(real, n, out); };
    dying.xDlSym = [](sqlite3_vfs *, void *handle, const char *symbol) {
        return real->xDlSym(real, handle, symbol);
    };
    dying.xDlClose = [](sqlite3_vfs *, void *handle) { real->xDlClose(real, handle); };
    dying.xRandomness = [](sqlite3_vfs *, int n, char *out) { return real->xRandomness(real, n, out); };
    dying.xSleep = [](sqlite3_vfs *, int micro) { return real->xSleep(real, micro); };
    dying.xCurrentTime = [](sqlite3_vfs *, double *out) { return real->xCurrentTime(real, out); };
    dying.xGetLastError = [](sqlite3_vfs *, int n, char *out) { return real->xGetLastError(real, n, out); };
    dying.xCurrentTimeInt64 = [](sqlite3_vfs *, sqlite3_int64 *out) {
        return real->xCurrentTimeInt64(real, out);
    };
    dying.xSetSystemCall = nullptr;
    dying.xGetSystemCall = nullptr;
    dying.xNextSystemCall = nullptr;
    dying.pNext = nullptr;
    // The 1 makes it the default, so connections that name no file system get it.
    sqlite3_vfs_register(&dying, 1);
}

void armDyingVfs(int n, Counted which)
{
    // `armed` is set last, so on the first arming another thread that sees it set also finds the
    // count and limit in place.
    counted = 0;
    dieAt = n;
    databaseFilesOnly = which == Counted::DatabaseFiles;
    armed = true;
}

int writesCounted()
{
    return counted;
}

void onExclusiveRefused(std::function<void()> hook)
{
    exclusiveRefused = std::move(hook);
}

void failFileCalls(FileCall call, const char *fileEnd, int from, int times, int code)
{
    std::lock_guard lock(failingMutex);
    // Replaces the refusal asked before, as there is only one at a time, and starts both counts
    // again. The ending is copied, so the caller's string need not live on.
    failing = true;
    failedCall = call;
    failedEnd = fileEnd;
    failFrom = from;
    failTimes = times;
    failCode = code;
    callsSeen = 0;
    callsFailed = 0;
}

void stopFailingFileCalls()
{
    std::lock_guard lock(failingMutex);
    // Both counts stay readable afterwards, but calls made from now on are no longer seen.
    failing = false;
}

int fileCallsFailed()
{
    return callsFailed;
}

int fileCallsSeen()
{
    std::lock_guard lock(failingMutex);
    return callsSeen;
}

void copyAsACrashLeavesIt(const QString &folder, const QString &to)
{
    QDir().mkpath(to);
    // The -shm file is left out because SQLite rebuilds it from the log on opening. QFile::copy
    // does not overwrite, so `to` should not hold an earlier copy.
    for (const char *name : {"/server.db", "/server.db-wal"})
        if (QFile::exists(folder + name)) QFile::copy(folder + name, to + name);
}

} // namespace servertest
