// The write-ahead log is folded into the server's file by the server's own
// thread once a commit has left it long, not by the commit itself: a save
// waits for the flush of its log alone. Folded it is, all the same, and
// nothing of it is lost. Its connection is never on the file as a session
// closes, so the last to close folds the log and removes it, as SQLite's
// own last connection does.
#include "support/program_fixture.h"

#include "server/engine/log_base.h"
#include "server/engine/server.h"
#include "server/engine/server_impl.h"
#include "support/dying_vfs.h"
#include "support/eventually.h"
#include "support/folder_files.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace {

qint64 sizeOf(const QString &file)
{
    return QFileInfo(file).size();
}

QString pragmaOf(sqlite3 *db, const char *pragma)
{
    sqlite3_stmt *stmt = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return value;
}

// The steps of the threads a test holds where the folding and a session's
// close meet: each is marked as reached, and a step the test holds waits
// there until it is let go.
class Steps {
public:
    void hold(const std::string &step)
    {
        std::lock_guard lock(mutex_);
        held_.insert(step);
    }
    void at(const std::string &step)
    {
        std::unique_lock lock(mutex_);
        reached_.insert(step);
        changed_.notify_all();
        changed_.wait_for(lock, testwait::HangGuard, [&] { return !held_.count(step); });
    }
    void letGo(const std::string &step)
    {
        std::lock_guard lock(mutex_);
        held_.erase(step);
        changed_.notify_all();
    }
    // Waits until one of `steps` is reached; the one reached, empty at the
    // guard.
    std::string firstOf(std::initializer_list<std::string> steps)
    {
        std::unique_lock lock(mutex_);
        std::string first;
        changed_.wait_for(lock, testwait::HangGuard, [&] {
            for (const std::string &step : steps)
                if (reached_.count(step)) return !(first = step).empty();
            return false;
        });
        return first;
    }
    // A connection refused the file's exclusive lock as it closes: held
    // until the other connection on the file has been refused too (as two
    // closing at the same moment each find the other there), unless the
    // other is known to wait for this one to close.
    void refused()
    {
        std::unique_lock lock(mutex_);
        if (reached_.count("refused")) reached_.insert("refused twice");
        reached_.insert("refused");
        changed_.notify_all();
        changed_.wait_for(lock, testwait::HangGuard, [&] {
            return reached_.count("refused twice") || reached_.count("close waits") ||
                   reached_.count("fold waits");
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> held_, reached_;
};

} // namespace

TEST(LogFolding, ALongLogIsFoldedIntoTheFileBesideTheCommitsNotByThem)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    server::ServerOptions options = EmptyServer();
    auto srv = server::Server::open(folder, options);
    auto session = srv->openSession();
    // No commit folds the log itself.
    EXPECT_EQ(pragmaOf(session->handle(), "PRAGMA wal_autocheckpoint"), QStringLiteral("0"));

    const QString file = srv->databaseFile();
    const qint64 before = sizeOf(file);
    // Sixty results of 100,000 characters each, in one commit: some 6 MB of
    // log, well past the length that asks for folding.
    session->execute(QStringLiteral("BEGIN TRANSACTION"));
    const QString text = QString(100000, QLatin1Char('x'));
    for (int i = 1; i <= 60; ++i)
        session->execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, Interpretation) VALUES "
                           "('F%1', '%2')")
                .arg(i)
                .arg(text));
    session->execute(QStringLiteral("COMMIT TRANSACTION"));

    // The file takes the results in once the server's thread has folded the log.
    EXPECT_TRUE(testwait::Eventually([&] { return sizeOf(file) >= before + 60 * 100000; }))
        << "the log was not folded into the file";
    // The log goes on on top of the file as folded, and the server says so
    // (a start after a crash then knows the log is the file's own).
    EXPECT_TRUE(testwait::Eventually([&] { return server::LogBaseUnchanged(file); }));

    // Every result is there, read by another session.
    auto other = srv->openSession();
    const auto rows = other->execute(QStringLiteral(
        "SELECT COUNT(*), SUM(LEN(Interpretation)) FROM RADIOLOGY..tbXRResult WHERE RequestNum "
        "LIKE 'F%'"));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].rows.size(), 1u);
    EXPECT_EQ(platform::valueText(rows[0].rows[0][0]), QStringLiteral("60"));
    EXPECT_EQ(platform::valueText(rows[0].rows[0][1]), QStringLiteral("6000000"));
}

// The run ends in order while the server's thread folds the log: the
// folding's connection open as the session closes, or the folding asked
// while the session closes. Either way the session's close is the last on
// the file: it folds the log and removes it, and the next start takes the
// run for one that ended. (Two connections closing at the same moment each
// find the other on the file and leave the log to it: the file system
// below holds a close refused the file until the other has been refused
// too, so that a close beside the folding's would leave the log here.)
// The disk refuses every write the folding makes into the file: the
// server tells it once, in the disk's words (not at each folding that
// fails), and folds the log once the disk writes again; nothing is lost.
TEST(LogFolding, AFoldingTheDiskRefusesIsToldOnceInTheDisksWords)
{
    servertest::installDyingVfs();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    server::ServerOptions options = EmptyServer();
    std::mutex toldMutex;
    QStringList told;
    options.tellTrouble = [&](const QString &words) {
        std::lock_guard lock(toldMutex);
        told << words;
    };
    const auto toldSoFar = [&] {
        std::lock_guard lock(toldMutex);
        return told;
    };
    auto srv = server::Server::open(folder, options);
    auto session = srv->openSession();
    const QString file = srv->databaseFile();
    const QString text = QString(100000, QLatin1Char('x'));
    // A commit of some 6 MB of log, past the length that asks for folding.
    int written = 0;
    const auto longCommit = [&] {
        session->execute(QStringLiteral("BEGIN TRANSACTION"));
        for (int i = 0; i < 60; ++i)
            session->execute(QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, Interpretation) "
                                            "VALUES ('F%1', '%2')")
                                 .arg(++written)
                                 .arg(text));
        session->execute(QStringLiteral("COMMIT TRANSACTION"));
    };
    servertest::failFileCalls(servertest::FileCall::Write, "/server.db", 1, 0, SQLITE_IOERR_WRITE);
    longCommit();
    EXPECT_TRUE(
        testwait::Eventually([&] { return servertest::fileCallsFailed() > 0 && !toldSoFar().isEmpty(); }));
    const int refusedBefore = servertest::fileCallsFailed();
    longCommit();
    EXPECT_TRUE(testwait::Eventually([&] { return servertest::fileCallsFailed() > refusedBefore; }))
        << "the second folding was not tried";
    EXPECT_EQ(toldSoFar(),
              QStringList{
                  QStringLiteral("The server could not write its log %1-wal into %1 (disk I/O error). Every "
                                 "save is kept in the log, which grows until the disk writes again. "
                                 "Please contact IT Department.")
                      .arg(QDir::toNativeSeparators(file))});

    const qint64 before = sizeOf(file);
    servertest::stopFailingFileCalls();
    longCommit();
    EXPECT_TRUE(testwait::Eventually([&] { return sizeOf(file) >= before + 180 * 100000; }))
        << "the log was not folded into the file";
    const auto rows = srv->openSession()->execute(
        QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum LIKE 'F%'"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rows.at(0).at(0).toInt(), 180);
    EXPECT_EQ(toldSoFar().size(), 1);
}

TEST(LogFolding, TheLastSessionToCloseRemovesTheLogWhateverTheFoldingIsDoing)
{
    servertest::installDyingVfs();
    struct Case {
        const char *name;
        bool foldFirst;
    };
    for (const Case &c : {Case{"the folding's connection open as the session closes", true},
                          Case{"the folding asked as the session closes", false}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        server::ServerOptions options = EmptyServer();
        options.durable = false;
        auto srv = server::Server::open(folder, options);
        const QString log = srv->databaseFile() + QStringLiteral("-wal");
        auto session = srv->openSession();
        for (int i = 1; i <= 20; ++i)
            session->execute(QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, Interpretation) "
                                            "VALUES ('F%1', 'a result')")
                                 .arg(i));
        ASSERT_GT(QFileInfo(log).size(), 0) << "the run wrote no log to fold";

        Steps steps;
        server::LogFolder &folding = srv->impl().logFolder;
        folding.meeting.folding = [&] { steps.at("folding"); };
        folding.meeting.foldWaits = [&] { steps.at("fold waits"); };
        folding.meeting.closeWaits = [&] { steps.at("close waits"); };
        folding.meeting.closing = [&] { steps.at("closing"); };
        servertest::onExclusiveRefused([&] { steps.refused(); });

        std::thread closing;
        if (c.foldFirst) {
            steps.hold("folding");
            folding.ask();
            ASSERT_EQ(steps.firstOf({"folding"}), "folding");
            closing = std::thread([&] { session.reset(); });
            // The close has met the folding: it waits for it, or (were it
            // to close beside it) it was refused the file.
            EXPECT_EQ(steps.firstOf({"close waits", "refused"}), "close waits");
            steps.letGo("folding");
        } else {
            steps.hold("closing");
            closing = std::thread([&] { session.reset(); });
            ASSERT_EQ(steps.firstOf({"closing"}), "closing");
            folding.ask();
            // The folding has met the close: it waits for it, or (were it
            // to fold beside it) its connection is open on the file.
            EXPECT_EQ(steps.firstOf({"fold waits", "folding"}), "fold waits");
            steps.letGo("closing");
        }
        closing.join();
        // The orderly end: the server's thread stopped with the server.
        srv.reset();
        servertest::onExclusiveRefused({});

        EXPECT_FALSE(QFileInfo::exists(log)) << "the last close left the log beside the file";
        QStringList told;
        options.tellStep = [&told](const QString &step) { told << step; };
        auto again = server::Server::open(folder, options);
        EXPECT_FALSE(told.contains(QString::fromLatin1(servertest::CheckingStep)))
            << "the next start took the run for one that did not end";
        const auto rows = again->openSession()->execute(
            QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum LIKE 'F%'"));
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].rows.size(), 1u);
        EXPECT_EQ(platform::valueText(rows[0].rows[0][0]), QStringLiteral("20"));
    }
}
