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
// What Qt's QSaveFile, the careful library this stands in for, guarantees,
// and how CheckedFile keeps it (each with its test in
// tests/platform/files/checked_file_test.cpp):
// - A file this user may not write is refused ("... is not writable by this
//   user"), never replaced by a rename the folder happens to allow.
// - A file this user may write whose folder takes no new file or no rename
//   of it (another user's folder; a shared folder with the sticky bit, the
//   file another user's) is written in place, every write, the cut to its
//   new length and the flush checked; the words of a failure name its true
//   cause. What is written is held until the commit, so a write abandoned
//   leaves the file as it was; a disk failing during the commit leaves it
//   half-written, as it would QSaveFile's writing in place.
// - A file replaced keeps its rights, and its owner and group where this
//   process may set them (root may; a member of the file's group keeps the
//   group).
// Beyond it: the file beside is held by a lock (flock) until it bears the
// name, so a part left by a write that was killed (".<name>.<random>.part")
// is removed by a later write of that file once no process holds it, and
// never while its writer lives. A file that holds a secret or a patient's
// data is written readable by its user alone (Readers::OwnerAlone: 0600
// whatever the umask); one the user exports on purpose keeps the umask.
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

#include <sys/types.h>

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

// Who may read a file written: whom the user's umask lets (a file the user
// exports, prints to or saves on purpose; one replaced keeps the rights it
// had), or its user alone (0600: a secret, a patient's file the program
// keeps of its own accord).
enum class Readers { AsUsual, OwnerAlone };

// Makes `folder` (and the folders above it) with only its user let in
// (0700), or takes a folder this user owns already down to that. Nothing is
// raised: a folder that cannot be made is told by the write into it.
void MakePrivateFolder(const QString &folder);

class CheckedFile : public QIODevice {
public:
    explicit CheckedFile(const QString &path, Readers readers = Readers::AsUsual);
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
    // How the file is written: beside it and renamed into place, over it
    // (a folder that takes no new file or no rename of it), or into a
    // device.
    enum class Way { Beside, InPlace, Device };

    void flushBuffer();
    void fail(int error);
    void closeHandle();
    void letGo();
    QString folder() const;
    int makeBeside(mode_t rights);
    void openInPlace();

    QString path_;   // as named
    QString target_; // the file replaced (a link followed)
    QString beside_; // the file written beside it; empty when written in place
    Readers readers_;
    Way way_ = Way::Beside;
    QByteArray buffer_;
    int fd_ = -1;
    int held_ = -1; // the lock on the file beside, kept until it bears the name
    int error_ = 0;
    bool committed_ = false;
};

// `bytes` written to `path` through a CheckedFile. Raises FileWriteError.
void WriteWholeFile(const QString &path, const QByteArray &bytes, Readers readers = Readers::AsUsual);
// The file `from` (made by a library that writes only to a path of its own)
// copied whole to `to`. Raises FileWriteError; a `from` that cannot be read
// is told naming it.
void CopyWholeFile(const QString &from, const QString &to, Readers readers = Readers::AsUsual);

} // namespace platform
