// An in-patient's request saved as the server's clock crosses into a new
// year: the request, its charge and its stock card are of one moment, the
// one the save's transaction began at, so that the request is not counted
// in the old year's census while its charge goes to the new year's income.
#include "charges/request_saver.h"
#include "common/state.h"
#include "server/dialect/dialect.h"

#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/saving_rows.h"

#include <atomic>

namespace {

class SaveMomentTest : public ProgramTest {
protected:
    SaveMomentTest()
    {
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
    }
    ~SaveMomentTest() override { server::dialect::setClock({}); }
    QString column(const QString &sql) { return rows::column(*db, sql); }
    rows::RecordingFund fund;
};

TEST_F(SaveMomentTest, AnInPatientSaveAcrossMidnightIsOneMoment)
{
    // Each read of the clock is 5 ms on from the last, from 23:59:59.985.
    auto reads = std::make_shared<std::atomic<int>>(0);
    server::dialect::setClock(
        [reads] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 985)).addMSecs(5 * (*reads)++); });
    RequestSnapshot request = rows::inPatientRequest();
    request.supplies = {{"XR", "SY01", "Syringe", "2", "CS1", "", "XR001"}};
    const charges::SaveOutcome outcome = rows::saveRequest(request, fund);
    ASSERT_TRUE(outcome.saved) << outcome.failedStep.toStdString() << ": " << outcome.error.toStdString();
    const QString stamps =
        column("SELECT DATEDIFF(millisecond, '2026-12-31 23:59:59', TransDate) FROM RADIOLOGY..tbXRRequest") +
        "," +
        column(
            "SELECT DATEDIFF(millisecond, '2026-12-31 23:59:59', TransDate) FROM BILLING..tbBillDailyBill") +
        "," +
        column(
            "SELECT DATEDIFF(millisecond, '2026-12-31 23:59:59', PostedAt) FROM INVENTORY..tbInvStockCard");
    const QStringList each = stamps.split(',');
    ASSERT_GE(each.size(), 3) << stamps.toStdString();
    for (const QString &s : each)
        EXPECT_EQ(s, each.front()) << stamps.toStdString();
    // Milliseconds after 23:59:59 of New Year's Eve: still the old year.
    EXPECT_LT(each.front().toInt(), 1000) << stamps.toStdString();
    EXPECT_GE(each.front().toInt(), 985) << stamps.toStdString();
}

} // namespace
