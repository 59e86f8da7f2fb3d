#include "platform/settings/settings.h"

#include "support/child_process.h"
#include "support/dialog_script.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include <unistd.h>

using namespace platform;

namespace {
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        SetSettingsRoot(dir_.path());
    }
    void TearDown() override { SetSettingsRoot({}); }
    QTemporaryDir dir_;
};
} // namespace

TEST_F(SettingsStore, RoundTripsValuesAndFallsBackToTheDefault)
{
    EXPECT_EQ(GetSetting("RIS", "frmMain", "Width", "9000"), QStringLiteral("9000"));
    EXPECT_EQ(GetSetting("RIS", "frmMain", "Width"), QString());

    SaveSetting("RIS", "frmMain", "Width", "12000");
    SaveSetting("RIS", "frmMain", "Caption", "Smith, John = \"Jr\"; 50% ñ");
    SaveSetting("RIS", "General", "Key", "general section");
    SaveSetting("KestraColor", "FormColor", "BackColor", "&H404040");

    EXPECT_EQ(GetSetting("RIS", "frmMain", "Width", "9000"), QStringLiteral("12000"));
    EXPECT_EQ(GetSetting("RIS", "frmMain", "Caption"), QStringLiteral("Smith, John = \"Jr\"; 50% ñ"));
    EXPECT_EQ(GetSetting("RIS", "General", "Key"), QStringLiteral("general section"));
    EXPECT_EQ(GetSetting("KestraColor", "FormColor", "BackColor"), QStringLiteral("&H404040"));
    // The registry does not tell case apart, and neither does the store.
    EXPECT_EQ(GetSetting("ris", "FRMMAIN", "width"), QStringLiteral("12000"));
    SaveSetting("ris", "FRMMAIN", "WIDTH", "13000");
    EXPECT_EQ(GetSetting("RIS", "frmMain", "Width"), QStringLiteral("13000"));
    // One file per application in the chosen folder.
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath("RIS.ini")));
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath("KestraColor.ini")));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("ris.ini")));
}

TEST_F(SettingsStore, DeletesKeysAndSections)
{
    SaveSetting("RADIOLOGY", "Worklist", "Col1", "1200");
    SaveSetting("RADIOLOGY", "Worklist", "Col2", "800");
    SaveSetting("RADIOLOGY", "Font", "Name", "Arial");

    const auto all = GetAllSettings("RADIOLOGY", "worklist");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], std::make_pair(QStringLiteral("Col1"), QStringLiteral("1200")));
    EXPECT_EQ(all[1], std::make_pair(QStringLiteral("Col2"), QStringLiteral("800")));

    DeleteSetting("RADIOLOGY", "Worklist", "col1");
    EXPECT_EQ(GetSetting("RADIOLOGY", "Worklist", "Col1", "gone"), QStringLiteral("gone"));
    EXPECT_EQ(GetSetting("RADIOLOGY", "Worklist", "Col2"), QStringLiteral("800"));

    DeleteSetting("RADIOLOGY", "Worklist");
    EXPECT_TRUE(GetAllSettings("RADIOLOGY", "Worklist").empty());
    EXPECT_EQ(GetSetting("RADIOLOGY", "Font", "Name"), QStringLiteral("Arial"));

    // Deleting what is not there is harmless.
    DeleteSetting("RADIOLOGY", "Nothing", "Here");
    DeleteSetting("NoSuchApp", "Nothing");
    EXPECT_TRUE(GetAllSettings("NoSuchApp", "Nothing").empty());
}

namespace {
// The file's identity: each write puts a new file in the old one's place.
ino_t fileIdentity(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

TEST_F(SettingsStore, WritesSeveralKeysTogetherAndNothingForValuesAsTheyStand)
{
    const QString file = dir_.filePath("RIS.ini");
    SaveSettings("RIS", "Result Entry", {{"Width", "12000"}, {"Height", "9000"}, {"Left", "300"}});
    EXPECT_EQ(GetSetting("RIS", "Result Entry", "Width"), QStringLiteral("12000"));
    EXPECT_EQ(GetSetting("RIS", "Result Entry", "Height"), QStringLiteral("9000"));
    EXPECT_EQ(GetSetting("RIS", "Result Entry", "Left"), QStringLiteral("300"));
    const ino_t written = fileIdentity(file);
    ASSERT_NE(written, ino_t(0));

    // The same values again, named in another case, one at a time or together:
    // the file stays the one written.
    SaveSettings("ris", "RESULT ENTRY", {{"width", "12000"}, {"HEIGHT", "9000"}, {"Left", "300"}});
    SaveSetting("RIS", "Result Entry", "Left", "300");
    EXPECT_EQ(fileIdentity(file), written);

    // One value changed: written, the others kept as they were.
    SaveSettings("RIS", "Result Entry", {{"Width", "12000"}, {"Height", "9500"}, {"Top", "150"}});
    EXPECT_NE(fileIdentity(file), written);
    EXPECT_EQ(GetSetting("RIS", "Result Entry", "Width"), QStringLiteral("12000"));
    EXPECT_EQ(GetSetting("RIS", "Result Entry", "Height"), QStringLiteral("9500"));
    EXPECT_EQ(GetSetting("RIS", "Result Entry", "Left"), QStringLiteral("300"));
    EXPECT_EQ(GetSetting("RIS", "Result Entry", "Top"), QStringLiteral("150"));
    const auto all = GetAllSettings("RIS", "Result Entry");
    EXPECT_EQ(all.size(), 4u);
}

// Another program (an older workstation's copy, an administrator) may make,
// remove or rename the files while this one runs: each read finds the file
// as the folder holds it then, whatever its case, even when the folder was
// last changed long before the first read.
TEST_F(SettingsStore, AFileMadeOrRenamedElsewhereIsReadAtTheNextRead)
{
    SaveSetting("RIS", "frmMain", "Width", "12000");
    auto folderChangedAnHourAgo = [this] {
        const QByteArray path = QFile::encodeName(dir_.path());
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    };
    auto writeElsewhere = [this](const QString &name, const QByteArray &text) {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    folderChangedAnHourAgo();
    EXPECT_EQ(GetSetting("RIS", "frmMain", "Width"), QStringLiteral("12000"));
    EXPECT_EQ(GetSetting("WARD", "frmMain", "Width", "none"), QStringLiteral("none"));

    ASSERT_TRUE(QFile::remove(dir_.filePath("RIS.ini")));
    writeElsewhere("ris.INI", "[frmMain]\nWidth=13000\n");
    writeElsewhere("Ward.ini", "[FRMMAIN]\nwidth=8000\n");
    EXPECT_EQ(GetSetting("RIS", "frmMain", "Width"), QStringLiteral("13000"));
    EXPECT_EQ(GetSetting("WARD", "frmMain", "Width", "none"), QStringLiteral("8000"));

    // A value changed in its file, the folder untouched.
    folderChangedAnHourAgo();
    EXPECT_EQ(GetSetting("RIS", "frmMain", "Width"), QStringLiteral("13000"));
    writeElsewhere("ris.INI", "[frmMain]\nWidth=9500\n");
    folderChangedAnHourAgo();
    EXPECT_EQ(GetSetting("RIS", "frmMain", "Width"), QStringLiteral("9500"));
    // A folder the program's files were in removed meanwhile is made again.
    ASSERT_TRUE(QDir(dir_.path()).removeRecursively());
    SaveSetting("RIS", "frmMain", "Width", "7000");
    EXPECT_EQ(GetSetting("RIS", "frmMain", "Width"), QStringLiteral("7000"));
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath("RIS.ini")));
}

// A file that is there but cannot be read is never taken for an empty one,
// and a write that does not reach the disk is never taken for saved: each
// raises SettingsError naming the file and the cause.
TEST_F(SettingsStore, AFileThatCannotBeReadOrWrittenIsToldNamingIt)
{
    const QString file = dir_.filePath("KESTRARADIOLOGY.ini");
    auto failureOf = [](const std::function<void()> &use) {
        try {
            use();
        } catch (const SettingsError &e) {
            return e.message();
        }
        return QString();
    };
    auto readOne = [] { GetSetting("KESTRARADIOLOGY", "Server", "Backend"); };

    // The same lines saved as UTF-16.
    const QString lines = QStringLiteral("[Server]\r\nBackend=postgresql\r\n");
    QFile utf16(file);
    ASSERT_TRUE(utf16.open(QIODevice::WriteOnly));
    utf16.write("\xff\xfe", 2);
    utf16.write(reinterpret_cast<const char *>(lines.utf16()), lines.size() * 2);
    utf16.close();
    const QString unparsed =
        QStringLiteral("The settings file %1 cannot be read: it is not written as the program "
                       "writes its settings (text saved as UTF-16, or damaged)")
            .arg(file);
    EXPECT_EQ(failureOf(readOne), unparsed);
    EXPECT_EQ(failureOf([] { GetAllSettings("KESTRARADIOLOGY", "Server"); }), unparsed);
    // Nor is it written over with what little was understood of it.
    EXPECT_EQ(failureOf([] { SaveSetting("KESTRARADIOLOGY", "Server", "Host", "db"); }), unparsed);
    EXPECT_EQ(failureOf([] { DeleteSetting("KESTRARADIOLOGY", "Server"); }), unparsed);
    QFile::remove(file);

    // A folder in its place.
    QDir(dir_.path()).mkdir("KESTRARADIOLOGY.ini");
    EXPECT_EQ(failureOf(readOne),
              QStringLiteral("The settings file %1 cannot be read: a folder stands in its place").arg(file));
    QDir(dir_.path()).rmdir("KESTRARADIOLOGY.ini");

    // No file at all holds nothing, and is no fault.
    EXPECT_EQ(failureOf(readOne), QString());

    // A folder that cannot be made: reading finds nothing, writing fails.
    QFile plain(dir_.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    SetSettingsRoot(dir_.filePath("plain/settings"));
    EXPECT_EQ(GetSetting("RIS", "frmMain", "Width", "9000"), QStringLiteral("9000"));
    EXPECT_EQ(
        failureOf([] { SaveSetting("RIS", "frmMain", "Width", "12000"); }),
        QStringLiteral("The settings could not be saved in %1/RIS.ini: %1 is no folder: a file stands in its "
                       "path")
            .arg(dir_.filePath("plain/settings")));
}

namespace {
const char *const SaveKeysIn = "RAD_SAVE_KEYS_IN";
constexpr int KeysEach = 60;

mode_t rightsOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? mode_t(st.st_mode & 07777) : 0;
}
} // namespace

// One copy of the program: saves its keys one at a time, each a write of
// the file, once told to go.
TEST(SettingsChild, DISABLED_SavesItsKeys)
{
    const QStringList given = servertest::childValue(SaveKeysIn).split(QLatin1Char('\n'));
    ASSERT_EQ(given.size(), 2);
    SetSettingsRoot(given[0]);
    servertest::childSays("ready");
    std::string go;
    std::getline(std::cin, go);
    for (int i = 1; i <= KeysEach; ++i)
        SaveSetting("RIS", "Window Places", QStringLiteral("%1 window %2").arg(given[1]).arg(i),
                    QString::number(i * 100));
    servertest::childSays("saved");
}

// Two copies of the program (one user at two workstations, a network home
// folder) save their window places into one settings file at once, each
// key a write of the file: every key either saved is there.
TEST_F(SettingsStore, TwoCopiesSavingAtOnceKeepEveryKeyEitherSaved)
{
    std::vector<std::unique_ptr<servertest::ChildTest>> copies;
    for (const char *copy : {"first", "second"}) {
        copies.push_back(std::make_unique<servertest::ChildTest>(
            QStringLiteral("SettingsChild.DISABLED_SavesItsKeys"), QString::fromLatin1(SaveKeysIn),
            dir_.path() + QLatin1Char('\n') + QLatin1String(copy)));
    }
    for (auto &c : copies)
        ASSERT_TRUE(c->waitFor(QStringLiteral("ready"))) << c->output().toStdString();
    for (auto &c : copies) {
        c->process().write("go\n");
        c->process().waitForBytesWritten();
    }
    for (auto &c : copies)
        ASSERT_TRUE(c->waitFor(QStringLiteral("saved"))) << c->output().toStdString();
    QStringList missing;
    for (const char *copy : {"first", "second"})
        for (int i = 1; i <= KeysEach; ++i) {
            const QString key = QStringLiteral("%1 window %2").arg(QLatin1String(copy)).arg(i);
            if (GetSetting("RIS", "Window Places", key) != QString::number(i * 100)) missing << key;
        }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " keys lost: " << missing.join(", ").toStdString();
    EXPECT_EQ(GetAllSettings("RIS", "Window Places").size(), size_t(2 * KeysEach));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath("RIS.ini.lock")));
}

namespace {
const char *const HoldLockOf = "RAD_HOLD_LOCK_OF";
}

// A copy of the program killed while it held the settings file's lock.
TEST(SettingsChild, DISABLED_HoldsTheLockUntilKilled)
{
    QLockFile lock(servertest::childValue(HoldLockOf) + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.tryLock(0));
    servertest::childSays("holding");
    for (;;)
        QThread::sleep(1);
}

// The lock a copy killed while saving left behind is let go with it: the
// next save is made at once, and the lock is gone after it.
TEST_F(SettingsStore, ALockLeftByACopyKilledWhileSavingDoesNotHoldTheNextSave)
{
    const QString ris = dir_.filePath("RIS.ini");
    SaveSetting("RIS", "frmMain", "Width", "9000");
    {
        servertest::ChildTest copy(QStringLiteral("SettingsChild.DISABLED_HoldsTheLockUntilKilled"),
                                   QString::fromLatin1(HoldLockOf), ris);
        ASSERT_TRUE(copy.waitFor(QStringLiteral("holding"))) << copy.output().toStdString();
        copy.kill();
    }
    ASSERT_TRUE(QFileInfo::exists(ris + QStringLiteral(".lock")));
    SaveSetting("RIS", "frmMain", "Width", "9100");
    EXPECT_EQ(GetSetting("RIS", "frmMain", "Width"), QStringLiteral("9100"));
    EXPECT_FALSE(QFileInfo::exists(ris + QStringLiteral(".lock")));
}

// A settings file holding a password is readable by its user alone, made
// so whatever the umask, and kept so at every later write; a file without
// one keeps the umask. A password found in a file others may read is told
// once, where the user owns the file, and read all the same.
TEST_F(SettingsStore, AFileHoldingAPasswordIsItsUsersAloneAndOneOthersMayReadIsToldOnce)
{
    const QString ris = dir_.filePath("RIS.ini");
    const mode_t umaskBefore = ::umask(022);
    SaveSetting("RIS", "frmMain", "Width", "9000");
    SaveSetting("KestraColor", "FormColor", "BackColor", "&H404040");
    EXPECT_EQ(rightsOf(ris), mode_t(0644));
    SaveSettings("RIS", "Email", {{"SmtpUser", "results"}, {"SmtpPassword", "s3cret"}});
    EXPECT_EQ(rightsOf(ris), mode_t(0600));
    ::umask(0);
    SaveSetting("RIS", "frmMain", "Width", "9100");
    EXPECT_EQ(rightsOf(ris), mode_t(0600));
    ::umask(umaskBefore);
    EXPECT_EQ(rightsOf(dir_.filePath("KestraColor.ini")), mode_t(0644));

    // Opened to others by hand (an editor, a copy): told once, read each time.
    ASSERT_EQ(::chmod(QFile::encodeName(ris).constData(), 0644), 0);
    {
        ScriptedDialogs dialogs;
        const QString told = QStringLiteral("The settings file %1 holds a password (SmtpPassword) that other "
                                            "users of this computer may read. Make it readable by you alone: "
                                            "chmod 600 %1")
                                 .arg(ris);
        dialogs.Answer(told);
        EXPECT_EQ(GetSetting("RIS", "Email", "SmtpPassword"), QStringLiteral("s3cret"));
        EXPECT_EQ(GetSetting("RIS", "Email", "SmtpPassword"), QStringLiteral("s3cret"));
        EXPECT_EQ(dialogs.MessageTexts(), QStringList{told});
        EXPECT_EQ(dialogs.Messages().front().icon, platform::MsgIcon::Exclamation);
    }
    // The program's next write of the file closes it again.
    SaveSetting("RIS", "frmMain", "Width", "9200");
    EXPECT_EQ(rightsOf(ris), mode_t(0600));
}

// A password in another user's settings file that others may read is not
// this user's to mend: it is read, and not told.
TEST_F(SettingsStore, APasswordInAnotherUsersFileOthersMayReadIsReadAndNotTold)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user: run as root to check that a password "
                        "in another user's settings file is read and not told";
    }
    ScriptedDialogs dialogs;
    QFile shared(dir_.filePath("Shared.ini"));
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.write("[Email]\nSmtpPassword=theirs\n");
    shared.close();
    ASSERT_EQ(::chmod(QFile::encodeName(shared.fileName()).constData(), 0644), 0);
    ASSERT_EQ(::chown(QFile::encodeName(shared.fileName()).constData(), 4242, 4242), 0);
    EXPECT_EQ(GetSetting("Shared", "Email", "SmtpPassword"), QStringLiteral("theirs"));
    EXPECT_EQ(dialogs.MessageTexts(), QStringList());
}
