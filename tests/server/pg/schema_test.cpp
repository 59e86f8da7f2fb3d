// The embedded server's schema files applied to a department database on
// PostgreSQL: the same tables and views with the same columns, applied once,
// upgraded from an older version, refused when a newer release upgraded it,
// and text that compares ignoring case through its indexes.
#include "support/pg_test.h"
#include "support/server_fixture.h"

#include "server/dialect/catalogue.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"
#include "server/engine/server_impl.h"
#include "server/pg/schema.h"
#include "server/schema/versions.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <map>

namespace {

using server::dialect::ColumnKind;
using server::pg::Link;

QStringList column(const server::ResultSet &rs, int i = 0)
{
    QStringList values;
    for (const auto &row : rs.rows)
        values << (row[std::size_t(i)].isNull() ? QStringLiteral("NULL") : row[std::size_t(i)].toString());
    return values;
}

QString schemaList()
{
    QStringList schemas{QStringLiteral("'rad'")};
    for (const QString &name : server::databaseNames())
        schemas << QLatin1Char('\'') + name + QLatin1Char('\'');
    return schemas.join(QLatin1Char(','));
}

// Everything the schema made: each table, view and index with its text, each
// column with its type and collation, and the recorded versions.
QString everything(Link &link)
{
    QStringList lines;
    lines << column(link.exec(QStringLiteral("SELECT schemaname || ' ' || indexdef FROM "
                                             "pg_indexes WHERE schemaname IN "
                                             "(%1) ORDER BY 1")
                                  .arg(schemaList())));
    lines << column(link.exec(QStringLiteral("SELECT table_schema || '.' || table_name || "
                                             "'.' || column_name || ' ' || data_type || ' ' "
                                             "|| COALESCE(collation_name, '') || ' ' || "
                                             "COALESCE(column_default, '') || ' ' || "
                                             "is_nullable FROM information_schema.columns "
                                             "WHERE table_schema IN (%1) ORDER BY "
                                             "table_schema, table_name, ordinal_position")
                                  .arg(schemaList())));
    lines << column(
        link.exec(QStringLiteral("SELECT table_schema || '.' || table_name || ' ' || view_definition "
                                 "FROM information_schema.views WHERE table_schema IN (%1) ORDER BY 1")
                      .arg(schemaList())));
    lines << column(
        link.exec(QStringLiteral("SELECT name || ' ' || version FROM rad.rad_schema ORDER BY 1")));
    return lines.join(QLatin1Char('\n'));
}

// What PostgreSQL keeps for a column of a catalogue's kind.
bool sameKind(ColumnKind kind, const QString &type, const QString &collation, int scale)
{
    switch (kind) {
    case ColumnKind::Unknown:
        return true; // a computed column of a view: no kind to compare
    case ColumnKind::Collated:
        return type == QLatin1String("text") && collation == QLatin1String("radci");
    case ColumnKind::Text:
        return type == QLatin1String("text");
    case ColumnKind::DateTime:
        return type == QLatin1String("timestamp without time zone");
    case ColumnKind::Money:
        return type == QLatin1String("numeric") && scale == 4;
    case ColumnKind::Other:
        return type == QLatin1String("bigint") || type == QLatin1String("double precision") ||
               type == QLatin1String("smallint") || type == QLatin1String("bytea") ||
               (type == QLatin1String("numeric") && scale != 4);
    }
    return false;
}

// Every table and view of a new embedded data folder has its twin on
// PostgreSQL: the same columns in the same order, of matching kinds; and
// PostgreSQL has nothing the embedded server lacks.
TEST(PgSchema, FreshDatabaseHasEveryTableAndViewOfTheEmbeddedServer)
{
    pgtest::Database db;
    Link link(db.settings());
    server::pg::applySchema(link);

    QTemporaryDir dir;
    server::ServerOptions options;
    options.loadDemoData = false;
    options.durable = false;
    auto srv = server::Server::open(dir.path() + QStringLiteral("/data"), options);
    const auto catalogue = srv->impl().catalogue();
    ASSERT_TRUE(catalogue);

    QStringList embedded;
    {
        auto session = srv->openSession();
        auto stmt = session->prepareNative(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type IN "
                                                          "('table', 'view') AND name NOT LIKE 'sqlite\\_%' "
                                                          "ESCAPE '\\'"));
        while (stmt->step())
            embedded << stmt->value(0).toString();
    }
    ASSERT_GT(embedded.size(), 100);

    QStringList objects;
    for (const QString &stored : embedded) {
        const auto [database, name] = server::dialect::splitStoredName(stored);
        SCOPED_TRACE((database + QLatin1Char('.') + name).toStdString());
        const bool engine = database == QLatin1String("RADIOLOGY") && name.startsWith(QLatin1String("rad_"));
        const QString schema = engine ? QStringLiteral("rad") : database;
        objects << schema + QLatin1Char('.') + name.toLower();
        const auto *table = catalogue->table(database, name);
        ASSERT_TRUE(table);
        const auto pg =
            link.exec(QStringLiteral("SELECT column_name, data_type, COALESCE(collation_name, ''), "
                                     "numeric_scale FROM information_schema.columns WHERE "
                                     "table_schema = $1 AND table_name = $2 ORDER BY ordinal_position"),
                      {schema, name.toLower()});
        ASSERT_EQ(pg.rows.size(), table->columns().size());
        for (std::size_t i = 0; i < pg.rows.size(); ++i) {
            const auto &c = table->columns()[i];
            const auto &row = pg.rows[i];
            EXPECT_EQ(row[0].toString(), c.name.toLower());
            // The engine's own names are NOCASE on SQLite, rad.radci here.
            if (engine && c.kind == ColumnKind::Other && row[1].toString() == QLatin1String("text")) continue;
            EXPECT_TRUE(
                sameKind(c.kind, row[1].toString(), row[2].toString(), row[3].isNull() ? -1 : row[3].toInt()))
                << c.name.toStdString() << " of kind " << int(c.kind) << " is "
                << row[1].toString().toStdString() << " " << row[2].toString().toStdString();
        }
    }
    QStringList onPg = column(link.exec(QStringLiteral("SELECT table_schema || '.' || table_name FROM "
                                                       "information_schema.tables WHERE table_schema IN (%1)")
                                            .arg(schemaList())));
    objects.sort();
    onPg.sort();
    EXPECT_EQ(onPg, objects);
}

TEST(PgSchema, ApplyingAgainChangesNothingAndAnOlderDatabaseIsUpgraded)
{
    pgtest::Database fresh;
    Link link(fresh.settings());
    server::pg::applySchema(link);
    const QString made = everything(link);
    const QString stamp =
        column(link.exec(QStringLiteral("SELECT xmin::text FROM rad.rad_server"))).join(',');

    server::pg::applySchema(link);
    EXPECT_EQ(everything(link), made);
    // Nothing was written: the facts row is the one the first run wrote.
    EXPECT_EQ(column(link.exec(QStringLiteral("SELECT xmin::text FROM rad.rad_server"))).join(','), stamp);

    // A database of an older release (its files through 181) brought up to
    // date is the same as one made new.
    QTemporaryDir dir;
    servertest::copySchemaFilesUpTo(dir.path(), 181);
    pgtest::Database older;
    Link upgraded(older.settings());
    server::pg::applySchema(upgraded, dir.path());
    EXPECT_EQ(server::pg::schemaVersion(upgraded, QStringLiteral("RADIOLOGY")), 181);
    server::pg::applySchema(upgraded);
    EXPECT_EQ(server::pg::schemaVersion(upgraded, QStringLiteral("RADIOLOGY")),
              server::pg::highestSchemaFile(QStringLiteral("RADIOLOGY")));
    EXPECT_EQ(everything(upgraded).toStdString(), made.toStdString());
}

// A connection's set-up reads the schema's versions and the functions'
// fingerprint: the check of the schema on a connection just set up costs no
// round trip of its own, and a read once a statement went on the connection
// is that of the moment, not the set-up's.
TEST(PgSchema, TheCheckOnAConnectionJustSetUpIsItsSetUpsRead)
{
    pgtest::Database db(pgtest::Template::Schema);
    const QString functions =
        QStringLiteral("SELECT value FROM rad.rad_server WHERE name = 'program functions'");
    const auto fingerprint = [&](Link &link) { return column(link.exec(functions)).join(','); };
    Link reader(db.settings());
    const QString installed = fingerprint(reader);
    ASSERT_FALSE(installed.isEmpty());
    const auto earlier = [&](Link &link) {
        link.exec(
            QStringLiteral("UPDATE rad.rad_server SET value = 'earlier' WHERE name = 'program functions'"));
    };
    {
        SCOPED_TRACE("up to date");
        Link link(db.settings());
        const qint64 trips = link.traffic().roundTrips;
        server::pg::applySchema(link);
        EXPECT_EQ(link.traffic().roundTrips, trips);
    }
    {
        SCOPED_TRACE("another release's functions, found at the set-up");
        earlier(reader);
        Link link(db.settings());
        server::pg::applySchema(link);
        EXPECT_EQ(fingerprint(reader), installed);
    }
    {
        SCOPED_TRACE("another release's functions, written after the set-up");
        Link link(db.settings());
        earlier(link);
        server::pg::applySchema(link);
        EXPECT_EQ(fingerprint(reader), installed);
    }
}

// Two workstations starting on a new database at once: one applies the
// schema, the other waits for it and finds it done.
TEST(PgSchema, TwoStartsAtOnceApplyTheSchemaOnce)
{
    pgtest::Database db;
    const auto start = [&db] {
        Link link(db.settings());
        server::pg::applySchema(link);
        return server::pg::schemaVersion(link, QStringLiteral("RADIOLOGY"));
    };
    auto first = std::async(std::launch::async, start);
    auto second = std::async(std::launch::async, start);
    const qlonglong expected = server::pg::highestSchemaFile(QStringLiteral("RADIOLOGY"));
    EXPECT_EQ(first.get(), expected);
    EXPECT_EQ(second.get(), expected);
}

// A database a newer release upgraded is refused on both servers with one
// message naming it, and is left as it was.
TEST(PgSchema, DatabaseAheadOfTheProgramIsRefusedAsOnTheEmbeddedServer)
{
    pgtest::Database db;
    Link link(db.settings());
    server::pg::applySchema(link);
    const qlonglong known = server::pg::highestSchemaFile(QStringLiteral("BILLING"));
    link.exec(QStringLiteral("UPDATE rad.rad_schema SET version = version + 5 "
                             "WHERE name = 'BILLING'"));
    // The releases go by their highest schema file of any database.
    qlonglong has = 0;
    for (const auto &[database, version] : server::pg::programLevel())
        has = std::max(has, version);
    const qlonglong needs = std::max(has, known + 5);
    const QString expected = server::schema::aheadMessage(
        QStringLiteral("BILLING"), QStringLiteral("the server %1").arg(db.settings().describe()), known + 5,
        known, needs, has);
    EXPECT_TRUE(expected.contains(QLatin1String("BILLING")));
    EXPECT_TRUE(expected.contains(db.settings().describe()));
    EXPECT_TRUE(
        expected.contains(QStringLiteral("Start the newer release (radiology %1 or later; this workstation "
                                         "has radiology %2)")
                              .arg(needs)
                              .arg(has)));
    try {
        server::pg::applySchema(link);
        ADD_FAILURE() << "applied";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.Description(), expected);
    }
    EXPECT_EQ(server::pg::schemaVersion(link, QStringLiteral("BILLING")), known + 5);

    // The embedded server says the same of a data folder.
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data");
    server::ServerOptions options;
    options.loadDemoData = false;
    options.durable = false;
    {
        auto srv = server::Server::open(folder, options);
        auto session = srv->openSession();
        session->executeNative(QStringLiteral("RADIOLOGY"),
                               QStringLiteral("UPDATE rad_schema SET version = version + 5 WHERE name "
                                              "= 'BILLING'"));
    }
    try {
        server::Server::open(folder, options);
        ADD_FAILURE() << "opened";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.Description(), server::schema::aheadMessage(
                                       QStringLiteral("BILLING"),
                                       QStringLiteral("the data folder %1")
                                           .arg(QDir::toNativeSeparators(QDir(folder).absolutePath())),
                                       known + 5, known, needs, has));
    }
}

// A file PostgreSQL refuses stops the upgrade with the file's name, and
// nothing of it, nor of the files before it, stays.
TEST(PgSchema, FailingFileLeavesTheDatabaseAsItWas)
{
    QTemporaryDir dir;
    servertest::writeFiles(dir.path(),
                           {{QStringLiteral("BILLING/001_base.sql"),
                             QStringLiteral("CREATE TABLE tbA (n INTEGER, t TEXT COLLATE RADCI);")},
                            {QStringLiteral("BILLING/002_rows.sql"),
                             QStringLiteral("INSERT INTO tbA (n, t) VALUES ('one', 'a');")}});
    pgtest::Database db;
    Link link(db.settings());
    try {
        server::pg::applySchema(link, dir.path());
        ADD_FAILURE() << "applied";
    } catch (const platform::DbError &e) {
        EXPECT_TRUE(e.Description().startsWith(QLatin1String("BILLING/002_rows.sql: ")))
            << e.Description().toStdString();
    }
    EXPECT_FALSE(link.inTransaction());
    const auto left = link.exec(QStringLiteral("SELECT to_regclass('rad.rad_schema') IS NULL, "
                                               "to_regclass('\"BILLING\".tba') IS NULL"));
    EXPECT_EQ(left.rows.front()[0].toBool(), true);
    EXPECT_EQ(left.rows.front()[1].toBool(), true);
}

// Text compares ignoring letter case through the column's index, and a
// prefix search written through rad.fold is a range on its companion index.
TEST(PgSchema, NamesCompareIgnoringCaseThroughTheirIndexes)
{
    pgtest::Database db;
    Link link(db.settings());
    server::pg::applySchema(link);
    link.exec(QStringLiteral("INSERT INTO \"PATIENT_DATA\".tbMaster (HospNum, LastName, FirstName) "
                             "SELECT 'H' || g, (ARRAY['Santos', 'SANTOS', 'Reyes', 'Cruz', "
                             "'Santiago', 'Ñunez'])"
                             "[1 + g % 6] || CASE WHEN g % 7 = 0 THEN 'x' || g ELSE '' END, 'F' || g "
                             "FROM generate_series(1, 20000) g"));
    link.exec(QStringLiteral("ANALYZE \"PATIENT_DATA\".tbMaster"));
    link.exec(QStringLiteral("SET enable_seqscan = off"));
    const auto plan = [&link](const QString &where) {
        return column(link.exec(QStringLiteral("EXPLAIN SELECT HospNum FROM "
                                               "\"PATIENT_DATA\".tbMaster WHERE ") +
                                where))
            .join(QLatin1Char('\n'));
    };
    const auto count = [&link](const QString &where) {
        return link.exec(QStringLiteral("SELECT count(*) FROM \"PATIENT_DATA\".tbMaster WHERE ") + where)
            .rows.front()
            .front()
            .toLongLong();
    };
    // The rows each search must find, counted here from the names made.
    const auto expected = [](const std::function<bool(const QString &)> &match) {
        static const QStringList names{QStringLiteral("Santos"),   QStringLiteral("SANTOS"),
                                       QStringLiteral("Reyes"),    QStringLiteral("Cruz"),
                                       QStringLiteral("Santiago"), QString::fromUtf8("Ñunez")};
        qlonglong n = 0;
        for (int g = 1; g <= 20000; ++g) {
            const QString name = names[g % 6] + (g % 7 == 0 ? QStringLiteral("x%1").arg(g) : QString());
            if (match(name.toLower())) ++n;
        }
        return n;
    };
    struct Case {
        const char *name;
        QString where, index;
        qlonglong rows;
    } cases[] = {
        {"equal, in another letter case", QStringLiteral("LastName = 'santos'"),
         QStringLiteral("ixmastername(_f\\d)?"),
         expected([](const QString &n) { return n == QLatin1String("santos"); })},
        {"a prefix through the fold",
         QStringLiteral("rad.fold(LastName) COLLATE \"C\" LIKE rad.fold('SANT%')"),
         QStringLiteral("ixmastername_f1"),
         expected([](const QString &n) { return n.startsWith(QLatin1String("sant")); })},
        {"a prefix beyond ASCII", QString::fromUtf8("rad.fold(LastName) COLLATE \"C\" LIKE rad.fold('ÑU%')"),
         QStringLiteral("ixmastername_f1"),
         expected([](const QString &n) { return n.startsWith(QString::fromUtf8("ñu")); })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = plan(c.where);
        // The name's own index (or a companion of it), read as a range.
        const QRegularExpression scan(
            QStringLiteral("(Index Scan using|Bitmap Index Scan on|Index Only Scan using) %1 ").arg(c.index));
        EXPECT_TRUE(scan.match(p).hasMatch()) << p.toStdString();
        EXPECT_EQ(count(c.where), c.rows);
    }
}

} // namespace

namespace {

// An upgrade that changes the fold of the searches rebuilds every index built
// on the earlier one: names stored while last release's fold wrote a final
// capital sigma as ς and left the long s as it is are found by their first
// letters through the companion index of the name, as a search typed today
// folds them.
TEST(PgSchema, AnUpgradeChangingTheFoldRebuildsTheIndexesBuiltOnIt)
{
    pgtest::Database db(pgtest::Template::Schema);
    {
        Link earlier(db.settings());
        earlier.exec(
            QStringLiteral("CREATE OR REPLACE FUNCTION rad.fold(text) RETURNS text LANGUAGE sql "
                           "IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT lower($1) COLLATE \"C\" $$"));
        earlier.exec(QStringLiteral("UPDATE rad.rad_server SET value = 'earlier' WHERE name = 'program "
                                    "functions'"));
    }
    {
        Link saving(db.settings());
        saving.exec(QString::fromUtf8("INSERT INTO \"PATIENT_DATA\".tbMaster (HospNum, LastName, FirstName) "
                                      "VALUES ('H1', 'ΟΔΟΣ', 'ANNA'), ('H2', 'ſANTOS', 'BEN'), "
                                      "('H3', 'Reyes', 'CY')"));
    }
    Link link(db.settings());
    server::pg::applySchema(link);
    link.exec(QStringLiteral("SET enable_seqscan = off"));
    const auto found = [&link](const char *pattern) {
        const QString where = QStringLiteral("rad.fold(LastName) COLLATE \"C\" LIKE rad.fold('%1')")
                                  .arg(QString::fromUtf8(pattern));
        const QString plan =
            column(link.exec(QStringLiteral("EXPLAIN SELECT HospNum FROM \"PATIENT_DATA\".tbMaster WHERE ") +
                             where))
                .join(QLatin1Char('\n'));
        EXPECT_TRUE(plan.contains(QLatin1String("ixmastername_f1"))) << plan.toStdString();
        return column(link.exec(QStringLiteral("SELECT HospNum FROM \"PATIENT_DATA\".tbMaster WHERE ") +
                                where + QStringLiteral(" ORDER BY HospNum")))
            .join(QLatin1Char(','));
    };
    EXPECT_EQ(found("ΟΔΟΣ%"), QStringLiteral("H1"));
    EXPECT_EQ(found("οδος%"), QStringLiteral("H1"));
    EXPECT_EQ(found("SAN%"), QStringLiteral("H2"));
    EXPECT_EQ(found("re%"), QStringLiteral("H3"));
}

} // namespace
