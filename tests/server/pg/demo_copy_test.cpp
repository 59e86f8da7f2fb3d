// The demo department copied from an embedded data folder into a department
// database: every table with the same rows, money exact, dates to the
// millisecond, numbering carried on past the highest number used.
#include "support/pg_test.h"
#include "support/server_fixture.h"

#include "server/dialect/dialect.h"
#include "server/engine/server.h"
#include "server/pg/demo_copy.h"
#include "server/pg/schema.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using server::pg::Link;

// Maps a database of the data folder to its PostgreSQL schema. The schema bears the database's
// name, except that RADIOLOGY tables whose names start with "rad_" live in the schema "rad":
// RADIOLOGY with rad_server gives rad, RADIOLOGY with tbXROpd stays RADIOLOGY. The prefix is
// matched by case.
QString schemaOf(const QString &database, const QString &name)
{
    return database == QLatin1String("RADIOLOGY") && name.startsWith(QLatin1String("rad_"))
               ? QStringLiteral("rad")
               : database;
}

// Quotes both parts, as PostgreSQL folds unquoted names to lower case and would miss the
// upper-case schemas. The table name is lowered by hand because quoting turns that folding off:
// BILLING and tbLog give "BILLING"."tblog".
QString pgTable(const QString &database, const QString &name)
{
    return QStringLiteral("\"%1\".\"%2\"").arg(schemaOf(database, name), name.toLower());
}

// Takes the list of tables from the embedded side and looks each one up on PostgreSQL, so a table
// the copy left out is noticed, while one that exists only on PostgreSQL is not.
TEST(PgDemo, CopyGivesEveryTableItsRowsWithMoneyAndDatesExact)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data");
    server::ServerOptions options;
    options.loadDemoData = true;
    options.durable = false;
    auto srv = server::Server::open(folder, options);
    auto session = srv->openSession();

    pgtest::Database db;
    Link link(db.settings());
    server::pg::applySchema(link);
    const qlonglong copied = server::pg::copyDataFolder(link, folder);
    // Only a floor against a copy that did next to nothing; the exact counts are compared table by
    // table below.
    EXPECT_GT(copied, 10000);

    std::vector<std::pair<QString, QString>> tables; // database, own name
    {
        // An underscore in LIKE matches any character, so it is escaped to leave out just SQLite's
        // own tables, such as sqlite_sequence.
        auto stmt =
            session->prepareNative(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = "
                                                  "'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        while (stmt->step())
            tables.push_back(server::dialect::splitStoredName(stmt->value(0).toString()));
    }
    int moneyColumns = 0, dateColumns = 0;
    for (const auto &[database, name] : tables) {
        if (name.compare(QLatin1String("rad_schema"), Qt::CaseInsensitive) == 0) continue;
        SCOPED_TRACE((database + QLatin1Char('.') + name).toStdString());
        const QString stored = database + QLatin1Char('.') + name;
        auto count = session->prepareNative(QStringLiteral("SELECT count(*) FROM %1").arg(stored));
        ASSERT_TRUE(count->step());
        const qlonglong rows = count->value(0).toLongLong();
        const auto pgRows = link.exec(QStringLiteral("SELECT count(*) FROM %1").arg(pgTable(database, name)));
        // The department database's facts hold which program functions it has.
        const bool facts = name.compare(QLatin1String("rad_server"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(pgRows.rows.front().front().toLongLong(), rows + (facts ? 1 : 0));
        // An empty table has no values to compare, and its columns do not count towards the totals
        // checked after the loop.
        if (rows == 0) continue;

        // Every money and date value of the table, as a sorted list on
        // each side: money to four decimals, dates to the millisecond.
        const auto columns =
            link.exec(QStringLiteral("SELECT column_name, data_type, numeric_scale FROM "
                                     "information_schema.columns WHERE table_schema = $1 AND "
                                     "table_name = $2"),
                      {schemaOf(database, name), name.toLower()});
        for (const auto &c : columns.rows) {
            const QString column = c[0].toString();
            // PostgreSQL's declared type decides what a column is. A numeric of scale 4 is money;
            // one of scale 2 is passed over, and so is a numeric without a scale, whose NULL reads
            // as 0 here.
            const bool money = c[1].toString() == QLatin1String("numeric") && c[2].toInt() == 4;
            const bool date = c[1].toString() == QLatin1String("timestamp without time zone");
            if (!money && !date) continue;
            (money ? moneyColumns : dateColumns)++;
            QStringList embedded, pg;
            // printf pads money to the four decimals that PostgreSQL's text of a scale 4 numeric
            // has, so 5 reads "5.0000" on both sides. QString::arg leaves "%.4f" alone, as no
            // digit follows its percent sign. NULLs are left out on both sides; one that became a
            // value, or the reverse, still shows as lists of different length.
            auto values = session->prepareNative(
                QString::fromLatin1(money ? "SELECT printf('%.4f', \"%1\") FROM %2 WHERE "
                                            "\"%1\" IS NOT NULL"
                                          : "SELECT \"%1\" FROM %2 WHERE \"%1\" IS NOT NULL")
                    .arg(column, stored));
            while (values->step()) {
                const QVariant v = values->value(0);
                // Dates are written in the form to_char gives below, with three digits of
                // milliseconds. Money arrives as text from printf and passes through unchanged.
                embedded << (v.typeId() == QMetaType::QDateTime
                                 ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                 : v.toString());
            }
            const auto onPg =
                link.exec(QString::fromLatin1(money ? "SELECT %1::text FROM %2 WHERE %1 IS NOT NULL"
                                                    : "SELECT to_char(%1, 'YYYY-MM-DD "
                                                      "HH24:MI:SS.MS') FROM %2 WHERE %1 IS NOT NULL")
                              .arg(QLatin1Char('"') + column + QLatin1Char('"'), pgTable(database, name)));
            for (const auto &row : onPg.rows)
                pg << row.front().toString();
            // Both lists are sorted here and not by ORDER BY, since two servers need not order
            // text alike. The check therefore compares the values of a column with their repeats,
            // not which row holds which value.
            embedded.sort();
            pg.sort();
            EXPECT_EQ(pg.join(QLatin1Char('\n')).toStdString(),
                      embedded.join(QLatin1Char('\n')).toStdString())
                << column.toStdString();
        }
    }
    // If the type test above matched no column, every comparison would be skipped and the test
    // would pass having proved nothing; these floors prevent that.
    EXPECT_GT(moneyColumns, 5);
    EXPECT_GT(dateColumns, 5);

    // A few values read back through both servers' eyes.
    auto patient = session->prepareNative(QStringLiteral("SELECT HospNum, LastName, FirstName FROM "
                                                         "PATIENT_DATA.tbMaster ORDER BY HospNum LIMIT 1"));
    ASSERT_TRUE(patient->step());
    const auto pgPatient = link.exec(QStringLiteral("SELECT HospNum, LastName, FirstName FROM "
                                                    "\"PATIENT_DATA\".tbMaster WHERE HospNum = $1"),
                                     {patient->value(0).toString()});
    // Stops the test here if the patient is missing, because the next lines index the first row.
    ASSERT_EQ(pgPatient.rows.size(), 1u);
    EXPECT_EQ(pgPatient.rows[0][1].toString(), patient->value(1).toString());
    EXPECT_EQ(pgPatient.rows[0][2].toString(), patient->value(2).toString());

    // Every numbered table gives its next row a number above any used.
    const auto identities = link.exec(QStringLiteral("SELECT table_schema, table_name, column_name FROM "
                                                     "information_schema.columns "
                                                     "WHERE is_identity = 'YES' AND table_schema <> 'rad'"));
    ASSERT_FALSE(identities.rows.empty());
    for (const auto &row : identities.rows) {
        // The names come from PostgreSQL's catalog, already in their stored case, so they are
        // quoted as they are and need no pgTable.
        const QString table = QStringLiteral("\"%1\".\"%2\"").arg(row[0].toString(), row[1].toString());
        SCOPED_TRACE(table.toStdString());
        // pg_get_serial_sequence parses its first argument as an identifier, so the table goes in
        // with its quotes, but takes the column name literally. With 40 as the highest number
        // used, a sequence carried on gives 41 and passes, while one left at its start gives 1 and
        // fails. COALESCE makes an empty table count as 0, which a first number of 1 exceeds.
        // nextval uses up the number it returns.
        const auto next = link.exec(QStringLiteral("SELECT nextval(pg_get_serial_sequence($1, $2)) > "
                                                   "COALESCE((SELECT MAX(\"%1\") FROM %2), 0)")
                                        .arg(row[2].toString(), table),
                                    {table, row[2].toString()});
        EXPECT_TRUE(next.rows.front().front().toBool());
    }
}

// The command's work: a database created when missing, the schema applied,
// the demo department loaded once, and not over rows already there.
TEST(PgDemo, CreateDepartmentMakesTheDatabaseAndLoadsTheDemoOnce)
{
    pgtest::Database place; // a name of our own, dropped at the end
    server::pg::Settings settings = place.settings();
    {
        // Made anew by createDepartment.
        Link maintenance(pgtest::clusterSettings());
        // PostgreSQL does not drop the database a connection is in, so this goes through a link of
        // its own to the cluster. FORCE ends sessions still open on the database, which would
        // otherwise make the drop fail.
        maintenance.exec(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(place.name()));
    }
    const auto first = server::pg::createDepartment(settings, true);
    EXPECT_TRUE(first.databaseCreated);
    EXPECT_TRUE(first.schemaApplied);
    EXPECT_TRUE(first.demoLoaded) << first.note.toStdString();
    // Can only be opened now: until createDepartment ran, there was no database to connect to.
    Link link(settings);
    const qlonglong patients = link.exec(QStringLiteral("SELECT count(*) FROM \"PATIENT_DATA\".tbMaster"))
                                   .rows.front()
                                   .front()
                                   .toLongLong();
    EXPECT_GT(patients, 1000);
    EXPECT_EQ(link.exec(QStringLiteral("SELECT value FROM rad.rad_server WHERE name = 'demo'"))
                  .rows.front()
                  .front(),
              QStringLiteral("loaded"));

    // The same call again must find everything in place. The patient count compared below would
    // show a demo loaded a second time.
    const auto again = server::pg::createDepartment(settings, true);
    EXPECT_FALSE(again.databaseCreated);
    EXPECT_FALSE(again.schemaApplied);
    EXPECT_FALSE(again.demoLoaded);
    EXPECT_TRUE(again.note.contains(QLatin1String("already"))) << again.note.toStdString();
    EXPECT_EQ(link.exec(QStringLiteral("SELECT count(*) FROM \"PATIENT_DATA\".tbMaster"))
                  .rows.front()
                  .front()
                  .toLongLong(),
              patients);

    // A department with rows of its own keeps them, demo or not.
    link.exec(QStringLiteral("DELETE FROM rad.rad_server WHERE name = 'demo'"));
    // With the "demo" mark deleted, only the rows themselves can tell that the department is in
    // use. The note differs accordingly: "already" when the mark was there, "holds rows" now.
    const auto kept = server::pg::createDepartment(settings, true);
    EXPECT_FALSE(kept.demoLoaded);
    EXPECT_TRUE(kept.note.contains(QLatin1String("holds rows"))) << kept.note.toStdString();
}

// A folder of the tests' own: numbering carries on past the highest number
// AUTOINCREMENT ever gave (a deleted last row included), and a value that is
// not what its column holds stops the copy naming table, column and row,
// with nothing copied.
TEST(PgDemo, CopyCarriesNumberingOnAndRefusesAValueItCannotConvert)
{
    QTemporaryDir dir;
    const QString schema = dir.path() + QStringLiteral("/schema");
    // One schema file serves both sides: the embedded server opens the folder with it and
    // applySchema builds the PostgreSQL tables from it. Its columns cover date, money, whole
    // number, bit, bytes and text.
    servertest::writeFiles(schema,
                           {{QStringLiteral("BILLING/001_base.sql"),
                             QStringLiteral("CREATE TABLE tbLog (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                            "At DATETIME COLLATE RADDATE, Amount MONEY, Qty INTEGER, "
                                            "Done BIT, Pic IMAGE, Note TEXT COLLATE RADCI);")}});
    const QString folder = dir.path() + QStringLiteral("/data");
    auto srv = server::Server::open(folder, servertest::testOptions(schema));
    auto session = srv->openSession();
    // The values sit at edges of the conversion: 23:59:59.999 would slip into the next day if
    // rounded to seconds, -0.0001 is the smallest step of four decimals, the picture starts with a
    // zero byte and the text holds an apostrophe. The third row takes ID 3 and is deleted, which
    // leaves MAX(ID) at 2 while AUTOINCREMENT remembers 3.
    session->executeNative(QStringLiteral("BILLING"),
                           QStringLiteral("INSERT INTO tbLog (At, Amount, Qty, Done, Pic, Note) VALUES "
                                          "('2026-12-01 10:00:00.123', 12.3456, 3, 1, x'00ff10', 'O''Neil'), "
                                          "('2026-12-02 23:59:59.999', -0.0001, NULL, 0, NULL, NULL), "
                                          "(NULL, 922337203685.4775, 7, NULL, NULL, 'gone');"
                                          "DELETE FROM tbLog WHERE Note = 'gone';"));

    pgtest::Database db;
    Link link(db.settings());
    server::pg::applySchema(link, schema);
    // The two rows, and the folder's fact that it was made without the demo.
    EXPECT_EQ(server::pg::copyDataFolder(link, folder), 3);
    const auto rows = link.exec(QStringLiteral("SELECT id, to_char(at, 'YYYY-MM-DD HH24:MI:SS.MS'), "
                                               "amount::text, qty, done, encode(pic, 'hex'), note "
                                               "FROM \"BILLING\".tblog ORDER BY id"));
    QStringList read;
    for (const auto &row : rows.rows) {
        QStringList cells;
        // NULL is spelled out so that it cannot be taken for an empty text in the joined line.
        for (const auto &v : row)
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        read << cells.join(QLatin1Char('|'));
    }
    EXPECT_EQ(read.join(QLatin1Char('\n')),
              QStringLiteral("1|2026-12-01 10:00:00.123|12.3456|3|true|00ff10|O'Neil\n"
                             "2|2026-12-02 23:59:59.999|-0.0001|NULL|false|NULL|NULL"));
    // Row 3 was given and deleted: the next row is the fourth.
    EXPECT_EQ(link.exec(QStringLiteral("INSERT INTO \"BILLING\".tblog (note) VALUES ('next') RETURNING id"))
                  .rows.front()
                  .front()
                  .toLongLong(),
              4);

    // A count that is no number, as SQLite keeps it in an INTEGER column.
    session->executeNative(QStringLiteral("BILLING"),
                           QStringLiteral("UPDATE tbLog SET Qty = 'many' WHERE ID = 2"));
    // A fresh database, because the first one already holds copied rows and the count of 0 below
    // would mean nothing there.
    pgtest::Database other;
    Link second(other.settings());
    server::pg::applySchema(second, schema);
    try {
        server::pg::copyDataFolder(second, folder);
        // ADD_FAILURE records the failure without leaving the test, so the checks after the catch
        // still run.
        ADD_FAILURE() << "copied";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(
            e.Description(),
            QStringLiteral("The data folder's BILLING.tbLog, column Qty, row 2: 'many' is no whole number."));
    }
    // Must hold before the count below: inside an open transaction this link would see its own
    // uncommitted rows, and PostgreSQL refuses further statements in a failed one.
    EXPECT_FALSE(second.inTransaction());
    // Row 1 converts and only row 2 is bad, so a copy that kept what came before the bad value
    // would leave one row here.
    EXPECT_EQ(second.exec(QStringLiteral("SELECT count(*) FROM \"BILLING\".tblog"))
                  .rows.front()
                  .front()
                  .toLongLong(),
              0);
}

} // namespace
