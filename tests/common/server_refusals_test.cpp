// A server's refusal read for what it means to a window, and a save tried
// once more only when the server says it rolled the whole of it back.
#include "common/server_refusals.h"

#include "platform/database/database.h"

#include <gtest/gtest.h>

namespace {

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

TEST_P(ServerRefusals, AreReadByTheirNumbersAndOnlyARollBackIsTriedAgain)
{
    const Refusal &r = GetParam();
    const platform::DbError error(r.number, QStringLiteral("the server's own words"));
    EXPECT_EQ(common::StoredOnceAlready(error), r.storedOnce);
    EXPECT_EQ(common::ChangedSinceRead(error), r.changedSinceRead);
    EXPECT_EQ(common::RolledBackByServer(error), r.rolledBack);

    int tries = 0;
    const auto save = [&] {
        if (++tries == 1) throw platform::DbError(r.number, QStringLiteral("the server's own words"));
    };
    if (r.rolledBack) {
        common::TryAgainOnceWhenRolledBack(save);
    } else {
        EXPECT_THROW(common::TryAgainOnceWhenRolledBack(save), platform::DbError);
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

// A save the server rolls back twice is not tried a third time.
TEST(ServerRefusalsTwice, ASecondRollBackGoesToTheCaller)
{
    int tries = 0;
    EXPECT_THROW(common::TryAgainOnceWhenRolledBack([&] {
                     ++tries;
                     throw platform::DbError(1205, QStringLiteral("deadlock detected"));
                 }),
                 platform::DbError);
    EXPECT_EQ(tries, 2);
}
