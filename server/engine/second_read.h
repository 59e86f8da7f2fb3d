#pragma once
// A disk that gives a read short, or other bytes than it wrote, makes sound
// pages of the server's file look damaged, and advice meant for damage
// (restoring a backup, moving the log out of the folder) would then lose
// the saves of the log beside it. Whatever SQLite calls damage is told so
// only once a second read, on a connection of its own, finds it too; what
// that read finds sound, or cannot make, is told as the disk's fault.
//
// Every place that tells the user that the data folder is damaged, or
// advises restoring it or moving its files away, goes through here (the
// structure test's inventory lists them).

#include <QString>

#include <functional>

namespace server {

// The first fault SQLite's check of the whole file at `path` names, the log
// beside it laid over it and nothing folded or changed, read on a
// connection of its own: empty when the file holds together, SQLite's words
// for the disk's refusal when it cannot be read (DiskRefusalIn tells them).
QString ReadAgain(const QString &path);

// Whether a log beside the server's file at `path` holds saves not yet
// written into it.
bool LogBeside(const QString &path);

// The refusal of a folder whose server's file the disk failed to give: the
// disk's fault, the disk's words `said`, `what` the disk did, `whatBecame`
// of the step ("Nothing was changed."), and, when a log is beside the file,
// that it holds saves a backup put back would lose.
QString DiskFaultWords(const QString &folder, const QString &what, const QString &said,
                       const QString &whatBecame, bool logBeside);

// The advice for a server's file found damaged: restoring it from the latest
// backup, and, when a log with saves is beside it, first keeping a copy of
// the folder as it is, since the backup loses them.
QString RestoreAdvice(bool logBeside);

// What the disk did that `said` (SQLite's words) tells of the file `file`:
// it refused a read, it is full, or the system cannot lock the file.
QString DiskFaultOf(const QString &said, const QString &file);

// The words for `said`, SQLite's for damage met in the file at `path`
// (malformed, or not a database) of `folder`: damage, in the words
// `damaged` makes of the fault a second read found, when that read finds it;
// otherwise the disk's fault.
QString DamageReadAgain(const QString &folder, const QString &path, const QString &said,
                        const QString &whatBecame, const std::function<QString(const QString &)> &damaged);

} // namespace server
