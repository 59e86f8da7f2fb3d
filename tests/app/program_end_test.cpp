// The program's normal end, in a process of its own: the real start routine
// on a new data folder, a log-in, Esc, and the exit status.
#include "scripted_run.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The marks of runs the data folder holds (a program that ended in order
// leaves none).
QStringList runsIn(const QTemporaryDir &root)
{
    return QDir(root.filePath(QStringLiteral("data")))
        .entryList({QStringLiteral("server.db.running-*")}, QDir::Files | QDir::Hidden);
}

// A run of the program as clerk 2001 to its end with Esc: what it printed
// (empty with a failure when it did not end with status 0).
QString runLoggedIn(const QTemporaryDir &root)
{
    const scripted::Run run = scripted::Start(scripted::OwnFolders(root));
    EXPECT_TRUE(run.ended && run.exitCode == 0) << run.said.toStdString();
    return run.said;
}

} // namespace

// Every normal end after a log-in used to crash in the exit handlers (the
// components outlived what they release). The program ends with status 0.
TEST(ProgramEnd, LogInThenEscEndsWithStatusZero)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The first start builds the demo department.
    const scripted::Run run = scripted::Start(scripted::OwnFolders(root));
    const QString &said = run.said;
    ASSERT_TRUE(run.ended) << said.toStdString();
    EXPECT_EQ(run.exitCode, 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("leaving with Esc"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("message:"))) << said.toStdString();
    // Ended in order: the next start has no reason to check the folder.
    EXPECT_TRUE(runsIn(root).isEmpty()) << runsIn(root).join(QLatin1Char(' ')).toStdString();
}

// A run that did not end properly (a copy killed: its mark is left in the
// data folder under a process that has ended) makes the next start say that
// it checks the data folder before the user works; the check asks nothing,
// and the program starts and ends as usual.
TEST(ProgramEnd, StartAfterARunThatDidNotEndSaysItChecksTheFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString checking =
        QStringLiteral("start step: Checking the data folder after a run that did not end properly...");
    const QString first = runLoggedIn(root);
    ASSERT_TRUE(first.contains(QStringLiteral("leaving with Esc"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("start step:"))) << first.toStdString();

    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    QFile mark(QDir(root.filePath(QStringLiteral("data")))
                   .filePath(QStringLiteral("server.db.running-%1-%2-1")
                                 .arg(ended)
                                 .arg(QDateTime::currentMSecsSinceEpoch())));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();

    const QString after = runLoggedIn(root);
    // The step's own line, once; the progress lines that follow repeat its
    // words with "... N% checked" after them.
    EXPECT_EQ(after.split(QLatin1Char('\n')).count(checking), 1) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("leaving with Esc"))) << after.toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("message:"))) << after.toStdString();
    EXPECT_TRUE(runsIn(root).isEmpty()) << runsIn(root).join(QLatin1Char(' ')).toStdString();

    const QString again = runLoggedIn(root);
    EXPECT_FALSE(again.contains(QStringLiteral("start step:"))) << again.toStdString();
}
