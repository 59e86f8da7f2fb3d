/*
 * Puts data folders of the embedded server on disk in chosen states, and reads or damages their
 * bytes. Some files are written through SQLite directly, with the folding of the log at close
 * turned off; folderOfManyPages goes through the server's own connection instead. Its folder is
 * the one damageTheMiddlePages expects, and openTelling then opens it while collecting the steps
 * told. A failed ASSERT only leaves the function it stands in, so a caller goes on unless it
 * checks for the failure.
 */
#include "support/folder_files.h"

#include "support/server_fixture.h"

#include "server/dialect/dialect.h"
#include "server/engine/server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace servertest {

void writeSeparateFiles(const QString &folder, const std::map<QString, QString> &schemaFiles)
{
    QDir().mkpath(folder);
    for (const QString &database : server::databaseNames()) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(
            sqlite3_open(QDir(folder).filePath(database + QStringLiteral(".db")).toUtf8().constData(), &db),
            SQLITE_OK);
        // SQLite knows a program's functions per connection, so they are registered before any SQL
        // runs on this one.
        server::dialect::registerSqlFunctions(db);
        // The log mode comes first, so that the tables and rows after it are written through the
        // log.
        QString sql = QStringLiteral("PRAGMA journal_mode = WAL; CREATE TABLE rad_lock (x INTEGER);");
        int highest = 0;
        for (const auto &[path, text] : schemaFiles)
            if (path.startsWith(database + QLatin1Char('/'))) {
                sql += text;
                // "RADIOLOGY/003_counted.sql" gives "003", so 3. The map is sorted by path, which
                // also puts the files' SQL in the order of their numbers.
                highest = std::max(highest, path.section(QLatin1Char('/'), 1).left(3).toInt());
            }
        // The patient's row needs tbPatient from the schema files passed in; without it the SQL
        // stops there and the test fails.
        if (database == QLatin1String("RADIOLOGY"))
            sql += QStringLiteral(
                "CREATE TABLE rad_counter (name TEXT PRIMARY KEY COLLATE NOCASE, value INTEGER "
                "NOT NULL); CREATE TABLE rad_server (name TEXT PRIMARY KEY COLLATE NOCASE, "
                "value TEXT); INSERT INTO rad_counter VALUES ('request', 41);"
                "INSERT INTO tbPatient (Name, Born, Balance) VALUES ('Santos, Ana', "
                "'1980-05-01 00:00:00.000', 12.5);");
        // No ChargeID is given: the DELETE counts on the rows being numbered from 1, so the charge
        // of 350 stays and the second one goes.
        if (database == QLatin1String("BILLING"))
            sql += QStringLiteral("INSERT INTO tbCharge (PatientID, Amount, ChargeDate) VALUES (1, '350', "
                                  "'12/10/2026'); INSERT INTO tbCharge (PatientID, Amount) VALUES (1, 10); "
                                  "DELETE FROM tbCharge WHERE ChargeID = 2;"
                                  "CREATE INDEX ixChargePatient ON tbCharge (PatientID);");
        // Records the highest schema file applied, or 0 for a database that has none.
        sql += QStringLiteral("PRAGMA user_version = %1;").arg(highest);
        char *message = nullptr;
        // EXPECT rather than ASSERT, so that after a failure the message is still freed and the
        // database closed.
        EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK)
            << database.toStdString() << ": " << (message ? message : "");
        sqlite3_free(message);
        // Left unfolded in its log, as a running program leaves it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
    }
}

std::map<QString, QByteArray> bytesOf(const QString &folder)
{
    // Keyed by file name, so two snapshots can be compared whole. Subfolders are not entered, and
    // a file that cannot be opened is left out.
    std::map<QString, QByteArray> files;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (f.fileName().endsWith(QLatin1String("-shm"))) continue;
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly)) files[f.fileName()] = file.readAll();
    }
    return files;
}

void writeLeavingTheLog(const QString &data, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(data).filePath(QStringLiteral("server.db")).toUtf8().constData(), &db),
              SQLITE_OK);
    server::dialect::registerSqlFunctions(db);
    // Otherwise the last connection to close would fold the log into server.db and remove it. This
    // covers closing only: SQLite's automatic checkpoint during the writes stays on, so the SQL
    // should be small.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char *message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close_v2(db);
}

void overwrite(const QString &file, qint64 offset, const QByteArray &bytes)
{
    QFile f(file);
    // ReadWrite keeps the rest of the file; WriteOnly alone would empty it first.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString folderOfManyPages(const QTemporaryDir &dir)
{
    // The name and place matter: tellingOptions looks for "schema" beside the data folder.
    const QString schema = dir.filePath(QStringLiteral("schema"));
    auto files = baseSchema();
    files[QStringLiteral("RADIOLOGY/003_counted.sql")] =
        QStringLiteral("CREATE TABLE tbCounted (Number INTEGER NOT NULL, Note TEXT);\n");
    writeFiles(schema, files);
    const QString data = dir.filePath(QStringLiteral("data"));
    server::EmbeddedConnection db(data, testOptions(schema));
    db.Open();
    // 3,000 notes of 50 characters are at least 150,000 bytes, some 37 pages of 4096, which leaves
    // room for the pages damageTheMiddlePages overwrites.
    QString batch;
    for (int number = 1; number <= 3000; ++number)
        batch += QStringLiteral("INSERT INTO RADIOLOGY..tbCounted (Number, Note) VALUES (%1, "
                                "'a note long enough to fill some pages of the table');\n")
                     .arg(number);
    db.Execute(batch);
    // Left as the program's orderly end leaves it: the log folded into the
    // file and removed by the last session to close, whatever the server's
    // own folding of a long log was doing then.
    return data;
}

server::ServerOptions tellingOptions(const QString &data, QStringList &told)
{
    auto options = testOptions(QFileInfo(data).dir().filePath(QStringLiteral("schema")));
    // Holds `told` by reference, so the list must outlive the options and any connection opened
    // with them.
    options.tellStep = [&told](const QString &step) {
        static const QRegularExpression progress(QStringLiteral("^(.*) (\\d{1,3})% checked$"));
        const QRegularExpressionMatch m = progress.match(step);
        // After "Checking", the line "Checking 40% checked" is dropped. It is kept when another
        // step was told last, so progress out of its place still shows. Dropped lines leave
        // told.last() as it was, so a later "Checking 80% checked" is dropped too.
        if (!told.isEmpty() && m.hasMatch() && m.captured(1) == told.last()) return;
        told << step;
    };
    return options;
}

std::unique_ptr<server::EmbeddedConnection> openTelling(const QString &data, QStringList &told)
{
    auto db = std::make_unique<server::EmbeddedConnection>(data, tellingOptions(data, told));
    db->Open();
    return db;
}

void damageTheMiddlePages(const QString &data)
{
    const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
    const qint64 pages = QFileInfo(file).size() / 4096;
    // Guards against a folder without the many rows, where the damage could hit pages that the
    // start reads anyway.
    ASSERT_GT(pages, 60);
    // In a file of 80 pages this starts at byte 64 * 4096 = 262144 and overwrites pages 65 to 72,
    // leaving the last 8 whole. The file's length does not change.
    overwrite(file, (pages - 16) * 4096, QByteArray(8 * 4096, '\x5a'));
}

} // namespace servertest
