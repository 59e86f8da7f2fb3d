// The program's normal end, in a process of its own: the real start routine
// on a new data folder, a log-in, Esc, and the exit status.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
}
