// Every save leaves its mark, in its own transaction, under the slips it
// was saved under (the real ones, stamped with the rest): read back after a
// connection lost at the commit, the mark tells whether the save was kept
// and under which slips. Here on the embedded server, whose commits never
// lose their answer; tests/server/pg/save_end_test.cpp cuts the department
// server's.

#include "charges/request_saver.h"

#include "common/state.h"
#include "common/stockcard.h"
#include "platform/database/save_runs.h"

#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/saving_rows.h"

#include <utility>

using common::Prog;

namespace save_token_test {

class SaveToken : public ProgramTest {
protected:
    SaveToken()
    {
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
        common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    }
    charges::SaveOutcome save(const charges::RequestSnapshot &r)
    {
        rows::makeCurrent("XR");
        charges::SavePorts ports;
        ports.fund = &fund;
        return charges::SaveRequest(r, ports);
    }
    QString marks()
    {
        return rows::allRows(*db, "SELECT RefNum, ISNULL(ReaderRefNum, '') FROM RADIOLOGY..tbRadSaveTokens");
    }
    rows::RecordingFund fund;
};

TEST_F(SaveToken, ARequestsMarkHoldsTheSlipItWasSavedUnder)
{
    const charges::SaveOutcome saved = save(rows::inPatientRequest());
    ASSERT_TRUE(saved.saved) << saved.error.toStdString();
    EXPECT_EQ(saved.slip, "C100X");
    EXPECT_EQ(marks(), "C100X|");
    EXPECT_EQ(rows::allRows(*db, "SELECT Token FROM RADIOLOGY..tbRadSaveTokens"), saved.token);

    // Read as after a commit whose answer was lost: saved, under C100X.
    charges::SaveOutcome lost;
    lost.token = saved.token;
    lost.lostAtCommit = lost.endUnknown = true;
    lost.error = QStringLiteral("lost");
    ASSERT_TRUE(charges::LookUpSaveToken(lost));
    EXPECT_TRUE(lost.saved);
    EXPECT_FALSE(lost.endUnknown);
    EXPECT_EQ(lost.slip, "C100X");
    EXPECT_TRUE(lost.error.isEmpty());

    // A mark the server never kept: not saved, and that is known.
    charges::SaveOutcome gone;
    gone.token = QStringLiteral("6d3c0c1e-0000-4000-8000-000000000000");
    gone.lostAtCommit = gone.endUnknown = true;
    ASSERT_TRUE(charges::LookUpSaveToken(gone));
    EXPECT_FALSE(gone.saved);
    EXPECT_FALSE(gone.endUnknown);
}

// A request whose reader's fees go on a slip of their own: its mark holds
// both real slips, no provisional value left.
TEST_F(SaveToken, TheMarkHoldsTheReadersSlipToo)
{
    const charges::SaveOutcome saved = save(rows::everyNumberedTable(*db, false));
    ASSERT_TRUE(saved.saved) << saved.error.toStdString();
    ASSERT_FALSE(saved.readerFeeSlip.isEmpty());
    EXPECT_EQ(marks(), saved.slip + "|" + saved.readerFeeSlip);
    EXPECT_FALSE(marks().contains('~')) << marks().toStdString();
}

// A request the server rolled back (to break a deadlock, or not able to
// serialize it with another workstation's save) kept nothing: it is written
// again, from the window's values, as many times as the server rolls it
// back up to five runs, and kept once under the first slip; rolled back at
// every run, the clerk is told so in words.
TEST_F(SaveToken, ARequestRolledBackByTheServerIsWrittenAgainAndKeptOnce)
{
    platform::SetPauseForTests([](std::chrono::milliseconds) {});
    for (const int rollBacks : {platform::RunsOfASave, platform::RunsOfASave - 1}) {
        SCOPED_TRACE(rollBacks);
        db->Execute("DELETE FROM RADIOLOGY..tbRadSaveTokens");
        bool afterMark = false;
        int refused = 0;
        db->SetStatementHook([&](const QString &sql) {
            if (sql.contains("tbRadSaveTokens", Qt::CaseInsensitive)) {
                afterMark = true;
            } else if (std::exchange(afterMark, false) && refused < rollBacks) {
                ++refused;
                throw platform::DbError(1205, "ERROR: deadlock detected (server pg)");
            }
        });
        const charges::SaveOutcome saved = save(rows::inPatientRequest());
        db->SetStatementHook({});
        EXPECT_EQ(refused, rollBacks);
        if (rollBacks < platform::RunsOfASave) {
            ASSERT_TRUE(saved.saved) << saved.error.toStdString();
            EXPECT_EQ(saved.slip, "C100X");
            EXPECT_EQ(marks(), "C100X|");
        } else {
            EXPECT_FALSE(saved.saved);
            EXPECT_EQ(marks(), "");
            const QString told = charges::FailureMessage(saved);
            EXPECT_TRUE(told.contains("Another workstation was saving at the same moment"))
                << told.toStdString();
            EXPECT_FALSE(told.contains("deadlock")) << told.toStdString();
        }
    }
    platform::SetPauseForTests({});
}

} // namespace save_token_test
