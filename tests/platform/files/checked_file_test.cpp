// A file is written whole or not at all: every write, the flush and the
// close are checked, a half-written file never bears the final name, and a
// failure names the file and its cause. /dev/full fails every write with
// "no space left on device"; a path under a regular file cannot be made.
#include "platform/files/checked_file.h"

#include "support/child_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

struct Owned {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t rights = 0;
    ino_t inode = 0;
};

Owned ownedOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), st.st_ino};
}

// Makes `path` hold `text`, owned by `uid`:`gid` with `rights`.
void makeOwned(const QString &path, const QByteArray &text, uid_t uid, gid_t gid, mode_t rights)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), uid, gid), 0);
    ASSERT_EQ(::chmod(name.constData(), rights), 0);
}

// Ids no user of the machine has: the test makes no user, it takes on ids.
constexpr uid_t Clerk = 4242;
constexpr gid_t ClerksGroup = 4242;
constexpr uid_t OtherClerk = 4243;
constexpr gid_t SharedGroup = 4244;

const char *const WriteAs = "RAD_WRITE_AS";

// What `WriteWholeFile(path, text)` told, run in a process of its own as
// `uid` in `gid` and the groups `also` ("" when it wrote).
QString toldWritingAs(uid_t uid, gid_t gid, const std::vector<gid_t> &also, const QString &path,
                      const QByteArray &text)
{
    QStringList groups;
    for (gid_t g : also)
        groups << QString::number(g);
    servertest::ChildTest child(QStringLiteral("CheckedFileChild.DISABLED_WritesAsAnotherUser"),
                                QString::fromLatin1(WriteAs),
                                QStringList{QString::number(uid), QString::number(gid), groups.join(','),
                                            path, QString::fromUtf8(text)}
                                    .join(QLatin1Char('\n')));
    if (!child.waitFor(QStringLiteral("done")))
        return QStringLiteral("<the child ended: %1>").arg(child.output());
    for (const QString &line : child.output().split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("told: "))) return line.mid(6);
    return {};
}

} // namespace

TEST(CheckedFileChild, DISABLED_WritesAsAnotherUser)
{
    const QStringList given = servertest::childValue(WriteAs).split(QLatin1Char('\n'));
    ASSERT_EQ(given.size(), 5);
    std::vector<gid_t> groups;
    for (const QString &g : given[2].split(QLatin1Char(','), Qt::SkipEmptyParts))
        groups.push_back(gid_t(g.toUInt()));
    const uid_t uid = given[0].toUInt();
    const gid_t gid = given[1].toUInt();
    ASSERT_EQ(::setgroups(groups.size(), groups.data()), 0);
    ASSERT_EQ(::setresgid(gid, gid, gid), 0);
    ASSERT_EQ(::setresuid(uid, uid, uid), 0);
    const QString told = failureOf([&] { platform::WriteWholeFile(given[3], given[4].toUtf8()); });
    std::printf("\ntold: %s\n", told.toUtf8().constData());
    servertest::childSays("done");
}

// As a clerk who is not root, in folders and files of root's: a file the
// clerk may not write is refused whatever the folder allows; one the clerk
// may write is written, in place where the folder takes no new file or no
// rename of it, keeping its owner, rights and identity; a new file in a
// folder the clerk may not write in is refused naming the folder.
TEST_F(CheckedFileTest, AsAnotherUserAFileIsRefusedOnlyByItsOwnRightsAndWrittenInPlaceWhereTheFolderRefuses)
{
    if (::geteuid() != 0) GTEST_SKIP() << "taking on another user's ids needs root";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QByteArray old = "the text that was there, longer than the new one";
    const struct {
        const char *what;
        mode_t folderRights;
        uid_t fileOwner; // the file is missing when its rights are 0
        mode_t fileRights;
        const char *told; // %1 the file, %2 its folder
        bool sameFile;    // written in place
    } cases[] = {
        {"root's read-only file in a folder all may write in", 0777, 0, 0444,
         "The file %1 could not be written: %1 is not writable by this user", true},
        {"root's file all may write, in a shared folder with the sticky bit", 01777, 0, 0666, "", true},
        {"root's file all may write, in root's folder", 0755, 0, 0666, "", true},
        {"a new file in root's folder", 0755, 0, 0,
         "The file %1 could not be written: this user may not write in %2", true},
        {"the clerk's own file in a shared folder with the sticky bit", 01777, Clerk, 0640, "", false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = at(QStringLiteral("case%1").arg(++n));
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderRights), 0);
        const QString path = QDir(folder).filePath(QStringLiteral("Census.pdf"));
        if (c.fileRights) makeOwned(path, old, c.fileOwner, c.fileOwner, c.fileRights);
        const Owned before = ownedOf(path);
        const QString told = toldWritingAs(Clerk, ClerksGroup, {}, path, "new");
        EXPECT_EQ(told.toStdString(), QString::fromLatin1(c.told)
                                          .replace(QLatin1String("%1"), path)
                                          .replace(QLatin1String("%2"), folder)
                                          .toStdString());
        const bool written = told.isEmpty();
        EXPECT_EQ(contents(path), written        ? QByteArray("new")
                                  : c.fileRights ? old
                                                 : QByteArray("<unreadable>"));
        if (c.fileRights) {
            const Owned after = ownedOf(path);
            EXPECT_EQ(after.uid, before.uid);
            EXPECT_EQ(after.gid, before.gid);
            EXPECT_EQ(after.rights, before.rights);
            EXPECT_EQ(after.inode == before.inode, c.sameFile);
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
                  c.fileRights ? "Census.pdf" : "");
    }
}

// A file replaced keeps its owner and group where the writer may set them:
// root rewriting a clerk's file leaves it the clerk's; a clerk of the
// file's group rewriting it, in a folder that lets the clerk replace it,
// leaves it in that group (its owner the clerk now: only root may give a
// file away).
TEST_F(CheckedFileTest, AFileReplacedKeepsItsOwnerAndGroupWhereTheWriterMaySetThem)
{
    if (::geteuid() != 0) GTEST_SKIP() << "files of other users need root";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString report = at("Census.pdf");
    makeOwned(report, "old", OtherClerk, SharedGroup, 0640);
    platform::WriteWholeFile(report, "rewritten by root");
    EXPECT_EQ(contents(report), "rewritten by root");
    const Owned byRoot = ownedOf(report);
    EXPECT_EQ(byRoot.uid, OtherClerk);
    EXPECT_EQ(byRoot.gid, SharedGroup);
    EXPECT_EQ(byRoot.rights, mode_t(0640));

    ASSERT_EQ(::chmod(QFile::encodeName(report).constData(), 0660), 0);
    EXPECT_EQ(toldWritingAs(Clerk, ClerksGroup, {SharedGroup}, report, "rewritten by a member"), QString());
    EXPECT_EQ(contents(report), "rewritten by a member");
    const Owned byMember = ownedOf(report);
    EXPECT_EQ(byMember.gid, SharedGroup);
    EXPECT_EQ(byMember.rights, mode_t(0660));
    EXPECT_EQ(leftovers({"Census.pdf"}), QStringList());
}

namespace {
const char *const HalfWrite = "RAD_HALF_WRITE";
}

TEST(CheckedFileChild, DISABLED_WritesHalfAndWaits)
{
    CheckedFile file(servertest::childValue(HalfWrite));
    file.begin();
    file.write(QByteArray(300 * 1024, 'p'));
    ASSERT_FALSE(file.failed());
    servertest::childSays("halfway");
    for (;;)
        QThread::sleep(1);
}

// The file written beside is held by its writer's lock: a later write of
// the same file leaves it while the writer lives, and removes it once the
// writer was killed (the kernel let its lock go). Another file's part is
// not touched.
TEST_F(CheckedFileTest, APartLeftByAKilledWriteIsRemovedByALaterWriteOnceItsWriterIsGone)
{
    const QString census = at("Census.pdf");
    const QString othersPart = QStringLiteral(".Census.pdf.old.abc.part");
    QFile other(at(othersPart));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    const auto parts = [&] {
        QStringList found = leftovers({"Census.pdf", othersPart});
        found.removeIf([](const QString &name) { return !name.endsWith(QLatin1String(".part")); });
        return found;
    };

    servertest::ChildTest writer(QStringLiteral("CheckedFileChild.DISABLED_WritesHalfAndWaits"),
                                 QString::fromLatin1(HalfWrite), census);
    ASSERT_TRUE(writer.waitFor(QStringLiteral("halfway"))) << writer.output().toStdString();
    const QStringList left = parts();
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    EXPECT_EQ(QFileInfo(at(left[0])).size(), 300 * 1024);

    platform::WriteWholeFile(census, "while the other writer works");
    EXPECT_EQ(parts().join(' ').toStdString(), left.join(' ').toStdString());
    writer.kill();
    platform::WriteWholeFile(census, "after it was killed");
    EXPECT_EQ(contents(census), "after it was killed");
    EXPECT_EQ(parts().join(' ').toStdString(), "");
    EXPECT_TRUE(QFileInfo::exists(at(othersPart)));
}

// A file the user writes on purpose gets the rights the umask gives; a
// private one (a secret, a patient's file kept by the program) is its
// user's alone, whatever the umask, new or replaced, and so is a private
// folder.
TEST_F(CheckedFileTest, AFileKeepsTheUmaskUnlessItIsPrivateAndAPrivateOneIsItsUsersAloneWhateverTheUmask)
{
    const mode_t umaskBefore = ::umask(022);
    platform::WriteWholeFile(at("export.pdf"), "x");
    platform::WriteWholeFile(at("secret.ini"), "x", platform::Readers::OwnerAlone);
    platform::WriteWholeFile(at("replaced.ini"), "x");
    platform::WriteWholeFile(at("replaced.ini"), "y", platform::Readers::OwnerAlone);
    ::umask(0);
    platform::WriteWholeFile(at("open.pdf"), "x");
    platform::WriteWholeFile(at("still-secret.ini"), "x", platform::Readers::OwnerAlone);
    const QString made = at("Results_PDF/made");
    const QString narrowed = at("narrowed");
    ASSERT_TRUE(QDir().mkdir(narrowed));
    platform::MakePrivateFolder(made);
    platform::MakePrivateFolder(narrowed);
    ::umask(umaskBefore);
    EXPECT_EQ(ownedOf(at("export.pdf")).rights, mode_t(0644));
    EXPECT_EQ(ownedOf(at("secret.ini")).rights, mode_t(0600));
    EXPECT_EQ(ownedOf(at("replaced.ini")).rights, mode_t(0600));
    EXPECT_EQ(ownedOf(at("open.pdf")).rights, mode_t(0666));
    EXPECT_EQ(ownedOf(at("still-secret.ini")).rights, mode_t(0600));
    EXPECT_EQ(ownedOf(made).rights, mode_t(0700));
    EXPECT_EQ(ownedOf(narrowed).rights, mode_t(0700));
}
