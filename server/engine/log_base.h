#pragma once
// The server's file as the write-ahead log beside it was written on top of.
// The server notes the file each time it knows the log on disk belongs to
// it (a session opened on it, the log folded into it); a log found at a
// start on top of the file still as noted is the file's own. The file
// changed since (put back from a backup, or written by a folding cut short)
// may have a log that is not its own, which only a check of every index
// against its table finds.
//
// A folding writes the file, so a crash in the middle of one (a thousand
// pages of log each, common on a busy workstation) leaves the file changed
// since its note. Before it writes, a folding notes which log it folds (the
// log's salts, which SQLite draws afresh each time it begins the log again):
// the file changed since by that log's own folding is still the base of
// that log, as long as it is the same file (device and inode) and no larger
// than the log's commits made it. What this cannot tell apart: a backup
// copied over the file in place (same inode) after such a crash, with the
// folded log left beside it.

#include <QString>

namespace server {

// Notes the file as it is now (written only when it changed since this
// process last noted it).
void NoteLogBase(const QString &serverFile);
// Notes, before a folding (or the last connection's close, which folds)
// writes the file, that the log beside it now is folded into the file as
// last noted. Nothing is noted when the file changed since its note (its
// log then is not known its own anyway).
void NoteFoldBegins(const QString &serverFile);
// Whether the file is still as last noted, or changed since only by the
// folding of the log beside it now (false when never noted).
bool LogBaseUnchanged(const QString &serverFile);

} // namespace server
