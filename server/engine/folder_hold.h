#pragma once
// A data folder held by one start at a time, while it looks at the folder
// and readies it: the check of the server's file after a run that did not
// end properly, the conversion of an older release's files. Two copies of
// the program may share one folder (each user and runtime folder has a copy
// of its own); a second copy's start waits while another holds the folder,
// telling its user what that copy is doing, and then looks at the folder
// afresh: it never acts on what it saw before the other was done, nor takes
// the other's checking connection for a copy at work.
//
// The hold is a lock on a file in the folder ("server.db.start-lock"),
// which the system lets go of when the holding process ends however it
// ends; the file goes when the hold is let go in order, so a folder is left
// as the start found it.

#include <QString>

#include <functional>

namespace server {

class FolderHold {
public:
    // The hold's file in a data folder.
    static QString fileIn(const QString &folder);

    // Holds `folder` (an existing folder) until the hold ends, waiting first
    // while another start holds it: `tellStep`, when given, is told what
    // this start waits for (again whenever the other start says it does
    // something else).
    // In a folder where the hold's file cannot be made (the user may only
    // read it), nothing is held: what the start then does to the folder
    // fails on its own, saying why.
    FolderHold(const QString &folder, const std::function<void(const QString &)> &tellStep);
    ~FolderHold();
    FolderHold(const FolderHold &) = delete;
    FolderHold &operator=(const FolderHold &) = delete;

    // What a start waiting for this one is to be told while this one does
    // what takes a while (empty: that it waits for another copy's start).
    void tellWaiting(const QString &words);

private:
    QString path_;
    int fd_ = -1;
};

// A copy of the program at work on a data folder, as the system knows it:
// from the end of its start (the folder checked, under the start's hold) to
// its end, however it ends, it holds a shared lock on a file of the folder
// ("server.db.run-lock"), opened so that no program it starts inherits it,
// which the system lets go of the instant the process ends (killed,
// crashed, or the machine stopped). A start asks whether a copy is at work
// by an exclusive try that does not wait, under its own hold, so that no
// other start takes the lock meanwhile.
//
// What a process number in a file's name, asked of the system, cannot tell
// and this lock does: a folder copied elsewhere (a copy, a backup put back)
// carries no lock, a process killed a moment ago holds none (even while its
// parent has not yet collected it), and another user's process is known
// alike. The file stays in the folder; the lock goes with the process.
class RunLock {
public:
    // The lock's file in a data folder.
    static QString fileIn(const QString &folder);

    // Whether a copy of the program holds `folder`'s lock (asked under the
    // start's hold). A folder whose lock's file is not there, or cannot be
    // opened, has none.
    static bool heldIn(const QString &folder);

    // Takes this copy's lock on `folder` until it ends. Where the file cannot
    // be made or locked (a file system that keeps no locks), the start is
    // refused (platform::DbError) naming the folder and the cause: without
    // it a copied or restarted folder could be opened unchecked.
    explicit RunLock(const QString &folder);
    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

private:
    int fd_ = -1;
};

} // namespace server
