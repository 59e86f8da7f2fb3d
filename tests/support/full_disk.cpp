#include "support/full_disk.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The full folder's absolute path with a "/" after it, or empty; written
// only while no FullDisk is active.
char fullFolder[4096];
std::atomic<bool> active{false};
std::atomic<int> refused{0};

bool underFullFolder(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    return std::strncmp(target, fullFolder, std::strlen(fullFolder)) == 0;
}

} // namespace

// The system call every caller outside the C library reaches write(2) by.
extern "C" ssize_t write(int fd, const void *buffer, size_t count)
{
    if (active.load(std::memory_order_acquire) && fd > 2 && count > 0 && underFullFolder(fd)) {
        refused.fetch_add(1);
        errno = ENOSPC;
        return -1;
    }
    return ::syscall(SYS_write, fd, buffer, count);
}

FullDisk::FullDisk(const QString &folder) : folder_(QDir(folder).absolutePath())
{
    QDir().mkpath(folder_);
    const QByteArray path = QFile::encodeName(QDir(folder_).canonicalPath()) + '/';
    if (active.load() || size_t(path.size()) >= sizeof fullFolder) std::abort();
    std::memcpy(fullFolder, path.constData(), size_t(path.size()) + 1);
    refused = 0;
    active.store(true, std::memory_order_release);
}

FullDisk::~FullDisk()
{
    active.store(false, std::memory_order_release);
}

int FullDisk::Refused()
{
    return refused.load();
}
