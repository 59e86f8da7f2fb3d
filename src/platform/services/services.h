#pragma once
// What the program asks of the workstation: one running copy per user, the
// program folder, the user name, the desktop's handler for URLs and
// documents, command files, file existence and the clock. The idle time is
// a device's (platform/devices/idle.h).

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QLockFile;

namespace platform {

// --- Memory ----------------------------------------------------------------
// The C library gives freed memory back to the system as soon as the top of
// its heap is free, and serves large blocks from mappings of their own: a
// result or report read again right after is paid for in fresh pages (four
// tenths of reading a long result). The program keeps what it frees for the
// next document instead. Called at start; the department server's link
// makes the same choice at its first list for a process that did not (the
// C library takes its lock for it: any thread may).
void KeepFreedMemoryForReuse();
// The free top of the heap made ready for the work that follows: up to
// `bytes` of its pages mapped by one call to the system, their contents left
// as they are. A page the program first writes is otherwise mapped then, one
// fault at a time (some 20 µs each on a virtual machine, where one call maps
// a page in a third of a microsecond): a process's first search paid some
// 600 of them, a third of its time. Nothing is done where the system cannot
// (before Linux 5.14): false then.
bool ReadyHeapForWork(size_t bytes);
// What the program readies before its first connection to the embedded
// server (its start's work) and again once its main window is ready (the
// user's first search: its pages in the session's cache, the list it
// shows).
constexpr size_t FirstWorkBytes = size_t(8) << 20;

// --- One running copy per user on a workstation --------------------------
// Holds the lock while it lives. A second holder in any process of the same
// user fails to acquire; the lock frees itself when the holder's process
// ends, however it ends.
class SingleInstance {
public:
    // `name` keys the lock (the program's name); `folder` is where the lock
    // lives (default: the user's runtime folder, else the temporary folder
    // as TMPDIR names it, else /tmp; one another user may write in gives way
    // to the folder "radiology" in the user's cache folder).
    explicit SingleInstance(const QString &name = QStringLiteral("radiology"), const QString &folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this is the only running copy (the lock was taken).
    bool isFirst() const { return acquired_; }
    QString lockPath() const { return path_; }
    // Why the lock could not be made, when no other copy holds it ("The
    // lock file <path> could not be made: the disk holding <folder> is
    // full"); empty when the lock was taken or another copy holds it.
    QString failure() const { return failure_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
    QString failure_;
};

// --- Program folder and user ---------------------------------------------
// The executable's folder, or the one set for tests.
QString ProgramFolder();
void SetProgramFolder(const QString &folder); // empty restores the executable's folder
// A path as the system's code writes it ("Reports\customised\x.rpt"),
// with the workstation's separators; relative paths stay relative.
QString NativePath(const QString &path);
// `USERNAME`, else `USER`, else the login name.
QString UserName();
QString Environ(const QString &name);

// --- Desktop handler ---------------------------------------------------------
// Opens a URL ("http://…", "mailto:…") or a document path with the
// desktop's handler. Returns whether the handler took it.
bool OpenWithDesktop(const QString &urlOrPath);
// Replaces the handler (tests record instead of launching); empty restores.
void SetDesktopOpener(std::function<bool(const QUrl &)> opener);

// --- Command files -----------------------------------------------------------
enum class CommandWait { Detached, Wait };
// Runs a command file (/bin/sh on Linux, cmd /c on Windows) in its own
// folder. Waiting, returns its exit code; detached, 0 once started. -1 when
// it could not be started.
int RunCommandFile(const QString &path, CommandWait wait = CommandWait::Detached);

// --- Files -------------------------------------------------------------------
bool FileExists(const QString &path); // an existing file (not a folder)
bool FolderExists(const QString &path);

// --- Clock -----------------------------------------------------------------
// The workstation clock behind Now, Date, Time and Timer.
QDateTime ClockNow();
// Replaces the clock (tests set a fixed time); empty restores the system's.
void SetClock(std::function<QDateTime()> clock);

} // namespace platform
