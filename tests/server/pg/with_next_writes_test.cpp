// The writes a procedure sends with the statement after it
// (ProcedureContext::executeWithNext), to spare the round trip each cost
// alone, made to fail on the department server: a trigger of the test
// refuses the write's table. The refusal must reach the caller before
// anything tells of success, and as the call's own failure: a call alone
// carries its writes with its own commit; a call in the caller's
// transaction sends them with its own next statement, or at its end, and
// is undone whole while the caller's transaction goes on. The inventory of
// these writes (tests/structure/with_next_writes.txt) cites the tests here.

#include "common/statements.h"
#include "platform/forms/keys.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "support/lost_commit_fixture.h"
#include "support/pg_test.h"
#include "support/request_rows.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <optional>

namespace with_next_writes_test {

namespace sql = common::statements;

const char *const Refusal = "refused by the test";

// A statement-level trigger: it fires for a write of no row too.
void refuse(const pgtest::Database &database, const QString &table, const char *write)
{
    server::pg::Link link(database.settings());
    link.exec(QStringLiteral("CREATE OR REPLACE FUNCTION public.rad_test_refuse() RETURNS trigger "
                             "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION '%1'; END $$")
                  .arg(QLatin1String(Refusal)));
    link.exec(QStringLiteral("CREATE TRIGGER rad_test_refuse BEFORE %1 ON %2 FOR EACH STATEMENT "
                             "EXECUTE FUNCTION public.rad_test_refuse()")
                  .arg(QLatin1String(write), table));
}

struct RefusedWrite {
    const char *name;       // cited by the inventory
    const char *table;      // as the server names it
    const char *write;      // INSERT, UPDATE or DELETE
    bool inTransaction;     // sent in the caller's transaction, committed after
    QStringList statements; // as the caller sends them, in order
    const char *stored;     // what must stand as it stood before
    int toldAfter;          // the caller's statements gone through when the refusal is told
};

void PrintTo(const RefusedWrite &w, std::ostream *os)
{
    *os << w.name;
}

class WritesWithNext : public ::testing::TestWithParam<RefusedWrite> {};

// The caller's statements, one after the other, then its commit: the
// first that fails ends it, as a window's save ends, and the transaction
// is rolled back. The refusal is what it is told; what was stored stands.
TEST_P(WritesWithNext, TheRefusalReachesTheCallerAndNothingIsKept)
{
    const RefusedWrite &w = GetParam();
    pgtest::Database database(pgtest::Template::Demo);
    server::PgConnection db(database.settings());
    db.Open();
    // A marker the caller's transaction writes first: it must go too.
    const QString marker = QStringLiteral("INSERT INTO Build_File..tbcoHolidays (HolidayDate, HolidayName, "
                                          "isFixed, Status) VALUES ('2026-12-31', 'MARKER', 0, '1')");
    const QString markers =
        QStringLiteral("SELECT COUNT(*) FROM Build_File..tbcoHolidays WHERE HolidayName = "
                       "'MARKER'");
    rows::openLogin(db, QStringLiteral("1001"));
    db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioDumpUserRights (EmployeeID, RightsID) VALUES "
                              "('1001', '44')"));
    const QString before = rows::allRows(db, QLatin1String(w.stored));
    refuse(database, QLatin1String(w.table), w.write);

    QString told;
    int reached = 0; // statements that went through before the refusal was told
    try {
        // As the windows' saves hold theirs: rolled back unless committed.
        std::optional<platform::Transaction> transaction;
        if (w.inTransaction) {
            transaction.emplace(db);
            db.Execute(marker);
        }
        for (const QString &statement : w.statements) {
            db.Execute(statement);
            ++reached;
        }
        if (transaction) transaction->Commit();
        told = QStringLiteral("saved");
    } catch (const platform::DbError &e) {
        told = e.Description();
    }
    EXPECT_TRUE(told.contains(QLatin1String(Refusal))) << told.toStdString();
    // Told by the call that wrote (the number of the caller's statements
    // that went through before it), never by the caller's next statement
    // or its commit.
    EXPECT_EQ(reached, w.toldAfter);
    EXPECT_EQ(rows::allRows(db, QLatin1String(w.stored)), before);
    EXPECT_EQ(rows::allRows(db, markers), QStringLiteral("0"));
    // The workstation goes on: its next write is kept.
    db.Execute(marker);
    EXPECT_EQ(rows::allRows(db, markers), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(
    Refused, WritesWithNext,
    ::testing::Values(
        // The rights' work rows: the procedure called alone, and as the
        // log-in's grant calls it (the program's clearing, the procedure's
        // clearing and rows, then the rows read back, in one transaction).
        RefusedWrite{"RightsCleared",
                     "\"RADIOLOGY\".tbradiodumpuserrights",
                     "DELETE",
                     false,
                     {sql::DumpSavedRights(QStringLiteral("1001"))},
                     "SELECT RightsID FROM RADIOLOGY..tbRadioDumpUserRights WHERE EmployeeID = '1001'",
                     0},
        RefusedWrite{"RightsWritten",
                     "\"RADIOLOGY\".tbradiodumpuserrights",
                     "INSERT",
                     true,
                     {sql::ClearDumpedRights(QStringLiteral("1001")),
                      sql::DumpSavedRights(QStringLiteral("1001")),
                      sql::DumpedRights(QStringLiteral("1001"))},
                     "SELECT RightsID FROM RADIOLOGY..tbRadioDumpUserRights WHERE EmployeeID = '1001'",
                     1},
        // The audit remark on the log-in row, alone and in a transaction.
        RefusedWrite{"LogInRemarksAlone",
                     "\"RADIOLOGY\".tbradiology_userlogin",
                     "UPDATE",
                     false,
                     {sql::UpdateLogRemarks(QStringLiteral("1001"), QStringLiteral("Click Save; "))},
                     "SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE EmployeeID = '1001'",
                     0},
        RefusedWrite{"LogInRemarksInATransaction",
                     "\"RADIOLOGY\".tbradiology_userlogin",
                     "UPDATE",
                     true,
                     {sql::UpdateLogRemarks(QStringLiteral("1001"), QStringLiteral("Click Save; "))},
                     "SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE EmployeeID = '1001'",
                     0},
        RefusedWrite{
            "LogRemarksRow",
            "\"RADIOLOGY\".tbradiologremarks",
            "INSERT",
            false,
            {sql::InsertLogRemarks({QStringLiteral("1001"), QStringLiteral("8200003"), {}, {}, {}, {}})},
            "SELECT COUNT(*) FROM RADIOLOGY..tbRadioLogRemarks",
            0},
        // The user log row, in the transaction of the save it logs.
        RefusedWrite{"UserLogInATransaction",
                     "\"BUILD_FILE\".tbuserlog",
                     "INSERT",
                     true,
                     {sql::LogUserUpdate(QStringLiteral("1001"), QStringLiteral("frmInPatient"),
                                         QStringLiteral("Saved slip 1"))},
                     "SELECT COUNT(*) FROM BUILD_FILE..tbUserLog",
                     0}),
    [](const ::testing::TestParamInfo<RefusedWrite> &info) { return std::string(info.param.name); });

// An audit remark refused inside the caller's transaction, the call's
// failure passed over as the audit remarks' callers pass it (the ward
// request marked printed with its remark row): the call fails, alone, and
// what the caller's transaction wrote before and after it is kept.
TEST(WritesWithNextPassedOver, TheCallersTransactionGoesOnAfterTheCallsRefusedWrite)
{
    struct Case {
        const char *name, *table, *write;
        QString call;
    };
    const Case cases[] = {
        {"LogRemarksRow", "\"RADIOLOGY\".tbradiologremarks", "INSERT",
         sql::InsertLogRemarks({QStringLiteral("1001"), QStringLiteral("8200003"), {}, {}, {}, {}})},
        {"LogInRemarks", "\"RADIOLOGY\".tbradiology_userlogin", "UPDATE",
         sql::UpdateLogRemarks(QStringLiteral("1001"), QStringLiteral("Printed; "))},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        pgtest::Database database(pgtest::Template::Demo);
        server::PgConnection db(database.settings());
        db.Open();
        rows::openLogin(db, QStringLiteral("1001"));
        refuse(database, QLatin1String(k.table), k.write);
        const auto marker = [&](const char *name) {
            db.Execute(
                QStringLiteral("INSERT INTO Build_File..tbcoHolidays (HolidayDate, HolidayName, isFixed, "
                               "Status) VALUES ('2026-12-31', '%1', 0, '1')")
                    .arg(QLatin1String(name)));
        };
        QString told;
        {
            platform::Transaction transaction(db);
            marker("BEFORE");
            try {
                db.Execute(k.call);
            } catch (const platform::DbError &e) {
                told = e.Description();
            }
            marker("AFTER");
            transaction.Commit();
        }
        EXPECT_TRUE(told.contains(QLatin1String(Refusal))) << told.toStdString();
        EXPECT_EQ(
            rows::allRows(db, QStringLiteral("SELECT HolidayName FROM Build_File..tbcoHolidays WHERE "
                                             "HolidayName IN ('BEFORE', 'AFTER') ORDER BY HolidayName")),
            QStringLiteral("AFTER;BEFORE"));
        EXPECT_EQ(rows::allRows(db, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadioLogRemarks")),
                  QStringLiteral("0"));
        EXPECT_EQ(rows::loginRemarks(db, QStringLiteral("1001")), QString());
    }
}

// A verified result read again and verified (F3) while the server refuses
// what the verification keeps of the one it replaces (the superseded
// verification's row, or the version's number on it): the radiologist is
// told, never that it was verified, and the result, its verification and
// its versions stand as they were.
class RefusedVerification : public LostCommitTest {};

TEST_F(RefusedVerification, TheRadiologistIsToldAndTheResultStandsAsItWas)
{
    struct Case {
        const char *name;
        const char *write;
    };
    for (const Case &k :
         {Case{"superseded verification kept", "INSERT"}, Case{"its version numbered", "UPDATE"}}) {
        SCOPED_TRACE(k.name);
        startAgain();
        const QString result = QStringLiteral(
            "SELECT Interpretation, VerifyByID, VerifyDate FROM RADIOLOGY..tbXRResult WHERE RequestNum = "
            "'8200003'");
        const QString kept = QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200003'), "
            "(SELECT COUNT(*) FROM RADIOLOGY..tbRadVerificationsSuperseded WHERE RequestNum = '8200003')");
        const QString resultBefore = rows(result), keptBefore = rows(kept);
        refuse(*database, QStringLiteral("\"RADIOLOGY\".tbradverificationssuperseded"), k.write);

        QPointer<frmResultEntry> w = openVerified();
        ASSERT_FALSE(w.isNull());
        w->txtInterpretation->SetText(QStringLiteral("Read again: mild changes at L4-L5."));
        dialogs.Answer(QLatin1String(Refusal));
        ui::Press(w->txtInterpretation, platform::vbKeyF3);
        EXPECT_EQ(dialogs.Pending(), 0u);
        for (const QString &told : dialogs.MessageTexts())
            EXPECT_FALSE(told.contains(QLatin1String("verified"), Qt::CaseInsensitive) &&
                         !told.contains(QLatin1String(Refusal)))
                << told.toStdString();
        EXPECT_EQ(rows(result), resultBefore);
        EXPECT_EQ(rows(kept), keptBefore);
    }
}

} // namespace with_next_writes_test
