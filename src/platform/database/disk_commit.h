#pragma once
// The errors of a commit part of which the disk refused (the write or the
// sync of the embedded server's log failed): the log may still hold it,
// where a restart after a crash would find it kept, though SQLite took it
// for rolled back. The server settles such an end by a commit of its own
// that reaches the disk over what the refused one wrote: then nothing of
// the transaction is kept (ErrCommitNotKeptOnDisk); while no commit reaches
// the disk, whether it is kept is not known (ErrCommitEndNotKnownOnDisk).
// Each carries the disk's words. A write outside a transaction, which
// commits by itself, is settled alike. (Numbers of the server's own
// refusals, as ErrNewerRelease in database.h, none shared with another.)

#include <QString>

namespace platform {

constexpr long ErrCommitNotKeptOnDisk = 50013;
constexpr long ErrCommitEndNotKnownOnDisk = 50014;

// What the user is told of a save (`what`: "result", "change") whose
// commit the disk left open: the program's failure message, the step named
// the commit, the disk's words, its end told not known.
QString CommitEndNotKnownOnDiskText(const QString &what, const QString &diskWords);

} // namespace platform
