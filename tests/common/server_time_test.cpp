// Business dates come from the server's clock, not the workstation's.

#include "support/program_fixture.h"
#include "support/statement_recorder.h"

#include "common/server_time.h"
#include "server/dialect/dialect.h"

using common::Prog;

namespace {

// Sets the server's clock and checks the dates the program reads over its connection; the
// destructor resets the clock so that later tests do not inherit it.
class ServerTimeTest : public ProgramTest {
protected:
    ~ServerTimeTest() override { server::dialect::setClock({}); }
};

TEST_F(ServerTimeTest, OneSecondBeforeMidnightOnTheServer)
{
    const QDateTime late(QDate(2026, 12, 31), QTime(23, 59, 59));
    server::dialect::setClock([late] { return late; });

    EXPECT_EQ(StoredProcs::GetServerDate(), late);
    // The time is cut off, not rounded: 23:59:59 gives midnight at the start of 31 December, not 1
    // January.
    EXPECT_EQ(StoredProcs::GetServerToday(), QDateTime(QDate(2026, 12, 31), QTime(0, 0)));

    StatementRecorder sent(*db);
    ModFunc::LoadServerDateTime();
    EXPECT_EQ(Prog.ServerDateTime, late);
    EXPECT_EQ(sent.texts, QStringList{"select GETDATE() AS Tdate"});
}

TEST_F(ServerTimeTest, ClosedConnectionRaises)
{
    db->Close();
    EXPECT_THROW(StoredProcs::GetServerDate(), platform::DbError);
}

} // namespace
