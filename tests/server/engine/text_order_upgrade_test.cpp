// A data folder whose indexes were built in the embedded server's text order
// before it became the department server's, opened by this release.
#include "support/last_release.h"

#include "platform/database/database.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace text_order_upgrade {
namespace {

QString readOne(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QString value;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return value;
}

// Last release's folder, patients' names in it as it sorted them (the
// punctuation by its code, full-width and Georgian letters after every Latin
// one), its last save left in the log: the start checks the whole file, in
// the order its indexes were built in, and finds it sound; the
// upgrade builds them again; then the names sort and compare through the
// name index as on the department server, and SQLite's check of the file
// finds it sound.
TEST(TextOrderUpgrade, AFolderOfLastReleaseIsCheckedInItsOrderThenBuiltAgainInTheDepartmentServers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const lastrelease::Embedded before(dir.filePath(QStringLiteral("data")));
    const char *const names[] = {"a1",  "a-", "a_", "a~", "aB", "aＡ", "aა",
                                 "a中", "a9", "a(", "aſ", "as", "aß",  "ast"};
    QStringList rows;
    int n = 0;
    for (const char *name : names)
        rows << QStringLiteral(
                    "INSERT INTO {PATIENT_DATA}.tbMaster (HospNum, LastName, FirstName) VALUES ('T%1', "
                    "'%2', 'X')")
                    .arg(++n)
                    .arg(QString::fromUtf8(name));
    // And many more whose order differs (punctuation, digits and letters
    // beyond ASCII after one another), so that a name looked up in an
    // index read in another order than it was built in is missed.
    const QStringList marks = QString::fromUtf8("- _ ~ ( . : 1 9 b Ｂ ა 中 ſ").split(QLatin1Char(' '));
    for (const QString &first : marks)
        for (const QString &second : marks)
            rows << QStringLiteral(
                        "INSERT INTO {PATIENT_DATA}.tbMaster (HospNum, LastName, FirstName) VALUES "
                        "('U%1', 'z%2%3', 'X')")
                        .arg(++n)
                        .arg(first, second);
    before.write(rows);
    // Its last save still in the log beside the file, the note of the file
    // the log was written over gone (the folder put back from a copy): the
    // start checks that every index holds what its table holds with the log
    // laid over it, which compares the names in the order of the indexes.
    const QString file = QDir(before.folder()).filePath(QStringLiteral("server.db"));
    {
        sqlite3 *last = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file), &last, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_db_config(last, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        server::dialect::registerSqlFunctions(last);
        // The indexes in last release's order, as last release built them.
        server::dialect::useTextOrderOf(last, lastrelease::versions().at(QStringLiteral("RADIOLOGY")));
        EXPECT_EQ(readOne(last, "PRAGMA journal_mode").toStdString(), "wal");
        EXPECT_EQ(sqlite3_exec(
                      last,
                      "REINDEX RADCI; INSERT INTO \"PATIENT_DATA.tbMaster\" (HospNum, LastName, FirstName) "
                      "VALUES ('T15', 'a.', 'X')",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(last);
        sqlite3_close(last);
    }
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    QFile::remove(file + QStringLiteral(".logbase"));

    lastrelease::StepLines lines;
    server::ServerOptions options;
    options.tellStep = lines.teller();
    try {
        before.open(options);
    } catch (const platform::DbError &e) {
        FAIL() << e.Description().toStdString();
    }
    const QString told = lines.all().join(QLatin1Char('\n'));
    EXPECT_TRUE(
        told.contains(QLatin1String("Checking the data folder after a run that did not end properly")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("RADIOLOGY/830_department_text_order.sql")))
        << told.toStdString();

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    server::dialect::registerSqlFunctions(db);
    EXPECT_EQ(readOne(db, "PRAGMA integrity_check").toStdString(), "ok");
    EXPECT_EQ(
        readOne(
            db,
            "SELECT group_concat(LastName, ';') FROM (SELECT LastName FROM \"PATIENT_DATA.tbMaster\" "
            "INDEXED BY \"PATIENT_DATA.ixMasterName\" WHERE HospNum LIKE 'T%' ORDER BY LastName, FirstName)")
            .toStdString(),
        "a_;a-;a.;a(;a~;a1;a9;aＡ;aB;as;aſ;aß;ast;aა;a中");
    EXPECT_EQ(readOne(db, "SELECT group_concat(HospNum, ';') FROM \"PATIENT_DATA.tbMaster\" INDEXED BY "
                          "\"PATIENT_DATA.ixMasterName\" "
                          "WHERE LastName IN ('AA', 'AS', 'AB ')")
                  .toStdString(),
              "T6;T5;T12");
    sqlite3_close(db);
}

// Two hospital numbers that were two in the order before and are one in the
// department server's (a full-width letter is its letter there): the
// indexes cannot be built again, and the upgrade stops naming both values,
// the table and its column, with nothing changed.
TEST(TextOrderUpgrade, TwoKeysTheNewOrderMakesOneStopTheUpgradeNamingThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const lastrelease::Embedded before(dir.filePath(QStringLiteral("data")));
    const QString file = QDir(before.folder()).filePath(QStringLiteral("server.db"));
    const int radiology = lastrelease::versions().at(QStringLiteral("RADIOLOGY"));
    {
        sqlite3 *last = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file), &last, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        server::dialect::registerSqlFunctions(last);
        server::dialect::useTextOrderOf(last, radiology);
        EXPECT_EQ(sqlite3_exec(last,
                               "INSERT INTO \"PATIENT_DATA.tbMaster\" (HospNum, LastName, FirstName) VALUES "
                               "('H9', 'Cruz', 'Ana'), ('Ｈ9', 'Cruz', 'Ben')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(last);
        sqlite3_close(last);
    }
    try {
        before.open();
        ADD_FAILURE() << "upgraded";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(
            e.Description().toStdString(),
            "The data folder " + QDir::toNativeSeparators(before.folder()).toStdString() +
                " was not upgraded: this release compares text as the department server does, and there "
                "the values 'H9' and 'Ｈ9' of PATIENT_DATA.tbMaster (HospNum) are one value, which the "
                "table keeps once. Nothing was changed. Change one of them with the program of the "
                "release before, then start this one again.");
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    server::dialect::registerSqlFunctions(db);
    EXPECT_EQ(readOne(db, "SELECT version FROM rad_schema WHERE name = 'RADIOLOGY'").toInt(), radiology);
    EXPECT_EQ(readOne(db, "SELECT group_concat(FirstName, ';') FROM (SELECT FirstName FROM "
                          "\"PATIENT_DATA.tbMaster\" WHERE LastName = 'Cruz' ORDER BY 1)")
                  .toStdString(),
              "Ana;Ben");
    sqlite3_close(db);
}

} // namespace
} // namespace text_order_upgrade
