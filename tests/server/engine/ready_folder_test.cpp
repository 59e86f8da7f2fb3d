// A new data folder is copied from a ready folder built ahead of time when one
// of its kind fits, every file of it; one built from other files, or a demo
// department of another day, is not taken: the folder is built as before.
#include "components/currentuser.h"
#include "server/connection/embedded_connection.h"
#include "server/dialect/dialect.h"
#include "server/engine/ready_folders.h"
#include "server/engine/server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file of no database in a ready folder: found in a new folder only when
// that folder was copied.
const QString Marker = QStringLiteral("copied-from-ready.txt");

class ReadyFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath(QStringLiteral("ready"));
        run = qgetenv("RADIOLOGY_READY_DIR");
        qputenv("RADIOLOGY_READY_DIR", root.toLocal8Bit());
    }
    void TearDown() override
    {
        server::dialect::setClock({});
        if (run.isEmpty())
            qunsetenv("RADIOLOGY_READY_DIR");
        else
            qputenv("RADIOLOGY_READY_DIR", run);
    }

    // The ready folder of one kind in this test's own root: a copy of the
    // suite run's when there is one, else built here.
    void makeReady(bool demo)
    {
        const QString kind = demo ? QStringLiteral("demo") : QStringLiteral("empty");
        const QString run = QString::fromLocal8Bit(this->run);
        const QString mine = QDir(root).filePath(kind);
        bool copied = false;
        if (!run.isEmpty() && QFile::exists(QDir(run).filePath(kind + QStringLiteral(".ready")))) {
            QDir().mkpath(mine);
            copied = true;
            for (const QString &file : QDir(QDir(run).filePath(kind)).entryList(QDir::Files | QDir::Hidden))
                copied = copied && QFile::copy(QDir(QDir(run).filePath(kind)).filePath(file),
                                               QDir(mine).filePath(file));
            copied = copied && QFile::copy(QDir(run).filePath(kind + QStringLiteral(".ready")),
                                           QDir(root).filePath(kind + QStringLiteral(".ready")));
        }
        if (!copied) server::buildReadyFolder(root, demo);
        QFile marker(QDir(mine).filePath(Marker));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write("ready\n");
    }

    server::ServerOptions options(bool demo) const
    {
        server::ServerOptions o;
        o.loadDemoData = demo;
        o.durable = false;
        return o;
    }

    bool copied(const QString &folder) const { return QFile::exists(QDir(folder).filePath(Marker)); }

    // The demo department is there: its twelve employees, the clerk's
    // password, its patients.
    static void expectDemoDepartment(server::EmbeddedConnection &db)
    {
        EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMain")).Text(0),
                  QStringLiteral("12"));
        EXPECT_TRUE(KESTRA_User::CheckLogin(db, QStringLiteral("2001"), QStringLiteral("clerk"),
                                            QStringLiteral("IMG")));
        EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")).Text(0),
                  QStringLiteral("10007"));
    }

    QTemporaryDir dir;
    QString root;
    // The suite run's ready folders (RADIOLOGY_READY_DIR), if any.
    QByteArray run;
};

} // namespace

TEST_F(ReadyFolderTest, NewDemoFolderIsACopyOfEveryFileOfTheReadyOne)
{
    makeReady(true);
    const QString data = dir.filePath(QStringLiteral("data"));
    server::EmbeddedConnection db(data, options(true));
    db.Open();
    EXPECT_TRUE(copied(data));
    expectDemoDepartment(db);
    // Nothing is left beside it, and the ready folder stays as it was.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("data"), QStringLiteral("ready")}));
    EXPECT_TRUE(QFile::exists(QDir(root).filePath(QStringLiteral("demo/") + Marker)));
}

// Each new folder is a fresh copy: rows one test writes are not in the next.
TEST_F(ReadyFolderTest, EveryNewFolderStartsFromTheReadyOneAsItWasBuilt)
{
    makeReady(false);
    const QString first = dir.filePath(QStringLiteral("first")),
                  second = dir.filePath(QStringLiteral("second"));
    {
        server::EmbeddedConnection db(first, options(false));
        db.Open();
        db.Execute(QStringLiteral(
            "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES ('H1', 'O''Brien')"));
        EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")).Text(0),
                  QStringLiteral("1"));
    }
    server::EmbeddedConnection db(second, options(false));
    db.Open();
    EXPECT_TRUE(copied(second));
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")).Text(0),
              QStringLiteral("0"));
}

// The demo department's requests are dated around the moment it was built:
// on another day the folder is built, on the ready empty server.
TEST_F(ReadyFolderTest, DemoOfAnotherDayIsBuiltAfreshOnTheReadySchema)
{
    makeReady(true);
    makeReady(false);
    const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
    server::dialect::setClock([tomorrow] { return tomorrow; });
    const QString data = dir.filePath(QStringLiteral("data"));
    server::EmbeddedConnection db(data, options(true));
    db.Open();
    expectDemoDepartment(db);
    // The empty server's marker came along; the demo rows are tomorrow's.
    EXPECT_TRUE(copied(data));
    EXPECT_GE(db.Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbUltraAppointment WHERE "
                                        "AppointmentDate = '%1 00:00:00.000'")
                             .arg(tomorrow.date().toString(Qt::ISODate)))
                  .Text(0)
                  .toInt(),
              7);
}

// A ready folder whose description is missing (it was being replaced) or
// names other server files is not taken.
TEST_F(ReadyFolderTest, ReadyFolderHalfReplacedOrOfOtherFilesIsNotTaken)
{
    makeReady(false);
    const QString stamp = QDir(root).filePath(QStringLiteral("empty.ready"));
    QFile file(stamp);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    ASSERT_GE(lines.size(), 2);
    lines[0] = "0000000000000000000000000000000000000000";
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
    file.close();

    const QString other = dir.filePath(QStringLiteral("other"));
    {
        server::EmbeddedConnection db(other, options(false));
        db.Open();
        EXPECT_FALSE(copied(other));
        EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")).Text(0),
                  QStringLiteral("0"));
    }
    ASSERT_TRUE(QFile::remove(stamp));
    const QString half = dir.filePath(QStringLiteral("half"));
    server::EmbeddedConnection db(half, options(false));
    db.Open();
    EXPECT_FALSE(copied(half));
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")).Text(0),
              QStringLiteral("0"));
}
