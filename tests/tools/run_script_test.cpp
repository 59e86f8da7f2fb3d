// scripts/run from another user of the same build: a second clerk of the
// workstation runs the first one's build, whose folder only its builder may
// write. The program starts as it was built, with what the user asked of it,
// and the run says so; it never tries to build there (the build's tool
// cannot write its log in another user's folder, and the run used to end
// there with its error and no program).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(RunScript, AnotherUsersBuildStartsAsItWasBuilt)
{
    const struct {
        const char *what;
        mode_t folder;
        const char *log; // the build tool's log in the folder, if any
    } cases[] = {
        {"a folder the user may not write", 0555, nullptr},
        {"a folder the user may write, its build log not", 0777, "ninja log"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir top;
        ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
        const QString build = top.filePath(QStringLiteral("build"));
        ASSERT_TRUE(QDir().mkpath(build));
        // The program as built: it says what it was started with.
        QFile program(build + QStringLiteral("/radiology"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\necho \"started $*\"\n");
        program.close();
        ASSERT_TRUE(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther));
        if (c.log) {
            QFile log(build + QStringLiteral("/.ninja_log"));
            ASSERT_TRUE(log.open(QIODevice::WriteOnly));
            log.write(c.log);
            log.close();
            ASSERT_EQ(::chmod(QFile::encodeName(log.fileName()).constData(), 0444), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(build).constData(), c.folder), 0);
        // The superuser may write every folder: the run is another user's.
        QStringList command{QStringLiteral("env"), QStringLiteral("BUILD_DIR=") + build,
                            QStringLiteral(RAD_SOURCE_DIR "/scripts/run"), QStringLiteral("--demo")};
        if (::geteuid() == 0)
            command = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"),
                                  QStringLiteral("--")} +
                      command;
        QProcess run;
        run.start(command.takeFirst(), command);
        ASSERT_TRUE(run.waitForFinished(-1));
        const QString err = QString::fromLocal8Bit(run.readAllStandardError());
        EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(run.readAllStandardOutput()), QStringLiteral("started --demo\n"))
            << err.toStdString();
        EXPECT_EQ(err,
                  QStringLiteral("The build in %1 is another user's: starting its program as it was built.\n")
                      .arg(build));
        ::chmod(QFile::encodeName(build).constData(), 0755);
    }
}

} // namespace
