#pragma once
// Two workstations meeting at one write at the same moment on the department
// server: the first has read what its write builds on and is about to write
// when the second's whole save begins, on a thread of its own. The first goes
// on as soon as the second has finished or waits on the server for a row the
// first holds (then the first's commit lets it go on, seeing what the first
// stored, as a workstation that waited would); a save that holds nothing
// first runs through, as it would beside a first that did not hold it.
//
// One table of writes drives it (tests/server/pg/at_once_writes_test.cpp):
// each row names the write and its path, the two workstations' steps, the
// moment they meet and what is expected of both and of the stored rows. The
// writes inventory (tests/structure/writes_inventory.txt) cites a row as
// "AtOnce[<its name>]".

#include "server/pg/link.h"
#include "support/eventually.h"
#include "support/meanwhile.h"
#include "support/procedure_watch.h"

#include "platform/database/database.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

namespace pgtest {

// A workstation's step: what it was told ("saved", a window's words, or what
// the server said when it refused).
using Step = std::function<QString()>;

// Where the first workstation is when the second begins: inside its call of
// `procedure`, just after the statement holding `words` (the procedure has
// read what it builds on); or, with no procedure, just before the next
// statement its connection sends after one holding `words`; or, with
// neither, where the first's step calls MeetHere() (a write that goes by no
// statement of its own, as a recordset's row written back).
struct Moment {
    QString procedure;
    QString words;
};

struct AtOnceOutcome {
    bool met = false; // the second began at the moment
    QString first;    // what the first workstation was told
    QString second;   // what the second was told
};

// The words a step is told when the server refuses it.
inline QString toldOf(const std::function<void()> &step, const QString &saved = QStringLiteral("saved"))
{
    try {
        step();
    } catch (const platform::DbError &e) {
        return e.Description();
    }
    return saved;
}

namespace detail {

inline std::function<void()> &meetingPoint()
{
    static std::function<void()> meet;
    return meet;
}

// True while a session of the test's database waits for a row another holds.
inline bool someoneWaits(server::pg::Link &watcher)
{
    const server::ResultSet waiting = watcher.exec(
        QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND wait_event_type = 'Lock'"));
    return !waiting.rows.empty() && waiting.rows.front().front().toLongLong() > 0;
}

} // namespace detail

// The moment of a step whose Moment names neither a procedure nor words.
inline void MeetHere()
{
    if (const std::function<void()> meet = std::exchange(detail::meetingPoint(), {})) meet();
}

// Runs `first` on `here` (the caller's thread) and, at `moment`, `second` on
// a thread of its own; `second` must use only its own connection.
inline AtOnceOutcome RunAtOnce(const server::pg::Settings &settings, server::pg::DepartmentServer &department,
                               platform::Connection &here, const Moment &moment, const Step &first,
                               const Step &second)
{
    AtOnceOutcome outcome;
    std::thread there;
    std::atomic<bool> done{false};
    server::pg::Link watcher(settings);
    const auto meet = [&] {
        outcome.met = true;
        there = std::thread([&] {
            outcome.second = second();
            done = true;
        });
        // The second has run through, or waits for the first.
        if (!testwait::Eventually([&] { return done || detail::someoneWaits(watcher); }))
            ADD_FAILURE() << "the second workstation neither ran through nor waited for the first";
    };
    if (moment.procedure.isEmpty() && moment.words.isEmpty()) {
        detail::meetingPoint() = meet;
        outcome.first = first();
        detail::meetingPoint() = {};
    } else if (moment.procedure.isEmpty()) {
        RunBetween(here, moment.words, meet, [&] { outcome.first = first(); });
    } else {
        ProcedureWatch watch(department, moment.procedure, moment.words, meet);
        outcome.first = first();
    }
    if (there.joinable()) there.join();
    return outcome;
}

} // namespace pgtest
