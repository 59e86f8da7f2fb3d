#include "platform/files/checked_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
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

CheckedFile::CheckedFile(const QString &path) : path_(path) {}

CheckedFile::~CheckedFile()
{
    closeHandle();
    if (!committed_ && !beside_.isEmpty()) ::unlink(encoded(beside_).constData());
}

QString CheckedFile::folder() const
{
    return QFileInfo(target_.isEmpty() ? path_ : target_).absolutePath();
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
    if (exists && !S_ISREG(st.st_mode)) {
        fd_ = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw FileWriteError(path_, WriteFailureCause(errno, folder()));
    } else {
        for (int attempt = 0; fd_ < 0; ++attempt) {
            beside_ = besideName(target_);
            // A new file gets the rights every new file of the user gets;
            // one written over keeps those of the file it replaces.
            fd_ = ::open(encoded(beside_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         exists ? (st.st_mode & 07777) : 0666);
            if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
                const int error = errno;
                beside_.clear();
                throw FileWriteError(path_, WriteFailureCause(error, folder()));
            }
        }
        if (exists) (void)::fchmod(fd_, st.st_mode & 07777);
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
    if (buffer_.size() >= kBufferSize) flushBuffer();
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

void CheckedFile::commit()
{
    if (fd_ < 0 && !error_) throw FileWriteError(path_, QStringLiteral("it was never opened"));
    flushBuffer();
    // A disk that takes the pages into its cache may still find no room
    // for them: only the flush says so. A device has nothing to flush.
    if (!error_ && fd_ >= 0 && ::fsync(fd_) != 0 &&
        !(beside_.isEmpty() && (errno == EINVAL || errno == EROFS)))
        fail(errno);
    closeHandle();
    QIODevice::close();
    if (!error_ && !beside_.isEmpty() &&
        ::rename(encoded(beside_).constData(), encoded(target_).constData()) != 0)
        fail(errno);
    if (error_) {
        if (!beside_.isEmpty()) ::unlink(encoded(beside_).constData());
        beside_.clear();
        throw FileWriteError(path_, WriteFailureCause(error_, folder()));
    }
    committed_ = true;
    beside_.clear();
}

void WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    CheckedFile file(path);
    file.begin();
    file.write(bytes);
    file.commit();
}

void CopyWholeFile(const QString &from, const QString &to)
{
    QFile source(from);
    const auto unreadable = [&] {
        return FileWriteError(
            to, QStringLiteral("what was made for it in %1 cannot be read (%2)")
                    .arg(QDir::toNativeSeparators(QFileInfo(from).absolutePath()), source.errorString()));
    };
    if (!source.open(QIODevice::ReadOnly)) throw unreadable();
    CheckedFile file(to);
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
