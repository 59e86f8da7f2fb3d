// A log left by a copy of the program killed at work is the file's own: the
// start knows it from the note the server keeps of the file the log is
// written on top of, and checks the file's pages without checking every
// index against its table. Any change to the file since (even its own bytes
// put back in place) takes that knowledge away.

#include "server/engine/log_base.h"

#include "support/server_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using servertest::testOptions;

// A copy of the program, in a process of its own, that opens the folder,
// changes a patient's name and is killed before it ends.
void killedAtWork(const QString &data, const QString &schema, const char *name)
{
    const pid_t copy = ::fork();
    if (copy == 0) {
        server::EmbeddedConnection db(data, testOptions(schema));
        db.Open();
        db.Execute(QStringLiteral("UPDATE RADIOLOGY..tbPatient SET Name = '%1' WHERE PatientID = 1")
                       .arg(QLatin1String(name)));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(copy, &status, 0), copy);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace

TEST(LogBase, ALogLeftAtWorkIsKnownTheFilesOwnUntilTheFileChanges)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    servertest::writeFiles(schema, servertest::baseSchema());
    const QString data = dir.filePath(QStringLiteral("data"));
    {
        server::EmbeddedConnection db(data, testOptions(schema));
        db.Open();
        db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbPatient (Name) VALUES ('Santos')"));
    }
    const QString file = QDir(data).filePath(QStringLiteral("server.db"));
    killedAtWork(data, schema, "Killed");
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0) << "the copy left no log";
    EXPECT_TRUE(server::LogBaseUnchanged(file));

    // The start after it opens the file with the change the log holds.
    {
        server::EmbeddedConnection db(data, testOptions(schema));
        db.Open();
        EXPECT_EQ(servertest::allText(db.Execute(
                      QStringLiteral("SELECT Name FROM RADIOLOGY..tbPatient WHERE PatientID = 1"))),
                  QStringLiteral("Killed"));
    }

    // Killed at work again, then the file's own bytes written back over it
    // in place (a backup put back by a copy onto the same file).
    killedAtWork(data, schema, "Killed again");
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    ASSERT_TRUE(server::LogBaseUnchanged(file));
    QFile same(file);
    ASSERT_TRUE(same.open(QIODevice::ReadWrite));
    const QByteArray bytes = same.readAll();
    ASSERT_TRUE(same.seek(0));
    ASSERT_EQ(same.write(bytes), bytes.size());
    same.close();
    EXPECT_FALSE(server::LogBaseUnchanged(file));

    // No note at all (a folder of an earlier release): nothing is known.
    QFile::remove(file + QStringLiteral(".logbase"));
    EXPECT_FALSE(server::LogBaseUnchanged(file));
}
