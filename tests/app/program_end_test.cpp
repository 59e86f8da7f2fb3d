// The program's normal end, in a process of its own: the real start routine
// on a new data folder, a log-in, Esc, and the exit status.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The environment of a program started on its own data folder, settings and
// runtime folder (so that its one-copy lock meets no other run's).
QProcessEnvironment ownFolders(const QTemporaryDir &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("RADIOLOGY_DATA_DIR"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("RADIOLOGY_SETTINGS_DIR"), root.filePath(QStringLiteral("settings")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("share")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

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
    QProcess program;
    program.setProcessEnvironment(ownFolders(root));
    program.start(QStringLiteral(RAD_SCRIPTED_PROGRAM), {QStringLiteral("2001"), QStringLiteral("clerk")});
    if (!program.waitForStarted()) {
        ADD_FAILURE() << "the program did not start";
        return {};
    }
    const bool finished = program.waitForFinished(240000);
    if (!finished) program.kill();
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(finished && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0)
        << said.toStdString();
    return said;
}

} // namespace

// Every normal end after a log-in used to crash in the exit handlers (the
// components outlived what they release). The program ends with status 0.
TEST(ProgramEnd, LogInThenEscEndsWithStatusZero)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QProcess program;
    program.setProcessEnvironment(ownFolders(root));
    program.start(QStringLiteral(RAD_SCRIPTED_PROGRAM), {QStringLiteral("2001"), QStringLiteral("clerk")});
    ASSERT_TRUE(program.waitForStarted());
    // The first start builds the demo department.
    const bool finished = program.waitForFinished(240000);
    if (!finished) program.kill();
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    ASSERT_TRUE(finished) << said.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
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
