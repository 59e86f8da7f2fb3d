// Translation results the engine acts on: procedure calls, control flow,
// referenced databases, errors and the cache.
#include "fixture.h"

#include "platform/database/database.h"

#include <functional>
#include <thread>

namespace dialect_test {
namespace {

using server::dialect::Statement;
using server::dialect::translateUncached;

// Feeds T-SQL batches to the translator and checks what comes out, first as a tree of statements
// and then as SQL that SQLite runs. The earlier tests call translateUncached, so each looks at a
// fresh translation, while the cache test and some others go through translate, which hands back a
// shared batch. The tests built on DialectFixture execute against a database: run takes T-SQL,
// whereas exec and value take SQLite's own SQL. A refused batch arrives as platform::DbError, and
// the tests compare its number and often its text with SQL Server's.
TEST(DialectCalls, ReadsNamesAndValuesAsWritten)
{
    // The database is expected in upper case whatever the batch wrote, while name keeps the
    // caller's spelling: Radiology..CheckIfHoliday gives RADIOLOGY beside an unchanged name. A
    // bare name such as spLocal falls to RADIOLOGY.
    struct {
        const char *tsql;
        const char *database;
        const char *procedure;
        const char *name;
        // The C++ type of each value is part of the expectation: 3LL asks for a 64-bit integer,
        // -1.5 for a double, and an invalid QVariant stands for NULL, distinct from the empty
        // text.
        QVariantList values;
    } cases[] = {
        {"RADIOLOGY..spRadio_Save 'a','it''s'",
         "RADIOLOGY",
         "spRadio_Save",
         "RADIOLOGY..spRadio_Save",
         {"a", "it's"}},
        {"exec Radiology..Radio_SaveBuildSupplies'2','X', 3, -1.5, NULL",
         "RADIOLOGY",
         "Radio_SaveBuildSupplies",
         "Radiology..Radio_SaveBuildSupplies",
         {"2", "X", 3LL, -1.5, QVariant()}},
        {"EXECUTE Build_File.dbo.spBuild_LogUserUpdate N'x' , ''",
         "BUILD_FILE",
         "spBuild_LogUserUpdate",
         "Build_File.dbo.spBuild_LogUserUpdate",
         {"x", ""}},
        {"Exec Radiology..CheckIfHoliday", "RADIOLOGY", "CheckIfHoliday", "Radiology..CheckIfHoliday", {}},
        {"spLocal 'a'", "RADIOLOGY", "spLocal", "spLocal", {"a"}},
    };
    for (const auto &c : cases) {
        const auto batch = translateUncached(QString::fromUtf8(c.tsql));
        ASSERT_EQ(batch.size(), 1u) << c.tsql;
        const Statement &s = batch[0];
        EXPECT_EQ(s.kind, Statement::Kind::Call) << c.tsql;
        EXPECT_EQ(s.procedureDatabase, QLatin1String(c.database)) << c.tsql;
        EXPECT_EQ(s.procedure, QLatin1String(c.procedure)) << c.tsql;
        EXPECT_EQ(s.name, QLatin1String(c.name)) << c.tsql;
        // Stops the test on a wrong count, because the loop below indexes arguments by the
        // positions of the expected values.
        ASSERT_EQ(s.arguments.size(), std::size_t(c.values.size())) << c.tsql;
        for (qsizetype k = 0; k < c.values.size(); ++k) {
            EXPECT_EQ(s.arguments[std::size_t(k)].value, c.values[k]) << c.tsql << " value " << k;
            // QVariant equality converts between numeric types, so an int 3 would equal 3LL above;
            // comparing the type ids catches a value read as the wrong type.
            EXPECT_EQ(s.arguments[std::size_t(k)].value.typeId(), c.values[k].typeId())
                << c.tsql << " value " << k;
        }
    }
}

TEST(DialectCalls, NamedOutputAndVariableArguments)
{
    const auto batch =
        translateUncached("declare @n int exec RADIOLOGY..spNext @Kind = 'REQ', @Number = @N output");
    // No separator stands between the two statements, so the parser has to end the DECLARE at
    // exec; it becomes batch[0] and the call batch[1].
    ASSERT_EQ(batch.size(), 2u);
    const Statement &call = batch[1];
    ASSERT_EQ(call.arguments.size(), 2u);
    EXPECT_EQ(call.arguments[0].parameter, QLatin1String("@Kind"));
    // The variable is declared as @n and passed as @N; the argument keeps the spelling used in the
    // call, so whoever looks it up must ignore case.
    EXPECT_EQ(call.arguments[1].variable, QLatin1String("@N"));
    EXPECT_TRUE(call.arguments[1].output);
}

TEST(DialectBatches, ControlFlowAndDatabases)
{
    const auto batch = translateUncached(
        "BEGIN TRAN IF EXISTS (select 1 from Billing..tbX) Begin update Station..tbY set a = 1 End "
        "Else Begin select 1 End COMMIT TRANSACTION");
    // BEGIN TRAN, the whole IF with its ELSE, and COMMIT make three statements; the branches hang
    // below the IF and are not counted at the top level.
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_EQ(batch[0].kind, Statement::Kind::BeginTransaction);
    EXPECT_EQ(batch[2].kind, Statement::Kind::Commit);
    const Statement &cond = batch[1];
    EXPECT_EQ(cond.kind, Statement::Kind::If);
    // An IF lists the databases of its condition and its branches together, in the order met:
    // BILLING from the EXISTS, then STATION from the update. The nested update lists STATION
    // alone.
    EXPECT_EQ(cond.databases, (QStringList{"BILLING", "STATION"}));
    ASSERT_EQ(cond.body.size(), 1u);
    EXPECT_EQ(cond.body[0].kind, Statement::Kind::Block);
    ASSERT_EQ(cond.body[0].body.size(), 1u);
    EXPECT_EQ(cond.body[0].body[0].kind, Statement::Kind::Command);
    EXPECT_EQ(cond.body[0].body[0].databases, QStringList{"STATION"});
    ASSERT_EQ(cond.elseBody.size(), 1u);
    EXPECT_EQ(cond.elseBody[0].body[0].kind, Statement::Kind::Query);
}

TEST(DialectBatches, CommentedTailAndOptionsAreIgnored)
{
    const auto batch =
        translateUncached("SET NOCOUNT ON; Update Radiology..tbF Set A = '1' Where B = 'x'/* and C = 'y'*/");
    // SET NOCOUNT ON leaves no statement behind, so the update is the first and only one.
    ASSERT_EQ(batch.size(), 1u);
    // The database prefix is gone from the SQL, the keywords are in upper case, and the comment
    // touching the last literal is dropped without disturbing it.
    EXPECT_EQ(batch[0].sql, QLatin1String("UPDATE tbF SET A = '1' WHERE B = 'x'"));
}

TEST(DialectBatches, SyntaxErrorsCarryTheServersNumber)
{
    for (const char *bad : {"select (1", "select 'abc", "select * from t where", "selec 1 from",
                            "IF EXISTS (select 1)", "PRINT"}) {
        try {
            translateUncached(QString::fromUtf8(bad));
            // Reached only when nothing was thrown; without it, a malformed batch that translated
            // quietly would pass.
            ADD_FAILURE() << "no error for " << bad;
        } catch (const platform::DbError &e) {
            EXPECT_TRUE(e.Number() == 102 || e.Number() == 105) << bad << ": " << e.Number();
        }
    }
}

TEST(DialectBatches, LongTextsKeepEveryApostrophe)
{
    // A saved result: far longer than any text the translation keeps, with
    // apostrophes at its ends, doubled and next to each other.
    QString value = QStringLiteral("'start ");
    while (value.size() < 200000)
        value += QStringLiteral("Jos\\'e9 O'Brien's ''x'' {\\rtf1 line} ");
    value += QStringLiteral("end'");
    QString quotedValue = value;
    // Doubling happens before the outer quotes are added. The leading apostrophe of 'start thus
    // becomes two and the literal opens with three, the hardest spot for a scanner looking for the
    // closing quote.
    quotedValue.replace(QLatin1Char('\''), QLatin1String("''"));
    const QString literal = QLatin1Char('\'') + quotedValue + QLatin1Char('\'');

    // The long literal sits between two short arguments, so losing its end would also upset the
    // count or the last value. N'''' is a text of one apostrophe.
    const auto call = translateUncached(QStringLiteral("RADIOLOGY..spRadio_Save 'a', ") + literal +
                                        QStringLiteral(", N''''"));
    ASSERT_EQ(call.size(), 1u);
    ASSERT_EQ(call[0].arguments.size(), 3u);
    EXPECT_EQ(call[0].arguments[1].value.toString(), value);
    EXPECT_EQ(call[0].arguments[2].value.toString(), QLatin1String("'"));

    const QString update =
        QStringLiteral("UPDATE Radiology..tbF SET A = ") + literal + QStringLiteral(", B = '' WHERE C = 'x'");
    // The second pass repeats the same text, so whatever the first pass left in the cache must
    // give the same SQL, long literal included.
    for (int pass = 0; pass < 2; ++pass) {
        // Dereferencing copies the batch, so it stays valid after the temporary shared pointer is
        // gone.
        const auto batch = *server::dialect::translate(update, nullptr);
        ASSERT_EQ(batch.size(), 1u);
        EXPECT_EQ(batch[0].sql,
                  QStringLiteral("UPDATE tbF SET A = ") + literal + QStringLiteral(", B = '' WHERE C = 'x'"));
    }

    try {
        translateUncached(QStringLiteral("select 'ab''c"));
        ADD_FAILURE() << "no error for an unclosed text";
    } catch (const platform::DbError &e) {
        // The doubled apostrophe does not close the text, so the scan runs to the end of the
        // input; the message then quotes the text with the pair read as one, ab'c.
        EXPECT_EQ(e.Number(), 105);
        EXPECT_EQ(e.Description(),
                  QLatin1String("Unclosed quotation mark after the character string 'ab'c'."));
    }
}

// Every way a batch nests, 10,000 levels deep: refused in the server's own
// words, never read by a recursion that ends the process. Nested as deeply
// as the server allows, the same batch is read.
TEST(DialectBatches, DeepNestingIsRefusedNotOverflowed)
{
    // batch builds the text for a given depth. For CASE and a depth of 2 that is two openings, the
    // 1, then two closings, so the text stays balanced at every depth.
    struct Case {
        const char *name;
        std::function<QString(int)> batch;
    };
    auto repeat = [](const char *text, int n) { return QString::fromLatin1(text).repeated(n); };
    const std::vector<Case> cases = {
        {"parentheses", [&](int n) { return "select " + repeat("(", n) + "1" + repeat(")", n); }},
        {"BEGIN ... END", [&](int n) { return repeat("begin ", n) + "select 1 " + repeat("end ", n); }},
        {"IF", [&](int n) { return repeat("if 1 = 1 ", n) + "select 1"; }},
        {"WHILE", [&](int n) { return repeat("while 1 = 0 ", n) + "select 1"; }},
        {"IF ... ELSE", [&](int n) { return repeat("if 1 = 0 select 0 else ", n) + "select 1"; }},
        {"CASE",
         [&](int n) {
             return "select " + repeat("case when 1 = 1 then ", n) + "1" + repeat(" else 0 end", n);
         }},
        {"CASE in a condition",
         [&](int n) {
             // Places the nesting inside an IF condition, so the limit has to hold there as well
             // as in a select list.
             return "if " + repeat("case when 1 = 1 then ", n) + "1" + repeat(" end", n) + " = 1 select 1";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            translateUncached(c.batch(10000));
            ADD_FAILURE() << "no error";
        } catch (const platform::DbError &e) {
            EXPECT_EQ(e.Number(), 191);
            EXPECT_EQ(e.Description(),
                      QLatin1String("Some part of your SQL statement is nested too deeply. "
                                    "Rewrite the query or break it up into smaller queries."));
        }
        // The same builder at 150 levels must translate, which shows that the refusal above came
        // from the depth and not from a malformed text.
        EXPECT_NO_THROW(translateUncached(c.batch(150)));
    }
}

TEST(DialectCache, SameTextTranslatedOnceAcrossThreads)
{
    const QString text = QStringLiteral("select top 1 * from Radiology..tbCacheProbe");
    // Sized before the threads start: each thread writes its own element and the vector does not
    // reallocate, so the writes need no lock.
    std::vector<std::shared_ptr<const server::dialect::Batch>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < seen.size(); ++k)
        threads.emplace_back([&, k] { seen[k] = server::dialect::translate(text); });
    // Joining makes every write to seen visible here before the elements are read.
    for (auto &t : threads)
        t.join();
    const auto again = server::dialect::translate(text);
    // Only the SQL is compared, so threads that translate at the same moment may each hold their
    // own batch.
    for (const auto &b : seen)
        EXPECT_EQ((*b)[0].sql, (*again)[0].sql);
    // Equal addresses mean the cached batch was handed out again. Because again keeps it alive, a
    // new batch could not happen to take the same address.
    EXPECT_EQ(server::dialect::translate(text).get(), again.get());
}

// GoogleTest ties a suite name to one fixture class, so an empty subclass gives these tests their
// own suite name on the shared fixture.
class DialectErrors : public DialectFixture {};

TEST_F(DialectErrors, ConversionFailuresGiveTheServersNumbers)
{
    // The rows rely on request R1 having the last name Cruz and a Qty of 1, which makes Qty / (Qty
    // - 1) divide by zero. A double-quoted "Cruz" must be refused as an unknown column, although
    // SQLite by itself can fall back to reading such a name as a text.
    struct {
        const char *tsql;
        long number;
        const char *message;
    } cases[] = {
        {"select LastName + 1 from Radiology..tbRequests where RequestNum = 'R1'", 245,
         "Conversion failed when converting the varchar value 'Cruz' to data type int."},
        {"select cast('abc' as int)", 245,
         "Conversion failed when converting the varchar value 'abc' to data type int."},
        {"select convert(datetime, '13/45/2026')", 241,
         "Conversion failed when converting date and/or time from character string."},
        {"select left('abc', -1)", 536, "Invalid length parameter passed to the left function."},
        {"select Qty / (Qty - 1) from Radiology..tbRequests where RequestNum = 'R1'", 8134,
         "Divide by zero error encountered."},
        {"select count(*) from Radiology..tbRequests where TransDate = 'abc'", 241,
         "Conversion failed when converting date and/or time from character string."},
        {"select count(*) from Radiology..tbRequests where TransDate between '12/1/2026' and '12/32/2026'",
         241, "Conversion failed when converting date and/or time from character string."},
        {"select count(*) from Radiology..tbRequests where TransDate in ('12/1/2026', 'abc')", 241,
         "Conversion failed when converting date and/or time from character string."},
        {"select [NoSuch] from Radiology..tbRequests", 207, "Invalid column name 'NoSuch'."},
        {"select \"Cruz\" from Radiology..tbRequests", 207, "Invalid column name 'Cruz'."},
        {"select count(*) from Radiology..tbRequests A where A.LastName = \"Cruz\"", 207,
         "Invalid column name 'Cruz'."},
        {"select cast('1.2.3' as money)", 235,
         "Cannot convert a char value to money. The char value has incorrect syntax."},
        {"select Amount / 0 from Radiology..tbRequests where RequestNum = 'R1'", 8134,
         "Divide by zero error encountered."},
    };
    for (const auto &c : cases) {
        try {
            run(QString::fromUtf8(c.tsql));
            ADD_FAILURE() << "no error for " << c.tsql;
        } catch (const platform::DbError &e) {
            EXPECT_EQ(e.Number(), c.number) << c.tsql;
            EXPECT_EQ(e.Description().toStdString(), c.message) << c.tsql;
        }
    }
}

TEST_F(DialectErrors, UnknownDatePartIsRejected)
{
    EXPECT_THROW(run("select datediff(fortnight, getdate(), getdate())"), platform::DbError);
}

class DialectStorage : public DialectFixture {};

TEST_F(DialectStorage, DateTextsAreStoredInOneFormAndCompareAsDates)
{
    // The engine normalises values written into DATETIME columns with this
    // function (a trigger per column); here it is applied by hand.
    exec("CREATE TABLE tbDates (Id INTEGER, D DATETIME COLLATE RADDATE)");
    // Six spellings of the same minute, 2:05 PM on 1 December 2026, with two-digit and four-digit
    // years, 12-hour and 24-hour clocks and a month name.
    const char *forms[] = {"12/1/2026 2:05 PM",   "2026-12-01T14:05:00.000", "20261201 14:05",
                           "Dec  1 2026  2:05PM", "12/01/2026 14:05:00.000", "12/1/26 2:05:00 pm"};
    int id = 0;
    for (const char *form : forms)
        exec(QStringLiteral("INSERT INTO tbDates VALUES (%1, rad_datetime('%2'))")
                 .arg(++id)
                 .arg(QLatin1String(form)));
    EXPECT_EQ(value("SELECT DISTINCT D FROM tbDates"), QStringLiteral("2026-12-01 14:05:00.000"));
    // An empty text becomes midnight on 1 January 1900, as in SQL Server, and not NULL.
    exec("INSERT INTO tbDates VALUES (99, rad_datetime(''))");
    EXPECT_EQ(value("SELECT D FROM tbDates WHERE Id = 99"), QStringLiteral("1900-01-01 00:00:00.000"));
    // Counts the six spellings and leaves out row 99, so the literal is compared as a date.
    EXPECT_EQ(run("select count(*) from Radiology..tbDates where D = '12/1/2026 2:05 PM'"),
              QStringLiteral("6"));
}

TEST_F(DialectStorage, BitsAreStoredAsZeroOrOne)
{
    run("update Radiology..tbRequests set isStat = convert(bit, 'False') where RequestNum = 'R1'");
    EXPECT_EQ(value("SELECT isStat FROM tbRequests WHERE RequestNum = 'R1'"), QStringLiteral("0"));
}

TEST_F(DialectStorage, DateRangeOnDateColumnUsesItsIndex)
{
    // The convert around TransDate cannot be answered from an index on the plain column, so the
    // BETWEEN has to remain in a form that can.
    const auto batch = server::dialect::translate(
        "select top 50 RequestNum from Radiology..tbRequests A with (nolock) where A.TransDate between "
        "'12/1/2026' and "
        "'12/1/2026  23:59:59.99' and convert(date, A.TransDate, 101) <= '12/1/2026' order by A.TransDate");
    const QString plan = value(QStringLiteral("EXPLAIN QUERY PLAN ") + (*batch)[0].sql);
    EXPECT_TRUE(plan.contains(QLatin1String("USING INDEX ixRequestsDate"))) << plan.toStdString();
}

TEST_F(DialectStorage, DateLiteralsComparedWithDateColumnsAreReadOnceAtTranslation)
{
    const auto batch = server::dialect::translate(
        "select count(*) from Radiology..tbRequests A where A.TransDate >= '12/1/2026' and A.TransDate < "
        "'12/2/2026 8:00 AM'",
        catalogue.get());
    const QString sql = (*batch)[0].sql;
    // The rows compare stored forms byte for byte; no literal is read per row.
    EXPECT_TRUE(sql.contains(QLatin1String("'2026-12-01 00:00:00.000'"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QLatin1String("'2026-12-02 08:00:00.000'"))) << sql.toStdString();
    // The original spelling must be gone entirely; a leftover would mean that a literal is still
    // converted while the query runs.
    EXPECT_FALSE(sql.contains(QLatin1String("12/1/2026"))) << sql.toStdString();
    const QString plan = value(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    // Both bounds appear in the index search, so SQLite seeks to the range and stops at its end.
    // The plan prints > for >= as well.
    EXPECT_TRUE(plan.contains(QLatin1String("INDEX ixRequestsDate (TransDate>? AND TransDate<?)")))
        << plan.toStdString();
    EXPECT_EQ(value(sql), QStringLiteral("2"));
}

TEST_F(DialectStorage, MoneySumsAreExactToFourDecimals)
{
    exec("CREATE TABLE tbPay (Amount MONEY)");
    for (int k = 0; k < 1000; ++k)
        exec("INSERT INTO tbPay VALUES (0.1), (0.0001)");
    // 1000 times 0.1 plus 1000 times 0.0001 is 100 + 0.1 = 100.1. Adding binary fractions one by
    // one would drift, and comparing inside SQL keeps rounding on output from hiding it.
    EXPECT_EQ(value("SELECT sum(Amount) = 100.1 FROM tbPay"), QStringLiteral("1"));
    // A sum over no rows stays NULL and does not turn into zero.
    EXPECT_EQ(value("SELECT sum(Amount) FROM tbPay WHERE 0"), QStringLiteral("NULL"));
    // Sums of plain integers must remain integers, so the exact money sum may not change their
    // type.
    EXPECT_EQ(value("SELECT typeof(sum(x)) FROM (SELECT 1 AS x UNION ALL SELECT 2)"),
              QStringLiteral("integer"));
}

} // namespace
} // namespace dialect_test
