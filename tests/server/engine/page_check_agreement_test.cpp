// The check after a crash passes a file only where SQLite's own check
// passes it: whatever damage a file holds, whatever its layout (its page
// size, auto-vacuum, reserved bytes at each page's end, UTF-16 text, a log
// laid over it, a file past the gigabyte where SQLite keeps its lock bytes),
// the check's verdict is SQLite's. A file passed here that SQLite refuses is
// damage opened unchecked after a crash.

#include "server/engine/whole_file_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace agreement {

void run(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
        << sql << ": " << (message ? message : "");
    sqlite3_free(message);
}

QString firstRow(sqlite3 *db, const char *sql)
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

quint32 big4At(const QByteArray &bytes, int at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

QByteArray big4(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xff);
    return bytes;
}

QByteArray bytesAt(const QString &path, qint64 offset, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset)) return {};
    return f.read(size);
}

void putAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct Layout {
    const char *name;
    int pageSize;
    const char *autoVacuum;
    int reserved;
    const char *encoding;
    // Writes made after the last folding left in the log.
    bool logged;
    // Free pages added past SQLite's lock bytes (a sparse file: only the
    // free list's trunks are written).
    bool pastOneGiB;
};

// The page SQLite keeps its lock bytes in.
quint32 lockBytePage(int pageSize)
{
    return quint32(0x40000000 / pageSize) + 1;
}

// A file of the layout: rows with an index on their names, notes of many
// lengths (some over overflow pages at every page size), a table without
// row ids, and the pages of a dropped table free.
QString makeFile(const QString &dir, const Layout &layout)
{
    const QString path = QDir(dir).filePath(QStringLiteral("server.db"));
    const QByteArray name = QFile::encodeName(path);
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(name.constData(), &db), SQLITE_OK);
    int reserved = layout.reserved;
    if (reserved > 0) sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserved);
    const QByteArray setUp = QByteArrayLiteral("PRAGMA page_size = ") + QByteArray::number(layout.pageSize) +
                             "; PRAGMA auto_vacuum = " + layout.autoVacuum + "; PRAGMA encoding = '" +
                             layout.encoding + "'";
    run(db, setUp.constData());
    run(db, "CREATE TABLE tbCounted (Number INTEGER PRIMARY KEY, Name TEXT NOT NULL);"
            "CREATE INDEX ixCountedName ON tbCounted (Name);"
            "CREATE TABLE tbNotes (Id INTEGER PRIMARY KEY, Note TEXT);"
            "CREATE TABLE tbCodes (Code TEXT PRIMARY KEY, Said TEXT) WITHOUT ROWID;"
            "CREATE TABLE tbGone (Id INTEGER PRIMARY KEY, Note TEXT);"
            "PRAGMA journal_mode = WAL;"
            "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 1500) "
            "INSERT INTO tbCounted SELECT v, printf('name %08d', (v * 7919) % 1500) FROM n;"
            "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 24) "
            "INSERT INTO tbNotes SELECT v, printf('%.*c', 300 + (v * v * 211) % 90000, 'n') FROM n;"
            "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 300) "
            "INSERT INTO tbCodes SELECT printf('C%05d', v), printf('%.*c', v % 90, 'c') FROM n;"
            "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 200) "
            "INSERT INTO tbGone SELECT v, printf('%.*c', 700, 'g') FROM n;"
            "DROP TABLE tbGone; PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close_v2(db);
    QFile::remove(path + QStringLiteral("-wal"));
    EXPECT_EQ(int(quint8(bytesAt(path, 20, 1).at(0))), layout.reserved);
    if (layout.pastOneGiB) {
        // Every page from the file's end to three past the lock bytes' page
        // free, listed by trunks right after the file's pages.
        const QByteArray first = bytesAt(path, 0, 100);
        const quint32 pages = quint32(QFile(path).size() / layout.pageSize);
        const quint32 last = lockBytePage(layout.pageSize) + 3;
        const quint32 perTrunk = quint32(layout.pageSize - layout.reserved) / 4 - 2;
        std::vector<quint32> leaves;
        for (quint32 page = pages + 1; page <= last; ++page)
            leaves.push_back(page);
        const quint32 trunks = quint32((leaves.size() + perTrunk) / (perTrunk + 1));
        leaves.erase(leaves.begin(), leaves.begin() + trunks);
        leaves.erase(std::find(leaves.begin(), leaves.end(), lockBytePage(layout.pageSize)));
        // The dropped table's free pages stay, after the new ones.
        const quint32 oldTrunk = big4At(first, 32);
        const quint32 freeCount = big4At(first, 36) + quint32(leaves.size()) + trunks;
        EXPECT_EQ(::truncate(name.constData(), off_t(last) * layout.pageSize), 0);
        size_t next = 0;
        for (quint32 t = 0; t < trunks; ++t) {
            const quint32 page = pages + 1 + t;
            const quint32 count = quint32(std::min<size_t>(perTrunk, leaves.size() - next));
            QByteArray trunk = big4(t + 1 < trunks ? page + 1 : oldTrunk) + big4(count);
            for (quint32 i = 0; i < count; ++i)
                trunk += big4(leaves[next++]);
            putAt(path, qint64(page - 1) * layout.pageSize, trunk);
        }
        putAt(path, 28, big4(last) + big4(pages + 1) + big4(freeCount));
    }
    if (layout.logged) {
        EXPECT_EQ(sqlite3_open(name.constData(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        run(db, "PRAGMA wal_autocheckpoint = 0;"
                "UPDATE tbCounted SET Name = Name || ' seen' WHERE Number % 3 = 0;"
                "DELETE FROM tbNotes WHERE Id <= 6;"
                "WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 400) "
                "INSERT INTO tbCounted SELECT 1500 + v, printf('late %08d', v) FROM n;");
        sqlite3_close_v2(db);
        EXPECT_GT(QFile(path + QStringLiteral("-wal")).size(), 0);
    }
    return path;
}

// What SQLite's own check of the whole file says of it (its first row).
QString sqlitesVerdict(const QString &path, bool indexContents)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const QString said = firstRow(db, indexContents ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)");
    sqlite3_close_v2(db);
    QFile::remove(path + QStringLiteral("-shm"));
    return said;
}

// The check after a crash's verdict, its pages read and judged by our own
// check (several threads, whatever the file's size).
QString ourVerdict(const QString &path, bool indexContents)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                    server::CheckedFileLayer());
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    server::WholeFileCheck check;
    check.path = path;
    check.indexContents = indexContents;
    check.workers = 3;
    const QString fault = server::CheckWholeFile(db, check).fault;
    sqlite3_close_v2(db);
    QFile::remove(path + QStringLiteral("-shm"));
    return fault.isEmpty() ? QStringLiteral("ok") : fault;
}

// A damage done to a file and undone after: the bytes it overwrote and the
// file's length before it.
class Damage {
public:
    explicit Damage(const QString &path) : path_(path), size_(QFile(path).size()) {}
    ~Damage()
    {
        QFile f(path_);
        if (!f.exists()) return;
        EXPECT_TRUE(f.resize(size_));
        for (auto it = before_.rbegin(); it != before_.rend(); ++it)
            putAt(path_, it->first, it->second);
    }
    Damage(const Damage &) = delete;
    Damage &operator=(const Damage &) = delete;

    void write(qint64 offset, const QByteArray &bytes)
    {
        before_.emplace_back(offset, bytesAt(path_, offset, bytes.size()));
        putAt(path_, offset, bytes);
    }
    void flip(qint64 offset, quint8 mask)
    {
        const QByteArray was = bytesAt(path_, offset, 1);
        if (was.size() == 1) write(offset, QByteArray(1, char(quint8(was[0]) ^ mask)));
    }
    void cut(qint64 bytes)
    {
        const qint64 size = QFile(path_).size();
        before_.emplace_back(size - bytes, bytesAt(path_, size - bytes, bytes));
        EXPECT_TRUE(QFile(path_).resize(size - bytes));
    }
    void append(const QByteArray &bytes)
    {
        EXPECT_TRUE(QFile(path_).resize(QFile(path_).size() + bytes.size()));
        putAt(path_, QFile(path_).size() - bytes.size(), bytes);
    }

private:
    QString path_;
    qint64 size_;
    std::vector<std::pair<qint64, QByteArray>> before_;
};

// The damages SQLite's check refuses that the check once passed, each in
// SQLite's words.
TEST(PageCheckAgreement, WhatSQLitesCheckRefusesOfTheLockBytesTheHeaderAndALastPageCutShortIsRefused)
{
    struct Case {
        const char *name;
        Layout layout;
        std::function<void(const QString &path, Damage &)> damage;
        const char *sqlites;
    };
    const Case cases[] = {
        {"the free list lists the page of the lock bytes in a file past 1 GiB",
         {"64 KiB pages past 1 GiB", 65536, "NONE", 0, "UTF-8", false, true},
         [](const QString &path, Damage &damage) {
             // The first trunk's last leaf becomes the lock bytes' page.
             const QByteArray first = bytesAt(path, 0, 100);
             const qint64 trunk = qint64(big4At(first, 32) - 1) * 65536;
             const quint32 count = big4At(bytesAt(path, trunk, 8), 4);
             damage.write(trunk + 8 + 4 * qint64(count - 1), big4(16385));
         },
         "*** in database main ***\nMain freelist: 2nd reference to page 16385"},
        {"incremental vacuum set with no largest root page",
         {"4 KiB pages", 4096, "NONE", 0, "UTF-8", false, false},
         [](const QString &, Damage &damage) { damage.write(64, big4(1)); },
         "*** in database main ***\nincremental_vacuum enabled with a max rootpage of zero"},
        {"a last page cut short under a stale page count",
         {"4 KiB pages", 4096, "NONE", 0, "UTF-8", false, false},
         [](const QString &, Damage &damage) {
             damage.flip(95, 0x01);
             damage.append(QByteArray(100, '\x01'));
         },
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = makeFile(dir.path(), c.layout);
        ASSERT_EQ(sqlitesVerdict(path, true).toStdString(), "ok");
        ASSERT_EQ(ourVerdict(path, true).toStdString(), "ok");
        Damage damage(path);
        c.damage(path, damage);
        // The page past the file's whole pages is the one never used.
        const QString expected = c.sqlites ? QString::fromUtf8(c.sqlites)
                                           : QStringLiteral("*** in database main ***\nPage %1 is never used")
                                                 .arg(QFile(path).size() / c.layout.pageSize + 1);
        for (const bool indexContents : {false, true}) {
            ASSERT_EQ(sqlitesVerdict(path, indexContents).toStdString(), expected.toStdString());
            EXPECT_EQ(ourVerdict(path, indexContents).toStdString(), expected.toStdString())
                << "indexes " << indexContents;
        }
    }
}

// Our verdict held against SQLite's over layouts and seeded damages of many
// forms: bytes flipped anywhere, in a page's header, in the file's header,
// in the free list, in the log; the file cut short, or grown by part of a
// page, its page count left stale.
TEST(PageCheckAgreement, OverLayoutsAndDamagesEveryFileSQLitesCheckRefusesIsRefused)
{
    const Layout layouts[] = {
        {"512-byte pages", 512, "NONE", 0, "UTF-8", false, false},
        {"512-byte pages, logged", 512, "NONE", 0, "UTF-8", true, false},
        {"1 KiB pages, UTF-16", 1024, "NONE", 0, "UTF-16le", false, false},
        {"2 KiB pages, 8 bytes reserved, logged", 2048, "NONE", 8, "UTF-8", true, false},
        {"4 KiB pages", 4096, "NONE", 0, "UTF-8", false, false},
        {"4 KiB pages, logged", 4096, "NONE", 0, "UTF-8", true, false},
        {"4 KiB pages, UTF-16 big-endian, 32 bytes reserved", 4096, "NONE", 32, "UTF-16be", false, false},
        {"4 KiB pages, full auto-vacuum, logged", 4096, "FULL", 0, "UTF-8", true, false},
        {"8 KiB pages, incremental vacuum", 8192, "INCREMENTAL", 0, "UTF-8", false, false},
        {"16 KiB pages, logged", 16384, "NONE", 0, "UTF-16le", true, false},
        {"32 KiB pages, 64 bytes reserved", 32768, "NONE", 64, "UTF-8", false, false},
        {"64 KiB pages", 65536, "NONE", 0, "UTF-8", false, false},
        {"64 KiB pages past 1 GiB", 65536, "NONE", 0, "UTF-8", false, true},
        {"64 KiB pages past 1 GiB, logged", 65536, "NONE", 0, "UTF-8", true, true},
    };
    constexpr int DamagesPerLayout = 110;
    std::mt19937 random(20261217);
    int refused = 0, checked = 0;
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        QTemporaryDir dir;
        const QString path = makeFile(dir.path(), layout);
        const QString log = path + QStringLiteral("-wal");
        ASSERT_EQ(sqlitesVerdict(path, true).toStdString(), "ok");
        ASSERT_EQ(ourVerdict(path, true).toStdString(), "ok");
        const qint64 pageSize = layout.pageSize;
        const auto pages = quint32(QFile(path).size() / pageSize);
        // The pages with something written on them (in a file past 1 GiB,
        // the free pages past the trunks are holes).
        const QByteArray header = bytesAt(path, 0, 100);
        const quint32 written = layout.pastOneGiB ? big4At(header, 32) + 1 : pages;
        for (int i = 0; i < DamagesPerLayout; ++i) {
            Damage damage(path);
            Damage logDamage(log);
            const auto anyPage = [&] { return quint32(1 + random() % written); };
            const int form = int(random() % 8);
            const int times = 1 + int(random() % 3);
            for (int t = 0; t < times; ++t) {
                switch (form) {
                case 0: // anywhere
                    damage.flip(qint64(anyPage() - 1) * pageSize + qint64(random() % pageSize),
                                quint8(1 + random() % 255));
                    break;
                case 1: { // a page's header and first cell pointers
                    const quint32 page = anyPage();
                    damage.flip(qint64(page - 1) * pageSize + (page == 1 ? 100 : 0) + qint64(random() % 16),
                                quint8(1 + random() % 255));
                    break;
                }
                case 2: // the file's header past its name
                    damage.flip(16 + qint64(random() % 84), quint8(1u << (random() % 8)));
                    break;
                case 3: { // a page of the free list named in its first trunk
                    const quint32 trunk = big4At(header, 32);
                    if (trunk == 0) break;
                    const qint64 at = qint64(trunk - 1) * pageSize;
                    const quint32 count = big4At(bytesAt(path, at, 8), 4);
                    const quint32 choices[] = {lockBytePage(layout.pageSize), quint32(1 + random() % pages),
                                               pages + 1, quint32(random())};
                    damage.write(at + 8 + 4 * qint64(random() % std::max<quint32>(1, count)),
                                 big4(choices[random() % 4]));
                    break;
                }
                case 4: // the file cut short
                    if (t == 0) damage.cut(1 + qint64(random() % (2 * pageSize)));
                    break;
                case 5: // grown by part of a page, its count left stale
                    if (t == 0) {
                        damage.flip(92 + qint64(random() % 4), quint8(1 + random() % 255));
                        damage.append(QByteArray(int(1 + random() % (pageSize - 1)), char(random())));
                    }
                    break;
                case 6: // the log, anywhere
                    if (QFile(log).size() > 0)
                        logDamage.flip(qint64(random() % QFile(log).size()), quint8(1 + random() % 255));
                    break;
                default: // the page count stale, the file cut inside a page
                    if (t == 0) {
                        damage.flip(92 + qint64(random() % 4), quint8(1 + random() % 255));
                        damage.cut(1 + qint64(random() % (pageSize - 1)));
                    }
                }
            }
            const bool indexContents = i % 2 == 1;
            SCOPED_TRACE(testing::Message()
                         << "damage " << i << " of form " << form << ", indexes " << indexContents);
            const QString sqlites = sqlitesVerdict(path, indexContents);
            const QString ours = ourVerdict(path, indexContents);
            ++checked;
            if (sqlites != QLatin1String("ok")) ++refused;
            // Where both refuse, each names the first fault its own reading
            // met (a table's check, the whole file's).
            EXPECT_EQ(ours == QLatin1String("ok"), sqlites == QLatin1String("ok"))
                << "ours: " << ours.toStdString() << "\nSQLite's: " << sqlites.toStdString();
        }
    }
    // Enough of the damages are refused for the agreement to mean something.
    EXPECT_GT(refused, checked / 4) << refused << " of " << checked;
}

} // namespace agreement
