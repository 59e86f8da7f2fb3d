// Reads a window runs one after another, sent to the department server
// together (platform::Connection::ReadAhead): each handed its answer when the
// window runs that very text, a write or any other statement between them
// dropping the answers not taken, the error of one raised only when the
// window runs it, and what another workstation committed before they were
// sent seen by them. Round trips are counted on the connection's link.
//
// And the connection's command time-out, sent with its first read in that
// read's round trip, in force whatever becomes of the read.

#include "platform/database/database.h"
#include "platform/dialogs/dialogs.h"
#include "platform/session/session.h"
#include "server/connection/pg_connection.h"
#include "server/pg/session.h"
#include "support/dialog_script.h"
#include "support/pg_test.h"

#include <gtest/gtest.h>

namespace {

using platform::DbError;

// The demo's section set-up: CT's prefix and options; and the holiday
// table, empty until a test writes a row.
const QString Prefix =
    QStringLiteral("SELECT FileNoPrefix FROM RADIOLOGY..tbRadioSetup WHERE Department = 'CT'");
const QString Options =
    QStringLiteral("select isNull(DischargeNotice,0) as DischargeNotice from RADIOLOGY..tbRadioOptions "
                   "where RevenueID = 'CT'");
// A procedure whose first statement reads: its read goes with the others.
const QString Holiday = QStringLiteral("Exec Radiology..CheckIfHoliday");

class PgReadAhead : public ::testing::Test {
protected:
    void SetUp() override
    {
        department = std::make_unique<pgtest::Database>(pgtest::Template::Demo);
        other = open();
        other->Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET FileNoPrefix = 'P1' WHERE "
                                      "Department = 'CT'"));
        ws = open();
        // The connection's own first trips (its catalogue read) are not the
        // reads'.
        ws->Execute(QStringLiteral("SELECT 1 AS one"));
    }
    std::shared_ptr<server::PgConnection> open()
    {
        auto c = std::make_shared<server::PgConnection>(department->settings());
        c->Open();
        return c;
    }
    qint64 trips() { return ws->session()->link().traffic().roundTrips; }
    QString first(const QString &sql) { return ws->Execute(sql).Text(0).trimmed(); }

    std::unique_ptr<pgtest::Database> department;
    std::shared_ptr<server::PgConnection> other, ws;
};

TEST_F(PgReadAhead, ReadsGoTogetherAndEachIsAnsweredWhenTheWindowRunsIt)
{
    other->Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoHolidays (HolidayDate, HolidayName, isFixed, "
                                  "Status) VALUES (GETDATE(), 'Founders Day', '1', '1')"));
    const qint64 before = trips();
    ws->ReadAhead({Prefix, Options, Holiday});
    EXPECT_EQ(trips(), before + 1);
    EXPECT_EQ(first(Prefix), QStringLiteral("P1"));
    EXPECT_EQ(first(Options), QStringLiteral("0"));
    EXPECT_EQ(first(Holiday), QStringLiteral("Founders Day"));
    // Each was answered from what went together: no trip of its own.
    EXPECT_EQ(trips(), before + 1);
    // Taken once: run again, it reads again.
    EXPECT_EQ(first(Prefix), QStringLiteral("P1"));
    EXPECT_EQ(trips(), before + 2);
}

TEST_F(PgReadAhead, AStatementBetweenDropsTheAnswersNotTaken)
{
    const QString change =
        QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET FileNoPrefix = 'P2' WHERE Department = 'CT'");
    struct Case {
        const char *name;
        std::function<void(server::PgConnection &)> between;
    };
    const Case cases[] = {
        {"a write of this workstation's", [&](server::PgConnection &c) { c.Execute(change); }},
        {"a transaction begun, its write",
         [&](server::PgConnection &c) {
             c.BeginTrans();
             c.Execute(change);
             c.CommitTrans();
         }},
        // Another read not of the group: the answers are the group's only
        // while nothing else ran (another workstation's write, committed
        // meanwhile, is read afresh).
        {"another read, after another workstation's write",
         [&](server::PgConnection &c) {
             other->Execute(change);
             c.Execute(QStringLiteral("SELECT 2 AS two"));
         }},
        {"the same read written otherwise",
         [&](server::PgConnection &c) {
             other->Execute(change);
             c.Execute(
                 QStringLiteral("select FileNoPrefix FROM RADIOLOGY..tbRadioSetup WHERE Department = 'CT'"));
         }},
        // The user sat at a message box: what was read before it is read
        // afresh after it.
        {"a message box the user answered",
         [&](server::PgConnection &) {
             other->Execute(change);
             ScriptedDialogs dialogs;
             dialogs.Answer(QStringLiteral("Go on"));
             platform::SetUserSession(
                 std::make_shared<platform::FixedUserSession>(ws, QStringLiteral("1001")));
             platform::MsgBox(QStringLiteral("Go on?"));
             platform::SetUserSession(nullptr);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        other->Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET FileNoPrefix = 'P1' WHERE "
                                      "Department = 'CT'"));
        ws->ReadAhead({Options, Prefix});
        EXPECT_EQ(first(Options), QStringLiteral("0"));
        c.between(*ws);
        // Read afresh: the write is seen.
        EXPECT_EQ(first(Prefix), QStringLiteral("P2"));
    }
}

TEST_F(PgReadAhead, AReadThatFailsFailsOnlyWhenTheWindowRunsIt)
{
    const QString missing = QStringLiteral("SELECT Nothing FROM RADIOLOGY..tbNoSuchTable");
    const qint64 before = trips();
    ws->ReadAhead({Prefix, missing, Options});
    EXPECT_EQ(first(Prefix), QStringLiteral("P1"));
    try {
        ws->Execute(missing);
        ADD_FAILURE() << "the read of a missing table did not fail";
    } catch (const DbError &e) {
        // Its own error, naming the text the window ran.
        EXPECT_EQ(e.Number(), 208) << e.Description().toStdString();
        EXPECT_EQ(e.Sql(), missing);
    }
    // The read after it was answered too, in the same round trip.
    EXPECT_EQ(first(Options), QStringLiteral("0"));
    EXPECT_EQ(trips(), before + 1);
}

TEST_F(PgReadAhead, ReadsWhatAnotherWorkstationCommittedBeforeTheyWentAndNothingInsideATransaction)
{
    // The other workstation's save, committed: seen.
    other->Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET FileNoPrefix = 'P3' WHERE "
                                  "Department = 'CT'"));
    // Its save under way, not committed when the reads go: not seen.
    other->BeginTrans();
    other->Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadioOptions SET DischargeNotice = 1 WHERE "
                                  "RevenueID = 'CT'"));
    ws->ReadAhead({Prefix, Options});
    other->CommitTrans();
    EXPECT_EQ(first(Prefix), QStringLiteral("P3"));
    EXPECT_EQ(first(Options), QStringLiteral("0"));

    // Inside this workstation's transaction nothing goes ahead: its reads
    // see its own writes as they come.
    ws->BeginTrans();
    const qint64 before = trips();
    ws->ReadAhead({Prefix, Options});
    EXPECT_EQ(trips(), before);
    ws->Execute(
        QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET FileNoPrefix = 'P4' WHERE Department = 'CT'"));
    EXPECT_EQ(first(Prefix), QStringLiteral("P4"));
    ws->RollbackTrans();
}

// The time-out the connection believes in force is the server's: sent
// with the connection's first read, in a round trip it shares with it but in
// a sync of its own, it stays when that read fails; sent before a
// transaction's first statement, a rollback does not take it back.
TEST(PgCommandTimeout, GoesWithTheFirstReadAndStaysWhateverTheReadBecomes)
{
    pgtest::Database department(pgtest::Template::Demo);
    server::PgConnection c(department.settings());
    c.Open();
    const auto timeout = [&] {
        return c.session()->link().exec(QStringLiteral("SHOW statement_timeout")).rows.at(0).at(0).toString();
    };
    // Open: the connection's set-up, one round trip.
    EXPECT_EQ(c.session()->link().traffic().roundTrips, 1);
    c.CommandTimeout = 120;
    EXPECT_THROW(c.Execute(QStringLiteral("SELECT Nothing FROM RADIOLOGY..tbNoSuchTable")), DbError);
    // The catalogue's read took the time-out with it; the read its own trip.
    EXPECT_EQ(c.session()->link().traffic().roundTrips, 3);
    EXPECT_EQ(timeout(), QStringLiteral("2min"));

    c.CommandTimeout = 77;
    c.BeginTrans();
    EXPECT_THROW(c.Execute(QStringLiteral("SELECT Nothing FROM RADIOLOGY..tbNoSuchTable")), DbError);
    c.RollbackTrans();
    EXPECT_EQ(timeout(), QStringLiteral("77s"));

    c.CommandTimeout = 45;
    EXPECT_THROW(c.Execute(QStringLiteral("SELECT Nothing FROM RADIOLOGY..tbNoSuchTable")), DbError);
    EXPECT_EQ(timeout(), QStringLiteral("45s"));
}

} // namespace
