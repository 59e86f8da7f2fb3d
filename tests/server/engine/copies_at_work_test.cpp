// A copy of the program at work on a data folder is known by the lock it
// holds, never by a process number written in the folder: a folder copied
// while a copy works in it (cp -a, a backup tool, a network copy) carries
// that copy's mark but not its lock, so a start on the copy checks it as
// after a run that did not end properly, whoever starts it (this program,
// risql, another user); a copy killed a moment ago holds nothing, even
// before its parent has collected it; and a copy at work between two pieces
// of work (no connection open) is never taken for a run that did not end.

#include "support/child_process.h"
#include "support/folder_files.h"
#include "support/last_release.h"
#include "support/server_fixture.h"
#include "tools/risql_run.h"

#include "server/dialect/dialect.h"
#include "server/engine/folder_hold.h"
#include "server/engine/server.h"
#include "server/engine/server_impl.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace copies_at_work {

using platform::DbError;
using servertest::CheckingStep;
using servertest::childSays;
using servertest::ChildTest;
using servertest::childValue;

constexpr const char *AtWork = "RAD_AT_WORK_FOLDER";
constexpr const char *Idle = "RAD_IDLE_FOLDER";
constexpr const char *OtherUser = "RAD_OTHER_USER_FOLDER";
constexpr const char *LastRelease = "RAD_LAST_RELEASE_FOLDER";
// The user another user's start runs as (the system's "nobody").
constexpr uid_t Nobody = 65534;

QString markOf(pid_t pid)
{
    return QStringLiteral("server.db.running-%1-*").arg(pid);
}

QStringList marksIn(const QString &data, const QString &pattern = QStringLiteral("server.db.running-*"))
{
    return QDir(data).entryList({pattern}, QDir::Files | QDir::Hidden);
}

// What a start on `data` said: the steps it told, then "opened" or the words
// it was refused with.
struct Start {
    QStringList told;
    QString outcome;
};

Start startHere(const QString &data)
{
    Start start;
    try {
        const auto db = servertest::openTelling(data, start.told);
        start.outcome = QStringLiteral("opened");
    } catch (const DbError &e) {
        start.outcome = e.Description();
    }
    return start;
}

// A child copy says it is at work, and stays so until the test kills it.
[[noreturn]] void workUntilKilled()
{
    childSays("working");
    for (;;)
        ::pause();
}

// A copy of the program with the folder open and a save of its in the log
// (its connection open), at work until killed.
TEST(ChildProcess, DISABLED_WorksWithItsLogOpen)
{
    const QString data = childValue(AtWork);
    ASSERT_FALSE(data.isEmpty());
    server::EmbeddedConnection db(data, servertest::testOptions(QFileInfo(data).dir().filePath("schema")));
    db.Open();
    db.Execute(QStringLiteral("UPDATE RADIOLOGY..tbCounted SET Note = 'seen' WHERE Number = 1"));
    workUntilKilled();
}

// A copy of the program with the folder open between two pieces of work: no
// connection open, its log folded and gone.
TEST(ChildProcess, DISABLED_IsAtWorkBetweenPiecesOfWork)
{
    const QString data = childValue(Idle);
    ASSERT_FALSE(data.isEmpty());
    const auto held =
        server::Server::shared(data, servertest::testOptions(QFileInfo(data).dir().filePath("schema")));
    workUntilKilled();
}

// A copy of last release at work: its connection open on the server's file
// with a save in the log, its mark naming no release, and no run lock
// (last release took none).
TEST(ChildProcess, DISABLED_WorksAsLastReleaseDid)
{
    const QString data = childValue(LastRelease);
    ASSERT_FALSE(data.isEmpty());
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(QDir(data).filePath("server.db")).constData(), &db,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    server::dialect::registerSqlFunctions(db);
    ASSERT_EQ(
        sqlite3_exec(db, "UPDATE tbCounted SET Note = 'seen' WHERE Number = 1", nullptr, nullptr, nullptr),
        SQLITE_OK);
    QFile mark(QDir(data).filePath(QStringLiteral("server.db.running-%1-%2-1")
                                       .arg(::getpid())
                                       .arg(QDateTime::currentMSecsSinceEpoch())));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    workUntilKilled();
}

// A start by another user (the folder handed to "nobody"): it says each step
// its start tells, then "opened" or "refused: " and the words.
TEST(ChildProcess, DISABLED_StartsAsAnotherUser)
{
    const QString data = childValue(OtherUser);
    ASSERT_FALSE(data.isEmpty());
    ASSERT_EQ(::setgid(Nobody), 0);
    ASSERT_EQ(::setuid(Nobody), 0);
    const Start start = startHere(data);
    for (const QString &step : start.told)
        childSays(qPrintable(QStringLiteral("step: ") + step));
    childSays(qPrintable(start.outcome == QLatin1String("opened")
                             ? start.outcome
                             : QStringLiteral("refused: ") + start.outcome));
    childSays("done");
}

Start startAsAnotherUser(const QString &data)
{
    ChildTest other(QStringLiteral("ChildProcess.DISABLED_StartsAsAnotherUser"),
                    QString::fromLatin1(OtherUser), data);
    Start start;
    if (!other.waitFor(QStringLiteral("done"))) return {{}, QStringLiteral("(no end): ") + other.output()};
    for (const QString &line : other.output().split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("step: "))) start.told << line.mid(6);
        if (line == QLatin1String("opened")) start.outcome = line;
        if (line.startsWith(QLatin1String("refused: "))) start.outcome = line.mid(9);
    }
    return start;
}

// risql's start: its steps are not shown, only its refusal (on its error
// output) or what it read.
Start startWithRisql(const QString &data)
{
    const ToolRun run = risql({QStringLiteral("-d"), data, QStringLiteral("-Q"),
                               QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbCounted")});
    return {{}, run.exitCode == 0 ? QStringLiteral("opened") : run.err};
}

// `cp -a`, as an administrator copies a folder.
void copyFolder(const QString &from, const QString &to)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}), 0);
}

// A folder copied while a copy of the program works in it, its log open,
// and started beside it on the same machine by this program, by risql and
// by another user: the copy carries the working copy's mark and log but no
// lock, so each start checks it whole. Damaged (as a copy made while the
// file was being written may be), it is refused as docs/workstation.md promises,
// naming the damage, and left as it was; whole, it opens with the working
// copy's save from its log.
TEST(CopiesAtWork, AFolderCopiedUnderACopyAtWorkIsCheckedAndItsDamageRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Another user reaches the schema and the copies through it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
    const QString data = servertest::folderOfManyPages(dir);
    ChildTest working(QStringLiteral("ChildProcess.DISABLED_WorksWithItsLogOpen"),
                      QString::fromLatin1(AtWork), data);
    ASSERT_TRUE(working.waitFor(QStringLiteral("working"))) << working.output().toStdString();
    ASSERT_EQ(marksIn(data, markOf(pid_t(working.process().processId()))).size(), 1);

    struct Case {
        const char *name;
        std::function<Start(const QString &)> start;
        bool damaged;
        bool tellsSteps;
        bool anotherUsers; // the copy handed to another user, who starts it
    };
    const Case cases[] = {
        {"this program, damaged", startHere, true, true, false},
        {"this program, whole", startHere, false, true, false},
        {"risql, damaged", startWithRisql, true, false, false},
        {"another user, damaged", startAsAnotherUser, true, true, true},
        {"another user, whole", startAsAnotherUser, false, true, true},
    };
    int copies = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherUsers && ::geteuid() != 0) {
            std::printf("(skipped: %s, which needs root to start as another user)\n", c.name);
            continue;
        }
        const QString copy = dir.filePath(QStringLiteral("copy%1").arg(++copies));
        copyFolder(data, copy);
        ASSERT_GT(QFileInfo(QDir(copy).filePath("server.db-wal")).size(), 0);
        if (c.damaged) servertest::damageTheMiddlePages(copy);
        if (c.anotherUsers) {
            ASSERT_EQ(QProcess::execute(QStringLiteral("chown"),
                                        {QStringLiteral("-R"), QStringLiteral("%1:%1").arg(Nobody), copy}),
                      0);
        }
        const auto before = servertest::bytesOf(copy);
        const Start start = c.start(copy);
        if (c.tellsSteps) {
            EXPECT_EQ(start.told.value(0).toStdString(), CheckingStep);
        }
        if (c.damaged) {
            EXPECT_TRUE(
                start.outcome.contains(QStringLiteral("The data folder %1 cannot be used: its server.db "
                                                      "is damaged")
                                           .arg(QDir::toNativeSeparators(copy))))
                << start.outcome.toStdString();
            EXPECT_TRUE(servertest::bytesOf(copy) == before);
            continue;
        }
        EXPECT_EQ(start.outcome.toStdString(), "opened");
        // Whole, with the save the working copy's log held.
        server::EmbeddedConnection db(copy, servertest::testOptions(dir.filePath("schema")));
        db.Open();
        EXPECT_EQ(servertest::allText(db.Execute(QStringLiteral(
                      "SELECT COUNT(*), MAX(Number) FROM RADIOLOGY..tbCounted WHERE Note = 'seen'"))),
                  QStringLiteral("1|1"));
    }
    // The copy at work went on unchecked and untouched the whole time.
    EXPECT_EQ(marksIn(data, markOf(pid_t(working.process().processId()))).size(), 1);
}

// A copy killed, and started again a moment after, before anything has
// collected the killed process (the system still lists it, and a signal
// sent to its number still finds it): it holds no lock, so the start checks
// the folder at once, before anyone works on it, and opens it whole.
TEST(CopiesAtWork, ARestartAMomentAfterAKillChecksAtTheStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = servertest::folderOfManyPages(dir);
    ChildTest killed(QStringLiteral("ChildProcess.DISABLED_WorksWithItsLogOpen"), QString::fromLatin1(AtWork),
                     data);
    ASSERT_TRUE(killed.waitFor(QStringLiteral("working"))) << killed.output().toStdString();
    const pid_t pid = pid_t(killed.process().processId());
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    // Ended, and left for its parent to collect.
    siginfo_t ended{};
    ASSERT_EQ(::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOWAIT | __WALL), 0);
    ASSERT_EQ(::kill(pid, 0), 0);

    QStringList told;
    const auto db = servertest::openTelling(data, told);
    EXPECT_EQ(told.join(QLatin1Char('\n')).toStdString(), CheckingStep);
    EXPECT_TRUE(marksIn(data, markOf(pid)).isEmpty());
    EXPECT_EQ(servertest::allText(db->Execute(QStringLiteral(
                  "SELECT COUNT(*), MAX(Number) FROM RADIOLOGY..tbCounted WHERE Note = 'seen'"))),
              QStringLiteral("1|1"));
}

// Two copies of the program on one folder, in processes of their own. The
// first is at work: between two pieces of work (no connection open, no
// log), known by its run lock; or a copy of last release, which takes no
// run lock, with its connection open, known by the log's own lock. The
// second's start checks nothing, leaves the first's mark and log, and works
// beside it; once the first is killed, the next start checks the folder and
// clears its mark, the first's save kept.
TEST(TwoCopies, ACopyAtWorkWithNoConnectionOpenIsNotTakenForARunThatDidNotEnd)
{
    struct Case {
        const char *name;
        const char *child, *variable;
        const char *firstsSave; // what the first wrote, as the last start reads it
    } cases[] = {
        {"between two pieces of work", "ChildProcess.DISABLED_IsAtWorkBetweenPiecesOfWork", Idle, nullptr},
        {"of last release", "ChildProcess.DISABLED_WorksAsLastReleaseDid", LastRelease, "seen"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString data = servertest::folderOfManyPages(dir);
        ChildTest first(QString::fromLatin1(c.child), QString::fromLatin1(c.variable), data);
        ASSERT_TRUE(first.waitFor(QStringLiteral("working"))) << first.output().toStdString();
        const QString firstMark = markOf(pid_t(first.process().processId()));
        ASSERT_EQ(QFileInfo(QDir(data).filePath("server.db-wal")).size() > 0, c.firstsSave != nullptr);
        {
            QStringList told;
            const auto second = servertest::openTelling(data, told);
            EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(marksIn(data, firstMark).size(), 1);
            second->Execute(
                QStringLiteral("UPDATE RADIOLOGY..tbCounted SET Note = 'second' WHERE Number = 2"));
        }
        first.kill();
        QStringList told;
        const auto next = servertest::openTelling(data, told);
        EXPECT_EQ(told.join(QLatin1Char('\n')).toStdString(), CheckingStep);
        EXPECT_TRUE(marksIn(data, firstMark).isEmpty());
        EXPECT_EQ(servertest::allText(next->Execute(QStringLiteral(
                      "SELECT Number, Note FROM RADIOLOGY..tbCounted WHERE Number <= 2 ORDER BY 1"))),
                  QStringLiteral("1|%1;2|second")
                      .arg(c.firstsSave
                               ? QLatin1String(c.firstsSave)
                               : QLatin1String("a note long enough to fill some pages of the table")));
    }
}

// A program a copy starts (a command of the self-update, a viewer) does not
// inherit the copy's run lock: once the copy ends, no copy is at work on
// the folder, whatever the program it started goes on doing.
TEST(CopiesAtWork, AProgramTheCopyStartsDoesNotHoldItsLock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = servertest::folderOfManyPages(dir);
    QProcess started;
    {
        const auto copy = server::Server::open(data, servertest::testOptions(dir.filePath("schema")));
        ASSERT_TRUE(server::RunLock::heldIn(data));
        started.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(started.waitForStarted());
    }
    EXPECT_EQ(started.state(), QProcess::Running);
    EXPECT_FALSE(server::RunLock::heldIn(data));
    started.kill();
    started.waitForFinished();
}

// A folder of last release copied while a copy of last release works in it
// (its session open, its mark naming no release): that copy is at work on
// the first folder, not on the copy, so the copy is upgraded at once while
// the first folder's upgrade still waits for it.
TEST(CopiesAtWork, AnOlderCopysMarkCopiedWithTheFolderHoldsNoUpgradeOfTheCopyUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const lastrelease::Embedded before(dir.filePath(QStringLiteral("data")), {}, false);
    const auto older = server::Server::open(before.folder(), before.earlierOptions());
    const auto olderSession = older->openSession();
    {
        QFile mark(older->impl().runningMark);
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    const QString copy = dir.filePath(QStringLiteral("copy"));
    copyFolder(before.folder(), copy);
    ASSERT_EQ(marksIn(copy).size(), 1);

    server::ServerOptions options;
    options.loadDemoData = false;
    options.durable = false;
    options.upgradeWaitLimit = std::chrono::milliseconds(0);
    try {
        const auto upgraded = server::Server::open(copy, options);
        EXPECT_GT(upgraded->schemaVersion(QStringLiteral("BILLING")),
                  lastrelease::versions().at(QStringLiteral("BILLING")));
    } catch (const DbError &e) {
        ADD_FAILURE() << e.Description().toStdString();
    }
    try {
        before.open(options);
        ADD_FAILURE() << "the first folder was upgraded under its older copy";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.Description().contains(QLatin1String("1 copy of the program of an older release still "
                                                           "has it open")))
            << e.Description().toStdString();
    }
}

} // namespace copies_at_work
