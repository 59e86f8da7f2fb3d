// The start after a run that did not end properly reads the whole server's
// file; a disk that refuses one of those reads is a fault of the disk, not
// damage to the folder. The start says so, leaves the folder as it is, and
// never advises what would lose the saves its log holds (restoring a backup,
// moving the log out); once the disk reads again the folder opens whole.
#include "support/dying_vfs.h"
#include "support/folder_files.h"
#include "support/server_fixture.h"

#include "server/connection/embedded_connection.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

class DiskAtTheStart : public ::testing::Test {
protected:
    // The disk the test makes fail, SQLite's default from here on: the
    // check's own file layer lies over it whatever opened before.
    void SetUp() override { servertest::installDyingVfs(); }
    void TearDown() override { servertest::stopFailingFileCalls(); }

    // What the start says of `data` when the disk refuses the `read`-th
    // read of server.db from the moment the start tells that it checks
    // the folder (with 0, the fifth from the start's first: a read of the
    // file's first pages).
    static QString refusalOf(const QString &data, const QString &schema, int read)
    {
        server::ServerOptions options = servertest::testOptions(schema);
        if (read == 0)
            servertest::failFileCalls(servertest::FileCall::Read, "/server.db", 5, 1, SQLITE_IOERR_READ);
        bool armed = read == 0;
        options.tellStep = [&](const QString &step) {
            if (!armed && step.startsWith(QLatin1String("Checking")))
                servertest::failFileCalls(servertest::FileCall::Read, "/server.db", read, 1,
                                          SQLITE_IOERR_READ);
            armed = true;
        };
        try {
            server::EmbeddedConnection connection(data, options);
            connection.Open();
        } catch (const platform::DbError &e) {
            return e.Description();
        }
        return QStringLiteral("(opened)");
    }
};

TEST_F(DiskAtTheStart, AReadTheDiskRefusesIsToldAsTheDisksAndTheLogsSavesAreKept)
{
    QTemporaryDir dir;
    const QString data = servertest::folderOfManyPages(dir);
    const QString schema = dir.filePath(QStringLiteral("schema"));
    servertest::writeLeavingTheLog(data, "UPDATE tbCounted SET Note = 'in the log'");
    const auto before = servertest::bytesOf(data);
    struct Case {
        const char *name;
        int read; // of server.db, counted from the check's first
    } cases[] = {{"a read of the file's first pages", 0},
                 {"the check's first read", 1},
                 {"a read in the check", 8},
                 {"a read late in the check", 16}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString said = refusalOf(data, schema, c.read);
        EXPECT_EQ(servertest::fileCallsFailed(), 1);
        servertest::stopFailingFileCalls();
        EXPECT_TRUE(
            said.startsWith(QStringLiteral("The data folder %1 cannot be used now: the disk refused to "
                                           "read its server.db (")
                                .arg(QDir::toNativeSeparators(data))))
            << said.toStdString();
        EXPECT_TRUE(
            said.contains(QStringLiteral("This is a fault of the disk, not damage to the folder. "
                                         "Nothing was changed. Its write-ahead log server.db-wal holds "
                                         "saves not yet written into server.db, which are lost if the "
                                         "folder is put back from a backup or the log is moved out of "
                                         "it: leave the folder as it is. Start the program again once "
                                         "the disk is mended or has room.")))
            << said.toStdString();
        for (const char *advice : {"damaged", "Restore", "does not agree", "move them out"})
            EXPECT_FALSE(said.contains(QLatin1String(advice))) << advice << ": " << said.toStdString();
        EXPECT_EQ(servertest::bytesOf(data), before);
    }
    // The disk reads again: every save of the log is there.
    server::EmbeddedConnection opened(data, servertest::testOptions(schema));
    opened.Open();
    EXPECT_EQ(
        opened.Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbCounted WHERE Note = 'in the log'"))
            .Text(0),
        QStringLiteral("3000"));
}

// A read the disk gives short (zeros for what it did not read) makes the
// file's first pages look damaged or no database at all: the start reads
// them again before it says so, and a file the second read finds sound is
// the disk's fault, told with the saves of its log.
TEST_F(DiskAtTheStart, FirstPagesTheDiskGivesShortAreReadAgainBeforeDamageIsTold)
{
    QTemporaryDir dir;
    const QString data = servertest::folderOfManyPages(dir);
    const QString schema = dir.filePath(QStringLiteral("schema"));
    servertest::writeLeavingTheLog(data, "UPDATE tbCounted SET Note = 'in the log'");
    const auto before = servertest::bytesOf(data);
    struct Case {
        const char *name;
        int read; // of server.db, counted from the start's first
        const char *firstSaid;
    } cases[] = {{"the file's header", 2, "file is not a database"},
                 {"a page of the file's tables", 4, "database disk image is malformed"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        servertest::failFileCalls(servertest::FileCall::Read, "/server.db", c.read, 1,
                                  SQLITE_IOERR_SHORT_READ);
        QString said = QStringLiteral("(opened)");
        try {
            server::EmbeddedConnection connection(data, servertest::testOptions(schema));
            connection.Open();
        } catch (const platform::DbError &e) {
            said = e.Description();
        }
        EXPECT_EQ(servertest::fileCallsFailed(), 1);
        servertest::stopFailingFileCalls();
        EXPECT_EQ(said.toStdString(),
                  QStringLiteral("The data folder %1 cannot be used now: the disk gave other pages of its "
                                 "server.db at a second read (%2). This is a fault of the disk, not damage "
                                 "to the folder. Nothing was changed. Its write-ahead log server.db-wal "
                                 "holds saves not yet written into server.db, which are lost if the folder "
                                 "is put back from a backup or the log is moved out of it: leave the folder "
                                 "as it is. Start the program again once the disk is mended or has room.")
                      .arg(QDir::toNativeSeparators(data), QLatin1String(c.firstSaid))
                      .toStdString());
        EXPECT_EQ(servertest::bytesOf(data), before);
    }
    server::EmbeddedConnection opened(data, servertest::testOptions(schema));
    opened.Open();
    EXPECT_EQ(
        opened.Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbCounted WHERE Note = 'in the log'"))
            .Text(0),
        QStringLiteral("3000"));
}

// Past the check, the start reads the file again (its schema, the folder's
// marks, a first session): any of those reads the disk refuses or gives
// short is told as the disk's fault, the log's saves named, never as damage
// with advice that would lose them; a short read is told so once a second
// read finds the file sound.
TEST_F(DiskAtTheStart, EveryReadOfTheStartTheDiskFailsIsToldAsTheDisksAfterASecondRead)
{
    QTemporaryDir dir;
    const QString made = servertest::folderOfManyPages(dir);
    const QString schema = dir.filePath(QStringLiteral("schema"));
    QDir(made).rename(QStringLiteral("server.db"), QStringLiteral("kept.db"));
    struct Case {
        const char *name;
        bool logLeft;
        int code;
        const char *disk; // what the start says the disk did
    } cases[] = {{"a read given short, the run before ended in order", false, SQLITE_IOERR_SHORT_READ,
                  "the disk gave other pages of its server.db at a second read"},
                 {"a read refused, the run before ended in order", false, SQLITE_IOERR_READ,
                  "the disk refused to read its server.db"},
                 {"a read given short past the check of a log left", true, SQLITE_IOERR_SHORT_READ,
                  "the disk gave other pages of its server.db at a second read"},
                 {"a read refused past the check of a log left", true, SQLITE_IOERR_READ,
                  "the disk refused to read its server.db"}};
    // The files holding anything (the program's empty lock file and an empty
    // log hold nothing of the department's).
    const auto written = [](std::map<QString, QByteArray> files) {
        std::erase_if(files, [](const auto &file) { return file.second.isEmpty(); });
        return files;
    };
    int folders = 0;
    for (const Case &c : cases) {
        // A folder as the case finds it, made again for each read.
        const auto folder = [&] {
            const QString data = dir.filePath(QStringLiteral("data%1").arg(++folders));
            QDir().mkpath(data);
            QFile::copy(QDir(made).filePath(QStringLiteral("kept.db")),
                        QDir(data).filePath(QStringLiteral("server.db")));
            if (c.logLeft) servertest::writeLeavingTheLog(data, "UPDATE tbCounted SET Note = 'in the log'");
            return data;
        };
        // How many reads of server.db the start makes.
        const QString counted = folder();
        servertest::failFileCalls(servertest::FileCall::Read, "/server.db", 1 << 30, 1, c.code);
        server::EmbeddedConnection(counted, servertest::testOptions(schema)).Open();
        const int reads = servertest::fileCallsSeen();
        servertest::stopFailingFileCalls();
        // Those of the log's check are each a case of the tests above.
        for (int read = c.logLeft ? std::max(1, reads - 30) : 1; read <= reads; ++read) {
            SCOPED_TRACE(std::string(c.name) + ", read " + std::to_string(read) + " of " +
                         std::to_string(reads));
            const QString data = folder();
            const auto before = servertest::bytesOf(data);
            servertest::failFileCalls(servertest::FileCall::Read, "/server.db", read, 1, c.code);
            QString said = QStringLiteral("(opened)");
            try {
                server::EmbeddedConnection connection(data, servertest::testOptions(schema));
                connection.Open();
            } catch (const platform::DbError &e) {
                said = e.Description();
            }
            servertest::stopFailingFileCalls();
            if (said == QLatin1String("(opened)")) continue; // SQLite read it again itself
            for (const char *advice : {"damaged", "Restore", "restore", "does not agree", "move them out"})
                EXPECT_FALSE(said.contains(QLatin1String(advice))) << advice << ": " << said.toStdString();
            // A session's own opening names the disk's words alone.
            if (said.startsWith(QLatin1String("Cannot open a session on "))) {
                EXPECT_TRUE(said.endsWith(QLatin1String(": disk I/O error"))) << said.toStdString();
                continue;
            }
            EXPECT_TRUE(said.startsWith(QStringLiteral("The data folder %1 cannot be used now: %2 (")
                                            .arg(QDir::toNativeSeparators(data), QLatin1String(c.disk))))
                << said.toStdString();
            const bool logThere = QFileInfo(QDir(data).filePath(QStringLiteral("server.db-wal"))).size() > 0;
            EXPECT_EQ(said.contains(QLatin1String(
                          "Its write-ahead log server.db-wal holds saves not yet written into "
                          "server.db, which are lost if the folder is put back from a backup or "
                          "the log is moved out of it: leave the folder as it is.")),
                      logThere)
                << said.toStdString();
            // Refused before anything was written, or at a read of a step
            // under way once the start had opened the folder.
            if (said.contains(QLatin1String(
                    "This is a fault of the disk, not damage to the folder. Nothing was changed."))) {
                EXPECT_EQ(written(servertest::bytesOf(data)), written(before));
                EXPECT_EQ(logThere, c.logLeft);
            } else {
                EXPECT_TRUE(
                    said.contains(QLatin1String("This is a fault of the disk, not damage to the folder. "
                                                "What this step was doing was not stored.")))
                    << said.toStdString();
            }
        }
    }
}

} // namespace
