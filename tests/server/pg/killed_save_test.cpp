// A workstation killed in the middle of a save on the department server
// leaves nothing of it: another copy of this test program saves a request
// through the program's own saver on PostgreSQL and is killed (SIGKILL) just
// before one of its statements goes; every table the save writes is then
// read back, and the save is there whole or not at all.

#include "charges/request_saver.h"
#include "common/session.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "server/connection/pg_connection.h"
#include "server/pg/schema.h"
#include "support/child_process.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include <gtest/gtest.h>

#include <QThread>

#include <vector>

using common::Prog;

namespace {

const char *const DatabaseVariable = "RAD_TEST_PG_SAVE_DATABASE";
const char *const StopVariable = "RAD_TEST_PG_SAVE_STOP_AT";

// A request that writes every table a save may write: three exams of two
// sections, a reader's fee, a doctor's line, a supply, an e-mail address
// and a file number (the department's setup must say UnifiedSections and
// ItemReader, as prepareDepartment leaves it).
charges::RequestSnapshot busyRequest()
{
    Prog.SetupUnifiedSections = true;
    Prog.SetupItemReader = true;
    Prog.RisSetting2 = true;
    Prog.RisSetting3 = true;
    charges::RequestSnapshot r = rows::inPatientRequest();
    r.lines[0].reader = "D001";
    r.lines[0].readerFee = "150.00";
    r.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "715.00"));
    r.lines.push_back(rows::examLine(3, "US", "US001", "Whole Abdomen Ultrasound", "1", "1980.00"));
    r.lines.push_back(rows::examLine(4, "MD", "D004", "Cruz, Jose", "1", "500.00"));
    r.supplies = {{"XR", "SY01", "Syringe", "2", "CS1", "INV1", "XR001"}};
    r.emails = {"sean@example.org", QString(), QString()};
    r.fileNumber = "RF42";
    return r;
}

// Every row a save may leave, counted, and the counters it draws from.
std::vector<long long> stateOf(platform::Connection &db)
{
    std::vector<long long> state;
    for (const QString &count : rows::savedCounts(db).split(QLatin1Char('|')))
        state.push_back(count.toLongLong());
    for (const char *sql :
         {"SELECT COUNT(*) FROM RADIOLOGY..tbRequestMaster",
          "SELECT COUNT(*) FROM RADIOLOGY..tbRISPatientEmailAddresses",
          "SELECT COUNT(*) FROM RADIOLOGY..tbRadioFileNumbers", "SELECT CSlip FROM RADIOLOGY..tbXROpd",
          "SELECT CSlip FROM RADIOLOGY..tbULOpd", "SELECT COUNT(*) FROM RADIOLOGY..tbULRequest"})
        state.push_back(db.Execute(QString::fromLatin1(sql)).Text(0).toLongLong());
    return state;
}

std::string shown(const std::vector<long long> &state)
{
    QStringList parts;
    for (long long v : state)
        parts << QString::number(v);
    return parts.join(QLatin1Char('|')).toStdString();
}

void logIn(const std::shared_ptr<server::PgConnection> &db)
{
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    Prog.CurrentEmployeeCode = QStringLiteral("E001");
    rows::makeCurrent("XR");
}

// Run as a child process by the test below: a workstation saving the busy
// request on the department database named, that stops for good just
// before its n-th statement (n from RAD_TEST_PG_SAVE_STOP_AT) and says so,
// for the parent to kill it there.
TEST(PgSaveChild, DISABLED_SavesAndStopsBeforeAStatement)
{
    server::pg::Settings settings = pgtest::clusterSettings();
    settings.database = servertest::childValue(DatabaseVariable);
    ASSERT_FALSE(settings.database.isEmpty());
    ResetProgram();
    auto db = std::make_shared<server::PgConnection>(settings);
    db->Open();
    logIn(db);
    const charges::RequestSnapshot request = busyRequest();
    const int stopAt = qEnvironmentVariableIntValue(StopVariable);
    int sent = 0;
    db->SetStatementHook([&](const QString &) {
        if (++sent != stopAt) return;
        servertest::childSays("stopped");
        for (;;)
            QThread::sleep(1);
    });
    charges::SavePorts ports;
    const charges::SaveOutcome outcome = charges::SaveRequest(request, ports);
    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    servertest::childSays("saved");
}

TEST(PgKilledSave, AWorkstationKilledAmidASaveLeavesItWholeOrAbsent)
{
    pgtest::Database database;
    {
        server::pg::Link link(database.settings());
        server::pg::applySchema(link);
    }
    ResetProgram();
    auto db = std::make_shared<server::PgConnection>(database.settings());
    db->Open();
    logIn(db);
    rows::addSavingDepartment(*db);
    db->Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET UnifiedSections = '1', ItemReader = '1'"));
    rows::makeCurrent("XR");

    // The whole save, here: how many statements it sends and what it adds.
    // The patient's e-mail address and file number are stored by the first
    // save and kept by the next, so what a save adds is measured on the
    // second.
    const std::vector<long long> nothing = stateOf(*db);
    const auto saveHere = [&] {
        rows::makeCurrent("XR");
        charges::SavePorts ports;
        const charges::SaveOutcome saved = charges::SaveRequest(busyRequest(), ports);
        EXPECT_TRUE(saved.saved) << saved.failedStep.toStdString() << ": " << saved.error.toStdString();
        return saved.saved;
    };
    ASSERT_TRUE(saveHere());
    const std::vector<long long> first = stateOf(*db);
    // Every table the save writes takes part (a save that wrote none of them
    // would pass below vacuously): requests of every section, the X-ray
    // section's own, in-patient charges, the supply's stock card, the
    // e-mail address, the file number, the X-ray slip counter and the
    // ultrasound section's own requests.
    for (size_t i : {0, 1, 2, 4, 7, 8, 9, 11})
        EXPECT_GT(first[i], nothing[i]) << i << ": " << shown(first);
    int statements = 0;
    db->SetStatementHook([&](const QString &) { ++statements; });
    ASSERT_TRUE(saveHere());
    db->SetStatementHook({});
    ASSERT_GE(statements, 10);
    std::vector<long long> added = stateOf(*db);
    for (size_t i = 0; i < added.size(); ++i)
        added[i] -= first[i];

    int absent = 0;
    for (int stopAt :
         {1, 2, 3, statements / 3, statements / 2, (2 * statements) / 3, statements - 1, statements}) {
        SCOPED_TRACE(stopAt);
        const std::vector<long long> before = stateOf(*db);
        {
            qputenv(StopVariable, QByteArray::number(stopAt));
            servertest::ChildTest child("PgSaveChild.DISABLED_SavesAndStopsBeforeAStatement",
                                        DatabaseVariable, database.name());
            qunsetenv(StopVariable);
            ASSERT_TRUE(child.waitFor("stopped")) << child.output().toStdString();
            child.kill(); // SIGKILL: no rollback by the program
        }
        const std::vector<long long> after = stateOf(*db);
        std::vector<long long> whole = before;
        for (size_t i = 0; i < whole.size(); ++i)
            whole[i] += added[i];
        if (after == before)
            ++absent;
        else
            EXPECT_EQ(shown(after), shown(whole))
                << "a part of the save was kept (before " << shown(before) << ")";
    }
    // Killed before its commit, the save is absent every time.
    EXPECT_GT(absent, 0);

    // The department works on: a save after the kills is whole, and draws
    // the next slip.
    const std::vector<long long> before = stateOf(*db);
    ASSERT_TRUE(saveHere());
    std::vector<long long> whole = before;
    for (size_t i = 0; i < whole.size(); ++i)
        whole[i] += added[i];
    EXPECT_EQ(shown(stateOf(*db)), shown(whole));
    ResetProgram();
}

} // namespace
