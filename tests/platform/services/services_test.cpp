#include "platform/services/services.h"

#include "support/eventually.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
} // namespace

TEST(SingleInstance, SecondCopyIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>("radiology", dir.path());
    EXPECT_TRUE(first->isFirst());
    {
        SingleInstance second("radiology", dir.path());
        EXPECT_FALSE(second.isFirst());
    }
    SingleInstance otherProgram("risql", dir.path());
    EXPECT_TRUE(otherProgram.isFirst());
    first.reset();
    SingleInstance third("radiology", dir.path());
    EXPECT_TRUE(third.isFirst());
}

TEST(SingleInstance, CopyThatDiedLeavesNoStaleLock)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process runs this test again from the top: the folder goes
    // to it through the environment.
    std::optional<QTemporaryDir> made;
    QString folder = qEnvironmentVariable("RAD_TEST_LOCK_FOLDER");
    if (folder.isEmpty()) {
        made.emplace();
        folder = made->path();
        qputenv("RAD_TEST_LOCK_FOLDER", folder.toLocal8Bit());
    }
    QString lockPath;
    {
        SingleInstance probe("crashing", folder);
        lockPath = probe.lockPath();
    }
    // The child takes the lock and ends without releasing it.
    EXPECT_EXIT(
        {
            SingleInstance held("crashing", folder);
            _exit(held.isFirst() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    qunsetenv("RAD_TEST_LOCK_FOLDER");
    EXPECT_TRUE(QFileInfo::exists(lockPath));
    SingleInstance after("crashing", folder);
    EXPECT_TRUE(after.isFirst());
}

// With no runtime folder named (XDG_RUNTIME_DIR unset), the one Qt would
// make in the temporary folder was made first by another user, and so was
// an empty lock file of this user's name in the temporary folder, which
// every user may write in: the lock goes to a folder of the user's own, the
// first copy starts and a second is still refused. (Only root can give a
// folder to another user: for anyone else the runtime folder's place is
// taken by a file, which Qt cannot use either.)
TEST(SingleInstance, AFolderOthersMayWriteInKeepsNoCopyFromStarting)
{
    QTemporaryDir tmp, cache;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    const passwd *pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    const QString runtime = tmp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(pw->pw_name));
    const QString theirs = tmp.filePath(QStringLiteral("radiology-") + UserName() + QStringLiteral(".lock"));
    writeFile(theirs, "");
    if (::geteuid() == 0) {
        ASSERT_TRUE(QDir().mkdir(runtime));
        ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), 4242, 4242), 0);
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 4242, 4242), 0);
    } else {
        writeFile(runtime, "");
    }
    std::map<QByteArray, std::optional<QByteArray>> before;
    for (const char *name : {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"})
        before[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    const auto restore = qScopeGuard([&] {
        for (const auto &[name, value] : before)
            value ? qputenv(name.constData(), *value) : qunsetenv(name.constData());
    });
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));

    SingleInstance first;
    EXPECT_TRUE(first.isFirst()) << first.failure().toStdString();
    EXPECT_EQ(first.lockPath(),
              cache.filePath(QStringLiteral("radiology/radiology-") + UserName() + QStringLiteral(".lock")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(cache.filePath(QStringLiteral("radiology"))).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 022, 0u);
    SingleInstance second;
    EXPECT_FALSE(second.isFirst());
    EXPECT_EQ(second.failure(), QString());
}

TEST(Desktop, OpensUrlsAndDocumentsThroughTheHandler)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath("result.pdf");
    writeFile(doc, "%PDF");
    std::vector<QUrl> opened;
    SetDesktopOpener([&](const QUrl &url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(OpenWithDesktop(QStringLiteral("http://intranet/ris?id=5")));
    EXPECT_TRUE(OpenWithDesktop(doc));
    EXPECT_TRUE(OpenWithDesktop(QStringLiteral("mailto:someone@example.org")));
    SetDesktopOpener({});
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://intranet/ris?id=5")));
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(doc));
    EXPECT_EQ(opened[2].scheme(), QStringLiteral("mailto"));
}

TEST(CommandFile, RunsWaitedOrDetachedInItsOwnFolder)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("update.bat"), "echo done > waited.txt\nexit 3\n");
    EXPECT_EQ(RunCommandFile(dir.filePath("update.bat"), CommandWait::Wait), 3);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("waited.txt")));

    writeFile(dir.filePath("later.bat"), "echo done > detached.tmp && mv detached.tmp detached.txt\n");
    EXPECT_EQ(RunCommandFile(dir.filePath("later.bat")), 0);
    EXPECT_TRUE(testwait::Eventually([&] { return QFileInfo::exists(dir.filePath("detached.txt")); }));

    EXPECT_EQ(RunCommandFile(dir.filePath("missing.bat"), CommandWait::Wait), -1);
}

TEST(Files, ExistenceAndProgramFolder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Reports/customised");
    writeFile(dir.filePath("Reports/customised/Slip.rpt"), "x");
    SetProgramFolder(dir.path());
    EXPECT_EQ(ProgramFolder(), dir.path());
    EXPECT_TRUE(FileExists(ProgramFolder() + "\\Reports\\customised\\Slip.rpt"));
    EXPECT_FALSE(FileExists(ProgramFolder() + "\\Reports\\customised"));
    EXPECT_TRUE(FolderExists(ProgramFolder() + "\\Reports"));
    EXPECT_FALSE(FileExists(ProgramFolder() + "\\Reports\\Missing.rpt"));
    EXPECT_FALSE(FileExists(QString()));
    SetProgramFolder({});
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
}

TEST(UserName, FromUsernameThenUser)
{
    const QByteArray savedUsername = qgetenv("USERNAME"), savedUser = qgetenv("USER");
    const bool hadUsername = qEnvironmentVariableIsSet("USERNAME"),
               hadUser = qEnvironmentVariableIsSet("USER");
    qputenv("USERNAME", "clerk1");
    EXPECT_EQ(UserName(), QStringLiteral("clerk1"));
    qunsetenv("USERNAME");
    qputenv("USER", "clerk2");
    EXPECT_EQ(UserName(), QStringLiteral("clerk2"));
    qunsetenv("USER");
    EXPECT_FALSE(UserName().isEmpty()); // the login name
    if (hadUsername) qputenv("USERNAME", savedUsername);
    if (hadUser) qputenv("USER", savedUser);
}

// A desktop with no handler for a document, or one that refuses it: the
// caller hears false, to tell the user, rather than nothing opening.
TEST(Desktop, AHandlerThatRefusesIsAnsweredFalse)
{
    SetDesktopOpener([](const QUrl &) { return false; });
    EXPECT_FALSE(OpenWithDesktop(QStringLiteral("http://intranet/ris?id=5")));
    SetDesktopOpener({});
}
