#pragma once
// Files written whole or not at all. Every file the program writes for the
// user (a PDF, a page printed to a file, a workbook, an export, a picture or
// a command file kept in the program folder) is written through CheckedFile:
// it writes beside the file under another name, checks every write, the
// flush to the disk and the close, and only then renames it into place. A
// half-written file never bears the final name (the file that was there
// stays as it was), and a failure raises FileWriteError naming the file and
// its cause ("the disk holding /home/ana/Documents is full").
//
// A file that is not a regular one (a device such as a printer's port or
// /dev/full, a pipe) is written in place: it has no folder to write beside
// in, and renaming over it would put a plain file where the device was. A
// symbolic link is followed: the file it points to is the one replaced.
//
//   platform::CheckedFile file(path);
//   file.begin();                  // raises FileWriteError when it cannot be made
//   QPdfWriter writer(&file); ...  // every write is recorded, none trusted
//   file.commit();                 // raises FileWriteError; in place after it
//
// Destroyed without a commit, the file written beside goes and the file
// that was there (if any) stays.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <stdexcept>

namespace platform {

class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const QString &path, const QString &cause);
    const QString &path() const { return path_; }
    // "the disk holding /home/ana/Documents is full"
    const QString &cause() const { return cause_; }
    // "The file <path> could not be written: <cause>" (no full stop: the
    // caller's message goes on or ends it).
    QString message() const;

private:
    QString path_, cause_;
};

// The words for the error number `error` (errno) met writing a file in
// `folder`: "the disk holding <folder> is full", "this user may not write
// in <folder>", ...
QString WriteFailureCause(int error, const QString &folder);
// Why nothing can be written in `folder` now, found by trying to (a file
// made and removed there): the cause as WriteFailureCause words it, or
// nothing when a file could be written. For a failure a library met
// without saying why (the settings store, a lock file).
QString WhyFolderRefusesWrites(const QString &folder);

// The temporary folder as the environment names it (TMPDIR, else /tmp),
// even when it is not there: Qt answers nothing for a temporary folder
// that is not there, and a file made "in" nothing is made in the current
// folder instead.
QString TemporaryFolder();

class CheckedFile : public QIODevice {
public:
    explicit CheckedFile(const QString &path);
    ~CheckedFile() override;
    CheckedFile(const CheckedFile &) = delete;
    CheckedFile &operator=(const CheckedFile &) = delete;

    // The file as named (not the one written beside it).
    const QString &path() const { return path_; }
    // Opens for writing. Raises FileWriteError.
    void begin();
    // Writes what is buffered, flushes it to the disk, closes and renames
    // the file into place. Raises FileWriteError naming the first failure.
    void commit();
    // Whether a write has failed already (the rest is not written).
    bool failed() const { return error_ != 0; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void flushBuffer();
    void fail(int error);
    void closeHandle();
    QString folder() const;

    QString path_;   // as named
    QString target_; // the file replaced (a link followed)
    QString beside_; // the file written beside it; empty when written in place
    QByteArray buffer_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

// `bytes` written to `path` through a CheckedFile. Raises FileWriteError.
void WriteWholeFile(const QString &path, const QByteArray &bytes);
// The file `from` (made by a library that writes only to a path of its own)
// copied whole to `to`. Raises FileWriteError; a `from` that cannot be read
// is told naming it.
void CopyWholeFile(const QString &from, const QString &to);

} // namespace platform
