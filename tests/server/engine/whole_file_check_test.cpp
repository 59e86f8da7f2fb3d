// The check of the server's whole file after a run that did not end
// properly reads and judges the pages itself, several trees at once, and
// accounts for every page. Whatever SQLite's own check of the whole file
// finds, it must find too (and tell in SQLite's words); a sound file it must
// clear without reading it whole with SQLite's check, its log laid over it
// or not; and its memory must not grow with the file.

#include "server/engine/page_check.h"
#include "server/engine/whole_file_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <sched.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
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

// The first two cells of a b-tree page swapped in its list of cells
// (`pointers`: where the list starts, 8 on a leaf, 12 on an interior page):
// every byte still accounted for, the keys out of order.
void swapFirstCells(const QString &path, quint32 page, int pointers)
{
    const QByteArray two = readAt(path, pageStart(page) + pointers, 4);
    writeAt(path, pageStart(page) + pointers, two.mid(2, 2) + two.left(2));
}

// A page of a long note's overflow chain that a further page follows.
quint32 overflowPageWithANext(const QString &path)
{
    for (int nth = 0; nth < 30; ++nth) {
        const quint32 page = pageOf(path, "tbNotes", "overflow", nth);
        if (big4(readAt(path, pageStart(page), 4), 0) != 0) return page;
    }
    ADD_FAILURE() << "no overflow page with a next";
    return 0;
}

// A row `insert`ed, then the notes' table declared `declared` in the schema
// behind SQLite's back: a row its own table's rules now refuse.
void alterSchema(const QString &path, const char *insert, const char *declared)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    exec(db, insert);
    exec(db, "PRAGMA writable_schema = ON");
    const QByteArray sql = QByteArrayLiteral("UPDATE sqlite_master SET sql = '") +
                           QByteArray(declared).replace('\'', "''") + "' WHERE name = 'tbNotes'";
    exec(db, sql.constData());
    exec(db, "PRAGMA writable_schema = OFF; PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close_v2(db);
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
                                 const std::function<void()> &stateHeld = {})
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
    check.stateHeld = stateHeld;
    const server::WholeFileChecked said = server::CheckWholeFile(db, check);
    sqlite3_close_v2(db);
    return said;
}

} // namespace

TEST(WholeFileCheck, ASoundFileIsClearedWithItsLogOrWithout)
{
    for (const bool writesInTheLog : {false, true}) {
        for (const bool indexContents : {false, true}) {
            SCOPED_TRACE(testing::Message() << "log " << writesInTheLog << ", indexes " << indexContents);
            QTemporaryDir dir;
            const QString path = makeFile(dir.path(), writesInTheLog);
            ASSERT_EQ(sqlitesOwnCheck(path, indexContents), QStringLiteral("ok"));
            const server::WholeFileChecked said = checked(path, indexContents);
            EXPECT_EQ(said.fault, QString());
            EXPECT_FALSE(said.readByOneCheck) << "a sound file was read whole again";
        }
    }
}

// A copy of the program at work writes the file while a start checks it
// (two copies share a folder; the one that did not end left its mark): its
// saves go on, and the check finds the file sound in one state of it. A fold
// of its log into the file while the check reads the file's pages would
// leave the check reading pages of the file newer than the state it knows
// (a table made since on pages it knows free): the check holds one state of
// the file meanwhile, and the fold waits.
TEST(WholeFileCheck, ACopyAtWorkWritesTheFileWhileItIsChecked)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir.path(), false);
    sqlite3 *atWork = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &atWork), SQLITE_OK);
    int saved = 0;
    // Once the check knows the file's trees, before it reads their pages: a table made
    // and filled on pages the file had free, rows rewritten, the log folded
    // into the file as far as it may be, and the file grown by more rows on
    // top.
    const auto writeMeanwhile = [&] {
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
    };
    const server::WholeFileChecked said = checked(path, false, writeMeanwhile);
    EXPECT_EQ(saved, 5) << sqlite3_errmsg(atWork);
    EXPECT_TRUE(said.fault.isEmpty()) << "damage told of a sound file: " << said.fault.toStdString();
    EXPECT_FALSE(said.readByOneCheck) << "the pages read were of two states of the file";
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
        // Whether every index is also checked against its table (as after a
        // log that is not the file's own): damage only that check finds.
        bool indexContents = false;
    };
    const Damage damages[] = {
        {"a page of the table's rows overwritten",
         [](const QString &path) {
             writeAt(path, pageStart(pageOf(path, "tbCounted", "leaf", 7)), QByteArray(PageSize, '\x5a'));
         }},
        {"a page of a long note's overflow overwritten",
         [](const QString &path) {
             writeAt(path, pageStart(pageOf(path, "tbNotes", "overflow", 30)), QByteArray(PageSize, '\0'));
         }},
        {"a page no table uses, counted in the file's header",
         [](const QString &path) {
             const quint32 pages = big4(readAt(path, 28, 4), 0);
             writeAt(path, pageStart(pages + 1), QByteArray(PageSize, '\0'));
             writeAt(path, 28, asBig4(pages + 1));
         }},
        {"a page of the notes also listed free",
         [](const QString &path) {
             const quint32 trunk = big4(readAt(path, 32, 4), 0);
             ASSERT_GT(big4(readAt(path, pageStart(trunk) + 4, 4), 0), 0u);
             writeAt(path, pageStart(trunk) + 8, asBig4(pageOf(path, "tbNotes", "leaf", 1)));
         }},
        {"the count of free pages one too many",
         [](const QString &path) { writeAt(path, 36, asBig4(big4(readAt(path, 36, 4), 0) + 1)); }},
        {"a page of the notes taken for a page of the counted rows",
         [](const QString &path) {
             // The first cell of an interior page starts with its child's
             // page number.
             const quint32 interior = pageOf(path, "tbCounted", "internal");
             const QByteArray page = readAt(path, pageStart(interior), PageSize);
             const int cell = (quint8(page[12]) << 8) | quint8(page[13]);
             writeAt(path, pageStart(interior) + cell, asBig4(pageOf(path, "tbNotes", "leaf", 2)));
         }},
        {"a child of the counted rows past the file's end",
         [](const QString &path) {
             const quint32 interior = pageOf(path, "tbCounted", "internal");
             const QByteArray page = readAt(path, pageStart(interior), PageSize);
             const int cell = (quint8(page[12]) << 8) | quint8(page[13]);
             writeAt(path, pageStart(interior) + cell, asBig4(big4(readAt(path, 28, 4), 0) + 50));
         }},
        {"two rows of a leaf swapped, their row ids out of order",
         [](const QString &path) { swapFirstCells(path, pageOf(path, "tbCounted", "leaf", 5), 8); }},
        {"two children of an interior page swapped, the row ids below out of order",
         [](const QString &path) { swapFirstCells(path, pageOf(path, "tbCounted", "internal"), 12); }},
        {"a note's overflow chain cut short",
         [](const QString &path) {
             const quint32 middle = overflowPageWithANext(path);
             writeAt(path, pageStart(middle), asBig4(0));
         }},
        {"a note's overflow chain led past the file's end",
         [](const QString &path) {
             const quint32 middle = overflowPageWithANext(path);
             writeAt(path, pageStart(middle), asBig4(big4(readAt(path, 28, 4), 0) + 7));
         }},
        {"a free list's trunk led past the file's end",
         [](const QString &path) {
             const quint32 trunk = big4(readAt(path, 32, 4), 0);
             writeAt(path, pageStart(trunk), asBig4(big4(readAt(path, 28, 4), 0) + 3));
         }},
        {"a row's record that does not describe its bytes",
         [](const QString &path) {
             // The name's serial type (text of 13 bytes, 39) on the first
             // row of a leaf made text of 12: the record one byte short.
             const quint32 leaf = pageOf(path, "tbCounted", "leaf", 3);
             const QByteArray page = readAt(path, pageStart(leaf), PageSize);
             // Past the payload's size (one byte) and the row id (a
             // variable-length integer).
             int header = ((quint8(page[8]) << 8) | quint8(page[9])) + 1;
             while (quint8(page[header++]) & 0x80) {
             }
             ASSERT_EQ(quint8(page[header + 2]), 39);
             writeAt(path, pageStart(leaf) + header + 2, QByteArray(1, char(37)));
         }},
        {"a NULL in a column declared NOT NULL",
         [](const QString &path) {
             alterSchema(path, "INSERT INTO tbNotes VALUES (100000, NULL)",
                         "CREATE TABLE tbNotes (Id INTEGER PRIMARY KEY, Note TEXT NOT NULL)");
         }},
        {"a row its table's CHECK refuses",
         [](const QString &path) {
             alterSchema(path, "INSERT INTO tbNotes VALUES (100000, '')",
                         "CREATE TABLE tbNotes (Id INTEGER PRIMARY KEY, Note TEXT CHECK (length(Note) > 0))");
         }},
        {"a name changed in its row, its index left as it was",
         [](const QString &path) {
             const quint32 leaf = pageOf(path, "tbCounted", "leaf", 4);
             const QByteArray page = readAt(path, pageStart(leaf), PageSize);
             const int at = int(page.indexOf("name 0"));
             ASSERT_GT(at, 0);
             writeAt(path, pageStart(leaf) + at, QByteArrayLiteral("NAME"));
         },
         true},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        QTemporaryDir dir;
        const QString path = makeFile(dir.path(), false);
        damage.make(path);
        const QString sqlites = sqlitesOwnCheck(path, damage.indexContents);
        ASSERT_NE(sqlites, QStringLiteral("ok"));
        const server::WholeFileChecked said = checked(path, damage.indexContents);
        // Told as SQLite's check tells it.
        EXPECT_EQ(said.fault, sqlites);
    }
}

// Damage made at random, where SQLite's check looks hardest (a page's
// header, its cell pointers, the first bytes of its cells) and anywhere on a
// page of a table or an index, with the log over the file and without:
// wherever SQLite's own check finds a fault, this one finds it and tells it
// in SQLite's words, and where SQLite's finds none, neither does this one.
// Half the damaged files have their leaves read in the order of the file,
// half in their trees' order (as a file too large to put them aside).
TEST(WholeFileCheck, DamageAtRandomPlacesIsFoundWhereverSQLitesCheckFindsIt)
{
    const uint32_t putAside = server::SetMostPagesPutAside(0);
    server::SetMostPagesPutAside(putAside);
    struct Restore {
        uint32_t pages;
        ~Restore() { server::SetMostPagesPutAside(pages); }
    } restore{putAside};
    QTemporaryDir dir;
    for (const char *sub : {"folded", "logged"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QLatin1String(sub)));
    const QString made[] = {makeFile(QDir(dir.path()).filePath(QStringLiteral("folded")), false),
                            makeFile(QDir(dir.path()).filePath(QStringLiteral("logged")), true)};
    const QString path = QDir(dir.path()).filePath(QStringLiteral("server.db"));
    std::mt19937 random(20261215);
    int found = 0;
    constexpr int Damages = 240;
    for (int i = 0; i < Damages; ++i) {
        const QString &from = made[i % 2];
        QByteArray bytes = readAt(from, 0, int(QFile(from).size()));
        const auto pages = quint32(bytes.size() / PageSize);
        // A page of a table or an index (not of a long note's overflow, nor
        // free).
        quint32 page = 0;
        const unsigned char *data = nullptr;
        do {
            page = 2 + random() % (pages - 1);
            data = reinterpret_cast<const unsigned char *>(bytes.constData() + pageStart(page));
        } while (data[0] != 2 && data[0] != 5 && data[0] != 10 && data[0] != 13);
        const int cells = (data[3] << 8) | data[4];
        const int pointers = data[0] == 2 || data[0] == 5 ? 12 : 8;
        int at = 0;
        const char *where = "";
        switch (random() % 4) {
        case 0:
            at = int(random() % 12), where = "header";
            break;
        case 1:
            at = pointers + int(random() % std::max(2, 2 * cells)), where = "cell pointers";
            break;
        case 2: {
            const int cell = cells > 0 ? int(random() % cells) : 0;
            at = ((data[pointers + 2 * cell] << 8) | data[pointers + 2 * cell + 1]) + int(random() % 8);
            where = "a cell's first bytes";
            break;
        }
        default:
            at = int(random() % PageSize), where = "anywhere";
        }
        at = std::min(at, PageSize - 1);
        bytes[int(pageStart(page)) + at] =
            char(quint8(bytes[int(pageStart(page)) + at]) ^ (1 + random() % 255));
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        writeAt(path, 0, bytes);
        if (QFile::exists(from + QStringLiteral("-wal"))) {
            ASSERT_TRUE(QFile::copy(from + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
        }
        SCOPED_TRACE(testing::Message()
                     << "damage " << i << ": page " << page << " byte " << at << " (" << where << ")");
        server::SetMostPagesPutAside(i % 4 < 2 ? putAside : 0);
        const QString sqlites = sqlitesOwnCheck(path, false);
        const server::WholeFileChecked said = checked(path, false);
        if (sqlites == QLatin1String("ok")) {
            EXPECT_EQ(said.fault, QString());
        } else {
            EXPECT_EQ(said.fault, sqlites);
            ++found;
        }
    }
    // Enough of them damage what SQLite's check finds for the test to show
    // something.
    EXPECT_GT(found, Damages / 3);
}

// The memory the check takes does not grow with the file (read into memory
// for its check, a file took as much again, and a start under a memory
// limit below that was killed): sixty-four megabytes are checked in a few.
TEST(WholeFileCheck, ItsMemoryDoesNotGrowWithTheFile)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("server.db"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    exec(db, "PRAGMA journal_mode = WAL;"
             "CREATE TABLE tbFilled (Id INTEGER PRIMARY KEY, Note TEXT NOT NULL);"
             "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 16000) "
             "INSERT INTO tbFilled SELECT v, printf('%.*c', 3000 + v % 3000, 'f') FROM n;");
    sqlite3_close_v2(db);
    ASSERT_GT(QFile(path).size(), 64LL << 20);
    // The process's peak set to what it holds now.
    QFile peak(QStringLiteral("/proc/self/clear_refs"));
    ASSERT_TRUE(peak.open(QIODevice::WriteOnly) && peak.write("5") == 1) << "the peak cannot be set again";
    peak.close();
    const auto status = [](const char *field) {
        QFile file(QStringLiteral("/proc/self/status"));
        if (!file.open(QIODevice::ReadOnly)) return -1LL;
        for (QByteArray line; !(line = file.readLine()).isEmpty();)
            if (line.startsWith(field))
                return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
        return -1LL;
    };
    const long long before = status("VmRSS:");
    const server::WholeFileChecked said = checked(path, false);
    const long long most = status("VmHWM:");
    EXPECT_EQ(said.fault, QString());
    EXPECT_FALSE(said.readByOneCheck);
    ASSERT_GT(before, 0);
    EXPECT_LT(most - before, 16 * 1024)
        << "kB taken for the check of a file of " << QFile(path).size() / 1024 << " kB";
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
// threads, not one per processor of the machine), and over no more threads
// than the file is worth: one per BytesWorthAWorker.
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
