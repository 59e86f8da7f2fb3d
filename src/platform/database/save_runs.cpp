/*
 * Runs a save again after the server rolled its transaction back, with a random and growing pause
 * before each new run. RunAgainWhenRolledBack holds the loop, and SaveRuns decides after each
 * failure whether another run may follow.
 */
#include "platform/database/save_runs.h"

#include "platform/database/database.h"
#include "platform/session/session.h"

#include <QRandomGenerator>

#include <algorithm>
#include <thread>

namespace platform {

namespace {

std::function<void(std::chrono::milliseconds)> &pauseForTests()
{
    static std::function<void(std::chrono::milliseconds)> wait;
    return wait;
}

} // namespace

std::chrono::milliseconds PauseBeforeRun(int run)
{
    // The span doubles with each run, from 50 ms at run 2 to 51200 ms from run 12 on; the pause
    // lies between half and one and a half spans, so 25 to 75 ms at run 2.
    const qint64 span = qint64(50) << std::clamp(run - 2, 0, 10);
    // The system's own source seeds each program's draws: two workstations
    // never draw one series.
    return std::chrono::milliseconds(span / 2 + QRandomGenerator::global()->bounded(span + 1));
}

SaveRuns::SaveRuns(Connection *db)
{
    try {
        // Read before the save begins its own transaction. Inside a caller's transaction the
        // rollback takes the caller's work too, so running only this part again would lose it.
        insideAnother_ = db ? db->InTransaction() : Db().InTransaction();
    } catch (const DbError &) {
        // No session: the save names its own connection, which opened none.
    }
}

bool SaveRuns::Again(const DbError &error)
{
    if (!RolledBackByServer(error) || insideAnother_ || runs_ >= RunsOfASave) return false;
    ++runs_;
    const std::chrono::milliseconds pause = PauseBeforeRun(runs_);
    if (const auto &wait = pauseForTests())
        wait(pause);
    else
        std::this_thread::sleep_for(pause);
    return true;
}

bool SaveRuns::Again(const std::exception &error)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    return db && Again(*db);
}

void RunAgainWhenRolledBack(const std::function<void()> &save, Connection *db)
{
    SaveRuns runs(db);
    for (;;) {
        try {
            save();
            return;
        } catch (const DbError &e) {
            // The save is called again from its start, so it must begin its own transaction each
            // time.
            if (!runs.Again(e)) throw;
        }
    }
}

void SetPauseForTests(std::function<void(std::chrono::milliseconds)> wait)
{
    pauseForTests() = std::move(wait);
}

} // namespace platform
