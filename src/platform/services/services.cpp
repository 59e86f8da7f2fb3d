#include "platform/services/services.h"

#include "platform/files/checked_file.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <mutex>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

void KeepFreedMemoryForReuse()
{
    // A few documents' worth kept at the top of the heap; blocks up to the
    // largest the allocator takes from the heap (32 MB) come from it.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

bool ReadyHeapForWork(size_t bytes)
{
#if defined(__linux__) && defined(__GLIBC__)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    // The top of the heap the C library has not handed out yet ends at the
    // program's break.
    const struct mallinfo2 info = mallinfo2();
    void *brk = sbrk(0);
    const long page = sysconf(_SC_PAGESIZE);
    if (brk == reinterpret_cast<void *>(-1) || info.keepcost == 0 || page <= 0) return false;
    const auto end = reinterpret_cast<uintptr_t>(brk);
    const uintptr_t from = (end - info.keepcost + uintptr_t(page) - 1) & ~(uintptr_t(page) - 1);
    if (from >= end) return false;
    // Writes nothing: pages already mapped, or of no heap, stay as they are.
    return madvise(reinterpret_cast<void *>(from), std::min<size_t>(bytes, end - from),
                   MADV_POPULATE_WRITE) == 0;
#else
    (void)bytes;
    return false;
#endif
}

namespace {
struct Overrides {
    std::mutex mutex;
    QString programFolder;
    std::function<bool(const QUrl &)> opener;
    std::function<QDateTime()> clock;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

QString safeName(const QString &text)
{
    QString out;
    for (QChar c : text)
        out +=
            (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) ? c : QLatin1Char('_');
    return out;
}
} // namespace

namespace {
// Whether `folder` is a folder this user owns and no other user may write
// in, so that nobody else can make or remove a file in it.
bool ownFolder(const QString &folder)
{
#ifdef Q_OS_WIN
    return QFileInfo(folder).isDir();
#else
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
#endif
}
} // namespace

// Where the cache folder is not the user's own either, the lock is not made
// and failure() says so.
SingleInstance::SingleInstance(const QString &name, const QString &folder)
{
    QString dir = folder;
    // A temporary folder named that is not there reads as none at all, and
    // Qt's runtime folder then falls back to one at the root of the disk:
    // the lock is tried where the temporary folder was named instead, and
    // fails there in words.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() && (!QDir::tempPath().isEmpty() || QFileInfo(runtime).isDir()))
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = TemporaryFolder();
    QDir().mkpath(dir);
    // A lock in a folder others may write (the shared temporary folder, a
    // runtime folder another user made first) can be made there first by
    // another user, who would then keep this user's program from starting:
    // the lock goes to a folder of the user's own instead, in the user's
    // cache folder.
    if (QFileInfo(dir).isDir() && !ownFolder(dir)) {
        const QString own = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                                .filePath(QStringLiteral("radiology"));
        QDir().mkpath(own);
        if (!ownFolder(own)) {
            path_ = QDir(own).filePath(safeName(name) + QLatin1Char('-') + safeName(UserName()) +
                                       QStringLiteral(".lock"));
            failure_ = QStringLiteral("The lock file %1 could not be made: neither %2 nor %3 is a folder "
                                      "of this user's own that no other user may write in.")
                           .arg(QDir::toNativeSeparators(path_), QDir::toNativeSeparators(dir),
                                QDir::toNativeSeparators(own));
            return;
        }
        dir = own;
    }
    // The temporary folder is shared by every user of the workstation: the
    // user's name in the file name keeps the lock per user.
    path_ = QDir(dir).filePath(safeName(name) + QLatin1Char('-') + safeName(UserName()) +
                               QStringLiteral(".lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    // Never take over a live holder's lock for its age; a dead holder's lock
    // is recognised by its process id and taken over.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
    // Only a lock another copy holds means another copy runs: a lock that
    // could not be made (a folder that cannot be, a full disk, no right to
    // write there) is told as itself.
    if (!acquired_ && lock_->error() != QLockFile::LockFailedError) {
        QString cause = WhyFolderRefusesWrites(dir);
        if (cause.isEmpty())
            cause = lock_->error() == QLockFile::PermissionError ? QStringLiteral("this user may not make it")
                                                                 : QStringLiteral("it could not be written");
        failure_ = QStringLiteral("The lock file %1 could not be made: %2")
                       .arg(QDir::toNativeSeparators(path_), cause);
    }
}

SingleInstance::~SingleInstance()
{
    if (acquired_) lock_->unlock();
}

QString ProgramFolder()
{
    {
        std::lock_guard guard(overrides().mutex);
        if (!overrides().programFolder.isEmpty()) return overrides().programFolder;
    }
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString &folder)
{
    std::lock_guard guard(overrides().mutex);
    overrides().programFolder = folder;
}

QString NativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path);
#else
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
#endif
}

QString Environ(const QString &name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString UserName()
{
    QString name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty()) name = qEnvironmentVariable("USER");
#ifndef Q_OS_WIN
    if (name.isEmpty()) {
        if (const passwd *pw = getpwuid(getuid())) name = QString::fromLocal8Bit(pw->pw_name);
    }
#endif
    return name;
}

bool OpenWithDesktop(const QString &urlOrPath)
{
    QUrl url;
    const QString native = NativePath(urlOrPath);
    const bool drivePath =
        urlOrPath.size() > 2 && urlOrPath[1] == QLatin1Char(':') && urlOrPath[0].isLetter();
    if (QFileInfo::exists(native) || drivePath || !urlOrPath.contains(QLatin1Char(':')))
        url = QUrl::fromLocalFile(QFileInfo(native).absoluteFilePath());
    else
        url = QUrl(urlOrPath, QUrl::TolerantMode);
    std::function<bool(const QUrl &)> opener;
    {
        std::lock_guard guard(overrides().mutex);
        opener = overrides().opener;
    }
    if (opener) return opener(url);
    return QDesktopServices::openUrl(url);
}

void SetDesktopOpener(std::function<bool(const QUrl &)> opener)
{
    std::lock_guard guard(overrides().mutex);
    overrides().opener = std::move(opener);
}

int RunCommandFile(const QString &path, CommandWait wait)
{
    const QFileInfo file(NativePath(path));
    if (!file.isFile()) return -1;
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("cmd");
    const QStringList arguments = {QStringLiteral("/c"), QDir::toNativeSeparators(file.absoluteFilePath())};
#else
    const QString program = QStringLiteral("/bin/sh");
    const QStringList arguments = {file.absoluteFilePath()};
#endif
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(file.absolutePath());
    if (wait == CommandWait::Detached) return process.startDetached() ? 0 : -1;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) return -1;
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

bool FileExists(const QString &path)
{
    if (path.trimmed().isEmpty()) return false;
    return QFileInfo(NativePath(path)).isFile();
}

bool FolderExists(const QString &path)
{
    if (path.trimmed().isEmpty()) return false;
    return QFileInfo(NativePath(path)).isDir();
}

QDateTime ClockNow()
{
    std::function<QDateTime()> clock;
    {
        std::lock_guard guard(overrides().mutex);
        clock = overrides().clock;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

void SetClock(std::function<QDateTime()> clock)
{
    std::lock_guard guard(overrides().mutex);
    overrides().clock = std::move(clock);
}

} // namespace platform
