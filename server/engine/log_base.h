#pragma once
// The server's file as the write-ahead log beside it was written on top of.
// The server notes the file each time it knows the log on disk belongs to
// it (a session opened on it, the log folded into it); a log found at a
// start on top of the file still as noted is the file's own. The file
// changed since (put back from a backup, or written by a folding cut short)
// may have a log that is not its own, which only a check of every index
// against its table finds.

#include <QString>

namespace server {

// Notes the file as it is now (written only when it changed since this
// process last noted it).
void NoteLogBase(const QString &serverFile);
// Whether the file is still as last noted (false when never noted).
bool LogBaseUnchanged(const QString &serverFile);

} // namespace server
