// Values as the server keeps them, whatever form they were written in, and
// the server's functions that return tables.
#include "support/server_fixture.h"
#include "support/workstation_zone.h"

#include "server/dialect/dialect.h"
#include "server/engine/layout.h"
#include "server/engine/server.h"

#include <sqlite3.h>

using platform::DbError;
using servertest::ServerFixture;
using servertest::testOptions;
using servertest::writeFiles;

namespace {

// The text SQLite holds, not the value the recordset makes of it.
QString stored(server::Session &session, const QString &nativeSql, const QString &database)
{
    // Tables written <DATABASE>.<table>, as the server's file names them.
    const QString sql = server::engine::storedNamesIn(nativeSql, database);
    sqlite3_stmt *st = nullptr;
    // A failed prepare is reported but does not end the helper: the statement stays null, the loop
    // reads no row and the result is empty.
    EXPECT_EQ(sqlite3_prepare_v2(session.handle(), sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(session.handle());
    QStringList rows;
    // Only the first column is read, so a query that wants several values joins them into one. A
    // NULL gives an empty piece, which is why queries that may meet one name it with ifnull.
    while (sqlite3_step(st) == SQLITE_ROW)
        rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return rows.join(QLatin1Char(';'));
}

QString firstText(server::EmbeddedConnection &db, const QString &tsql)
{
    // Rows are joined with semicolons, and this keeps what stands before the first. A value that
    // itself holds a semicolon would be cut short.
    return servertest::allText(db.Execute(tsql)).section(QLatin1Char(';'), 0, 0);
}

// Fixes the server's clock, so that GETDATE() gives a known moment that can be compared with dates
// written as text.
class StoredForms : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        server::dialect::setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
    }
};

TEST_F(StoredForms, DatesAreStoredInOneFormWhateverLiteralTheyCameFrom)
{
    // Six spellings of 4 March 2026, 05:06:07, the moment the fixed clock gives. The month comes
    // first in 03/04, and the two-digit year 26 means 2026.
    for (const char *value : {"'03/04/2026 5:06:07 AM'", "'2026-03-04T05:06:07.000'", "GETDATE()",
                              "'20260304 05:06:07'", "'Mar  4 2026  5:06:07AM'", "'3/4/26 05:06:07'"})
        db->Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbPatient (Name, Born) VALUES ('X', %1)")
                        .arg(QLatin1String(value)));
    // Writes a date by UPDATE as well, since the inserts above say nothing about how a changed row
    // is stored.
    db->Execute(
        QStringLiteral("UPDATE RADIOLOGY..tbPatient SET Born = '03/04/2026 05:06:07' WHERE PatientID = 1"));
    // DISTINCT folds equal texts into one, so a single result proves that the rows agree. One
    // stored differently would add a second piece after a semicolon.
    EXPECT_EQ(stored(*db->session(),
                     QStringLiteral("SELECT DISTINCT CAST(Born AS TEXT) FROM RADIOLOGY.tbPatient"),
                     QStringLiteral("RADIOLOGY")),
              QStringLiteral("2026-03-04 05:06:07.000"));
}

// A date alone given to the server (a loader's or a procedure's value) is
// stored at its midnight, also on a day the workstation's zone skipped it
// (Manila's clocks went from 00:00 to 01:00 on 28 March 1977), where the
// date's own conversion stored 01:00.
TEST_F(StoredForms, ADateAloneIsStoredAtItsMidnightOnADayTheZoneSkippedIt)
{
    // The zone has to be in force before the date is bound, and this object holds it for the rest
    // of the test.
    const WorkstationZone manila("Asia/Manila");
    auto insert = db->session()->prepareNative(server::engine::storedNamesIn(
        QStringLiteral("INSERT INTO RADIOLOGY.tbPatient (Name, Born) VALUES ('X', ?)"),
        QStringLiteral("RADIOLOGY")));
    // Binds a QDate, which has no time of day, so the server itself has to supply the midnight.
    insert->run({QDate(1977, 3, 28)});
    EXPECT_EQ(stored(*db->session(), QStringLiteral("SELECT CAST(Born AS TEXT) FROM RADIOLOGY.tbPatient"),
                     QStringLiteral("RADIOLOGY")),
              QStringLiteral("1977-03-28 00:00:00.000"));
    // Reading must keep the midnight too. Style 101 gives the date and 108 the time, so a shift
    // made on the way out would show as 01:00:00.
    EXPECT_EQ(firstText(*db, QStringLiteral(
                                 "SELECT CONVERT(varchar, Born, 101) + ' ' + CONVERT(varchar, Born, 108) "
                                 "FROM RADIOLOGY..tbPatient")),
              QStringLiteral("03/28/1977 00:00:00"));
}

TEST_F(StoredForms, ConvertStylesGiveTheServersTextForStoredValues)
{
    // An afternoon time and a day below 10 tell the styles apart: 1:05PM against 13:05:09, and a
    // padded day against one with a zero.
    db->Execute(
        QStringLiteral("INSERT INTO RADIOLOGY..tbPatient (Name, Born) VALUES ('X', '1/2/2019 1:05:09 PM')"));
    // For 2 January, style 101 gives 01/02/2019 and 103 turns it to 02/01/2019. Style 12 is 112
    // with a two-digit year, 190102. The length cuts the text: varchar(10) leaves only the date of
    // style 120.
    EXPECT_EQ(
        firstText(*db, QStringLiteral(
                           "select convert(varchar, Born, 100), convert(varchar, Born, 101), "
                           "convert(varchar(10), Born, 101), convert(varchar, Born, 103), convert(varchar, "
                           "Born, 108), convert(varchar, Born, 110), convert(varchar, Born, 112), "
                           "convert(varchar(19), Born, 120), convert(varchar, Born, 8), convert(varchar, "
                           "Born, 12), convert(varchar(10), Born, 120) from Radiology..tbPatient")),
        QStringLiteral("Jan  2 2019  1:05PM|01/02/2019|01/02/2019|02/01/2019|13:05:09|01-02-2019|20190102|"
                       "2019-01-02 13:05:09|13:05:09|190102|2019-01-02"));
}

TEST_F(StoredForms, TextThatIsNoDateIsTheServersConversionError)
{
    try {
        // 13/13 is no date whether the month or the day is read first, so no reading order can
        // rescue it.
        db->Execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbPatient (Name, Born) VALUES ('X', '13/13/2026')"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        // 241 is the number SQL Server gives when text cannot be converted to a date.
        EXPECT_EQ(e.Number(), 241);
    }
    // The statement must fail as a whole. Keeping the row with an empty or raw Born would count 1.
    EXPECT_EQ(firstText(*db, QStringLiteral("SELECT COUNT(*) FROM Radiology..tbPatient")),
              QStringLiteral("0"));
}

TEST_F(StoredForms, MoneyIsStoredToFourDecimals)
{
    // The amounts are bound as doubles, so they reach the table without passing through the text
    // of a statement.
    auto st = db->session()->prepareNative(
        QStringLiteral("INSERT INTO RADIOLOGY.tbPatient (Name, Balance) VALUES ('X', ?1)"),
        {QStringLiteral("RADIOLOGY")});
    // A total computed in floating point by a loader, and too many decimals.
    st->run({0.1 + 0.2});
    // Rounded at the fourth decimal, 12.34567 becomes 12.3457. Cutting it off would give 12.3456
    // and miss the comparison below.
    st->run({12.34567});
    // As a double 0.1 + 0.2 is 0.30000000000000004, which does not equal 0.3 until it is rounded.
    // Both rows are found only if both were rounded when stored.
    EXPECT_EQ(
        firstText(*db, QStringLiteral("SELECT COUNT(*) FROM Radiology..tbPatient WHERE Balance = 0.3 OR "
                                      "Balance = 12.3457")),
        QStringLiteral("2"));
}

// An existing data folder whose values were written in other forms (as the
// rule of older programs let them be) is brought to the one form when it is
// opened, and keeps every row.
TEST(StoredFormsUpgrade, OldRowsAreRewrittenInPlaceAndNothingIsLost)
{
    QTemporaryDir dir;
    const QString schema = dir.path() + QStringLiteral("/schema");
    const QString data = dir.path() + QStringLiteral("/data");
    writeFiles(schema, {{QStringLiteral("PATIENT_DATA/001_base.sql"),
                         QStringLiteral("CREATE TABLE tbMaster (HospNum TEXT PRIMARY KEY, BirthDate DATETIME "
                                        "COLLATE RADDATE, Deposit MONEY);")}});
    // Builds the folder and closes it at once, so that the file can be changed below without the
    // server.
    server::Server::open(data, testOptions(schema));
    {
        // What an older program left behind: no rule, values as written.
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open((data + QStringLiteral("/server.db")).toUtf8().constData(), &raw), SQLITE_OK);
        // The triggers go first, because they would apply the rule to the rows being inserted. H1
        // and H2 hold the same day in two forms, H3 holds text that is neither a date nor an
        // amount, and H4 holds nothing.
        const char *sql =
            "DROP TRIGGER \"rad_dt_i_PATIENT_DATA.tbMaster\"; DROP TRIGGER "
            "\"rad_dt_u_PATIENT_DATA.tbMaster\";"
            "INSERT INTO \"PATIENT_DATA.tbMaster\" VALUES ('H1', '1/2/2019', 0.30000000000000004),"
            " ('H2', '2019-01-02T00:00:00.000', 150), ('H3', 'unknown', 'n/a'), ('H4', NULL, NULL);";
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
        // SQLite allocates the message, so the caller frees it. It is null after success, and
        // freeing null does nothing.
        sqlite3_free(error);
        sqlite3_close(raw);
    }
    // This open meets both old values and missing triggers. It has to rewrite the rows and put the
    // rule back.
    auto srv = server::Server::open(data, testOptions(schema));
    auto session = srv->openSession();
    // H1 and H2 end with the same date text, and 0.30000000000000004 becomes 0.3. What cannot be
    // converted, unknown and n/a, stays as it was and does not stop the upgrade. Without ifnull
    // the NULLs of H4 would make its whole line NULL.
    EXPECT_EQ(
        stored(*session,
               QStringLiteral("SELECT HospNum || '|' || ifnull(CAST(BirthDate AS TEXT), 'NULL') || '|' || "
                              "ifnull(CAST(Deposit AS TEXT), 'NULL') FROM PATIENT_DATA.tbMaster ORDER BY 1"),
               QStringLiteral("PATIENT_DATA")),
        QStringLiteral("H1|2019-01-02 00:00:00.000|0.3;H2|2019-01-02 00:00:00.000|150;H3|unknown|n/a;"
                       "H4|NULL|NULL"));
    // The rule is back for what is written from now on.
    session->execute(QStringLiteral(
        "INSERT INTO Patient_Data..tbMaster (HospNum, BirthDate) VALUES ('H5', '12/31/2026')"));
    EXPECT_EQ(stored(*session,
                     QStringLiteral(
                         "SELECT CAST(BirthDate AS TEXT) FROM PATIENT_DATA.tbMaster WHERE HospNum = 'H5'"),
                     QStringLiteral("PATIENT_DATA")),
              QStringLiteral("2026-12-31 00:00:00.000"));
}

// Adds a small table function to the fixture's server, so that calls, joins and argument checks
// can be tried without depending on a real one.
class TableFunctions : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        db->Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbPatient (Name) VALUES ('O''Neil'), ('Ada')"));
        // Each letter of a text with its place: enough to show rows, joins and
        // arguments.
        db->embeddedServer()->procedures().addTableFunction(
            QStringLiteral("LABORATORY.dbo.fn_TestLetters"), {QStringLiteral("@Text varchar(50)")},
            {QStringLiteral("Place"), QStringLiteral("Letter")},
            [](server::ProcedureContext &, const QVariantList &args) {
                // Each row gives its values in the order the columns were declared, Place and then
                // Letter. Places count from 1, so 'abc' gives (1, a), (2, b), (3, c), and an empty
                // text gives no rows.
                server::ResultSet rs;
                const QString text = args.value(0).toString();
                for (qsizetype i = 0; i < text.size(); ++i)
                    rs.rows.push_back({qlonglong(i + 1), QString(text.at(i))});
                return rs;
            });
    }
};

TEST_F(TableFunctions, AreSelectedFromAndJoinedLikeTables)
{
    // Counting and taking the maximum over 'abc' shows that all three rows arrive: 3 rows, the
    // highest letter being c.
    EXPECT_EQ(firstText(*db, QStringLiteral(
                                 "select count(*), max(Letter) from LABORATORY.dbo.fn_TestLetters('abc')")),
              QStringLiteral("3|c"));
    // The function is called here without its owner and under an alias. The condition on Place
    // works on the function's rows and leaves the second letter of 'xyz'.
    EXPECT_EQ(
        firstText(*db, QStringLiteral(
                           "select L.Letter from Laboratory..fn_TestLetters('xyz') L where L.Place = 2")),
        QStringLiteral("y"));
    // Joined to a table.
    const platform::Recordset rs = db->Execute(QStringLiteral(
        "select p.Name, L.Place from Radiology..tbPatient p inner join laboratory.dbo.fn_TestLetters('ZA') L "
        "on left(p.Name, 1) = L.Letter order by p.Name"));
    // 'ZA' gives (1, Z) and (2, A). Ada begins with A and meets place 2. O'Neil meets neither
    // letter, so the inner join drops him and one row is left.
    ASSERT_EQ(rs.Rows().size(), 1u);
    EXPECT_EQ(platform::valueText(rs.Rows()[0][0]), QStringLiteral("Ada"));
    EXPECT_EQ(platform::valueText(rs.Rows()[0][1]), QStringLiteral("2"));
}

TEST_F(TableFunctions, WrongNumberOfValuesIsTheServersError)
{
    // The function declares one parameter, so none is too few and two are too many. Both numbers
    // and texts are SQL Server's, and the text names the function without its database and owner.
    const struct {
        const char *sql;
        long number;
        const char *message;
    } cases[] = {
        {"select * from LABORATORY.dbo.fn_TestLetters()", 313,
         "An insufficient number of arguments were supplied for the procedure or function fn_TestLetters."},
        {"select * from LABORATORY.dbo.fn_TestLetters('a', 'b')", 8144,
         "Procedure or function fn_TestLetters has too many arguments specified."},
    };
    for (const auto &c : cases) {
        try {
            db->Execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "no error for " << c.sql;
        } catch (const DbError &e) {
            EXPECT_EQ(e.Number(), c.number) << c.sql;
            EXPECT_EQ(e.Description().toStdString(), c.message) << c.sql;
        }
    }
}

TEST_F(TableFunctions, ScalarFunctionsWithParametersCheckTheirCount)
{
    // Registered with one parameter and no list of columns: a function of this kind returns a
    // single value, usable wherever an expression is.
    db->embeddedServer()->procedures().addFunction(
        QStringLiteral("RADIOLOGY.dbo.fn_TestTwice"), {QStringLiteral("@Value int")},
        [](server::ProcedureContext &, const QVariantList &args) -> QVariant {
            return args.value(0).toLongLong() * 2;
        });
    EXPECT_EQ(firstText(*db, QStringLiteral("select Radiology.dbo.fn_TestTwice(21)")), QStringLiteral("42"));
    try {
        db->Execute(QStringLiteral("select Radiology.dbo.fn_TestTwice(1, 2)"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        // A value too many gives the same number for a scalar function as for a table function.
        EXPECT_EQ(e.Number(), 8144);
    }
}

} // namespace
