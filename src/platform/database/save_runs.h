#pragma once
// A save the server rolled back at the same moment as another
// workstation's, run again as a fresh run.

#include <chrono>
#include <exception>
#include <functional>

namespace platform {

class Connection;
class DbError;

// The runs of one save that the server may roll back (its error 1205: the
// victim of a deadlock, or a transaction it could not serialize with
// another). Each run is a whole transaction, begun, written and committed
// afresh from what the window holds, reading again what the last run read. A run the
// server rolled back kept nothing, and the save runs again after a pause,
// RunsOfASave runs in all at most; a save whose end is not known never runs
// again (it may have been kept), nor one made inside a transaction already
// open (the server rolled all of that back, and only its opener may start
// it again).
//
// The pause is drawn at random, anew for each run, from a span that doubles
// with each run: two workstations that met once draw two different pauses,
// so that one finds the other's save ended, where two starting again at
// once would meet again the same way.
//
//     platform::SaveRuns runs;                 // before the first run
//     for (;;) {
//         try { ...one run...; break; }
//         catch (const platform::DbError &e) { if (!runs.Again(e)) throw; }
//     }
class SaveRuns {
public:
    // `db` is the connection the save writes on (nullptr: the session's).
    explicit SaveRuns(Connection *db = nullptr);
    // After a run that failed with `error`: true when the save runs again,
    // once the pause this call waits is over.
    bool Again(const DbError &error);
    // The same for any failure of a run: only a database error's may run
    // again.
    bool Again(const std::exception &error);

private:
    int runs_ = 1;
    bool insideAnother_ = false;
};

// The runs a save makes at most when the server rolls back every one.
constexpr int RunsOfASave = 5;

// The pause before run `run` (2 for the first run again): between a
// quarter and three quarters of 100 ms for the second run, twice that span
// for each run after it; drawn at random by each program anew.
std::chrono::milliseconds PauseBeforeRun(int run);

// Runs `save`, a whole transaction that begins and commits its own, as
// SaveRuns runs it: again when the server rolled it back, after a pause.
// Any other failure goes to the caller as it came, a save whose end is not
// known included: it may have been kept, and running it again could store
// it twice.
void RunAgainWhenRolledBack(const std::function<void()> &save, Connection *db = nullptr);

// Waits the pause before a run again (tests wait none: `wait` given, it is
// called with the pause instead; empty, the pauses are waited again).
void SetPauseForTests(std::function<void(std::chrono::milliseconds)> wait);

} // namespace platform
