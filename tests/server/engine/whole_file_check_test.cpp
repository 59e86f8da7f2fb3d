// The check of the server's whole file after a run that did not end
// properly checks the tables apart, several at once, and accounts for every
// page itself. Whatever SQLite's own check of the whole file finds, it must
// find too; a sound file it must clear without reading it whole a second
// time, its log laid over it or not.

#include "server/engine/whole_file_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <sched.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

constexpr int PageSize = 4096;

void exec(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
}

QString text(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    QString said;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        said = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    else
        said = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return said;
}

// A table of twenty thousand rows with an index on their names (both some
// levels deep), one of long notes (each over pages of its own), and the pages
// of a dropped table left free. `writesInTheLog`: writes made after it was
// folded stay in its log, as a copy of the program killed at work leaves
// them.
QString makeFile(const QString &dir, bool writesInTheLog)
{
    const QString path = QDir(dir).filePath(QStringLiteral("server.db"));
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    exec(db, "PRAGMA journal_mode = WAL;"
             "CREATE TABLE tbCounted (Number INTEGER PRIMARY KEY, Name TEXT NOT NULL);"
             "CREATE INDEX ixCountedName ON tbCounted (Name);"
             "CREATE TABLE tbNotes (Id INTEGER PRIMARY KEY, Note TEXT);"
             "CREATE TABLE tbGone (Id INTEGER PRIMARY KEY, Note TEXT);"
             "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 20000) "
             "INSERT INTO tbCounted SELECT v, printf('name %08d', (v * 7919) % 20000) FROM n;"
             "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 200) "
             "INSERT INTO tbNotes SELECT v, printf('%.*c', 9000 + v, 'n') FROM n;"
             "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 2000) "
             "INSERT INTO tbGone SELECT v, printf('%.*c', 500, 'g') FROM n;"
             "DROP TABLE tbGone;");
    sqlite3_close_v2(db);
    if (writesInTheLog) {
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        exec(db, "PRAGMA wal_autocheckpoint = 0;"
                 "UPDATE tbCounted SET Name = Name || ' seen' WHERE Number % 3 = 0;"
                 "DELETE FROM tbNotes WHERE Id <= 20;"
                 "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 5000) "
                 "INSERT INTO tbCounted SELECT 20000 + v, printf('late %08d', v) FROM n;");
        sqlite3_close_v2(db);
        EXPECT_GT(QFile(path + QStringLiteral("-wal")).size(), 0);
    }
    return path;
}

quint32 big4(const QByteArray &bytes, int at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

QByteArray asBig4(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xff);
    return bytes;
}

QByteArray readAt(const QString &path, qint64 offset, int size)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    f.seek(offset);
    return f.read(size);
}

void writeAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

qint64 pageStart(quint32 page)
{
    return qint64(page - 1) * PageSize;
}

// A page of the named b-tree, of the kind asked ('leaf', 'internal' or
// 'overflow'), as SQLite's own page list names it.
quint32 pageOf(const QString &path, const char *tree, const char *kind, int nth = 0)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = QByteArrayLiteral("SELECT pageno FROM dbstat WHERE name = '") + tree +
                           "' AND pagetype = '" + kind + "' ORDER BY pageno LIMIT 1 OFFSET " +
                           QByteArray::number(nth);
    const quint32 page = text(db, sql.constData()).toUInt();
    sqlite3_close_v2(db);
    EXPECT_GT(page, 1u) << tree << " " << kind;
    return page;
}

// What SQLite's own check of the whole file says of it.
QString sqlitesOwnCheck(const QString &path, bool indexContents)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const QString said = text(db, indexContents ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)");
    sqlite3_close_v2(db);
    return said;
}

server::WholeFileChecked checked(const QString &path, bool indexContents,
                                 server::CheckReading reading = server::CheckReading::AsSQLiteReads,
                                 const std::function<void(sqlite3 *)> &prepare = {})
{
    sqlite3 *db = nullptr;
    EXPECT_EQ(
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, server::CheckedFileLayer()),
        SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    server::WholeFileCheck check;
    check.path = path;
    check.indexContents = indexContents;
    check.workers = 4;
    check.reading = reading;
    check.prepare = prepare;
    const server::WholeFileChecked said = server::CheckWholeFile(db, check);
    sqlite3_close_v2(db);
    return said;
}

const server::CheckReading readings[] = {server::CheckReading::AsSQLiteReads, server::CheckReading::InMemory};

const char *named(server::CheckReading reading)
{
    return reading == server::CheckReading::InMemory ? "read into memory" : "read as SQLite reads";
}

} // namespace

TEST(WholeFileCheck, ASoundFileIsClearedTableByTableWithItsLogOrWithout)
{
    for (const server::CheckReading reading : readings) {
        for (const bool writesInTheLog : {false, true}) {
            for (const bool indexContents : {false, true}) {
                SCOPED_TRACE(testing::Message() << named(reading) << ", log " << writesInTheLog
                                                << ", indexes " << indexContents);
                QTemporaryDir dir;
                const QString path = makeFile(dir.path(), writesInTheLog);
                ASSERT_EQ(sqlitesOwnCheck(path, indexContents), QStringLiteral("ok"));
                const server::WholeFileChecked said = checked(path, indexContents, reading);
                EXPECT_EQ(said.fault, QString());
                EXPECT_FALSE(said.readByOneCheck) << "a sound file was read whole again";
                EXPECT_EQ(said.readInMemory, reading == server::CheckReading::InMemory);
            }
        }
    }
}

// A copy of the program at work writes the file while a start checks it
// from memory (two copies share a folder; the one that did not end left its
// mark): its saves go on, and nothing it wrote is taken for damage. A fold
// of its log into the file after the file was read into memory would leave
// the checks reading the log's latest pages (the file's first page, naming
// a table made since) over older pages from memory: the check holds one
// state of the file meanwhile, and the fold waits.
TEST(WholeFileCheck, ACopyAtWorkWritesTheFileWhileItIsCheckedFromMemory)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir.path(), false);
    sqlite3 *atWork = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &atWork), SQLITE_OK);
    std::atomic<int> connections{0};
    std::atomic<bool> written{false};
    int saved = 0;
    // Before any of the check's connections reads anything (the others wait
    // for it): a table made and filled on pages the file had free, rows
    // rewritten, the log folded into the file as far as it may be, and the
    // file grown by more rows on top.
    const auto writeMeanwhile = [&](sqlite3 *) {
        if (connections++ != 0) {
            while (!written)
                std::this_thread::yield();
            return;
        }
        const char *saves[] = {
            "CREATE TABLE tbLater (Id INTEGER PRIMARY KEY, Note TEXT)",
            "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 500) "
            "INSERT INTO tbLater SELECT v, printf('%.*c', 400, 'l') FROM n",
            "UPDATE tbCounted SET Name = printf('%.*c', 300, 'w') WHERE Number % 2 = 0",
            "PRAGMA wal_checkpoint(RESTART)",
            "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 3000) "
            "INSERT INTO tbCounted SELECT 30000 + v, printf('after %08d', v) FROM n",
        };
        for (const char *save : saves) {
            if (sqlite3_exec(atWork, save, nullptr, nullptr, nullptr) == SQLITE_OK) ++saved;
        }
        written = true;
    };
    const server::WholeFileChecked said =
        checked(path, false, server::CheckReading::InMemory, writeMeanwhile);
    EXPECT_EQ(saved, 5) << sqlite3_errmsg(atWork);
    EXPECT_TRUE(said.fault.isEmpty()) << "damage told of a sound file: " << said.fault.toStdString();
    sqlite3_close_v2(atWork);
    // The copy's saves are in the file, which holds together.
    EXPECT_EQ(sqlitesOwnCheck(path, true), QStringLiteral("ok"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(text(db, "SELECT COUNT(*) FROM tbCounted"), QStringLiteral("23000"));
    EXPECT_EQ(text(db, "SELECT COUNT(*) FROM tbLater"), QStringLiteral("500"));
    sqlite3_close_v2(db);
}

TEST(WholeFileCheck, FindsWhatSQLitesCheckOfTheWholeFileFinds)
{
    struct Damage {
        const char *name;
        std::function<void(const QString &path)> make;
        // Whether it is found by a table's own check, or only by the
        // accounting of the file's pages, which SQLite's check then confirms.
        bool byATable;
    };
    const Damage damages[] = {
        {"a page of the table's rows overwritten",
         [](const QString &path) {
             writeAt(path, pageStart(pageOf(path, "tbCounted", "leaf", 7)), QByteArray(PageSize, '\x5a'));
         },
         true},
        {"a page of a long note's overflow overwritten",
         [](const QString &path) {
             writeAt(path, pageStart(pageOf(path, "tbNotes", "overflow", 30)), QByteArray(PageSize, '\0'));
         },
         true},
        {"a page no table uses, counted in the file's header",
         [](const QString &path) {
             const quint32 pages = big4(readAt(path, 28, 4), 0);
             writeAt(path, pageStart(pages + 1), QByteArray(PageSize, '\0'));
             writeAt(path, 28, asBig4(pages + 1));
         },
         false},
        {"a page of the notes also listed free",
         [](const QString &path) {
             const quint32 trunk = big4(readAt(path, 32, 4), 0);
             ASSERT_GT(big4(readAt(path, pageStart(trunk) + 4, 4), 0), 0u);
             writeAt(path, pageStart(trunk) + 8, asBig4(pageOf(path, "tbNotes", "leaf", 1)));
         },
         false},
        {"the count of free pages one too many",
         [](const QString &path) { writeAt(path, 36, asBig4(big4(readAt(path, 36, 4), 0) + 1)); }, false},
        {"a page of the notes taken for a page of the counted rows",
         [](const QString &path) {
             // The first cell of an interior page starts with its child's
             // page number.
             const quint32 interior = pageOf(path, "tbCounted", "internal");
             const QByteArray page = readAt(path, pageStart(interior), PageSize);
             const int cell = (quint8(page[12]) << 8) | quint8(page[13]);
             writeAt(path, pageStart(interior) + cell, asBig4(pageOf(path, "tbNotes", "leaf", 2)));
         },
         true},
    };
    for (const server::CheckReading reading : readings) {
        for (const Damage &damage : damages) {
            SCOPED_TRACE(testing::Message() << damage.name << ", " << named(reading));
            QTemporaryDir dir;
            const QString path = makeFile(dir.path(), false);
            damage.make(path);
            const QString sqlites = sqlitesOwnCheck(path, false);
            ASSERT_NE(sqlites, QStringLiteral("ok"));
            const server::WholeFileChecked said = checked(path, false, reading);
            EXPECT_FALSE(said.fault.isEmpty()) << "not found; SQLite's check says " << sqlites.toStdString();
            if (!damage.byATable) {
                EXPECT_TRUE(said.readByOneCheck);
                EXPECT_EQ(said.fault, sqlites);
            }
        }
    }
}

// A file of a few megabytes (as the demo department's) is checked whole on
// the start's own connection: a further connection would read the schema
// and fill a cache of its own for each worker, costing the start more than
// splitting the check saves, whatever the processors.
TEST(WholeFileCheck, ASmallFileIsCheckedOnTheStartsOwnConnection)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir.path(), true);
    ASSERT_LT(QFile(path).size(), server::WholeFileCheck::BytesWorthAWorker);
    sqlite3 *db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, server::CheckedFileLayer()),
        SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    server::WholeFileCheck check;
    check.path = path;
    int opened = 0;
    check.prepare = [&](sqlite3 *) { ++opened; };
    const server::WholeFileChecked said = server::CheckWholeFile(db, check);
    sqlite3_close_v2(db);
    EXPECT_EQ(said.fault, QString());
    EXPECT_TRUE(said.readByOneCheck);
    EXPECT_EQ(opened, 0) << "connections opened for a file of " << QFile(path).size() << " bytes";
}

// The check splits over the processors the process may run on (a
// workstation of two cores, or a program its user limited to two, gets two
// connections, not one per processor of the machine), and over no more
// connections than the file is worth: one per BytesWorthAWorker.
TEST(WholeFileCheck, ConnectionsFollowTheProcessorsToRunOnAndTheFilesSize)
{
    constexpr long long Worth = server::WholeFileCheck::BytesWorthAWorker;
    const struct {
        const char *name;
        int processors;
        long long bytes;
        int connections;
    } cases[] = {
        {"the demo department on eight processors", 8, 7LL << 20, 1},
        {"a file just short of two connections' worth", 8, 2 * Worth - 1, 1},
        {"a hundred megabytes on eight", 8, 100LL << 20, 2},
        {"a gigabyte on two", 2, 1LL << 30, 2},
        {"a gigabyte on eight", 8, 1LL << 30, 8},
        {"a gigabyte on one", 1, 1LL << 30, 1},
        {"ten gigabytes on sixty-four", 64, 10LL << 30, 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(server::CheckWorkers(c.processors, c.bytes), c.connections);
    }

    // The file is read into memory for its checks where the system gives
    // large pages and a quarter of the memory at hand holds it, and where it
    // is checked over more than one connection.
    const struct {
        const char *name;
        long long bytes, available;
        bool largePages;
        int workers;
        bool inMemory;
    } memory[] = {
        {"a gigabyte with eight at hand, over two connections", 1LL << 30, 8LL << 30, true, 2, true},
        {"a gigabyte with exactly four at hand", 1LL << 30, 4LL << 30, true, 2, true},
        {"a gigabyte with three at hand", 1LL << 30, 3LL << 30, true, 2, false},
        {"a gigabyte where no large pages are given", 1LL << 30, 8LL << 30, false, 8, false},
        {"the available memory unknown", 1LL << 30, 0, true, 2, false},
        {"a file checked on one connection", 7LL << 20, 8LL << 30, true, 1, false},
    };
    for (const auto &c : memory) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(server::CheckReadsInMemory(c.bytes, c.available, c.largePages, c.workers), c.inMemory);
    }

    // The processors to run on are those of this thread's mask.
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int onOne = server::ProcessorsToRunOn();
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(onOne, 1);
    EXPECT_EQ(server::ProcessorsToRunOn(), CPU_COUNT(&before));
}
