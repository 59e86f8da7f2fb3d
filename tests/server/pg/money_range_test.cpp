// Every money column of the department server holds what the money type
// holds, from -922,337,203,685,477.5808 to 922,337,203,685,477.5807, and
// refuses anything past either end as the embedded server does: error 8115,
// "Arithmetic overflow error converting expression to data type money.".
// numeric(19,4), what the columns were, keeps up to 999,999,999,999,999.9999,
// a figure the program's currency (a 64-bit count of ten-thousandths)
// cannot hold when it reads it back.
//
// A department database made before keeps its rows through the upgrade that
// converts its columns: every stored amount reads the same afterwards.
#include "support/last_release.h"
#include "support/pg_test.h"

#include "platform/database/database.h"
#include "server/connection/pg_connection.h"
#include "server/dialect/catalogue.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"
#include "server/engine/server_impl.h"
#include "server/pg/schema.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace money_range_test {
namespace {

using server::pg::Link;

const QString OverflowWords =
    QStringLiteral("Arithmetic overflow error converting expression to data type money.");

// The ends of money and the amounts just past them, written out.
const char *const Max = "922337203685477.5807";
const char *const Min = "-922337203685477.5808";
const char *const PastMax[] = {"922337203685477.5808", "999999999999999.9999", "1000000000000000"};
const char *const PastMin[] = {"-922337203685477.5809", "-999999999999999.9999", "-1000000000000000"};

struct MoneyColumn {
    QString schema, table, column, type;
    QString name() const { return schema + QLatin1Char('.') + table + QLatin1Char('.') + column; }
};

QString programSchemas()
{
    QStringList schemas;
    for (const QString &name : server::databaseNames())
        schemas << platform::SqlLiteral(name);
    return schemas.join(QLatin1String(", "));
}

// Every column of a table of the program's schemas that the program reads as
// money: numeric(19,4), directly or through a domain (the link reads that
// type as money whatever its name).
std::vector<MoneyColumn> moneyColumns(Link &link)
{
    const server::ResultSet rows = link.exec(
        QStringLiteral(
            "SELECT n.nspname::text, c.relname::text, a.attname::text, format_type(a.atttypid, a.atttypmod) "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_type t ON t.oid = a.atttypid "
            "WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped AND n.nspname IN (%1) "
            "AND CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END = 'numeric'::regtype "
            "AND CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END = ((19 << 16) | 4) + 4 "
            "ORDER BY 1, 2, 3")
            .arg(programSchemas()));
    std::vector<MoneyColumn> columns;
    for (const auto &row : rows.rows)
        columns.push_back({row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString()});
    return columns;
}

// The money columns of the embedded server's tables, as its catalogue types
// them (MONEY in the schema files), "SCHEMA.table.column" in lower case but
// the schema.
QStringList embeddedMoneyColumns()
{
    QTemporaryDir dir;
    server::ServerOptions options;
    options.loadDemoData = false;
    options.durable = false;
    auto srv = server::Server::open(dir.path() + QStringLiteral("/data"), options);
    const auto catalogue = srv->impl().catalogue();
    QStringList tables;
    {
        auto session = srv->openSession();
        auto stmt =
            session->prepareNative(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (stmt->step())
            tables << stmt->value(0).toString();
    }
    QStringList money;
    for (const QString &stored : tables) {
        const auto [database, name] = server::dialect::splitStoredName(stored);
        const auto *table = catalogue->table(database, name);
        if (!table) continue;
        for (const auto &c : table->columns())
            if (c.kind == server::dialect::ColumnKind::Money)
                money << database + QLatin1Char('.') + name.toLower() + QLatin1Char('.') + c.name.toLower();
    }
    money.sort();
    return money;
}

// What storing `amount` into the column does: "" when kept, else the error's
// number and words. Each try is undone.
QString storing(Link &link, const MoneyColumn &c, const char *amount)
{
    link.exec(QStringLiteral("SAVEPOINT money_try"));
    QString outcome;
    try {
        link.exec(QStringLiteral("INSERT INTO \"%1\".\"%2\" (\"%3\") VALUES (%4)")
                      .arg(c.schema, c.table, c.column, QString::fromLatin1(amount)));
    } catch (const platform::DbError &e) {
        outcome = QString::number(e.Number()) + QLatin1Char(' ') + e.Description();
    }
    link.exec(QStringLiteral("ROLLBACK TO SAVEPOINT money_try"));
    return outcome;
}

QString casting(Link &link, const MoneyColumn &c, const char *amount)
{
    try {
        return link
            .exec(QStringLiteral("SELECT CAST(%1 AS %2)::text").arg(QString::fromLatin1(amount), c.type))
            .rows.front()
            .front()
            .toString();
    } catch (const platform::DbError &e) {
        return QString::number(e.Number()) + QLatin1Char(' ') + e.Description();
    }
}

} // namespace

// The inventory: every money column on the department server, read from its
// catalog, refuses an amount just past either end of money (and the largest
// numeric(19,4) holds) with the embedded server's number and words, and
// holds each end exactly. The embedded server's money columns are the same
// list: none is kept on PostgreSQL in another type.
TEST(MoneyRangeColumns, EveryMoneyColumnRefusesWhatMoneyCannotHold)
{
    pgtest::Database db(pgtest::Template::Schema);
    Link link(db.settings());
    const std::vector<MoneyColumn> columns = moneyColumns(link);
    QStringList names;
    for (const MoneyColumn &c : columns)
        names << c.name();
    EXPECT_EQ(names, embeddedMoneyColumns());
    ASSERT_GT(columns.size(), 50u);
    std::cout << columns.size() << " money columns on the department server\n";

    link.exec(QStringLiteral("BEGIN"));
    for (const MoneyColumn &c : columns) {
        SCOPED_TRACE(c.name().toStdString());
        for (const char *amount : PastMax)
            EXPECT_TRUE(storing(link, c, amount).startsWith(QStringLiteral("8115 ") + OverflowWords))
                << amount << ": " << storing(link, c, amount).toStdString();
        for (const char *amount : PastMin)
            EXPECT_TRUE(storing(link, c, amount).startsWith(QStringLiteral("8115 ") + OverflowWords))
                << amount << ": " << storing(link, c, amount).toStdString();
        EXPECT_EQ(casting(link, c, Max), QString::fromLatin1(Max));
        EXPECT_EQ(casting(link, c, Min), QString::fromLatin1(Min));
    }
    link.exec(QStringLiteral("ROLLBACK"));
}

// The procedures' own tables (#tables) keep money as the database's columns
// do.
TEST(MoneyRangeColumns, AProceduresOwnTableRefusesWhatMoneyCannotHold)
{
    pgtest::Database db(pgtest::Template::Schema);
    server::PgConnection c(db.settings());
    c.Open();
    c.Execute(QStringLiteral("CREATE TABLE #fees (Doctor varchar(10), Fee money)"));
    try {
        c.Execute(QStringLiteral("INSERT INTO #fees (Doctor, Fee) VALUES ('D001', 922337203685477.5808)"));
        ADD_FAILURE() << "kept";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.Number(), 8115);
        EXPECT_TRUE(e.Description().startsWith(OverflowWords)) << e.Description().toStdString();
    }
    c.Execute(QStringLiteral("INSERT INTO #fees (Doctor, Fee) VALUES ('D002', 922337203685477.5807)"));
    platform::Recordset rs = c.Execute(QStringLiteral("SELECT Doctor, Fee FROM #fees"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Text(0), "D002");
    EXPECT_EQ(rs.Text(1), "922337203685477.5807");
}

namespace {

// Every money column's amounts as text, in order, column by column: what a
// database holds in money, to compare before and after an upgrade.
QString storedAmounts(Link &link)
{
    QStringList out;
    for (const MoneyColumn &c : moneyColumns(link)) {
        const server::ResultSet rows = link.exec(
            QStringLiteral("SELECT count(*)::text || ':' || coalesce(string_agg(\"%3\"::text, ',' ORDER BY "
                           "\"%3\"), '') FROM \"%1\".\"%2\"")
                .arg(c.schema, c.table, c.column));
        out << c.name() + QLatin1Char('=') + rows.rows.front().front().toString();
    }
    return out.join(QLatin1Char('\n'));
}

QStringList viewDefinitions(Link &link)
{
    QStringList out;
    for (const auto &row :
         link.exec(QStringLiteral("SELECT schemaname || '.' || viewname || ' ' || definition "
                                  "FROM pg_views WHERE schemaname IN (%1) ORDER BY 1")
                       .arg(programSchemas()))
             .rows)
        out << row.front().toString();
    return out;
}

QStringList typesOfMoneyColumns(Link &link)
{
    QStringList types;
    for (const MoneyColumn &c : moneyColumns(link))
        if (!types.contains(c.type)) types << c.type;
    return types;
}

} // namespace

// The demo department in a database of the release before, with amounts at
// both ends of money: upgraded, every money column is of money's domain,
// every stored amount reads as it did, and the views over the tables are
// there as they were.
TEST(MoneyRangeUpgrade, AnEarlierDatabaseKeepsEveryAmount)
{
    pgtest::Database db(pgtest::Template::Demo);
    Link link(db.settings());
    // Reading the requests is granted to everyone; the view is made again
    // with its tables' money columns, the grant with it.
    link.exec(QStringLiteral("GRANT SELECT ON \"RADIOLOGY\".tbradiologyrequests TO PUBLIC"));
    const auto grants = [&link] {
        return link
            .exec(QStringLiteral("SELECT relacl::text FROM pg_class WHERE oid = "
                                 "'\"RADIOLOGY\".tbradiologyrequests'::regclass"))
            .rows.front()
            .front()
            .toString();
    };
    const QString granted = grants();
    ASSERT_TRUE(granted.contains(QLatin1String("=r/"))) << granted.toStdString();
    const QStringList views = viewDefinitions(link);
    ASSERT_FALSE(views.isEmpty());
    lastrelease::asBeforeTheMoneyDomain(link);
    EXPECT_EQ(typesOfMoneyColumns(link), QStringList{"numeric(19,4)"});
    // What the old columns kept: money's ends exactly.
    link.exec(QStringLiteral("INSERT INTO \"BILLING\".tbcashassessment (refnum, hospnum, itemid, amount) "
                             "VALUES ('RMAX', 'HMAX', 'D004', 922337203685477.5807), "
                             "('RMIN', 'HMIN', 'D004', -922337203685477.5808)"));
    const QString before = storedAmounts(link);
    ASSERT_TRUE(before.contains(QLatin1String("-922337203685477.5808,"))) << before.toStdString();
    ASSERT_TRUE(before.contains(QLatin1String(",922337203685477.5807"))) << before.toStdString();

    server::pg::applySchema(link);
    EXPECT_EQ(typesOfMoneyColumns(link), QStringList{"rad.money"});
    EXPECT_EQ(storedAmounts(link), before);
    EXPECT_EQ(viewDefinitions(link), views);
    EXPECT_EQ(grants(), granted);

    // The program reads both ends back as they were stored.
    server::PgConnection c(db.settings());
    c.Open();
    platform::Recordset rs = c.Execute(QStringLiteral("SELECT HospNum, Amount FROM BILLING..tbCashAssessment "
                                                      "WHERE HospNum IN ('HMAX', 'HMIN') ORDER BY HospNum"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Text(0), "HMAX");
    EXPECT_EQ(rs.Text(1), "922337203685477.5807");
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Text(1), "-922337203685477.5808");
    // And refuses what is past them from now on.
    EXPECT_THROW(c.Execute(QStringLiteral(
                     "UPDATE BILLING..tbCashAssessment SET Amount = Amount + 0.0001 WHERE HospNum = 'HMAX'")),
                 platform::DbError);
}

// An amount past money's end that another program stored in an earlier
// database stops the upgrade, naming where it is: the database is left as it
// was, the amount there to be corrected, rather than kept where the program
// cannot read it.
TEST(MoneyRangeUpgrade, AnAmountPastMoneysEndStopsTheUpgradeAndNamesIt)
{
    pgtest::Database db(pgtest::Template::Schema);
    Link link(db.settings());
    lastrelease::asBeforeTheMoneyDomain(link);
    link.exec(QStringLiteral("INSERT INTO \"BILLING\".tbcashassessment (refnum, hospnum, itemid, amount) "
                             "VALUES ('RPAST', 'HPAST', 'D004', 922337203685477.5808)"));
    try {
        server::pg::applySchema(link);
        ADD_FAILURE() << "upgraded";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.Number(), 8115);
        EXPECT_TRUE(
            e.Description().contains(QLatin1String("BILLING.tbcashassessment.amount holds an amount")))
            << e.Description().toStdString();
    }
    EXPECT_EQ(typesOfMoneyColumns(link), QStringList{"numeric(19,4)"});
    EXPECT_EQ(link.exec(QStringLiteral("SELECT amount::text FROM \"BILLING\".tbcashassessment"))
                  .rows.front()
                  .front()
                  .toString(),
              "922337203685477.5808");
}

} // namespace money_range_test
