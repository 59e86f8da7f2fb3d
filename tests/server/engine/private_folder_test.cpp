// The data folder holds the department's patients: a new one is its user's
// alone (0700), whatever the umask, and every file the server keeps (its
// file, the log, the marks and locks, files set aside) lies within it.

#include "support/server_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(PrivateDataFolder, ANewDataFolderIsItsUsersAloneWhateverTheUmask)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    servertest::writeFiles(schema, servertest::baseSchema());
    const QString data = dir.filePath(QStringLiteral("data"));
    const mode_t umaskBefore = ::umask(0);
    {
        server::EmbeddedConnection db(data, servertest::testOptions(schema));
        db.Open();
    }
    ::umask(umaskBefore);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0700));
    EXPECT_TRUE(QFileInfo::exists(QDir(data).filePath(QString::fromLatin1(server::ServerFileName))));
}
