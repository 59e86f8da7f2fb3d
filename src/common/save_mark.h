#pragma once
// A save whose COMMIT went to the server and whose answer never came (the
// connection went at that moment) may have been kept or not. Every save that
// writes results, money, films or requests stores its own mark in its
// transaction; when its commit's end is not known, the mark is looked up on
// a new connection, which the department server's link opens only once the
// old transaction can no longer commit (its server process gone, ended if
// need be). Found, the save was kept; not found, nothing of it was; the
// look-up failing (the server still out of reach, or the old transaction
// still under way), the end is not known and the window keeps its Save
// disabled, as it would never store a second copy.
//
//   common::SaveMark mark;
//   try {
//       platform::Transaction transaction(common::Db());
//       mark.Write(creditMemoNumber);
//       ... the save's statements ...
//       transaction.Commit();
//   } catch (const std::exception &e) {
//       if (!mark.EndNotKnownAfter(e)) throw;  // an ordinary failure
//       switch (common::LearnSaveEnd(mark, QStringLiteral("credit memo"))) { ... }
//   }

#include <QString>

namespace platform {
class Connection;
}

#include <exception>
#include <functional>
#include <optional>

namespace common {

class SaveMark {
public:
    SaveMark(); // a new mark, not yet written
    // Stores the mark in the open transaction of the session's connection,
    // with the numbers the save goes under (`refNum` is read back when it
    // was kept).
    void Write(const QString &refNum = {}, const QString &readerRefNum = {});
    // The same on `db`, whose transaction the save is; the mark is looked
    // up on it too.
    void Write(platform::Connection &db, const QString &refNum = {}, const QString &readerRefNum = {});
    // Where the mark was written: nullptr for the session's connection.
    platform::Connection *Connection() const { return connection_; }
    const QString &Token() const { return token_; }
    bool Written() const { return written_; }
    // `failure`, raised by the save, is its commit's answer lost after the
    // mark went with the transaction: whether it was kept is not known.
    bool EndNotKnownAfter(const std::exception &failure) const;

private:
    QString token_;
    bool written_ = false;
    platform::Connection *connection_ = nullptr;
};

enum class SaveEnd { Kept, NotKept, NotKnown };

struct LookedUpEnd {
    SaveEnd end = SaveEnd::NotKnown;
    QString refNum, readerRefNum; // the numbers the kept save went under
    QString error;                // why it is not known
};
// One look on a new connection (of `db`, or the session's); nothing shown.
LookedUpEnd LookUpSaveMark(const QString &token, platform::Connection *db = nullptr);

// Looks the mark up, again as long as the clerk asks while the end cannot
// be learned (AskWhileSaveEndNotKnown); `what` names the thing saved
// ("result"). On Kept, `*refNum` (when given) holds the number the save
// went under; on NotKnown, `*error` why it could not be learned.
SaveEnd LearnSaveEnd(const SaveMark &mark, const QString &what, QString *refNum = nullptr,
                     QString *error = nullptr);
// Looks for the end of a save whose commit's answer was lost with `look`
// (nullopt once it is learned, or why it cannot be) and, while it cannot,
// tells the clerk why and what each answer does (SaveEndNotKnownMessage):
// Retry looks again, Cancel gives up, leaving the end not known (the
// window then stores nothing more of the save). True once it is learned.
// Each look is bounded: the department server's link waits for a lost
// commit's end at most its settle limit in all, the wait told
// (platform::ToldWait), and later looks only look again.
bool AskWhileSaveEndNotKnown(const QString &what, const std::function<std::optional<QString>()> &look);
// For a rule that raises its failure to the window: called in the handler
// of the save's failure. Not a lost commit: the failure is raised again.
// Kept: returns, as after the commit. Not kept: raises the failure again
// as a lost connection (platform::ErrConnectionLost), with "The server kept
// nothing of it." added. Not known: raises a
// platform::DbError numbered platform::ErrCommitEndNotKnown whose
// description is SaveEndNotKnownNote(what); the window keeps Save disabled.
void SettleLostSave(const SaveMark &mark, const std::exception &failure, const QString &what);

// Runs `save`, which opens its transaction, writes `mark` in it and
// commits it; a commit whose answer was lost is settled as SettleLostSave
// says (kept: returns as after the commit). A transaction the server rolled
// back to break a deadlock or a serialization failure (RolledBackByServer)
// kept nothing and runs again as SaveRuns runs it (after a pause, more than
// once if need be), with a new mark: `save` starts again from what it was
// given, reading afresh. A lost commit is never run again.
// A commit the disk left open (platform::ErrCommitEndNotKnownOnDisk) is
// raised as platform::ErrCommitEndNotKnown, its description
// SaveEndNotKnownOnDiskNote(what, the disk's words).
// A refusal that still reaches the caller goes on as the server gave it,
// its number and text kept for the log; the window shows it in
// platform::ErrorText's words.
void SaveMarked(const QString &what, const std::function<void(SaveMark &mark)> &save);

// For a save with a mark loop of its own: a commit the disk left open
// (platform::ErrCommitEndNotKnownOnDisk) is an end not known, as a lost
// answer that could not be learned is; answers the words the window tells
// it in (SaveEndNotKnownOnDiskNote), the window then keeping its Save
// disabled. Nullopt for any other failure.
std::optional<QString> EndLeftOpenByDisk(const std::exception &failure, const QString &what);

// What the clerk is told while the end of a save cannot be learned, and
// what Retry and Cancel do.
QString SaveEndNotKnownMessage(const QString &what, const QString &error);
// The description a window's own failure message carries for a save whose
// end could not be learned, in place of "nothing was saved".
QString SaveEndNotKnownNote(const QString &what);
// The same for a commit part of which the disk refused, whose end the
// server could not settle (platform::ErrCommitEndNotKnownOnDisk): the
// program's failure message, its end told not known, naming the disk's
// words.
QString SaveEndNotKnownOnDiskNote(const QString &what, const QString &error);

} // namespace common
