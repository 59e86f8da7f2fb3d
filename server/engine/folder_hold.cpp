#include "server/engine/folder_hold.h"

#include "server/engine/server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace server {

namespace {

// What the holder said it is doing, as a waiting start reads it (without
// the lock: a word half-written is read whole at the next look).
QString wordsOf(int fd)
{
    char buffer[4096];
    const ssize_t read = ::pread(fd, buffer, sizeof buffer, 0);
    return read > 0 ? QString::fromUtf8(buffer, int(read)) : QString();
}

// Words that cannot be written (a hold's file opened only to read) leave a
// waiting start saying only that it waits.
void writeWords(int fd, const QByteArray &bytes)
{
    if (::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) != bytes.size()) return;
    if (::ftruncate(fd, bytes.size()) != 0) return;
}

bool sameFile(int fd, const QString &path)
{
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

QString FolderHold::fileIn(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(ServerFileName) + QStringLiteral(".start-lock"));
}

FolderHold::FolderHold(const QString &folder, const std::function<void(const QString &)> &tellStep)
    : path_(fileIn(folder))
{
    const QByteArray name = QFile::encodeName(path_);
    QString told;
    // A start that takes a moment to look at the folder is waited for
    // without a word; one that says what it does is named at once.
    const QDeadlineTimer quietWhile(1000);
    for (;;) {
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        int rc = 0;
        while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
            QString words = wordsOf(fd);
            if (words.isEmpty() && quietWhile.hasExpired())
                words =
                    QStringLiteral("Waiting for another copy of the program, which is starting on the same "
                                   "data folder...");
            if (!words.isEmpty() && words != told && tellStep) tellStep(words);
            if (!words.isEmpty()) told = words;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (rc != 0) {
            // A file system that keeps no locks: nothing can be held.
            ::close(fd);
            return;
        }
        // A start that let its hold go removed the file it held: this one
        // holds that file only if it is still the folder's.
        if (sameFile(fd, path_)) {
            fd_ = fd;
            break;
        }
        ::close(fd);
    }
    // The words of a holder killed while it held the folder are not this
    // start's.
    writeWords(fd_, QByteArray());
}

FolderHold::~FolderHold()
{
    if (fd_ < 0) return;
    // Removed while still held: a start waiting on this file finds it is
    // no longer the folder's and holds a new one.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

void FolderHold::tellWaiting(const QString &words)
{
    if (fd_ >= 0) writeWords(fd_, words.toUtf8());
}

QString RunLock::fileIn(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(ServerFileName) + QStringLiteral(".run-lock"));
}

namespace {

// The run lock's file opened to lock it: read-write where the user may,
// else to read (a lock needs no more; the file may be another user's).
int openRunLock(const QString &folder, bool create)
{
    const QByteArray name = QFile::encodeName(RunLock::fileIn(folder));
    // Readable by every user who may use the folder, as SQLite makes its
    // files, so that another user's start can ask for it.
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    return fd >= 0 ? fd : ::open(name.constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

bool RunLock::heldIn(const QString &folder)
{
    const int fd = openRunLock(folder, false);
    if (fd < 0) return false;
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    const bool held = rc != 0 && errno == EWOULDBLOCK;
    // Let go at once: the try holds the lock only while it asks.
    ::close(fd);
    return held;
}

RunLock::RunLock(const QString &folder)
{
    // Without the lock another copy's start would take this copy at work for
    // a run that did not end, and a copied or restarted folder could be
    // opened unchecked: the start is refused, naming the folder and why.
    const auto refuse = [&](const char *what, int error) {
        throw platform::DbError(
            50000,
            QStringLiteral("The data folder %1 cannot be used: its run lock %2 %3 (%4), by which other "
                           "copies of the program know this one at work. Give the program's user the "
                           "right to read and write the folder and its files, on a disk that keeps "
                           "file locks.")
                .arg(QDir::toNativeSeparators(folder), QFileInfo(fileIn(folder)).fileName(),
                     QLatin1String(what), QString::fromLocal8Bit(std::strerror(error))));
    };
    const int fd = openRunLock(folder, true);
    if (fd < 0) refuse("cannot be made", errno);
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_SH)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        refuse("cannot be locked", error);
    }
    fd_ = fd;
}

RunLock::~RunLock()
{
    if (fd_ >= 0) ::close(fd_);
}

} // namespace server
