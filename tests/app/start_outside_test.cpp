// The start of the program when what lies outside it fails, in a process of
// its own: a settings file that cannot be read, a lock file that cannot be
// made. Each is told as itself, and the program ends there: it never starts
// on a department other than the one the settings name, and it never says
// another copy runs when none does.
#include "scripted_run.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Whatever the run made of a department in the data folder.
QStringList dataIn(const QTemporaryDir &root)
{
    return QDir(root.filePath(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// The workstation's settings name the department's server; the file cannot
// be read. The start says so naming the file, ends with status 1, and makes
// no department of its own in the data folder (it used to start silently on
// a new local demo department, whose work no other workstation sees).
TEST(StartOutside, ASettingsFileThatCannotBeReadIsToldAndNoOtherDepartmentIsStarted)
{
    const QString lines = QStringLiteral("[Server]\r\nBackend=postgresql\r\nHost=db.hospital.local\r\n"
                                         "Database=radiology\r\n");
    const struct {
        const char *what;
        const char *cause;
        std::function<void(const QString &file)> make;
    } cases[] = {
        {"the same lines saved as UTF-16",
         "it is not written as the program writes its settings (text saved as UTF-16, or damaged)",
         [&](const QString &file) {
             QByteArray utf16("\xff\xfe", 2);
             utf16.append(reinterpret_cast<const char *>(lines.utf16()), lines.size() * 2);
             writeFile(file, utf16);
         }},
        {"a folder in the file's place", "a folder stands in its place",
         [](const QString &file) { QDir().mkpath(file); }},
        {"a file its user may not read", "this user may not read it",
         [&](const QString &file) {
             writeFile(file, lines.toUtf8());
             QFile::setPermissions(file, QFileDevice::WriteOwner);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Rights bind no one who runs the tests as root.
        if (QByteArray(c.what).contains("may not read") && ::geteuid() == 0) continue;
        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("settings/KESTRARADIOLOGY.ini"));
        c.make(file);
        const scripted::Run run = scripted::Start(scripted::OwnFolders(root));
        EXPECT_TRUE(run.ended) << run.said.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.said.toStdString();
        EXPECT_TRUE(run.said.contains(QStringLiteral("message: The settings file %1 cannot be read: %2.")
                                          .arg(file, QLatin1String(c.cause))))
            << run.said.toStdString();
        EXPECT_FALSE(run.said.contains(QStringLiteral("leaving with Esc"))) << run.said.toStdString();
        EXPECT_EQ(dataIn(root), QStringList());
    }
}

// The lock that keeps the program to one running copy per user cannot be
// made: the runtime and temporary folders stand under a regular file, or
// the runtime folder's disk is full. The start says which file and why,
// not that another copy runs, and ends with status 1. A lock another copy
// holds is still told as another copy.
TEST(StartOutside, ALockFileThatCannotBeMadeIsToldAsItselfNotAsAnotherCopy)
{
    for (const char *what : {"folders under a regular file", "a full disk", "another copy holds it"}) {
        SCOPED_TRACE(what);
        const QString how = QString::fromLatin1(what);
        QTemporaryDir root;
        QProcessEnvironment env = scripted::OwnFolders(root);
        env.insert(QStringLiteral("USERNAME"), QStringLiteral("ana"));
        const QString runtime = root.filePath(QStringLiteral("runtime"));
        QString told;
        std::unique_ptr<QLockFile> held;
        if (how.startsWith(QLatin1String("folders"))) {
            writeFile(root.filePath(QStringLiteral("plain")), "a file, not a folder");
            const QString tmp = root.filePath(QStringLiteral("plain/tmp"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("plain/runtime")));
            env.insert(QStringLiteral("TMPDIR"), tmp);
            told = QStringLiteral(
                       "message: The lock file %1/radiology-ana.lock could not be made: %1 is no folder: "
                       "a file stands in its path.")
                       .arg(tmp);
        } else if (how.startsWith(QLatin1String("a full"))) {
            env.insert(QStringLiteral("RAD_TEST_FULL_FOLDER"), runtime);
            told = QStringLiteral(
                       "message: The lock file %1/radiology-ana.lock could not be made: the disk holding "
                       "%1 is full.")
                       .arg(runtime);
        } else {
            held = std::make_unique<QLockFile>(runtime + QStringLiteral("/radiology-ana.lock"));
            ASSERT_TRUE(held->tryLock(0));
            told = QStringLiteral("message: Another instance of an application is already running.");
        }
        const scripted::Run run = scripted::Start(env);
        EXPECT_TRUE(run.ended) << run.said.toStdString();
        EXPECT_EQ(run.exitCode, held ? 0 : 1) << run.said.toStdString();
        EXPECT_TRUE(run.said.contains(told)) << run.said.toStdString();
        if (!held) {
            EXPECT_FALSE(run.said.contains(QStringLiteral("Another instance"))) << run.said.toStdString();
        }
        EXPECT_EQ(dataIn(root), QStringList());
    }
}
