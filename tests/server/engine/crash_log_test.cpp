// What a copy of the program killed at work leaves beside the server's file
// is read at the next start for what it is. A log left by a kill in the
// middle of a folding (one every thousand pages of log, a common moment of
// a crash on a busy workstation), of the last session's close, or of a
// save is the file's own: the start checks the file's pages, never every
// index against its table as for a log that may not be the file's, and
// opens with every save the copy made. A log whose header does not read
// (SQLite takes it for an empty one and begins it again over its saves) is
// kept aside and the user told that saves may be in it.

#include "server/engine/log_base.h"

#include "support/dying_vfs.h"
#include "support/folder_files.h"
#include "support/server_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace crashlog {

// A note of a save that fills some 25 pages of the log: a folding every
// forty saves.
constexpr int NoteLength = 100000;

// How a copy of the program at work is killed.
struct Kill {
    const char *name;
    servertest::Counted counted;
    // At the n-th write, sync or truncation of what is counted.
    int at;
    // The session closed after this many saves (0: after 600), which folds
    // the log as the last connection's close.
    int closeAfter;
};

// A copy of the program in a process of its own, saving notes on the
// folder one after another until it is killed as `kill` says. Returns the
// saves it reported done.
int savesOfACopyKilled(const QString &data, const Kill &kill)
{
    int reports[2];
    EXPECT_EQ(::pipe(reports), 0);
    const pid_t copy = ::fork();
    if (copy == 0) {
        ::close(reports[0]);
        servertest::installDyingVfs();
        server::EmbeddedConnection db(
            data, servertest::testOptions(QFileInfo(data).dir().filePath(QStringLiteral("schema"))));
        db.Open();
        servertest::armDyingVfs(kill.at, kill.counted);
        const QString note(NoteLength, QLatin1Char('k'));
        for (int save = 1; save <= 600; ++save) {
            db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbCounted (Number, Note) VALUES (%1, '%2')")
                           .arg(100000 + save)
                           .arg(note));
            const char saved = 1;
            if (::write(reports[1], &saved, 1) != 1) ::_exit(3);
            if (save == kill.closeAfter) break;
        }
        // The foldings on the server's thread go at the pace the machine
        // gives them: whatever of the log they left, the last session's
        // close folds (some 15,000 pages, past every write a kill names).
        db.Close();
        ::_exit(0);
    }
    ::close(reports[1]);
    int saves = 0;
    char saved = 0;
    while (::read(reports[0], &saved, 1) == 1)
        ++saves;
    ::close(reports[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(copy, &status, 0), copy);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == servertest::DyingVfsExitCode)
        << "the copy was not killed where asked (status " << status << ")";
    return saves;
}

TEST(CrashLog, AKillInsideAFoldingOrASaveLeavesALogTheStartKnowsTheFilesOwn)
{
    using servertest::Counted;
    const Kill kills[] = {
        {"at the foldings' first write", Counted::DatabaseFiles, 1, 0},
        {"at the foldings' 400th write", Counted::DatabaseFiles, 400, 0},
        {"at the foldings' 1,500th write", Counted::DatabaseFiles, 1500, 0},
        {"at the foldings' 2,990th write", Counted::DatabaseFiles, 2990, 0},
        {"in the folding of the last session's close, after three saves", Counted::DatabaseFiles, 30, 3},
        {"at the 2,600th write of the saves and foldings", Counted::EveryFile, 2600, 0},
    };
    QTemporaryDir dir;
    const QString data = servertest::folderOfManyPages(dir);
    const QString kept = dir.filePath(QStringLiteral("made"));
    ASSERT_TRUE(QDir().rename(data, kept));
    for (const Kill &kill : kills) {
        SCOPED_TRACE(kill.name);
        // A fresh copy of the folder for each kill.
        QDir(data).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(data));
        for (const QFileInfo &f : QDir(kept).entryInfoList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(f.filePath(), QDir(data).filePath(f.fileName())));

        const int saves = savesOfACopyKilled(data, kill);
        ASSERT_GT(saves, 0);
        const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
        ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0) << "the kill left no log";
        // What the start goes by: a log known the file's own has the file's
        // pages checked; one not known so, every index against its table.
        EXPECT_TRUE(server::LogBaseUnchanged(file)) << "the start takes the log for one not the file's own";

        QStringList told;
        const auto db = servertest::openTelling(data, told);
        EXPECT_EQ(told, QStringList{QString::fromLatin1(servertest::CheckingStep)});
        // Every save reported is there whole (one more may have committed
        // as the kill came, before its report).
        const QString counted = servertest::allText(db->Execute(
            QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN LEN(Note) = %1 THEN 1 ELSE 0 END) FROM "
                           "RADIOLOGY..tbCounted WHERE Number > 100000")
                .arg(NoteLength)));
        EXPECT_TRUE(counted == QStringLiteral("%1|%1").arg(saves) ||
                    counted == QStringLiteral("%1|%1").arg(saves + 1))
            << counted.toStdString() << " of " << saves << " reported";
    }
}

// A save of a run that did not end, in the log, the log's header damaged:
// its salt, its checksum or its magic number. The start opens the folder
// as the file holds it, keeps the log aside byte for byte (SQLite would
// begin it again over the save) and says where, and that saves may be in it.
TEST(CrashLog, ALogWhoseHeaderDoesNotReadIsKeptAsideAndTold)
{
    const struct {
        const char *name;
        int at;
    } damages[] = {{"its first salt", 16}, {"its second salt", 21}, {"its checksum", 27}, {"its magic", 3}};
    for (const auto &damage : damages) {
        SCOPED_TRACE(damage.name);
        QTemporaryDir dir;
        const QString data = servertest::folderOfManyPages(dir);
        servertest::writeLeavingTheLog(data, "UPDATE tbCounted SET Note = 'the last save' WHERE Number = 7");
        const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
        const QString logPath = file + QStringLiteral("-wal");
        QFile log(logPath);
        ASSERT_TRUE(log.open(QIODevice::ReadWrite));
        QByteArray bytes = log.readAll();
        ASSERT_GT(bytes.size(), 32);
        bytes[damage.at] = char(bytes[damage.at] ^ 0x10);
        ASSERT_TRUE(log.seek(0));
        ASSERT_EQ(log.write(bytes), bytes.size());
        log.close();

        QStringList told;
        const auto db = servertest::openTelling(data, told);
        const QStringList aside =
            QDir(data).entryList({QStringLiteral("server.db-wal.unread-*")}, QDir::Files, QDir::Name);
        ASSERT_EQ(aside.size(), 1) << QDir(data).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
        QFile kept(QDir(data).filePath(aside.front()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll() == bytes) << "the log was not kept as it was";
        const QString said =
            QStringLiteral(
                "The write-ahead log server.db-wal left in the data folder %1 by a run of the program "
                "that did not end properly cannot be read (its header is damaged): it may hold saves "
                "not yet written into server.db, which the program could not read and are not in the "
                "data. It was kept aside as %2. Keep it with a copy of the folder and contact IT "
                "Department.")
                .arg(QDir::toNativeSeparators(QFileInfo(data).absoluteFilePath()), aside.front());
        EXPECT_EQ(db->FolderNotes(), QStringList{said});
        // The folder as its file holds it, without the log's save.
        EXPECT_EQ(servertest::allText(db->Execute(QStringLiteral(
                      "SELECT COUNT(*), SUM(CASE WHEN Note = 'the last save' THEN 1 ELSE 0 END) "
                      "FROM RADIOLOGY..tbCounted"))),
                  QStringLiteral("3000|0"));
    }
}

} // namespace crashlog
