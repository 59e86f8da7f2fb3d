// A server's refusal read for what it means to a window, and a save run
// again only when the server says it rolled the whole of it back.
#include "common/save_mark.h"
#include "common/server_refusals.h"

#include "platform/database/database.h"
#include "platform/database/disk_commit.h"
#include "platform/database/save_runs.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// The pauses before runs again, noted instead of waited.
struct NoPauses {
    NoPauses()
    {
        platform::SetPauseForTests([this](std::chrono::milliseconds pause) { waited.push_back(pause); });
    }
    ~NoPauses() { platform::SetPauseForTests({}); }
    std::vector<std::chrono::milliseconds> waited;
};

struct Refusal {
    const char *name;
    long number;
    bool storedOnce, changedSinceRead, rolledBack;
    int tries; // of a save refused so the first time and kept the second
};

void PrintTo(const Refusal &r, std::ostream *os)
{
    *os << r.name;
}

class ServerRefusals : public ::testing::TestWithParam<Refusal> {};

} // namespace

TEST_P(ServerRefusals, AreReadByTheirNumbersAndOnlyARollBackIsRunAgain)
{
    const Refusal &r = GetParam();
    const platform::DbError error(r.number, QStringLiteral("the server's own words"));
    EXPECT_EQ(common::StoredOnceAlready(error), r.storedOnce);
    EXPECT_EQ(common::ChangedSinceRead(error), r.changedSinceRead);
    EXPECT_EQ(common::RolledBackByServer(error), r.rolledBack);

    const NoPauses pauses;
    int tries = 0;
    const auto save = [&] {
        if (++tries == 1) throw platform::DbError(r.number, QStringLiteral("the server's own words"));
    };
    if (r.rolledBack) {
        platform::RunAgainWhenRolledBack(save);
    } else {
        EXPECT_THROW(platform::RunAgainWhenRolledBack(save), platform::DbError);
    }
    EXPECT_EQ(tries, r.tries);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ServerRefusals,
    ::testing::Values(
        Refusal{"a primary key", 2627, true, false, false, 1},
        Refusal{"a unique index", 2601, true, false, false, 1},
        Refusal{"a deadlock or a serialization failure", 1205, false, false, true, 2},
        Refusal{"a save whose end is not known", platform::ErrCommitEndNotKnown, false, false, false, 1},
        Refusal{"a refusal of the program's own", 50000, false, false, false, 1},
        Refusal{"a row written back changed since it was read", -2147217864, false, true, false, 1}));

// A save the server rolls back again and again runs again after each, after
// a pause drawn at random from a span that doubles with each run (25 to 75
// ms before the second, 50 to 150 before the third, ...), and goes to the
// caller after its fifth run.
TEST(ServerRefusalsAgain, ARollBackRunsTheSaveAgainAfterAGrowingPauseUpToFiveRuns)
{
    const NoPauses pauses;
    int tries = 0;
    EXPECT_THROW(platform::RunAgainWhenRolledBack([&] {
                     ++tries;
                     throw platform::DbError(1205, QStringLiteral("deadlock detected"));
                 }),
                 platform::DbError);
    EXPECT_EQ(tries, 5);
    ASSERT_EQ(pauses.waited.size(), 4u);
    const std::pair<int, int> spans[] = {{25, 75}, {50, 150}, {100, 300}, {200, 600}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GE(pauses.waited[i].count(), spans[i].first) << "before run " << i + 2;
        EXPECT_LE(pauses.waited[i].count(), spans[i].second) << "before run " << i + 2;
    }
    // Rolled back four times and kept the fifth, the save is kept.
    tries = 0;
    platform::RunAgainWhenRolledBack([&] {
        if (++tries < 5) throw platform::DbError(1205, QStringLiteral("deadlock detected"));
    });
    EXPECT_EQ(tries, 5);
}

// Two workstations that met draw their pauses apart: the pauses are drawn,
// not fixed, and not the same each time.
TEST(ServerRefusalsAgain, ThePausesAreDrawnAtRandom)
{
    QSet<qint64> drawn;
    for (int i = 0; i < 40; ++i) {
        const qint64 pause = platform::PauseBeforeRun(2).count();
        EXPECT_GE(pause, 25);
        EXPECT_LE(pause, 75);
        drawn.insert(pause);
    }
    EXPECT_GT(drawn.size(), 5);
}

// Every marked save runs again when the server rolled it back, and
// what reaches the window is told in words, its number and the server's own
// text kept for a window with words of its own and for the log.
struct MarkedSave {
    const char *name;
    long number;
    int failures; // tries that fail before one goes through
    int tries;
    const char *told; // "saved", or words the failure's text holds
};

void PrintTo(const MarkedSave &r, std::ostream *os)
{
    *os << r.name;
}

class MarkedSaves : public ::testing::TestWithParam<MarkedSave> {};

TEST_P(MarkedSaves, RunAgainOnlyAfterARollBackAndAreToldInWords)
{
    const MarkedSave &r = GetParam();
    const NoPauses pauses;
    int tries = 0;
    QString told = QStringLiteral("saved");
    long number = 0;
    QString logged;
    try {
        common::SaveMarked(QStringLiteral("schedule"), [&](common::SaveMark &) {
            if (++tries <= r.failures)
                throw platform::DbError(r.number, QStringLiteral("ERROR: the server's raw text (server pg)"));
        });
    } catch (const std::exception &e) {
        // What a window shows of it, as every window shows a caught error.
        told = platform::ErrorText(e);
        const auto &db = dynamic_cast<const platform::DbError &>(e);
        number = db.Number();
        logged = db.Description();
    }
    EXPECT_EQ(tries, r.tries);
    EXPECT_TRUE(told.contains(QLatin1String(r.told))) << told.toStdString();
    if (told != QLatin1String("saved")) {
        EXPECT_EQ(number, r.number);
        // The server's own text stays on the error for the log.
        EXPECT_EQ(logged, QStringLiteral("ERROR: the server's raw text (server pg)"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MarkedSaves,
    ::testing::Values(
        MarkedSave{"a deadlock once", 1205, 1, 2, "saved"},
        MarkedSave{"a deadlock four times", 1205, 4, 5, "saved"},
        MarkedSave{"a deadlock at every run", 1205, 5, 5,
                   "Another workstation was saving at the same moment, and the server could not let both "
                   "saves through: nothing of this save was kept. Please save it again."},
        MarkedSave{"a key kept once", 2627, 1, 1,
                   "Another workstation has stored the same entry at the same moment, and it is kept only "
                   "once: nothing of this save was kept."},
        MarkedSave{"a unique index", 2601, 1, 1, "it is kept only once"},
        MarkedSave{"a refusal of the program's own", 50000, 1, 1, "the server's raw text"},
        MarkedSave{"a save whose end is not known, its mark not written", platform::ErrCommitEndNotKnown, 1,
                   1, "the server's raw text"}));

// A commit part of which the disk refused, its end not settled (no later
// commit reached the disk): the save may be found kept after a restart. It
// runs once, and reaches the window as an end not known (so it keeps Save
// disabled), told in the program's failure message with the disk's words.
TEST(MarkedSaveOnDisk, ACommitTheDiskLeftOpenIsToldNotKnownAndNotRunAgain)
{
    int tries = 0;
    long number = 0;
    QString told;
    try {
        common::SaveMarked(QStringLiteral("schedule"), [&](common::SaveMark &) {
            ++tries;
            // As the embedded server raises it from its commit.
            throw platform::DbError(platform::ErrCommitEndNotKnownOnDisk, QStringLiteral("disk I/O error"),
                                    QStringLiteral("COMMIT"));
        });
    } catch (const platform::DbError &e) {
        number = e.Number();
        told = platform::ErrorText(e);
    }
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(number, platform::ErrCommitEndNotKnown);
    EXPECT_EQ(told.toStdString(),
              "There was a problem saving the schedule (committing: disk I/O error). Whether it was saved is "
              "not known: do not save it again before looking it up once the disk works again. Please "
              "contact IT Department.");
}

// A save with a mark loop of its own (the film loan, the cancellation, the
// credit memo, the pharmacy request) asks the same question of its failure:
// a commit the disk left open is an end not known, in the same words;
// anything else is its own to tell.
TEST(MarkedSaveOnDisk, AnOwnMarkLoopTellsACommitTheDiskLeftOpenInTheSameWords)
{
    const std::optional<QString> open = common::EndLeftOpenByDisk(
        platform::DbError(platform::ErrCommitEndNotKnownOnDisk, QStringLiteral("database or disk is full")),
        QStringLiteral("credit memo"));
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->toStdString(),
              "There was a problem saving the credit memo (committing: database or disk is full). Whether it "
              "was saved is not known: do not save it again before looking it up once the disk works again. "
              "Please contact IT Department.");
    for (const long number : {platform::ErrCommitNotKeptOnDisk, platform::ErrCommitEndNotKnown, 50000L})
        EXPECT_FALSE(common::EndLeftOpenByDisk(platform::DbError(number, QStringLiteral("disk I/O error")),
                                               QStringLiteral("credit memo"))
                         .has_value())
            << number;
    EXPECT_FALSE(
        common::EndLeftOpenByDisk(std::runtime_error("disk I/O error"), QStringLiteral("credit memo"))
            .has_value());
}

// What every window shows of an error it caught (platform::ErrorText): a
// refusal met when another workstation saves at the same moment is told in
// words, whichever server's text came with it; anything else as it came.
// The error itself keeps the server's number and text for the log.
struct ShownError {
    const char *name;
    std::function<void()> raise;
    const char *shown;
};

void PrintTo(const ShownError &r, std::ostream *os)
{
    *os << r.name;
}

class ShownErrors : public ::testing::TestWithParam<ShownError> {};

TEST_P(ShownErrors, AreToldInWordsWhereTheServersTextWouldNameItsKeys)
{
    const ShownError &r = GetParam();
    try {
        r.raise();
        FAIL() << "nothing was raised";
    } catch (const std::exception &e) {
        EXPECT_EQ(platform::ErrorText(e), QString::fromUtf8(r.shown));
        if (const auto *db = dynamic_cast<const platform::DbError *>(&e)) {
            EXPECT_EQ(platform::DbErrorText(*db), QString::fromUtf8(r.shown));
            EXPECT_FALSE(db->Description().isEmpty());
            EXPECT_EQ(db->Description(), QString::fromUtf8(e.what()));
        }
    }
}

const char *const KeptOnce =
    "Another workstation has stored the same entry at the same moment, and it is kept "
    "only once: nothing of this save was kept. Please look it up again.";
const char *const RolledBack =
    "Another workstation was saving at the same moment, and the server could not let "
    "both saves through: nothing of this save was kept. Please save it again.";

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShownErrors,
    ::testing::Values(
        ShownError{"the department server's key",
                   [] {
                       throw platform::DbError(
                           2627, QStringLiteral("ERROR:  duplicate key value violates unique constraint "
                                                "\"tbbuildfilms_pkey\""));
                   },
                   KeptOnce},
        ShownError{"the hospital server's unique index",
                   [] {
                       throw platform::DbError(
                           2601, QStringLiteral("Cannot insert duplicate key row in object "
                                                "'dbo.tbRadDefaultRadiologist' with unique index 'IX_Rev'."));
                   },
                   KeptOnce},
        ShownError{"a deadlock",
                   [] {
                       throw platform::DbError(
                           1205, QStringLiteral("ERROR:  deadlock detected DETAIL:  Process 4711 waits "
                                                "for ShareLock on transaction 903"));
                   },
                   RolledBack},
        ShownError{"a refusal of the program's own",
                   [] {
                       throw platform::DbError(
                           50000, QStringLiteral("The request was cancelled at another workstation."));
                   },
                   "The request was cancelled at another workstation."},
        ShownError{"a lost connection",
                   [] {
                       throw platform::DbError(platform::ErrConnectionLost,
                                               QStringLiteral("The connection to the server was lost."));
                   },
                   "The connection to the server was lost."},
        // A write outside a transaction whose own commit the disk left open
        // (a marked save tells it in its own words): a restart may find it
        // kept.
        ShownError{
            "a commit the disk left open",
            [] {
                throw platform::DbError(platform::ErrCommitEndNotKnownOnDisk,
                                        QStringLiteral("disk I/O error"));
            },
            "There was a problem saving the change (committing: disk I/O error). Whether it was saved "
            "is not known: do not save it again before looking it up once the disk works again. Please "
            "contact IT Department."},
        ShownError{"a commit the disk refused, settled",
                   [] {
                       throw platform::DbError(platform::ErrCommitNotKeptOnDisk,
                                               QStringLiteral("disk I/O error"));
                   },
                   "disk I/O error"},
        ShownError{"not a database error",
                   [] { throw std::runtime_error("The word file could not be read."); },
                   "The word file could not be read."}));
