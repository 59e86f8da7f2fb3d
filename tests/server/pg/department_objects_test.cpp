// What a department made on its own server (a view, a function over it, a
// trigger, a grant, an index of its own) is kept through an upgrade, or
// the upgrade stops naming it and changes nothing: never dropped without a
// word, and alike on both servers where a step meets it.
#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"
#include "server/engine/server.h"
#include "server/pg/schema.h"
#include "support/last_release.h"
#include "support/pg_test.h"
#include "support/server_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using server::pg::Link;

// Flattens a result into one string so it can be compared whole: cells joined by '|', rows by ','.
// Rows (A1, 10) and (A2, 20) give "A1|10,A2|20", the form the expected texts are written in. The
// row order is the query's own, so a read of several rows needs an ORDER BY. A result with no rows
// gives empty text.
QString column(const server::ResultSet &rs)
{
    QStringList values;
    for (const auto &row : rs.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << platform::valueText(v);
        values << cells.join(QLatin1Char('|'));
    }
    return values.join(QLatin1Char(','));
}

// The program's table and view of the cases, and a step of each kind after
// them.
const QString base = QStringLiteral(
    "CREATE TABLE tbA (Code TEXT COLLATE RADCI PRIMARY KEY, Amount MONEY, Note TEXT COLLATE RADCI, "
    "At DATETIME COLLATE RADDATE DEFAULT CURRENT_TIMESTAMP);\n"
    "CREATE VIEW vA AS SELECT Code, Amount, Note FROM tbA;\n"
    "INSERT INTO tbA (Code, Amount, Note, At) VALUES ('A1', 10, 'first', '2026-12-10 08:00:00'), "
    "('A2', 20, 'second', '2026-12-10 09:00:00');\n");

// One upgrade step and what it must do to the department's objects, run on both servers.
// stopNaming decides the outcome: empty means the upgrade goes through and read must return kept;
// otherwise the upgrade must throw, and read and kept are not looked at. The entries of cases are
// filled by position, so the order of the fields matters.
struct Case {
    const char *name;
    QString step;           // BILLING/002_step.sql
    QStringList department; // what the department made, in BILLING
    // {B} stands where the two servers write names differently: {B}dept_a becomes "BILLING".dept_a
    // on the department server and the single name "BILLING.dept_a" on the embedded one.
    QString read;           // what it reads afterwards, when kept
    QString kept;           // what that reads: empty when the upgrade stops
    QString stopNaming;     // the department's object the stop names
};

// Depends on tbA only through the program's vA, so a step that drops vA reaches it even when the
// table itself stays.
const QString viewOverTheView = QStringLiteral("CREATE VIEW dept_a AS SELECT Code, Amount FROM vA");
// Reads the table directly, without vA between, so it is touched when tbA is replaced or its At
// column altered.
const QString viewOverTheTable = QStringLiteral("CREATE VIEW dept_t AS SELECT Code, At FROM tbA");
// Note is the column the steps drop, rename or carry off with its table, which makes this index
// the one that can be lost along with them.
const QString indexOnNote = QStringLiteral("CREATE INDEX dept_note ON tbA (Note)");
const QString indexOnAt = QStringLiteral("CREATE INDEX dept_at ON tbA (At)");

// Views and indexes are expected to fare differently. When tbA is replaced by tbA2, views over it
// must read the new table, but an index went with the old table, so the step must stop. A rename
// keeps both: the index follows its column, and dept_a reads only Code and Amount. The view case
// that stops is the one whose new vA has no Amount for dept_a to read.
const Case cases[] = {
    {"a view the step makes again",
     "DROP VIEW vA; CREATE VIEW vA AS SELECT Code, Amount, Note, At FROM tbA;",
     {viewOverTheView},
     "SELECT Code, Amount FROM {B}dept_a ORDER BY Code",
     "A1|10,A2|20",
     {}},
    {"a view made again without a column the department's view reads",
     "DROP VIEW vA; CREATE VIEW vA AS SELECT Code, Note FROM tbA;",
     {viewOverTheView},
     {},
     {},
     "dept_a"},
    {"a table replaced by another under its name",
     "CREATE TABLE tbA2 (Code TEXT COLLATE RADCI PRIMARY KEY, Amount MONEY, Note TEXT COLLATE RADCI, "
     "At DATETIME COLLATE RADDATE); INSERT INTO tbA2 (Code, Amount, Note, At) SELECT Code, Amount, Note, At "
     "FROM tbA; DROP VIEW vA; DROP TABLE tbA; ALTER TABLE tbA2 RENAME TO tbA; "
     "CREATE VIEW vA AS SELECT Code, Amount, Note FROM tbA;",
     {viewOverTheView, viewOverTheTable},
     "SELECT a.Code, a.Amount, CAST(t.At AS TEXT) FROM {B}dept_a a JOIN {B}dept_t t ON t.Code = a.Code "
     "ORDER BY a.Code",
     "A1|10|2026-12-10 08:00:00,A2|20|2026-12-10 09:00:00",
     {}},
    {"a table replaced, an index of the department's on it",
     "CREATE TABLE tbA2 (Code TEXT COLLATE RADCI PRIMARY KEY, Amount MONEY, Note TEXT COLLATE RADCI, "
     "At DATETIME COLLATE RADDATE); INSERT INTO tbA2 (Code, Amount, Note, At) SELECT Code, Amount, Note, At "
     "FROM tbA; DROP VIEW vA; DROP TABLE tbA; ALTER TABLE tbA2 RENAME TO tbA; "
     "CREATE VIEW vA AS SELECT Code, Amount, Note FROM tbA;",
     {indexOnNote},
     {},
     {},
     "dept_note"},
    {"a column dropped that the department's index reads",
     "DROP VIEW vA; ALTER TABLE tbA DROP COLUMN Note; CREATE VIEW vA AS SELECT Code, Amount FROM tbA;",
     {indexOnNote},
     {},
     {},
     "dept_note"},
    {"a column renamed",
     "ALTER TABLE tbA RENAME COLUMN Note TO Remark;",
     {indexOnNote, viewOverTheView},
     "SELECT Code, Amount FROM {B}dept_a ORDER BY Code",
     "A1|10,A2|20",
     {}},
    {"a default dropped",
     "ALTER TABLE tbA ALTER COLUMN At DROP DEFAULT;",
     {indexOnAt, viewOverTheTable},
     "SELECT Code, CAST(At AS TEXT) FROM {B}dept_t ORDER BY Code",
     "A1|2026-12-10 08:00:00,A2|2026-12-10 09:00:00",
     {}},
};

// The department's index is there: PostgreSQL's catalogue or SQLite's.
const char *const pgIndexes = "SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes WHERE "
                              "schemaname = 'BILLING' AND indexname LIKE 'dept%'";

// Takes out ".000" wherever it stands, so "2026-12-10 08:00:00.000" reads "2026-12-10 08:00:00" as
// on the embedded server. Amounts must therefore come in without padded decimals (10, not
// 10.0000), as the expected texts show them.
QString dateless(QString text)
{
    // A timestamp reads with its milliseconds on the department server.
    return text.replace(QLatin1String(".000"), QString());
}

} // namespace

// Each case goes the same way on both servers: install the first schema folder, make the
// department's objects, note its indexes, upgrade with the second folder, then check either the
// kept reads or the error that stopped it. The indexes are compared in both outcomes.
TEST(DepartmentObjects, EachStepThatRemakesKeepsWhatTheDepartmentMadeOrStops)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Two schema folders play the earlier and the later release. 001_base.sql is the same in
        // both, so the only thing new to a database made from the first is 002_step.sql.
        const QString before = dir.path() + QStringLiteral("/before");
        const QString after = dir.path() + QStringLiteral("/after");
        servertest::writeFiles(before, {{QStringLiteral("BILLING/001_base.sql"), base}});
        servertest::writeFiles(after, {{QStringLiteral("BILLING/001_base.sql"), base},
                                       {QStringLiteral("BILLING/002_step.sql"), c.step}});
        const bool keeps = c.stopNaming.isEmpty();
        {
            SCOPED_TRACE("department server");
            // Made inside the loop, so the dept_ objects of one case are not there for the next.
            pgtest::Database db;
            Link link(db.settings());
            server::pg::applySchema(link, before);
            // The department's statements name tbA, vA and their own objects without a schema;
            // this path is what puts them in BILLING.
            link.exec(QStringLiteral("SET search_path TO \"BILLING\", rad, public"));
            for (const QString &sql : c.department)
                link.exec(sql);
            // string_agg over no index still returns one row, holding NULL, so front() has a row
            // to take in the cases without an index and the text is then empty.
            const QString indexes = link.exec(QString::fromLatin1(pgIndexes)).rows.front().front().toString();
            try {
                server::pg::applySchema(link, after);
                // Reached only when applySchema did not throw, so a case that should have stopped
                // fails here; the catch below holds the opposite check.
                EXPECT_TRUE(keeps) << "upgraded over the department's " << c.stopNaming.toStdString();
            } catch (const platform::DbError &e) {
                EXPECT_FALSE(keeps) << e.Description().toStdString();
                EXPECT_TRUE(e.Description().contains(c.stopNaming)) << e.Description().toStdString();
                EXPECT_TRUE(e.Description().contains(QLatin1String("Nothing was changed")))
                    << e.Description().toStdString();
                // 1 is the number of 001_base.sql: after a stop, step 002 must not be recorded as
                // done, or a later upgrade would pass over it.
                EXPECT_EQ(server::pg::schemaVersion(link, QStringLiteral("BILLING")), 1);
            }
            // The upgrade ran on this same connection, so the path is set again rather than
            // counted on to be what it was.
            link.exec(QStringLiteral("SET search_path TO \"BILLING\", rad, public"));
            // Holds for both outcomes: an upgrade that went through kept the indexes, and one that
            // stopped left them alone.
            EXPECT_EQ(link.exec(QString::fromLatin1(pgIndexes)).rows.front().front().toString(), indexes);
            if (keeps) {
                EXPECT_EQ(dateless(column(link.exec(QString(c.read).replace(QLatin1String("{B}"),
                                                                            QLatin1String("\"BILLING\".")))))
                              .toStdString(),
                          c.kept.toStdString());
            }
        }
        {
            SCOPED_TRACE("embedded server");
            const QString folder = dir.path() + QStringLiteral("/data");
            QStringList indexes;
            {
                // The server and its session live only in this block, so the folder is closed
                // again before it is opened with other scripts below.
                auto srv = server::Server::open(folder, servertest::testOptions(before));
                // The replacement below turns a name such as dept_note into "BILLING.dept_note",
                // quoted because the dot is part of the stored name. Only words beginning with
                // dept_ are changed; tbA and vA stay as written.
                auto session = srv->openSession();
                // Made in the billing database, as the department names its
                // objects there.
                for (const QString &sql : c.department)
                    session->executeNative(
                        QStringLiteral("BILLING"),
                        QString(sql).replace(QRegularExpression(QStringLiteral("\\b(dept_\\w+)")),
                                             QStringLiteral("\"BILLING.\\1\"")));
            }
            // Lists the department's indexes by opening the folder afresh, and opening is also
            // what upgrades it. root must therefore match the state the folder is in: passing the
            // later folder too early would run the step under test here, outside the try.
            // Everything opened is closed again on return.
            const auto ownIndexes = [&folder, &after](const QString &root) {
                auto srv = server::Server::open(folder, servertest::testOptions(root));
                auto session = srv->openSession();
                auto stmt = session->prepareNative(QStringLiteral(
                    "SELECT group_concat(name, ',') FROM (SELECT name FROM main.sqlite_master WHERE type = "
                    "'index' AND name LIKE 'BILLING.dept%' ORDER BY name)"));
                return stmt->step() ? stmt->value(0).toString() : QString();
            };
            // Opened with the earlier scripts, so the list is taken with step 002 still to come.
            const QString before_ = ownIndexes(before);
            try {
                // No separate upgrade call exists on this path: open runs the new step, and a stop
                // comes out of it as the DbError caught below.
                auto srv = server::Server::open(folder, servertest::testOptions(after));
                EXPECT_TRUE(keeps) << "upgraded over the department's " << c.stopNaming.toStdString();
                if (keeps) {
                    auto session = srv->openSession();
                    // Read on the file itself, the department's names as stored.
                    const QByteArray read = QString(c.read)
                                                .replace(QRegularExpression(QStringLiteral("\\{B\\}(\\w+)")),
                                                         QStringLiteral("\"BILLING.\\1\""))
                                                .toUtf8();
                    // The statement goes to SQLite through the session's raw handle, so the names
                    // must already be in their stored form, and the statement has to be finalized
                    // by hand.
                    sqlite3_stmt *stmt = nullptr;
                    ASSERT_EQ(sqlite3_prepare_v2(session->handle(), read.constData(), -1, &stmt, nullptr),
                              SQLITE_OK)
                        << sqlite3_errmsg(session->handle());
                    // Built in the same shape as column() gives, '|' between cells and ',' between
                    // rows, so one expected text serves both servers.
                    QStringList rows;
                    while (sqlite3_step(stmt) == SQLITE_ROW) {
                        QStringList cells;
                        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                            cells << QString::fromUtf8(
                                reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
                        rows << cells.join('|');
                    }
                    // Finalized while the session is still open, since SQLite does not fully close
                    // a connection that has statements left on it.
                    sqlite3_finalize(stmt);
                    EXPECT_EQ(dateless(rows.join(',')).toStdString(), c.kept.toStdString());
                }
            } catch (const platform::DbError &e) {
                EXPECT_FALSE(keeps) << e.Description().toStdString();
                EXPECT_TRUE(e.Description().contains(c.stopNaming)) << e.Description().toStdString();
                EXPECT_TRUE(e.Description().contains(QLatin1String("Nothing was changed")))
                    << e.Description().toStdString();
            }
            // After a stop the folder is opened with the earlier scripts, which also shows that
            // they still open it; after an upgrade with the later ones. The list of indexes must
            // be the same either way.
            EXPECT_EQ(ownIndexes(keeps ? after : before), before_);
        }
    }
}

// The stock card's posting moment stops falling back on a default
// (INVENTORY/684) in a database made before it, where the department
// indexed the column and made a view over it: the default goes, the index
// and the view stay, on both servers.
TEST(DepartmentObjects, ThePostingMomentStepKeepsTheDepartmentsIndexAndView)
{
    // 580 lies below 684, the step under test, so that step is still to run when the upgrade
    // starts.
    const std::map<QString, int> beforeTheStep = lastrelease::versionsWith(QStringLiteral("INVENTORY"), 580);
    // {I} is filled in for each server as {B} is above. ORDER BY 1 sorts by Reference, which puts
    // C100X before C102X as the expected text has them.
    const QString postings =
        QStringLiteral("SELECT Reference, CAST(PostedAt AS TEXT) FROM {I}dept_postings ORDER BY 1");
    const char *kept = "C100X|2026-12-10 10:15:00,C102X|2026-12-10 10:16:00";
    {
        SCOPED_TRACE("department server");
        lastrelease::Department department(beforeTheStep);
        Link &link = department.link();
        // The unquoted names fold to lower case in PostgreSQL and so meet tbinvstockcard and
        // postedat; the schema is stored in capitals and needs its quotes.
        link.exec(
            QStringLiteral("CREATE INDEX dept_stock_posted ON \"INVENTORY\".tbinvstockcard (postedat)"));
        link.exec(QStringLiteral("CREATE VIEW \"INVENTORY\".dept_postings AS SELECT reference, postedat FROM "
                                 "\"INVENTORY\".tbinvstockcard"));
        server::pg::applySchema(link);
        EXPECT_EQ(
            column(link.exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = 'INVENTORY' "
                                            "AND indexname = 'dept_stock_posted'"))),
            "dept_stock_posted");
        EXPECT_EQ(dateless(column(link.exec(
                      QString(postings).replace(QLatin1String("{I}"), QLatin1String("\"INVENTORY\"."))))),
                  kept);
        // column_default is NULL for a column without a default, which COALESCE turns into 'none'.
        // Were the column itself gone, no row would come back and the text would be empty, so
        // "none" also shows that the column is there.
        EXPECT_EQ(
            column(link.exec(QStringLiteral("SELECT COALESCE(column_default, 'none') FROM "
                                            "information_schema.columns WHERE table_schema = 'INVENTORY' AND "
                                            "table_name = 'tbinvstockcard' AND column_name = 'postedat'"))),
            "none");
    }
    {
        SCOPED_TRACE("embedded server");
        QTemporaryDir dir;
        lastrelease::Embedded folder(dir.path() + QStringLiteral("/data"), beforeTheStep);
        {
            // Opened with the earlier options, so the index and the view are made before the step
            // has run; the block closes this server before the folder is opened for the upgrade.
            auto earlier = server::Server::open(folder.folder(), folder.earlierOptions());
            auto session = earlier->openSession();
            // Native statements get the department's names as stored, "INVENTORY." included within
            // the quotes, while the program's table keeps its plain name.
            session->executeNative(
                QStringLiteral("INVENTORY"),
                QStringLiteral("CREATE INDEX \"INVENTORY.dept_stock_posted\" ON tbInvStockCard (PostedAt)"));
            session->executeNative(
                QStringLiteral("INVENTORY"),
                QStringLiteral("CREATE VIEW \"INVENTORY.dept_postings\" AS SELECT Reference, PostedAt "
                               "FROM tbInvStockCard"));
        }
        auto upgraded = folder.open();
        auto session = upgraded->openSession();
        // Runs a statement on the raw handle and returns it in column()'s shape. The prepare is
        // checked with EXPECT because ASSERT cannot be used in a function that returns a value. If
        // it fails, stmt stays null, sqlite3_step returns an error instead of a row, and the
        // result is empty text.
        const auto read = [&session](const QString &sql) {
            sqlite3_stmt *stmt = nullptr;
            const QByteArray text = sql.toUtf8();
            EXPECT_EQ(sqlite3_prepare_v2(session->handle(), text.constData(), -1, &stmt, nullptr), SQLITE_OK)
                << sqlite3_errmsg(session->handle());
            QStringList rows;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                QStringList cells;
                for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                    cells << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
                rows << cells.join('|');
            }
            sqlite3_finalize(stmt);
            return rows.join(',');
        };
        EXPECT_EQ(
            read(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'INVENTORY.dept_stock_posted'")),
            "INVENTORY.dept_stock_posted");
        EXPECT_EQ(dateless(read(QString(postings).replace(QLatin1String("{I}dept_postings"),
                                                          QLatin1String("\"INVENTORY.dept_postings\"")))),
                  kept);
        // A card written without its moment keeps none: no default stands in.
        session->executeNative(
            QStringLiteral("INVENTORY"),
            QStringLiteral("INSERT INTO tbInvStockCard (Reference, Quantity) VALUES ('C9999X', 1)"));
        // The insert above left PostedAt out. Had the default survived, a timestamp would stand
        // here in place of 'none'.
        EXPECT_EQ(
            read(QStringLiteral("SELECT COALESCE(PostedAt, 'none') FROM \"INVENTORY.tbInvStockCard\" WHERE "
                                "Reference = 'C9999X'")),
            "none");
    }
}

namespace {

// Roles of the department's own (the cluster's, made once).
void departmentRoles(Link &link)
{
    // Roles belong to the whole cluster, not to one test's database, so a later test finds them
    // there already. Each CREATE ROLE has its own block, so that one role existing does not keep
    // the other from being made; unique_violation covers two sessions making the same role at
    // once.
    link.exec(QStringLiteral("DO $$ BEGIN "
                             "BEGIN CREATE ROLE rad_dept_owner NOLOGIN; EXCEPTION WHEN duplicate_object OR "
                             "unique_violation THEN END; "
                             "BEGIN CREATE ROLE rad_dept_clerks NOLOGIN; EXCEPTION WHEN duplicate_object OR "
                             "unique_violation THEN END; "
                             "END $$"));
}

// What the department made over the out-patient bills' amounts on its
// server: a security-barrier view with a check option, its comment and its
// owner, grants and a column grant on it, a function returning its rows
// (granted to the clerks alone), an INSTEAD OF trigger on it, and an index
// of its own on the amounts.
const QStringList departmentsOwn = {
    "SET search_path TO \"BILLING\", rad, public",
    "CREATE VIEW dept_opd_amounts WITH (security_barrier = true) AS SELECT refnum, itemid, amount FROM "
    "tbbillopdailyout WHERE amount > 0 WITH CASCADED CHECK OPTION",
    "COMMENT ON VIEW dept_opd_amounts IS 'The department''s positive lines'",
    "COMMENT ON COLUMN dept_opd_amounts.amount IS 'As billed'",
    "CREATE FUNCTION dept_opd_slip(slip text) RETURNS SETOF dept_opd_amounts LANGUAGE sql STABLE AS "
    "$$ SELECT * FROM \"BILLING\".dept_opd_amounts WHERE refnum = slip $$",
    "REVOKE ALL ON FUNCTION dept_opd_slip(text) FROM PUBLIC",
    "GRANT EXECUTE ON FUNCTION dept_opd_slip(text) TO rad_dept_clerks",
    "CREATE FUNCTION dept_opd_insert() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN INSERT INTO "
    "\"BILLING\".tbbillopdailyout (idnum, refnum, itemid, amount, drcr) VALUES ('000001OPD', NEW.refnum, "
    "NEW.itemid, NEW.amount, 'D'); RETURN NEW; END $$",
    "CREATE TRIGGER dept_opd_insert INSTEAD OF INSERT ON dept_opd_amounts FOR EACH ROW EXECUTE FUNCTION "
    "dept_opd_insert()",
    "GRANT SELECT, INSERT ON tbbillopdailyout TO rad_dept_owner",
    "ALTER VIEW dept_opd_amounts OWNER TO rad_dept_owner",
    "GRANT SELECT ON dept_opd_amounts TO rad_dept_clerks",
    "GRANT UPDATE (itemid) ON dept_opd_amounts TO rad_dept_clerks",
    "CREATE INDEX dept_opd_amount ON tbbillopdailyout (amount)",
};

// What that reads as, from the catalogue and from its rows.
QString departmentsOwnAsItStands(Link &link)
{
    // Gives one row of ten cells, so a single comparison before and after an upgrade covers them
    // all. The cast to regclass raises an error if the view is gone, rather than returning
    // nothing. Counting dept_opd_slip's rows runs the function, which shows that it still works
    // and not merely that it exists. Of the view's grants only those to rad_dept_clerks are read.
    return column(link.exec(QStringLiteral(
        "SELECT array_to_string(c.reloptions, ' '), pg_get_userbyid(c.relowner), "
        "(SELECT string_agg(a::text, ' ' ORDER BY a::text) FROM unnest(c.relacl) a WHERE a::text LIKE "
        "'rad_dept_clerks=%'), "
        "(SELECT array_to_string(attacl, ' ') FROM pg_attribute WHERE attrelid = c.oid AND attname = "
        "'itemid'), "
        "obj_description(c.oid, 'pg_class'), "
        "col_description(c.oid, (SELECT attnum FROM pg_attribute WHERE attrelid = c.oid AND attname = "
        "'amount')), "
        "(SELECT string_agg(tgname, ' ') FROM pg_trigger WHERE tgrelid = c.oid AND NOT tgisinternal), "
        "(SELECT count(*) FROM \"BILLING\".dept_opd_slip('C100X')), "
        "(SELECT array_to_string(proacl, ' ') FROM pg_proc WHERE proname = 'dept_opd_slip'), "
        "(SELECT count(*) FROM pg_indexes WHERE indexname = 'dept_opd_amount') "
        "FROM pg_class c WHERE c.oid = '\"BILLING\".dept_opd_amounts'::regclass")));
}

// Tells the two states apart: "numeric(19,4)" before the conversion, "rad.money" after it. The
// domain shows with its schema even when rad is on the search path, because PostgreSQL's built-in
// money type in pg_catalog is found first under the bare name.
QString amountType(Link &link)
{
    return column(link.exec(QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE "
                                           "attrelid = '\"BILLING\".tbbillopdailyout'::regclass AND "
                                           "attname = 'amount'")));
}

} // namespace

// A department database made before money had its own domain, with what the
// department made over the out-patient bills' amounts: the upgrade turns
// the amounts into money's domain and makes the view again as it was, with
// its function, trigger, grants, comments and index; and the day's figures
// read as before.
TEST(DepartmentObjects, MoneyColumnsConvertedKeepTheDepartmentsViewFunctionTriggerAndGrants)
{
    // The order builds the earlier state: the database is first brought up to date, then its money
    // columns are put back to plain numeric, and only then are the department's objects made over
    // them. The next applySchema thus has the conversion to do with those objects in the way.
    lastrelease::Department department;
    Link &link = department.link();
    server::pg::applySchema(link);
    lastrelease::asBeforeTheMoneyDomain(link);
    // Has to come before the department's statements, whose grants and change of owner name these
    // roles.
    departmentRoles(link);
    // Run in the order of the list on this one connection: its first statement sets the path the
    // later ones rely on, the view must exist before a function can return its rows, and
    // rad_dept_owner gets its rights on the table before it owns the view that reads it.
    for (const QString &sql : departmentsOwn)
        link.exec(sql);
    const QString made = departmentsOwnAsItStands(link);
    // Guards the comparison further down: two readings that were both empty or wrong would also be
    // equal, so the first is shown to hold the view's options and owner. PostgreSQL keeps WITH
    // CASCADED CHECK OPTION as the option check_option=cascaded.
    ASSERT_TRUE(made.startsWith(QLatin1String("security_barrier=true check_option=cascaded|rad_dept_owner|")))
        << made.toStdString();
    EXPECT_EQ(amountType(link), "numeric(19,4)");

    // The upgrade under test; the call above only prepared the database.
    server::pg::applySchema(link);
    EXPECT_EQ(amountType(link), "rad.money");
    EXPECT_EQ(departmentsOwnAsItStands(link).toStdString(), made.toStdString());
    // Its trigger still takes a line written through the view.
    link.exec(QStringLiteral("INSERT INTO \"BILLING\".dept_opd_amounts (refnum, itemid, amount) VALUES "
                             "('C9000X', 'XR001', 5)"));
    // The 5 written through the view comes back from the table as 5.0000, so the trigger's row
    // reached the bills and the converted column still keeps four decimals.
    EXPECT_EQ(column(link.exec(QStringLiteral(
                  "SELECT amount::text FROM \"BILLING\".tbbillopdailyout WHERE refnum = 'C9000X'"))),
              "5.0000");
    server::PgConnection db(department.settings());
    db.Open();
    // Adds up the lines of slip C100X alone; the line written above is under C9000X and does not
    // enter the total. Formatting to two decimals compares text instead of exact doubles.
    double total = 0;
    for (platform::Recordset rs = db.Execute(QStringLiteral("RADIOLOGY..spRadio_VerifySlip 'C100X'"));
         !rs.Eof(); rs.MoveNext())
        total += rs.Text("AMOUNT").toDouble();
    EXPECT_EQ(QString::number(total, 'f', 2), "400.00");
}

// A materialized view over the amounts, straight on the bills or over the
// department's view, cannot be made again with its rows: the upgrade stops
// naming it and changes nothing.
TEST(DepartmentObjects, AMaterializedViewOverAMoneyColumnStopsTheUpgradeNamingIt)
{
    // The dependency is tried at two depths, through the department's own view and directly on the
    // table, as the upgrade has to find the materialized view in both.
    const struct {
        const char *name;
        QString over;
    } cases[] = {
        {"over the department's view", QStringLiteral("\"BILLING\".dept_opd_amounts")},
        {"straight on the bills", QStringLiteral("\"BILLING\".tbbillopdailyout")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        lastrelease::Department department;
        Link &link = department.link();
        server::pg::applySchema(link);
        lastrelease::asBeforeTheMoneyDomain(link);
        departmentRoles(link);
        for (const QString &sql : departmentsOwn)
            link.exec(sql);
        // Both relations have refnum and amount, so the one statement fits either; %1 is the only
        // difference between the cases.
        link.exec(
            QStringLiteral("CREATE MATERIALIZED VIEW \"BILLING\".dept_daily AS SELECT refnum, sum(amount) AS "
                           "total FROM %1 GROUP BY refnum")
                .arg(c.over));
        // Taken before the attempt, to show afterwards that the view, its grants and the rest were
        // not left half taken apart.
        const QString made = departmentsOwnAsItStands(link);
        try {
            server::pg::applySchema(link);
            // Reached only if applySchema returned without throwing, which would mean the
            // materialized view did not stop it.
            ADD_FAILURE() << "upgraded over the materialized view";
        } catch (const platform::DbError &e) {
            EXPECT_TRUE(e.Description().contains(QLatin1String("materialized view \"BILLING\".dept_daily")))
                << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QLatin1String("Nothing was changed")))
                << e.Description().toStdString();
        }
        // The column is still plain numeric, so the conversion did not stay behind when the
        // upgrade stopped.
        EXPECT_EQ(amountType(link), "numeric(19,4)");
        EXPECT_EQ(departmentsOwnAsItStands(link), made);
        // A materialized view holds the rows computed when it was made. Its totals per refnum,
        // summed, must equal the sum over the relation it was built on, which shows that both its
        // rows and the bills are still there unchanged.
        EXPECT_EQ(column(link.exec(QStringLiteral("SELECT sum(total)::text FROM \"BILLING\".dept_daily"))),
                  column(link.exec(QStringLiteral("SELECT sum(amount)::text FROM %1").arg(c.over))));
    }
}
