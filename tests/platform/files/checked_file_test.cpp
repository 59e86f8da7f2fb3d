// A file is written whole or not at all: every write, the flush and the
// close are checked, a half-written file never bears the final name, and a
// failure names the file and its cause. /dev/full fails every write with
// "no space left on device"; a path under a regular file cannot be made.
#include "platform/files/checked_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using platform::CheckedFile;
using platform::FileWriteError;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool isCharacterDevice(const char *path)
{
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

// What `write` raised, or "" when it wrote.
QString failureOf(const std::function<void()> &write)
{
    try {
        write();
    } catch (const FileWriteError &e) {
        return e.message();
    }
    return {};
}

class CheckedFileTest : public ::testing::Test {
protected:
    QString at(const QString &name) const { return dir.filePath(name); }
    // What the folder holds besides the files the test made itself.
    QStringList leftovers(const QStringList &made) const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &m : made)
            names.removeAll(m);
        return names;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(CheckedFileTest, AWholeFileTakesItsPlaceAndKeepsTheRightsOfTheOneItReplaces)
{
    const QString path = at("result.pdf");
    platform::WriteWholeFile(path, "first");
    EXPECT_EQ(contents(path), "first");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // A large file goes in pieces.
    const QByteArray large(300 * 1024 + 17, 'x');
    platform::WriteWholeFile(path, large);
    EXPECT_EQ(contents(path), large);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_EQ(leftovers({"result.pdf"}), QStringList());
}

TEST_F(CheckedFileTest, AFileNotCommittedLeavesTheOldOneAsItWasAndNothingBeside)
{
    const QString path = at("slip.pdf");
    platform::WriteWholeFile(path, "old pages");
    {
        CheckedFile file(path);
        file.begin();
        file.write("new pages, half of them");
        // Abandoned here, as a print that failed half-way is.
    }
    EXPECT_EQ(contents(path), "old pages");
    EXPECT_EQ(leftovers({"slip.pdf"}), QStringList());
}

// Each way a file cannot be written, with the words the user reads.
TEST_F(CheckedFileTest, AFailureNamesTheFileAndItsCause)
{
    QFile plain(at("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), at("linked.pdf")));
    QDir(dir.path()).mkdir("folder.pdf");
    const struct {
        const char *what;
        QString path;
        QString told;
    } cases[] = {
        {"a full disk", QStringLiteral("/dev/full"),
         QStringLiteral("The file /dev/full could not be written: the disk holding /dev is full")},
        {"a link to a full disk", at("linked.pdf"),
         QStringLiteral("The file %1 could not be written: the disk holding /dev is full")
             .arg(at("linked.pdf"))},
        {"a path under a regular file", at("plain/result.pdf"),
         QStringLiteral("The file %1 could not be written: %2 is no folder: a file stands in its path")
             .arg(at("plain/result.pdf"), at("plain"))},
        {"a folder that is not there", at("gone/result.pdf"),
         QStringLiteral("The file %1 could not be written: the folder %2 does not exist")
             .arg(at("gone/result.pdf"), at("gone"))},
        {"a folder by the file's name", at("folder.pdf"),
         QStringLiteral("The file %1 could not be written: %1 is a folder").arg(at("folder.pdf"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureOf([&] { platform::WriteWholeFile(c.path, QByteArray(200000, 'p')); }), c.told);
        // A small file fails too: at its flush, not at a write.
        EXPECT_EQ(failureOf([&] { platform::WriteWholeFile(c.path, "%PDF-1.4"); }), c.told);
    }
    // A device is written in place, never replaced by a file of that name.
    EXPECT_TRUE(isCharacterDevice("/dev/full"));
    EXPECT_TRUE(QFileInfo(at("linked.pdf")).isSymLink());
    EXPECT_EQ(leftovers({"plain", "linked.pdf"}), QStringList());
}

TEST_F(CheckedFileTest, AWriteAfterAFailureIsRefused)
{
    CheckedFile file(QStringLiteral("/dev/full"));
    file.begin();
    const QByteArray page(100 * 1024, 'p');
    EXPECT_EQ(file.write(page), -1);
    EXPECT_TRUE(file.failed());
    EXPECT_EQ(file.write("more"), -1);
    EXPECT_THROW(file.commit(), FileWriteError);
}

// The words for a folder that takes no file, found by trying.
TEST_F(CheckedFileTest, AFolderThatTakesNoFileIsToldWhy)
{
    QFile plain(at("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(platform::WhyFolderRefusesWrites(dir.path()), QString());
    EXPECT_EQ(platform::WhyFolderRefusesWrites(at("plain/sub")),
              QStringLiteral("%1 is no folder: a file stands in its path").arg(at("plain/sub")));
    EXPECT_EQ(leftovers({"plain"}), QStringList());
}
