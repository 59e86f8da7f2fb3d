#pragma once
// A process that dies at a chosen write to the disk, to see what a
// workstation switched off at that moment leaves behind. Installed, it
// becomes SQLite's default file system for the files opened afterwards and
// counts each write, sync and truncation of any of them once armed; armed
// with n > 0, the process ends at once (no clean-up, exit code
// DyingVfsExitCode) at the n-th.
//
//   servertest::installDyingVfs();
//   ... open the server ...
//   servertest::armDyingVfs(7);
//   save();   // the process is gone at the seventh write
//
// It also tells a test when a connection is refused the exclusive lock of
// a database file (onExclusiveRefused).

#include <functional>

class QString;

namespace servertest {

inline constexpr int DyingVfsExitCode = 86;

void installDyingVfs();
// What is counted: the writes, syncs and truncations of every file, or of
// the database files alone (not their logs), which in a folder of
// write-ahead logging only a folding of the log writes.
enum class Counted { EveryFile, DatabaseFiles };
// Counts from zero again; 0 counts without dying.
void armDyingVfs(int dieAt, Counted which = Counted::EveryFile);
// The writes counted since the last arming.
int writesCounted();
// Called, when set, on the refused connection's thread each time a
// connection is refused the exclusive lock of a database file, its own
// shared lock still held: as the last connection to close is refused it
// when another connection of the process is still on the file, and leaves
// the log to that one. A test may hold the thread there. Empty: none.
void onExclusiveRefused(std::function<void()> hook);

// A disk that refuses one kind of file call, as a failing or full disk
// does: once asked, the `from`-th call of that kind (counting from 1) on a
// file whose name ends in `fileEnd` ("server.db-wal"), and the `times - 1`
// after it (0: every one after it), does nothing and answers `code`
// (SQLite's own: SQLITE_IOERR_FSYNC for a sync the kernel refused with
// EIO, SQLITE_IOERR_READ, SQLITE_FULL for a write with no room left).
// Works once installDyingVfs() was called; independent of the arming above.
//
//   servertest::failFileCalls(servertest::FileCall::Sync, "server.db-wal", 2, 1, SQLITE_IOERR_FSYNC);
//   save();   // its commit's sync fails
enum class FileCall { Read, Write, Sync, Truncate };
void failFileCalls(FileCall call, const char *fileEnd, int from, int times, int code);
// The disk works again.
void stopFailingFileCalls();
// Calls refused since failFileCalls.
int fileCallsFailed();
// Calls of the kind and file asked since failFileCalls, refused or not.
int fileCallsSeen();

// The server's file and its log in `folder` as they lie on the disk (a
// crash leaves them so), copied into `to`, made if need be, to be started
// again there as the program starts after a crash.
void copyAsACrashLeavesIt(const QString &folder, const QString &to);

} // namespace servertest
