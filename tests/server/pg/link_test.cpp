// The link to the department server: values of every type reach PostgreSQL
// and come back as the program reads them, errors carry the hospital
// server's numbers and name the server, a lost connection is one statement's
// error, and text put into SQL by the quoting helper stays text.

#include "platform/database/database.h"
#include "platform/vb/currency.h"
#include "server/pg/link.h"
#include "server/pg/schema.h"
#include "server/schema/upgrade.h"
#include "support/pg_test.h"

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <optional>

namespace {

using platform::Currency;
using platform::DbError;
using platform::FieldType;
using server::pg::Link;
using server::pg::Settings;

class PgLink : public ::testing::Test {
protected:
    pgtest::Database db;
    Link link{db.settings()};

    // The one value of a one-row, one-column statement.
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        const server::ResultSet r = link.exec(sql, params);
        if (r.rows.size() != 1 || r.fields.size() != 1) {
            ADD_FAILURE() << "expected one value from " << qPrintable(sql);
            return {};
        }
        return r.rows[0][0];
    }

    // The error a statement raises; fails the test when it raises none.
    static std::optional<DbError> errorOf(Link &l, const QString &sql, const QVariantList &params = {})
    {
        try {
            l.exec(sql, params);
        } catch (const DbError &e) {
            return e;
        }
        ADD_FAILURE() << "no error from " << qPrintable(sql);
        return std::nullopt;
    }
};

QVariant money(const char *text)
{
    return QVariant::fromValue(*Currency::parse(QString::fromLatin1(text)));
}

struct RoundTrip {
    const char *name;
    const char *column; // its type, as the schema writes it
    QVariant sent;
    QVariant expected; // what comes back (sent, when invalid)
    FieldType type;
};

TEST_F(PgLink, EveryTypeComesBackAsTheProgramReadsIt)
{
    const QDateTime withMilliseconds(QDate(2026, 12, 1), QTime(14, 5, 9, 123));
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(char(i));
    const RoundTrip cases[] = {
        {"integer beyond a double's precision",
         "bigint",
         qlonglong(9007199254740993LL),
         {},
         FieldType::Integer},
        {"negative int", "bigint", int(-42), qlonglong(-42), FieldType::Integer},
        {"a bit column reads as a truth value", "smallint", 1, true, FieldType::Boolean},
        {"double", "double precision", 0.1, {}, FieldType::Double},
        {"tiny double", "double precision", 1e-300, {}, FieldType::Double},
        {"money with four decimals", "numeric(19,4)", money("12345678901234.5678"), {}, FieldType::Currency},
        {"negative money", "numeric(19,4)", money("-0.0001"), {}, FieldType::Currency},
        {"decimal column reads as a double", "numeric(9,6)", 1.234567, {}, FieldType::Double},
        {"timestamp with milliseconds", "timestamp(3)", withMilliseconds, {}, FieldType::DateTime},
        {"midnight", "timestamp(3)", QDateTime(QDate(1900, 1, 1), QTime(0, 0)), {}, FieldType::DateTime},
        {"date as timestamp", "timestamp(3)", QDate(2026, 2, 28), QDateTime(QDate(2026, 2, 28), QTime(0, 0)),
         FieldType::DateTime},
        {"apostrophe", "text", QStringLiteral("O'Neil"), {}, FieldType::Text},
        {"backslashes", "text", QStringLiteral("C:\\new\\table \\' \\\\"), {}, FieldType::Text},
        {"unicode", "text", QStringLiteral("Ñoño Müller 日本語 🩻"), {}, FieldType::Text},
        {"empty text is not null", "text", QStringLiteral(""), {}, FieldType::Text},
        {"text cannot hold a NUL: it is left out", "text",
         QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("ab"), FieldType::Text},
        {"bytes with NUL and every value", "bytea", allBytes, {}, FieldType::Binary},
        {"true into a bit column", "smallint", true, {}, FieldType::Boolean},
        {"false into a bit column", "smallint", false, {}, FieldType::Boolean},
        {"null text", "text", QVariant(), {}, FieldType::Text},
        {"null number", "bigint", QVariant(), {}, FieldType::Integer},
        {"null money", "numeric(19,4)", QVariant(), {}, FieldType::Currency},
        {"null date", "timestamp(3)", QVariant(), {}, FieldType::DateTime},
        {"null bytes", "bytea", QVariant(), {}, FieldType::Binary},
    };
    int n = 0;
    for (const RoundTrip &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QStringLiteral("t%1").arg(++n);
        link.exec(QStringLiteral("CREATE TABLE %1 (v %2)").arg(table, QLatin1String(c.column)));
        long affected = -1;
        link.exec(QStringLiteral("INSERT INTO %1 VALUES ($1)").arg(table), {c.sent}, &affected);
        EXPECT_EQ(affected, 1);
        const server::ResultSet r = link.exec(QStringLiteral("SELECT v AS \"Value\" FROM %1").arg(table));
        ASSERT_EQ(r.rows.size(), 1u);
        ASSERT_EQ(r.fields.size(), 1u);
        EXPECT_EQ(r.fields[0].name, QStringLiteral("Value"));
        EXPECT_EQ(r.fields[0].type, c.type);
        const QVariant expected = c.expected.isValid() ? c.expected : c.sent;
        const QVariant got = r.rows[0][0];
        if (!expected.isValid()) {
            EXPECT_FALSE(got.isValid()) << "a null came back as " << qPrintable(got.toString());
            continue;
        }
        EXPECT_EQ(got.metaType(), expected.metaType()) << got.metaType().name();
        if (expected.metaType() == QMetaType::fromType<Currency>())
            EXPECT_EQ(got.value<Currency>().raw(), expected.value<Currency>().raw());
        else
            EXPECT_EQ(got, expected) << qPrintable(got.toString());
    }
}

// A numeric expression reads as money when every value of its column fits
// four decimals; one with more reads as a double, whole, never cut to four.
TEST_F(PgLink, DecimalExpressionWithMoreThanFourDecimalsIsNotCut)
{
    struct Case {
        const char *sql;
        FieldType type;
        QVariant first;
    };
    const Case cases[] = {
        {"SELECT 25::numeric / 32", FieldType::Double, 0.78125},
        {"SELECT 1.5::numeric * 3", FieldType::Currency, money("4.5")},
        {"SELECT 12.3400::numeric * 0.5", FieldType::Currency, money("6.17")},
        {"SELECT v FROM (VALUES (1.25::numeric), (0.123456)) t(v)", FieldType::Double, 1.25},
        {"SELECT v FROM (VALUES (NULL::numeric), (2.5)) t(v)", FieldType::Currency, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const server::ResultSet r = link.exec(QString::fromLatin1(c.sql));
        ASSERT_FALSE(r.rows.empty());
        EXPECT_EQ(r.fields[0].type, c.type);
        const QVariant got = r.rows[0][0];
        if (!c.first.isValid()) {
            EXPECT_FALSE(got.isValid());
        } else if (c.type == FieldType::Currency) {
            ASSERT_EQ(got.metaType(), QMetaType::fromType<Currency>());
            EXPECT_EQ(got.value<Currency>(), c.first.value<Currency>());
        } else {
            ASSERT_EQ(got.metaType(), QMetaType::fromType<double>());
            EXPECT_DOUBLE_EQ(got.toDouble(), c.first.toDouble());
        }
    }
    // Every value of the column reads alike.
    const server::ResultSet mixed =
        link.exec(QStringLiteral("SELECT v FROM (VALUES (1.25::numeric), (0.123456)) t(v)"));
    ASSERT_EQ(mixed.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(mixed.rows[1][0].toDouble(), 0.123456);
}

TEST_F(PgLink, MoneyStaysExactThroughArithmetic)
{
    // As doubles, 0.1 + 0.2 is not 0.3; as money it is.
    const QVariant sum = scalar(QStringLiteral("SELECT $1 + $2"), {money("0.1"), money("0.2")});
    ASSERT_EQ(sum.metaType(), QMetaType::fromType<Currency>());
    EXPECT_EQ(sum.value<Currency>(), *Currency::parse(QStringLiteral("0.3")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT $1 + $2 = $3"), {money("0.1"), money("0.2"), money("0.3")}),
              true);
    link.exec(QStringLiteral("CREATE TABLE charges (amount numeric(19,4))"));
    for (const char *a : {"0.1", "0.2", "1234.5678"})
        link.exec(QStringLiteral("INSERT INTO charges VALUES ($1)"), {money(a)});
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(amount) FROM charges")).value<Currency>(),
              *Currency::parse(QStringLiteral("1234.8678")));
}

TEST_F(PgLink, SessionRunsWithStandardStringsAndUnicode)
{
    EXPECT_EQ(scalar(QStringLiteral("SHOW standard_conforming_strings")), QStringLiteral("on"));
    EXPECT_EQ(scalar(QStringLiteral("SHOW client_encoding")), QStringLiteral("UTF8"));
    // The program's name with the release it is (its schema files).
    EXPECT_EQ(scalar(QStringLiteral("SHOW application_name")),
              server::schema::releaseName(server::pg::programLevel()));
    EXPECT_TRUE(
        scalar(QStringLiteral("SHOW application_name")).toString().startsWith(QLatin1String("radiology ")));
    // A backslash in a quoted literal is a plain character.
    EXPECT_EQ(scalar(QStringLiteral("SELECT length('a\\nb')")), qlonglong(4));
    const server::ResultSet r = link.exec(QStringLiteral("SELECT 1 AS \"Código\""));
    ASSERT_EQ(r.fields.size(), 1u);
    EXPECT_EQ(r.fields[0].name, QStringLiteral("Código"));
}

TEST_F(PgLink, RowsAffectedCountsTheRowsChanged)
{
    link.execScript(QStringLiteral("CREATE TABLE r (id bigint PRIMARY KEY, n bigint);"
                                   "INSERT INTO r VALUES (1, 0), (2, 0), (3, 5);"));
    long affected = -1;
    link.exec(QStringLiteral("UPDATE r SET n = n + 1 WHERE n = $1"), {0}, &affected);
    EXPECT_EQ(affected, 2);
    link.exec(QStringLiteral("DELETE FROM r WHERE id > $1"), {100}, &affected);
    EXPECT_EQ(affected, 0);
}

TEST_F(PgLink, ErrorsCarryTheServersNumbersAndWords)
{
    link.execScript(QStringLiteral("CREATE TABLE parent (id bigint PRIMARY KEY);"
                                   "CREATE TABLE child (id bigint PRIMARY KEY, parent bigint NOT NULL "
                                   "REFERENCES parent (id), qty bigint CHECK (qty > 0));"
                                   "INSERT INTO parent VALUES (1);"
                                   "INSERT INTO child VALUES (1, 1, 1);"));
    const struct {
        const char *name;
        const char *sql;
        long number;
    } cases[] = {
        {"duplicate key", "INSERT INTO parent VALUES (1)", 2627},
        {"unknown table", "SELECT * FROM no_such_table", 208},
        {"unknown column", "SELECT no_such_column FROM parent", 207},
        {"missing reference", "INSERT INTO child VALUES (2, 99, 1)", 547},
        {"check refused", "INSERT INTO child VALUES (3, 1, 0)", 547},
        {"null refused", "INSERT INTO child VALUES (4, NULL, 1)", 515},
        {"divide by zero", "SELECT 1 / (SELECT count(*) - 1 FROM parent)", 8134},
        {"syntax", "SELEC 1", 50000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = errorOf(link, QString::fromLatin1(c.sql));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Number(), c.number) << qPrintable(e->Description());
        // The server's refusal is its words alone, as the clerk reads it:
        // where the server is (a socket's folder) tells him nothing.
        EXPECT_FALSE(e->Description().contains(db.settings().describe())) << qPrintable(e->Description());
        EXPECT_FALSE(e->Description().contains(QLatin1String("(server "))) << qPrintable(e->Description());
        EXPECT_EQ(e->Sql(), QString::fromLatin1(c.sql));
        // The link goes on working after the statement's error.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM child")), qlonglong(1));
    }
}

TEST_F(PgLink, ConcurrentUpdateThatCannotBeSerialisedIsTheDeadlockVictimsError)
{
    link.execScript(QStringLiteral("CREATE TABLE counters (name text PRIMARY KEY, n bigint);"
                                   "INSERT INTO counters VALUES ('slip', 1);"));
    Link other(db.settings());
    link.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT n FROM counters")), qlonglong(1));
    other.exec(QStringLiteral("UPDATE counters SET n = n + 1"));
    const auto e = errorOf(link, QStringLiteral("UPDATE counters SET n = n + 1"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), 1205) << qPrintable(e->Description());
    link.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT n FROM counters")), qlonglong(2));
}

TEST_F(PgLink, LostConnectionFailsOneStatementThenReconnects)
{
    link.setSessionScript(QStringLiteral("SET search_path = department, public"));
    // One the server refuses fails the statement it goes before, and is not
    // kept for the next statement or the next connection.
    link.setSessionScript(QStringLiteral("SET no_such_setting = 1"));
    EXPECT_THROW(link.exec(QStringLiteral("SELECT 1")), DbError);
    EXPECT_EQ(scalar(QStringLiteral("SHOW search_path")), QStringLiteral("department, public"));
    link.exec(QStringLiteral("CREATE TABLE kept (v text)"));
    link.exec(QStringLiteral("INSERT INTO kept VALUES ($1)"), {QStringLiteral("before")});
    const QVariant pid = scalar(QStringLiteral("SELECT pg_backend_pid()"));
    Link other(db.settings());
    EXPECT_EQ(other.exec(QStringLiteral("SELECT pg_terminate_backend($1::integer)"), {pid}).rows.at(0).at(0),
              true);

    const auto e = errorOf(link, QStringLiteral("INSERT INTO kept VALUES ('lost')"));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->Description().contains(db.settings().describe())) << qPrintable(e->Description());
    EXPECT_TRUE(link.lost());
    EXPECT_FALSE(link.inTransaction());

    // The next statement connects again, with the session as it was set.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(v, ',') FROM kept")), QStringLiteral("before"));
    EXPECT_FALSE(link.lost());
    EXPECT_NE(scalar(QStringLiteral("SELECT pg_backend_pid()")), pid);
    EXPECT_EQ(scalar(QStringLiteral("SHOW search_path")), QStringLiteral("department, public"));
    EXPECT_EQ(scalar(QStringLiteral("SHOW standard_conforming_strings")), QStringLiteral("on"));
}

TEST_F(PgLink, TransactionLostWithTheConnectionSavesNothingOfIt)
{
    link.exec(QStringLiteral("CREATE TABLE slips (n bigint)"));
    Link other(db.settings());
    const auto cutOff = [&] {
        other.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                  "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    };
    const auto stored = [&] { return other.exec(QStringLiteral("SELECT count(*) FROM slips")).rows[0][0]; };

    // A caller that goes on after the error: what it sends is refused, not
    // saved one statement at a time outside its transaction.
    link.exec(QStringLiteral("BEGIN"));
    link.exec(QStringLiteral("INSERT INTO slips VALUES (1)"));
    cutOff();
    EXPECT_EQ(errorOf(link, QStringLiteral("INSERT INTO slips VALUES (2)"))->Number(), 11);
    const auto refused = errorOf(link, QStringLiteral("INSERT INTO slips VALUES (3)"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Number(), 3902);
    EXPECT_TRUE(refused->Description().contains(QStringLiteral("nothing of it was saved")));
    EXPECT_EQ(errorOf(link, QStringLiteral("COMMIT"))->Number(), 3902);
    EXPECT_EQ(stored(), qlonglong(0));
    // After the COMMIT's error the link works again.
    link.exec(QStringLiteral("INSERT INTO slips VALUES (4)"));
    EXPECT_EQ(stored(), qlonglong(1));

    // A caller that rolls back goes on at once.
    link.exec(QStringLiteral("BEGIN"));
    link.exec(QStringLiteral("INSERT INTO slips VALUES (5)"));
    cutOff();
    EXPECT_EQ(errorOf(link, QStringLiteral("INSERT INTO slips VALUES (6)"))->Number(), 11);
    link.exec(QStringLiteral("ROLLBACK"));
    link.exec(QStringLiteral("INSERT INTO slips VALUES (7)"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(n::text, ',' ORDER BY n) FROM slips")),
              QStringLiteral("4,7"));

    // A COMMIT that meets the loss cannot tell what became of its
    // transaction, and says so; the caller's transaction is over either way.
    link.exec(QStringLiteral("BEGIN"));
    link.exec(QStringLiteral("INSERT INTO slips VALUES (10)"));
    cutOff();
    const auto commit = errorOf(link, QStringLiteral("COMMIT"));
    ASSERT_TRUE(commit);
    EXPECT_EQ(commit->Number(), platform::ErrCommitEndNotKnown);
    EXPECT_TRUE(commit->Description().contains(QStringLiteral("not known")))
        << qPrintable(commit->Description());
    link.exec(QStringLiteral("DELETE FROM slips WHERE n = 10"));

    // Outside a transaction a lost connection costs one statement only.
    cutOff();
    EXPECT_EQ(errorOf(link, QStringLiteral("INSERT INTO slips VALUES (8)"))->Number(), 11);
    link.exec(QStringLiteral("INSERT INTO slips VALUES (9)"));
    EXPECT_EQ(stored(), qlonglong(3));
}

TEST_F(PgLink, TransactionStateFollowsTheServer)
{
    EXPECT_FALSE(link.inTransaction());
    link.exec(QStringLiteral("BEGIN"));
    EXPECT_TRUE(link.inTransaction());
    link.exec(QStringLiteral("CREATE TABLE x (v bigint)"));
    link.exec(QStringLiteral("ROLLBACK"));
    EXPECT_FALSE(link.inTransaction());
    EXPECT_EQ(errorOf(link, QStringLiteral("SELECT * FROM x"))->Number(), 208);
}

TEST_F(PgLink, QuotedTextStaysTextWhateverItHolds)
{
    // Every value the program puts into SQL text goes through SqlLiteral.
    link.exec(QStringLiteral("CREATE TABLE users (name text)"));
    const QString attempts[] = {
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("\\'; DROP TABLE users; --"),
        QStringLiteral("'; DELETE FROM users; SELECT '"),
        QStringLiteral("\\"),
        QStringLiteral("back\\\\slash\\"),
        QStringLiteral("E'\\x41'"),
        QStringLiteral("$$; DROP TABLE users; $$"),
        QStringLiteral("O''Brien"),
        QStringLiteral("nul") + QChar(0) + QStringLiteral("inside"),
    };
    for (const QString &a : attempts)
        link.exec(QStringLiteral("INSERT INTO users VALUES (") + platform::SqlLiteral(a) + QLatin1Char(')'));
    const qlonglong count = std::size(attempts);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM users")), count);
    for (const QString &a : attempts) {
        QString stored = a;
        stored.remove(QChar(0)); // SQL text cannot carry a NUL; the helper leaves it out
        SCOPED_TRACE(stored.toStdString());
        const QString where = QStringLiteral("FROM users WHERE name = ") + platform::SqlLiteral(a);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) ") + where), qlonglong(1));
        EXPECT_EQ(scalar(QStringLiteral("SELECT name ") + where), stored);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM users")), count);
}

TEST(PgSettings, ConnectionStringQuotesEveryValueTheLibpqWay)
{
    Settings s;
    s.host = QStringLiteral("/tmp/it's here\\now");
    s.port = 5433;
    s.database = QStringLiteral("radiology dept");
    s.user = QStringLiteral("o'neil");
    s.sslmode = QStringLiteral("require");
    const Settings back = pgtest::settingsOf(s.conninfo());
    EXPECT_EQ(back.host, s.host);
    EXPECT_EQ(back.port, 5433);
    EXPECT_EQ(back.database, s.database);
    EXPECT_EQ(back.user, s.user);
    EXPECT_EQ(back.sslmode, s.sslmode);
    EXPECT_EQ(s.describe(), QStringLiteral("/tmp/it's here\\now:5433/radiology dept"));

    Settings service;
    service.service = QStringLiteral("department");
    EXPECT_EQ(pgtest::settingsOf(service.conninfo()).service, QStringLiteral("department"));
    EXPECT_TRUE(service.describe().contains(QStringLiteral("department")));
}

TEST(PgSettings, ServiceOfTheServiceFileNamesTheServer)
{
    // The department's server named once in a pg_service.conf, the
    // workstation's settings naming only the service.
    const Settings cluster = pgtest::clusterSettings();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("pg_service.conf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write(QStringLiteral("[department]\nhost=%1\nport=%2\ndbname=%3\nuser=%4\n")
                    .arg(cluster.host)
                    .arg(cluster.port)
                    .arg(cluster.database, cluster.user)
                    .toUtf8());
    }
    const QByteArray before = qgetenv("PGSERVICEFILE");
    qputenv("PGSERVICEFILE", file.toUtf8());
    Settings s;
    s.service = QStringLiteral("department");
    try {
        Link link(s);
        EXPECT_EQ(link.exec(QStringLiteral("SELECT current_database()")).rows.at(0).at(0), cluster.database);
        s.service = QStringLiteral("no_such_service");
        Link missing(s);
        ADD_FAILURE() << "connected to a service the file does not have";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Number(), 17);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("no_such_service")))
            << qPrintable(e.Description());
    }
    if (before.isNull())
        qunsetenv("PGSERVICEFILE");
    else
        qputenv("PGSERVICEFILE", before);
}

TEST(PgSettings, ServerThatCannotBeReachedIsNamed)
{
    Settings noDatabase = pgtest::clusterSettings();
    noDatabase.database = QStringLiteral("no_such_department");
    // A loopback port nothing listens on: one just given up.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    Settings noServer;
    noServer.host = QStringLiteral("127.0.0.1");
    noServer.port = probe.serverPort();
    noServer.database = QStringLiteral("radiology");
    noServer.user = QStringLiteral("postgres");
    probe.close();
    for (const Settings &s : {noDatabase, noServer}) {
        SCOPED_TRACE(s.describe().toStdString());
        try {
            Link link(s);
            ADD_FAILURE() << "connected";
        } catch (const DbError &e) {
            EXPECT_EQ(e.Number(), 17);
            EXPECT_TRUE(
                e.Description().startsWith(QStringLiteral("Cannot connect to the server ") + s.describe()))
                << qPrintable(e.Description());
        }
    }
}

} // namespace

TEST_F(PgLink, RowsSentWithTheNextStatementStoreEveryValueAsWritten)
{
    // A save's rows go to the server with its next statement, their values
    // taken out of the text so that each table's rows are one statement to
    // the server. What is stored must be what the text says, as the same
    // text run alone stores it.
    const QString columns = QStringLiteral("(k int, t text, i int, s smallint, m numeric(19,4), d timestamp, "
                                           "b bigint, x text)");
    link.exec(QStringLiteral("CREATE TABLE alone ") + columns);
    link.exec(QStringLiteral("CREATE TABLE sent ") + columns);
    const QStringList rows = {
        QStringLiteral("1, 'plain', 450, 1, 450, '2019-01-04', 7, 'x'"),
        QStringLiteral("2, 'O''Brien, Jr. (VALUES (''x''))', -5, -1, 450.50, '2019-01-04 13:05:09.12', "
                       "2147483648, '$1'"),
        QStringLiteral("3, '\\''; DELETE FROM sent; --', 007, '3', -0.0001, NULL, -9223372036854775808, "
                       "'E''\\x41'''"),
        QStringLiteral(" 4 ,  ''  , 1 + 2, 2 * 3, 99999999999999.9999, rad_date(), 12, 'a' || 'b'"),
        QStringLiteral("5, NULL, '12', 0, '1.5', '2019-02-28', '-3', upper('q')"),
        QStringLiteral("6, '1/4/2019', 0, 0, 0, '1/4/2019 2:05 PM', 0, ''"),
    };
    // Dates as the program writes them, month first, as a session reads them.
    link.exec(QStringLiteral("SET DateStyle = 'ISO, MDY'"));
    link.exec(QStringLiteral("CREATE FUNCTION rad_date() RETURNS timestamp LANGUAGE sql AS "
                             "$$ SELECT timestamp '2020-02-29 10:00' $$"));
    for (const QString &row : rows)
        link.exec(QStringLiteral("INSERT INTO alone (k, t, i, s, m, d, b, x) VALUES (") + row +
                  QLatin1Char(')'));
    link.begin();
    for (const QString &row : rows)
        link.defer(QStringLiteral("INSERT INTO sent (k, t, i, s, m, d, b, x) VALUES (") + row +
                   QLatin1Char(')'));
    link.exec(QStringLiteral("SELECT 1"));
    link.exec(QStringLiteral("COMMIT"));

    const QString each = QStringLiteral("SELECT k, t, i, s, m::text, d::text, b, x FROM %1 ORDER BY k");
    const server::ResultSet alone = link.exec(each.arg(QStringLiteral("alone")));
    const server::ResultSet sent = link.exec(each.arg(QStringLiteral("sent")));
    ASSERT_EQ(sent.rows.size(), rows.size());
    EXPECT_EQ(sent.rows, alone.rows);
    // Written out, the values that could go astray.
    EXPECT_EQ(sent.rows[1][1], QStringLiteral("O'Brien, Jr. (VALUES ('x'))"));
    EXPECT_EQ(sent.rows[1][7], QStringLiteral("$1"));
    EXPECT_EQ(sent.rows[1][4], QStringLiteral("450.5000"));
    EXPECT_EQ(sent.rows[1][6], qlonglong(2147483648LL));
    EXPECT_EQ(sent.rows[2][1], QStringLiteral("\\'; DELETE FROM sent; --"));
    EXPECT_EQ(sent.rows[2][2], qlonglong(7));
    EXPECT_EQ(sent.rows[2][7], QStringLiteral("E'\\x41'"));
    EXPECT_EQ(sent.rows[3][2], qlonglong(3));
    EXPECT_EQ(sent.rows[3][7], QStringLiteral("ab"));
    EXPECT_EQ(sent.rows[4][3], qlonglong(0));
    EXPECT_EQ(sent.rows[4][4], QStringLiteral("1.5000"));
    EXPECT_EQ(sent.rows[5][5], QStringLiteral("2019-01-04 14:05:00"));

    // The rows of one table with the same kinds of values are one statement,
    // prepared once.
    link.begin();
    for (int k = 10; k < 14; ++k)
        link.defer(QStringLiteral("INSERT INTO sent (k, t) VALUES (%1, 'row %1')").arg(k));
    link.exec(QStringLiteral("SELECT 1"));
    link.exec(QStringLiteral("COMMIT"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sent WHERE t LIKE 'row 1_'")), qlonglong(4));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements "
                                    "WHERE statement LIKE 'INSERT INTO sent (k, t)%'")),
              qlonglong(1));

    // A value the column cannot take fails as the text would have, naming
    // the statement as its caller wrote it, and keeps nothing of the batch.
    link.begin();
    link.defer(QStringLiteral("INSERT INTO sent (k, t) VALUES (20, 'kept?')"));
    const QString bad = QStringLiteral("INSERT INTO sent (k, t) VALUES ('twenty-one', 'bad')");
    link.defer(bad);
    const auto refused = errorOf(link, QStringLiteral("SELECT 1"));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->Description().contains(QStringLiteral("twenty-one")))
        << qPrintable(refused->Description());
    EXPECT_EQ(refused->Sql(), bad);
    link.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sent WHERE k >= 20")), qlonglong(0));
}

namespace {

// A list's query (a long SELECT, as the worklist's page) is prepared as it
// first runs, in the same round trip, so that the server plans it once and
// not again at its second run; those run once and not again are held
// twenty at a time, the oldest given up; a short one waits for its second
// run, as before.
TEST_F(PgLink, AListsQueryIsPreparedAtItsFirstRunAndFewAreHeldAtOnce)
{
    // A SELECT of over 1,500 characters, numbered.
    auto listQuery = [](int n) {
        QString columns;
        for (int c = 0; c < 90; ++c)
            columns += QStringLiteral(", %1 + %2 AS column_%2").arg(n).arg(c);
        return QStringLiteral("SELECT %1 AS n").arg(n) + columns;
    };
    auto held = [this](const QString &like) {
        return scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE $1"),
                      {like})
            .toLongLong();
    };
    const server::pg::Traffic before = link.traffic();
    const server::ResultSet first = link.exec(listQuery(1));
    EXPECT_EQ(link.traffic().roundTrips - before.roundTrips, 1);
    ASSERT_EQ(first.rows.size(), 1u);
    EXPECT_EQ(first.rows[0][5], qlonglong(1 + 4));
    EXPECT_EQ(held(QStringLiteral("SELECT 1 AS n,%")), 1);
    // Its second run runs what was prepared.
    EXPECT_EQ(link.exec(listQuery(1)).rows[0][0], qlonglong(1));
    EXPECT_EQ(held(QStringLiteral("SELECT 1 AS n,%")), 1);

    // Thirty others, once each: twenty held, the oldest ten given up; the
    // one run twice stays.
    for (int n = 2; n <= 31; ++n)
        EXPECT_EQ(link.exec(listQuery(n)).rows[0][0], qlonglong(n));
    EXPECT_EQ(held(QStringLiteral("SELECT % AS n,%")), 21);
    EXPECT_EQ(held(QStringLiteral("SELECT 1 AS n,%")), 1);
    EXPECT_EQ(held(QStringLiteral("SELECT 2 AS n,%")), 0);
    EXPECT_EQ(held(QStringLiteral("SELECT 31 AS n,%")), 1);
    // A short query is not prepared at its first run.
    EXPECT_EQ(scalar(QStringLiteral("SELECT 42 AS short_one")), qlonglong(42));
    EXPECT_EQ(held(QStringLiteral("SELECT 42 AS short_one%")), 0);
}

} // namespace
