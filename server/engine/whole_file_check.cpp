#include "server/engine/whole_file_check.h"

#include <sqlite3.h>

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

namespace server {

namespace {

constexpr const char *LayerName = "rad-counted";

// A file of SQLite's own layer with the bytes read from it counted, whether
// read into the cache or taken from the memory map.
struct CountedFile {
    sqlite3_file base;
    sqlite3_file *real;
    std::atomic<sqlite3_int64> *counted;
};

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

int layerOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<CountedFile *>(f);
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    file->counted = nullptr;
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

} // namespace server
