// The server as the program sees it: T-SQL text in, typed recordsets out.
#include "support/server_fixture.h"

#include "platform/database/stream.h"
#include "server/dialect/dialect.h"
#include "support/full_disk.h"

using platform::Currency;
using platform::DbError;
using platform::Recordset;
using servertest::allText;
using servertest::ServerFixture;

namespace {

// Gives each test a fresh start on known data: three patients and two charges, written through the
// same T-SQL path that the tests check. The patients are inserted in the order O'Neil, Ada, Zed,
// and the tests count on their getting PatientID 1, 2 and 3. Both charges belong to patient 1.
// Changing a seed row changes the expected text in many tests, since they compare whole
// recordsets.
class ConnectionTest : public ServerFixture {
protected:
    void SetUp() override
    {
        // The base fixture must run first, because the inserts below already use db.
        ServerFixture::SetUp();
        // A fixed clock makes GETDATE() predictable. setClock takes no connection, so a test that
        // installs its own clock has to put this one back.
        server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9)); });
        // The three patients give Born in three notations, and Nickname as NULL, as text and as an
        // empty string, so date parsing and the difference between NULL and '' are both covered.
        db->Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbPatient (Name, Nickname, Born, Active, Balance) "
                                   "VALUES ('O''Neil', NULL, '12/1/2026 2:05:09 PM', 1, 150.5)"));
        db->Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbPatient (Name, Nickname, Born, Active, Balance) "
                                   "VALUES ('Ada', 'Dee', '1980-03-04', 0, 0)"));
        db->Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbPatient (Name, Nickname, Born, Active, Balance) "
                                   "VALUES ('Zed', '', '20261130', 1, 12.3456)"));
        // The two charges name their table once as Billing.dbo.tbCharge and once as
        // billing..tbCharge; both must reach the same table. 0.1 and 0.2 are amounts whose sum is
        // not exactly 0.3 in binary floating point.
        db->Execute(QStringLiteral("INSERT INTO Billing.dbo.tbCharge (PatientID, Amount, ChargeDate) "
                                   "VALUES (1, 0.1, '12/1/2026')"));
        db->Execute(QStringLiteral("INSERT INTO billing..tbCharge (PatientID, Amount, ChargeDate) "
                                   "VALUES (1, 0.2, '12/2/2026 8:00 AM')"));
    }
};

struct TextCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there.
    const char *name;
    const char *sql;
    const char *expected; // every row, as allText gives it
};

// In the expected text ';' parts rows and '|' parts columns, and NULL reads as empty. So
// ";AdaDee;Zed" means that O'Neil's NULL nickname made the whole sum NULL, while Zed's empty one
// added nothing. "-;Dee;" shows ISNULL replacing the NULL but leaving the empty string alone. In
// the date range, the charge at midnight on 12/1 is inside and the one at 8:00 AM on 12/2 is a
// minute past the end, which gives 1.
const TextCase textCases[] = {
    {"BitReadsTrueFalse", "SELECT Active FROM tbPatient ORDER BY PatientID", "True;False;True"},
    {"DatetimeInGeneralForm", "SELECT Born FROM RADIOLOGY..tbPatient ORDER BY PatientID",
     "12/1/2026 2:05:09 PM;3/4/1980;11/30/2026"},
    {"MoneyExact", "SELECT Balance FROM tbPatient ORDER BY PatientID", "150.5;0;12.3456"},
    {"NullReadsEmpty", "SELECT Nickname FROM tbPatient WHERE PatientID = 1", ""},
    {"IsNullReplacesNull", "SELECT ISNULL(Nickname, '-') FROM tbPatient ORDER BY PatientID", "-;Dee;"},
    {"NullPlusTextIsNull", "SELECT Name + Nickname FROM tbPatient ORDER BY PatientID", ";AdaDee;Zed"},
    {"DateLiteralAgainstDatetime", "SELECT Name FROM tbPatient WHERE Born >= '11/30/2026' ORDER BY Born",
     "Zed;O'Neil"},
    {"DateRangeWithTime",
     "SELECT COUNT(*) FROM Billing..tbCharge WHERE ChargeDate BETWEEN '12/1/2026' AND '12/2/2026 7:59 AM'",
     "1"},
    {"TopWithOrderBy", "SELECT TOP 2 Name FROM tbPatient ORDER BY Name DESC", "Zed;O'Neil"},
    {"CaseAndTrailingBlanksEqual", "SELECT PatientID FROM tbPatient WHERE Name = 'o''neil   '", "1"},
    {"ThreePartNamesAnyCase", "SELECT COUNT(*) FROM BILLING.DBO.TBCHARGE", "2"},
    {"MoneySumExact", "SELECT SUM(Amount) FROM Billing..tbCharge", "0.3"},
    {"GetDateReadsAsDatetime", "SELECT GETDATE()", "12/1/2026 2:05:09 PM"},
    {"JoinAcrossDatabases",
     "SELECT p.Name, c.Amount FROM tbPatient p INNER JOIN Billing..tbCharge c ON c.PatientID = p.PatientID "
     "ORDER BY c.ChargeDate DESC",
     "O'Neil|0.2;O'Neil|0.1"},
};

// Takes the seeded database from ConnectionTest and one TextCase as its parameter. GoogleTest
// builds a new fixture for each case, so cases cannot affect one another.
class TextCaseTest : public ConnectionTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextCaseTest, ReadsAsTheServerWould)
{
    const Recordset rs = db->Execute(QString::fromUtf8(GetParam().sql));
    // The SQL is added to the failure message because the case name alone does not show which
    // statement went wrong.
    EXPECT_EQ(allText(rs), QString::fromUtf8(GetParam().expected)) << GetParam().sql;
}

INSTANTIATE_TEST_SUITE_P(Dialect, TextCaseTest, ::testing::ValuesIn(textCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, ValuesHaveTheKindsOfTheirDeclaredTypes)
{
    const Recordset rs = db->Execute(
        QStringLiteral("SELECT PatientID, Name, Born, Active, Balance FROM tbPatient WHERE PatientID = 1"));
    // The kind of the variant is checked, not only its text: a number or bit handed over as a
    // string could pass the text cases and still break callers that read typed values.
    EXPECT_EQ(rs.Value(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.Value(1).typeId(), QMetaType::QString);
    EXPECT_EQ(rs.Value(2).toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9)));
    EXPECT_EQ(rs.Value(3).typeId(), QMetaType::Bool);
    // The raw form counts ten-thousandths, so 150.5 is 1505000. Four decimals are also what the
    // seeded 12.3456 needs to survive.
    EXPECT_EQ(rs.Value(4).value<Currency>(), Currency::fromRaw(1505000));
    EXPECT_EQ(rs.Field(4).type, platform::FieldType::Currency);
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(ConnectionTest, DatesAreStoredInOneFormWhateverFormTheyArriveIn)
{
    // Sorting shows whether the forms were unified. Kept as typed, '12/1/2026', '1980-03-04' and
    // '20261130' would sort as text to O'Neil, Ada, Zed; by moment the order is Ada, Zed, O'Neil.
    const Recordset rs = db->Execute(QStringLiteral("SELECT Name FROM tbPatient ORDER BY Born"));
    EXPECT_EQ(allText(rs), QStringLiteral("Ada;Zed;O'Neil"));
    long affected = 0;
    db->Execute(QStringLiteral("UPDATE tbPatient SET Born = '1/2/1999 11:30 PM' WHERE Name = 'Ada'"),
                &affected);
    EXPECT_EQ(affected, 1);
    // This goes to the session directly instead of through Execute, so the value is seen as
    // stored. The table is named here as database.table, and the databases used are listed
    // separately.
    auto raw = db->session()->prepareNative(
        QStringLiteral("SELECT Born FROM RADIOLOGY.tbPatient WHERE Name = 'Ada'"),
        {QStringLiteral("RADIOLOGY")});
    // The row must be there before value(0) is read, hence an assertion that ends the test.
    ASSERT_TRUE(raw->step());
    EXPECT_EQ(raw->value(0).toDateTime(), QDateTime(QDate(1999, 1, 2), QTime(23, 30)));
}

// GETDATE is read once per run of a statement, as the server reads it: every
// row of one run has the same moment, the next run of the same text a new one.
TEST_F(ConnectionTest, GetDateIsOneMomentPerRunOfAStatement)
{
    // Counts how often the clock is read; each read moves the time on by one second.
    int reads = 0;
    server::dialect::setClock(
        [&reads] { return QDateTime(QDate(2026, 12, 1), QTime(8, 0)).addSecs(++reads); });
    const QString sql = QStringLiteral("SELECT CONVERT(varchar(8), GETDATE(), 108) FROM tbPatient");
    // A clock read per row would give 08:00:01, 08:00:02, 08:00:03. Three equal values, followed
    // by 08:00:02 in the next run, prove exactly one read per run.
    EXPECT_EQ(allText(db->Execute(sql)), QStringLiteral("08:00:01;08:00:01;08:00:01"));
    EXPECT_EQ(allText(db->Execute(sql)), QStringLiteral("08:00:02;08:00:02;08:00:02"));
    // The counting clock holds a reference to the local variable reads, so it must be replaced
    // before the test returns. Keep the checks above as EXPECT: a failing ASSERT would leave early
    // and skip this line.
    server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9)); });
}

TEST_F(ConnectionTest, RowsAffectedCountsEveryChangeOfTheBatch)
{
    long affected = 0;
    db->Execute(QStringLiteral("UPDATE tbPatient SET Active = 1 WHERE Active = 0\n"
                               "DELETE FROM Billing..tbCharge"),
                &affected);
    // One patient was inactive (Ada) and two charges are deleted: 1 + 2 = 3. Only a line break
    // parts the two statements, and the count is the sum over the batch, not that of the last
    // statement.
    EXPECT_EQ(affected, 3);
}

TEST_F(ConnectionTest, ProcedureReceivesValuesWithApostrophesIntact)
{
    QVariantList received;
    db->embeddedServer()->procedures().addProcedure(
        QStringLiteral("RADIOLOGY..spTest_Echo"),
        [&](server::ProcedureContext &ctx, const QVariantList &args) {
            // Copied out by reference so the test can look at the arguments after the call. The
            // procedure stays registered, so the second call further down fills the same list
            // again.
            received = args;
            server::ResultSet result;
            result.fields = {servertest::namedField(QStringLiteral("Value"))};
            for (const auto &a : args)
                result.rows.push_back({a});
            ctx.returnResult(std::move(result));
            // The count reported here is what the caller gets in affected: three arguments, so 3.
            ctx.addRowsAffected(long(args.size()));
        });
    long affected = 0;
    // Called without EXEC, in other letter case and with dbo written out, though it was registered
    // with '..'. Inside the literals each doubled apostrophe stands for one, so 'a''''b' arrives
    // as a''b.
    const Recordset rs =
        db->Execute(QStringLiteral("Radiology.dbo.SPTEST_ECHO 'O''Neil','a''''b', 42"), &affected);
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[0].toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(received[1].toString(), QStringLiteral("a''b"));
    EXPECT_EQ(received[2].toLongLong(), 42);
    EXPECT_EQ(allText(rs), QStringLiteral("O'Neil;a''b;42"));
    EXPECT_EQ(affected, 3);

    // SqlLiteral must quote the text so that it arrives as one argument. If its apostrophe ended
    // the literal early, the rest would be read as SQL; the count of patients afterwards shows
    // that it was not.
    db->Execute(QStringLiteral("EXEC RADIOLOGY..spTest_Echo ") +
                platform::SqlLiteral(QStringLiteral("x'; DROP TABLE tbPatient --")));
    EXPECT_EQ(received.value(0).toString(), QStringLiteral("x'; DROP TABLE tbPatient --"));
    EXPECT_EQ(db->Execute(QStringLiteral("SELECT COUNT(*) FROM tbPatient")).Text(0), QStringLiteral("3"));
}

TEST_F(ConnectionTest, ProcedureOutputReachesTheCallersVariable)
{
    db->embeddedServer()->procedures().addProcedure(
        QStringLiteral("RADIOLOGY..spTest_Double"),
        [](server::ProcedureContext &ctx, const QVariantList &args) {
            // Output positions count from zero as args does: 0 is the 21 passed in, 1 is @n. The
            // later SELECT in the same batch then reads 42 from the variable.
            ctx.setOutput(1, args.value(0).toLongLong() * 2);
        });
    EXPECT_EQ(
        db->Execute(QStringLiteral("DECLARE @n INT\nEXEC RADIOLOGY..spTest_Double 21, @n OUTPUT\nSELECT @n"))
            .Text(0),
        QStringLiteral("42"));
}

TEST_F(ConnectionTest, FunctionsAreCallableInsideSql)
{
    // The 1 is the number of arguments the function takes.
    db->embeddedServer()->procedures().addFunction(
        QStringLiteral("Laboratory.dbo.fn_TestPatientName"), 1,
        [](server::ProcedureContext &ctx, const QVariantList &args) -> QVariant {
            // The function runs a query of its own while the outer SELECT is still producing rows,
            // so nested statements on one connection have to work.
            const auto r = ctx.queryOne(QStringLiteral("SELECT Name FROM tbPatient WHERE PatientID = %1")
                                            .arg(args.value(0).toLongLong()));
            // No such patient gives a null value, not an error; the call with 99 below relies on
            // it and reads as empty text.
            return r.rows.empty() ? QVariant() : r.rows[0][0];
        });
    EXPECT_EQ(
        allText(db->Execute(QStringLiteral(
            "SELECT Laboratory.dbo.fn_TestPatientName(PatientID) FROM Billing..tbCharge ORDER BY ChargeID"))),
        QStringLiteral("O'Neil;O'Neil"));
    EXPECT_EQ(db->Execute(QStringLiteral("SELECT laboratory..FN_TESTPATIENTNAME(99)")).Text(0), QString());
}

TEST_F(ConnectionTest, UnknownProcedureRaisesTheServersError)
{
    try {
        // A batch that starts with a bare name is taken as a procedure call, so the failure is an
        // unknown procedure and not a syntax error.
        db->Execute(QStringLiteral("RADIOLOGY..spNothing 'a'"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Number(), 2812);
        EXPECT_EQ(e.Description(), QStringLiteral("Could not find stored procedure 'RADIOLOGY..spNothing'."));
        EXPECT_EQ(e.Sql(), QStringLiteral("RADIOLOGY..spNothing 'a'"));
    }
    // The error stays readable on the connection after the exception, until the next Execute,
    // which starts with an empty list.
    ASSERT_EQ(db->Errors().size(), 1u);
    EXPECT_EQ(db->Errors().front().number, 2812);
    db->Execute(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(db->Errors().empty());
}

TEST_F(ConnectionTest, FailedProcedureLeavesNothingBehind)
{
    db->embeddedServer()->procedures().addProcedure(
        QStringLiteral("RADIOLOGY.dbo.spTest_Fails"),
        [](server::ProcedureContext &ctx, const QVariantList &) {
            // The row is written before the error is raised, so there is something to undo.
            ctx.query(QStringLiteral("INSERT INTO tbPatient (Name) VALUES ('Half')"));
            ctx.raise(QStringLiteral("Stopped halfway."));
        });
    EXPECT_THROW(db->Execute(QStringLiteral("RADIOLOGY..spTest_Fails")), DbError);
    // Here the failure is a C++ exception: the call passes no arguments, so at(5) throws
    // std::out_of_range. The caller must still see a DbError, and the inserted row must be undone
    // just the same.
    db->embeddedServer()->procedures().addProcedure(
        QStringLiteral("RADIOLOGY..spTest_Faulty"),
        [](server::ProcedureContext &ctx, const QVariantList &args) {
            ctx.query(QStringLiteral("INSERT INTO tbPatient (Name) VALUES ('Half')"));
            // A fault in the procedure's own code.
            const std::vector<QVariant> values(args.begin(), args.end());
            (void)values.at(5);
        });
    EXPECT_THROW(db->Execute(QStringLiteral("RADIOLOGY..spTest_Faulty")), DbError);
    // Inside a caller's transaction only the procedure's own work may be undone. The transaction
    // has to stay open, or the insert of 'Kept' and the commit would not work as expected.
    db->BeginTrans();
    EXPECT_THROW(db->Execute(QStringLiteral("RADIOLOGY..spTest_Fails")), DbError);
    db->Execute(QStringLiteral("INSERT INTO tbPatient (Name) VALUES ('Kept')"));
    db->CommitTrans();
    // PatientID > 3 leaves out the seeded rows, so either 'Half' row would show up here.
    EXPECT_EQ(allText(db->Execute(QStringLiteral("SELECT Name FROM tbPatient WHERE PatientID > 3"))),
              QStringLiteral("Kept"));
}

TEST_F(ConnectionTest, RolledBackTransactionLeavesNothingBehind)
{
    db->BeginTrans();
    db->Execute(QStringLiteral("INSERT INTO tbPatient (Name) VALUES ('Gone')"));
    db->Execute(QStringLiteral("DELETE FROM Billing..tbCharge"));
    EXPECT_TRUE(db->InTransaction());
    db->RollbackTrans();
    EXPECT_FALSE(db->InTransaction());
    // The same again with the transaction written in T-SQL inside one batch instead of through
    // BeginTrans and RollbackTrans.
    db->Execute(QStringLiteral("BEGIN TRAN\nUPDATE tbPatient SET Name = 'Gone'\nROLLBACK TRAN"));
    // Three patients, none renamed, and both charges back: 3|0|2. The two databases must therefore
    // roll back together.
    EXPECT_EQ(
        allText(db->Execute(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM tbPatient), (SELECT COUNT(*) FROM tbPatient WHERE Name = 'Gone'),"
            " (SELECT COUNT(*) FROM Billing..tbCharge)"))),
        QStringLiteral("3|0|2"));
}

TEST_F(ConnectionTest, WriterWaitsForAnotherSessionsTransactionUpToTheCommandTimeout)
{
    // A second connection on the same folder, and so on the same data.
    server::EmbeddedConnection other(folder());
    other.Open();
    // Keeps the wait short, since the blocked write below has to run into this limit.
    other.CommandTimeout = 1;
    db->BeginTrans();
    db->Execute(QStringLiteral("UPDATE tbPatient SET Name = 'Held' WHERE PatientID = 1"));
    try {
        // The open transaction changed tbPatient in RADIOLOGY, and this write goes to another
        // table in another database. It has to wait all the same.
        other.Execute(QStringLiteral("UPDATE Billing..tbCharge SET Amount = 1"));
        FAIL() << "the write did not wait for the open transaction";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Number(), 1222);
    }
    // Readers are not held back, and see only what was committed.
    EXPECT_EQ(other.Execute(QStringLiteral("SELECT Name FROM tbPatient WHERE PatientID = 1")).Text(0),
              QStringLiteral("O'Neil"));
    db->CommitTrans();
    // The same statement goes through once the transaction has ended. Two charges of 1 each give
    // the sum of 2.
    other.Execute(QStringLiteral("UPDATE Billing..tbCharge SET Amount = 1"));
    EXPECT_EQ(other.Execute(QStringLiteral("SELECT SUM(Amount) FROM Billing..tbCharge")).Text(0),
              QStringLiteral("2"));
}

TEST_F(ConnectionTest, BatchThatFailsInsideItsOwnTransactionEndsIt)
{
    // The missing table stops the batch before COMMIT TRAN. The transaction it opened is closed
    // and its insert undone without the caller having to roll back.
    EXPECT_THROW(db->Execute(QStringLiteral("BEGIN TRAN\nINSERT INTO tbPatient (Name) VALUES ('Half')\n"
                                            "SELECT * FROM tbMissing\nCOMMIT TRAN")),
                 DbError);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(db->Execute(QStringLiteral("SELECT COUNT(*) FROM tbPatient")).Text(0), QStringLiteral("3"));
}

TEST_F(ConnectionTest, ErrorsCarryNumberTextAndSql)
{
    const QString sql = QStringLiteral("SELECT * FROM tbMissing");
    try {
        db->Execute(sql);
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Number(), 208);
        EXPECT_EQ(e.Description(), QStringLiteral("Invalid object name 'tbMissing'."));
        EXPECT_EQ(e.Sql(), sql);
    }
    // Failures inside the dialect's functions carry the server's numbers as well.
    const struct {
        const char *sql;
        long number;
    } failures[] = {
        {"SELECT Name + 1 FROM tbPatient WHERE PatientID = 1", 245},
        {"SELECT CONVERT(datetime, '13/45/2026')", 241},
        {"SELECT Balance / (PatientID - 1) FROM tbPatient WHERE PatientID = 1", 8134},
    };
    // In turn: the name O'Neil cannot become a number, 13/45 is no date, and for patient 1 the
    // divisor PatientID - 1 is 0.
    for (const auto &f : failures) {
        EXPECT_THROW(db->Execute(QString::fromUtf8(f.sql)), DbError) << f.sql;
        // One entry each time shows that errors of earlier statements do not pile up. The size is
        // asserted because front() on an empty list is undefined.
        ASSERT_EQ(db->Errors().size(), 1u) << f.sql;
        EXPECT_EQ(db->Errors().front().number, f.number) << f.sql;
    }
}

TEST_F(ConnectionTest, EveryDatabaseCanBeReachedFromOneBatch)
{
    QString sql;
    // Each tbWhere is expected to hold the name of its own database, so a statement sent to the
    // wrong one shows at once. Lower case in the query checks that the names are matched
    // regardless of case.
    for (const QString &name : server::databaseNames())
        sql += QStringLiteral("SELECT Name FROM %1..tbWhere\n").arg(name.toLower());
    const auto sets = db->ExecuteAll(sql);
    // One recordset per SELECT, in the order of the batch. The assertion also keeps the index
    // below within the list of names.
    ASSERT_EQ(sets.size(), size_t(server::databaseNames().size()));
    for (size_t i = 0; i < sets.size(); ++i)
        EXPECT_EQ(sets[i].Text(0), server::databaseNames().at(qsizetype(i)));
    // Once more, in reverse, to go through databases let go in between.
    for (qsizetype i = server::databaseNames().size() - 1; i >= 0; --i) {
        const QString name = server::databaseNames().at(i);
        EXPECT_EQ(db->Execute(QStringLiteral("SELECT Name FROM %1.dbo.tbWhere").arg(name)).Text(0), name);
    }
}

TEST_F(ConnectionTest, UpdatableRecordsetAddsChangesAndDeletesRows)
{
    // The length is given because the data holds zero bytes, at which a plain C string would stop:
    // 4 + 7 + 1 = 12. The space after \xfe is needed too, as a 'b' right behind it would be read
    // as another hex digit.
    const QByteArray picture("\x00\x01\xff\xfe binary\x00", 12);
    // A condition that is never true fetches the columns without rows, which is enough for AddNew.
    Recordset rs = db->OpenUpdatable(QStringLiteral("SELECT * FROM tbPicture WHERE 1 = 0"));
    EXPECT_TRUE(rs.Eof());
    rs.AddNew();
    rs.SetValue(QStringLiteral("Caption"), QStringLiteral("Chest"));
    rs.SetValue(QStringLiteral("Picture"), picture);
    rs.Update();
    // The key the database gave the new row can be read from the recordset after Update, without
    // another query.
    EXPECT_EQ(rs.Value(QStringLiteral("PictureID")).toLongLong(), 1);
    const Recordset stored = db->Execute(QStringLiteral("SELECT Caption, Picture FROM tbPicture"));
    EXPECT_EQ(stored.Text(0), QStringLiteral("Chest"));
    EXPECT_EQ(stored.Value(1).toByteArray(), picture);

    Recordset patient =
        db->OpenUpdatable(QStringLiteral("SELECT PatientID, Balance, Born, Active FROM tbPatient "
                                         "WHERE PatientID = 2"));
    patient.SetValue(QStringLiteral("Balance"), QVariant::fromValue(Currency::fromRaw(995000)));
    patient.SetValue(QStringLiteral("Born"), QDateTime(QDate(1981, 5, 6), QTime(7, 8, 9)));
    patient.SetValue(QStringLiteral("Active"), true);
    patient.Update();
    EXPECT_EQ(allText(db->Execute(
                  QStringLiteral("SELECT Balance, Born, Active FROM tbPatient WHERE PatientID = 2"))),
              QStringLiteral("99.5|5/6/1981 7:08:09 AM|True"));

    Recordset charges =
        db->OpenUpdatable(QStringLiteral("SELECT Amount FROM Billing..tbCharge ORDER BY ChargeDate"));
    // Deletes the current row, which after opening is the first: the charge of 12/1 with 0.1. The
    // query selects only Amount, so the row is found without its key being in the select list.
    charges.Delete();
    EXPECT_EQ(allText(db->Execute(QStringLiteral("SELECT Amount FROM Billing..tbCharge"))),
              QStringLiteral("0.2"));
    // A count has no table row behind it to write back to, so opening it for update is refused.
    EXPECT_THROW(db->OpenUpdatable(QStringLiteral("SELECT COUNT(*) FROM tbPatient")), DbError);
}

TEST_F(ConnectionTest, RowChangedByAnotherSessionSinceReadingIsNotOverwritten)
{
    server::EmbeddedConnection other(folder());
    other.Open();
    // Has to be opened before the other session writes, so that it holds the old balance of 150.5.
    Recordset mine =
        db->OpenUpdatable(QStringLiteral("SELECT PatientID, Balance FROM tbPatient WHERE PatientID = 1"));
    Recordset theirs = other.OpenUpdatable(QStringLiteral("SELECT * FROM tbPatient WHERE PatientID = 1"));
    theirs.SetValue(QStringLiteral("Balance"), 151.5);
    theirs.Update();
    mine.SetValue(QStringLiteral("Balance"), 151.5);
    // Both sessions set the same 151.5, yet the second update is refused: what counts is that the
    // row changed since it was read, not whether the new values differ.
    EXPECT_THROW(mine.Update(), DbError);
    EXPECT_EQ(db->Execute(QStringLiteral("SELECT Balance FROM tbPatient WHERE PatientID = 1")).Text(0),
              QStringLiteral("151.5"));
}

TEST_F(ConnectionTest, ClosedConnectionRefusesWork)
{
    db->Close();
    EXPECT_EQ(db->State(), 0);
    EXPECT_THROW(db->Execute(QStringLiteral("SELECT 1")), DbError);
    // The same object can be opened again, and the three patients are still there.
    db->Open();
    EXPECT_EQ(db->State(), 1);
    EXPECT_EQ(db->Execute(QStringLiteral("SELECT COUNT(*) FROM tbPatient")).Text(0), QStringLiteral("3"));
}

} // namespace

TEST_F(ConnectionTest, StreamCarriesAPictureFromFileToColumnAndBack)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("logo.bmp"));
    // Here the count of 12 takes in the literal's own closing zero: 2 + 4 + 5 characters and that
    // byte. The data therefore also ends in a zero, which must survive the trip.
    const QByteArray bytes("BM\x00\x01\x02\xff logo", 12);
    {
        // The inner block closes the file, and so flushes it, before the stream loads it.
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    platform::Stream stream;
    stream.Open();
    stream.LoadFromFile(in);
    Recordset rs = db->OpenUpdatable(QStringLiteral("SELECT * FROM tbPicture WHERE 1 = 0"));
    rs.AddNew();
    rs.SetValue(QStringLiteral("Caption"), QStringLiteral("Logo"));
    // This only fills the column of the new row; the picture reaches the table with Update.
    stream.WriteField(rs, QStringLiteral("Picture"));
    rs.Update();

    // Stored as 'Logo' and looked up as 'logo', since text compares without regard to case.
    const Recordset stored =
        db->Execute(QStringLiteral("SELECT Picture FROM tbPicture WHERE Caption = 'logo'"));
    platform::Stream back;
    back.ReadField(stored, QStringLiteral("Picture"));
    const QString out = dir.filePath(QStringLiteral("copy.bmp"));
    back.SaveToFile(out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);

    // An existing file is kept when the caller asks not to overwrite, and a
    // missing file is a clear error rather than an empty picture.
    EXPECT_THROW(back.SaveToFile(out, false), DbError);
    // On a full disk: told with the cause, and the file there keeps what it held.
    {
        // The content is read, and the file closed again, before the disk is made full.
        const QByteArray before = [&] {
            QFile f(out);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        FullDisk full(QFileInfo(out).absolutePath());
        try {
            back.SaveToFile(out);
            // Unlike FAIL, this does not leave the test, so the content of the file is still
            // checked below.
            ADD_FAILURE() << "written on a full disk";
        } catch (const DbError &e) {
            // The message names both the file and its folder. Passing both to one arg call fills
            // them in together, so a '%1' within a path is not replaced again.
            EXPECT_EQ(e.Description(),
                      QStringLiteral("Write to file failed. (%1): the disk holding %2 is full")
                          .arg(out, QFileInfo(out).absolutePath()));
        }
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A save that emptied the file before finding the disk full would fail here.
        EXPECT_EQ(f.readAll(), before);
    }
    EXPECT_THROW(back.LoadFromFile(dir.filePath(QStringLiteral("missing.bmp"))), DbError);
}
