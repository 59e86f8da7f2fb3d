#include "platform/files/checked_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Written to the disk in pieces of this size: few calls for a large PDF,
// and little held back from the disk.
constexpr qsizetype kBufferSize = 64 * 1024;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString besideName(const QString &target)
{
    const QFileInfo info(target);
    const QString random = QString::number(QRandomGenerator::global()->generate(), 36);
    return QDir(info.absolutePath())
        .filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') + random + QStringLiteral(".part"));
}

// Whether `fd` is still the file `path` names (no one removed or replaced
// it since it was opened).
bool sameFile(int fd, const QByteArray &path)
{
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Removes the files beside `target` that writes of it which were killed
// left behind: a writer holds its file's lock until the file bears the name
// or is gone, and the kernel lets the lock go the moment the writer ends,
// however it ends, so a file whose lock is free has no writer. Whose
// process is whose is not guessed from numbers. A file this user may not
// open, or whose lock the file system does not keep, stays.
void removeLeftParts(const QString &target)
{
    const QFileInfo info(target);
    const QDir folder(info.absolutePath());
    const QRegularExpression part(
        QStringLiteral("^\\.%1\\.[0-9a-z]+\\.part$").arg(QRegularExpression::escape(info.fileName())));
    for (const QString &name : folder.entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden)) {
        if (!part.match(name).hasMatch()) continue;
        const QByteArray path = encoded(folder.filePath(name));
        int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path)) ::unlink(path.constData());
        ::close(fd);
    }
}

// Whether the folder's sticky bit keeps this user from replacing `file`
// there: only the file's owner, the folder's, or root may.
bool stickyRefuses(const struct stat &file, const QString &folder)
{
    struct stat dir {};
    if (::stat(encoded(folder).constData(), &dir) != 0 || !(dir.st_mode & S_ISVTX)) return false;
    const uid_t me = ::geteuid();
    return me != 0 && file.st_uid != me && dir.st_uid != me;
}

// Writes all of `size` bytes; the error number of the first failure, or 0.
int writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC; // a device that takes nothing more
        data += n;
        size -= n;
    }
    return 0;
}

} // namespace

FileWriteError::FileWriteError(const QString &path, const QString &cause)
    : std::runtime_error(
          QStringLiteral("The file %1 could not be written: %2").arg(path, cause).toStdString()),
      path_(path), cause_(cause)
{
}

QString FileWriteError::message() const
{
    return QString::fromStdString(what());
}

QString WriteFailureCause(int error, const QString &folder)
{
    const QString where = QDir::toNativeSeparators(folder);
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk holding %1 is full").arg(where);
    case EFBIG:
        return QStringLiteral("the file is larger than the disk holding %1 takes").arg(where);
    case EROFS:
        return QStringLiteral("the disk holding %1 may only be read").arg(where);
    case EACCES:
    case EPERM:
        return QStringLiteral("this user may not write in %1").arg(where);
    case ENOENT:
        return QStringLiteral("the folder %1 does not exist").arg(where);
    case ENOTDIR:
        return QStringLiteral("%1 is no folder: a file stands in its path").arg(where);
    case EIO:
        return QStringLiteral("the disk holding %1 failed to write (input/output error)").arg(where);
    case ENAMETOOLONG:
        return QStringLiteral("the name is too long for the disk holding %1").arg(where);
    default:
        return QStringLiteral("%1 (in %2)").arg(QString::fromLocal8Bit(std::strerror(error)), where);
    }
}

QString TemporaryFolder()
{
    const QString named = QDir::tempPath();
    if (!named.isEmpty()) return named;
    const QString tmpdir = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(tmpdir.isEmpty() ? QStringLiteral("/tmp") : tmpdir);
}

QString WhyFolderRefusesWrites(const QString &folder)
{
    const QString probe = besideName(QDir(folder).filePath(QStringLiteral("write-check")));
    const QByteArray name = encoded(probe);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return WriteFailureCause(errno, folder);
    // A file can often be made on a full disk: a block of it cannot.
    const QByteArray block(4096, '\0');
    int error = writeAll(fd, block.constData(), block.size());
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    ::unlink(name.constData());
    return error ? WriteFailureCause(error, folder) : QString();
}

void MakePrivateFolder(const QString &folder)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    QDir().mkpath(QFileInfo(absolute).absolutePath());
    const QByteArray name = encoded(absolute);
    ::mkdir(name.constData(), 0700);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & (S_IRWXG | S_IRWXO)))
        ::chmod(name.constData(), st.st_mode & 07700);
}

CheckedFile::CheckedFile(const QString &path, Readers readers) : path_(path), readers_(readers) {}

CheckedFile::~CheckedFile()
{
    if (!committed_ && !beside_.isEmpty()) ::unlink(encoded(beside_).constData());
    closeHandle();
    letGo();
}

QString CheckedFile::folder() const
{
    return QFileInfo(target_.isEmpty() ? path_ : target_).absolutePath();
}

// Makes the file beside, held by its lock: 0, or the error number of the
// failure.
int CheckedFile::makeBeside(mode_t rights)
{
    for (int attempt = 0; attempt <= 100; ++attempt) {
        const QString name = besideName(target_);
        const QByteArray path = encoded(name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, rights);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        // Between the open and the lock, a write of the same file may have
        // found the file unlocked and removed it: another name then. (A
        // file system that keeps no locks has no removal either.)
        if ((::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || !sameFile(fd, path)) {
            ::close(fd);
            continue;
        }
        // The lock lives on the file's opening, not on this descriptor: a
        // second one holds it while the first is closed, its close checked,
        // and the file renamed.
        held_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        fd_ = fd;
        beside_ = name;
        return 0;
    }
    return EEXIST;
}

void CheckedFile::openInPlace()
{
    way_ = Way::InPlace;
    fd_ = ::open(encoded(target_).constData(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) throw FileWriteError(path_, WriteFailureCause(errno, folder()));
    // Only its owner may change a file's rights; another's file keeps them.
    if (readers_ == Readers::OwnerAlone) (void)::fchmod(fd_, 0600);
}

void CheckedFile::begin()
{
    const QFileInfo named(path_);
    target_ = named.absoluteFilePath();
    if (named.isSymLink()) {
        const QString canonical = named.canonicalFilePath();
        target_ = canonical.isEmpty() ? named.symLinkTarget() : canonical;
    }
    struct stat st {};
    const QByteArray target = encoded(target_);
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw FileWriteError(path_, QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(target_)));
    way_ = Way::Beside;
    if (exists && !S_ISREG(st.st_mode)) {
        way_ = Way::Device;
        fd_ = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw FileWriteError(path_, WriteFailureCause(errno, folder()));
    } else {
        // A file this user may not write is not replaced, whatever the
        // folder allows (root may write any).
        if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
            if (errno == EACCES || errno == EPERM)
                throw FileWriteError(
                    path_,
                    QStringLiteral("%1 is not writable by this user").arg(QDir::toNativeSeparators(target_)));
            if (errno == EROFS) throw FileWriteError(path_, WriteFailureCause(EROFS, folder()));
        }
        removeLeftParts(target_);
        // A new file gets the rights every new file of the user gets; one
        // written over keeps those of the file it replaces.
        const bool alone = readers_ == Readers::OwnerAlone;
        const mode_t rights = alone ? 0600 : exists ? (st.st_mode & 07777) : 0666;
        const int error = exists && stickyRefuses(st, folder()) ? EPERM : makeBeside(rights);
        if (error == 0) {
            // Owner and group as they were, where this process may set
            // them; then the rights (a change of owner clears some).
            struct stat made {};
            if (exists && ::fstat(fd_, &made) == 0 &&
                (made.st_uid != st.st_uid || made.st_gid != st.st_gid) &&
                ::fchown(fd_, st.st_uid, st.st_gid) != 0)
                (void)::fchown(fd_, uid_t(-1), st.st_gid);
            if (exists || alone) (void)::fchmod(fd_, rights);
        } else if (exists && (error == EACCES || error == EPERM)) {
            // The folder takes no new file or no rename of this one: the
            // file this user may write is written over.
            openInPlace();
        } else {
            throw FileWriteError(path_, WriteFailureCause(error, folder()));
        }
    }
    error_ = 0;
    committed_ = false;
    buffer_.clear();
    QIODevice::open(QIODevice::WriteOnly);
}

qint64 CheckedFile::readData(char *, qint64)
{
    return -1;
}

qint64 CheckedFile::writeData(const char *data, qint64 size)
{
    if (error_ || fd_ < 0) return -1;
    buffer_.append(data, size);
    // Written over, the file is left as it was until the commit: a write
    // abandoned half-way (a print stopped) changes nothing of it.
    if (buffer_.size() >= kBufferSize && way_ != Way::InPlace) flushBuffer();
    return error_ ? -1 : size;
}

void CheckedFile::fail(int error)
{
    if (!error_) error_ = error;
}

void CheckedFile::flushBuffer()
{
    if (!error_ && fd_ >= 0 && !buffer_.isEmpty()) fail(writeAll(fd_, buffer_.constData(), buffer_.size()));
    buffer_.clear();
}

void CheckedFile::closeHandle()
{
    if (fd_ < 0) return;
    if (::close(fd_) != 0) fail(errno);
    fd_ = -1;
}

void CheckedFile::letGo()
{
    if (held_ >= 0) ::close(held_);
    held_ = -1;
}

void CheckedFile::commit()
{
    if (fd_ < 0 && !error_) throw FileWriteError(path_, QStringLiteral("it was never opened"));
    flushBuffer();
    // Written over, the file ends where the new text ends.
    if (!error_ && way_ == Way::InPlace && fd_ >= 0) {
        const off_t end = ::lseek(fd_, 0, SEEK_CUR);
        if (end < 0 || ::ftruncate(fd_, end) != 0) fail(errno);
    }
    // A disk that takes the pages into its cache may still find no room
    // for them: only the flush says so. A device has nothing to flush.
    if (!error_ && fd_ >= 0 && ::fsync(fd_) != 0 &&
        !(way_ == Way::Device && (errno == EINVAL || errno == EROFS)))
        fail(errno);
    closeHandle();
    QIODevice::close();
    if (!error_ && way_ == Way::Beside &&
        ::rename(encoded(beside_).constData(), encoded(target_).constData()) != 0)
        fail(errno);
    if (error_) {
        if (!beside_.isEmpty()) ::unlink(encoded(beside_).constData());
        beside_.clear();
        letGo();
        throw FileWriteError(path_, WriteFailureCause(error_, folder()));
    }
    committed_ = true;
    beside_.clear();
    letGo();
}

void WriteWholeFile(const QString &path, const QByteArray &bytes, Readers readers)
{
    CheckedFile file(path, readers);
    file.begin();
    file.write(bytes);
    file.commit();
}

void CopyWholeFile(const QString &from, const QString &to, Readers readers)
{
    QFile source(from);
    const auto unreadable = [&] {
        return FileWriteError(
            to, QStringLiteral("what was made for it in %1 cannot be read (%2)")
                    .arg(QDir::toNativeSeparators(QFileInfo(from).absolutePath()), source.errorString()));
    };
    if (!source.open(QIODevice::ReadOnly)) throw unreadable();
    CheckedFile file(to, readers);
    file.begin();
    while (!source.atEnd()) {
        const QByteArray piece = source.read(kBufferSize);
        if (piece.isEmpty() && source.error() != QFileDevice::NoError) throw unreadable();
        file.write(piece);
        if (file.failed()) break;
    }
    file.commit();
}

} // namespace platform
