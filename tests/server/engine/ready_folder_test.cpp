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

#include <sys/stat.h>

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
        EXPECT_EQ(
            db.Execute(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE HospNum < 'H9'"))
                .Text(0),
            QStringLiteral("10000"));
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

// The demo department's rows are dated around the moment it was built: on
// another day the ready copy is taken, every date of the department moved by
// the days between, the calendar's holidays left on theirs.
TEST_F(ReadyFolderTest, DemoOfAnotherDayIsTheReadyCopyMovedToThatDay)
{
    makeReady(true);
    const QString sameDay = dir.filePath(QStringLiteral("same-day"));
    server::EmbeddedConnection built(sameDay, options(true));
    built.Open();
    ASSERT_TRUE(copied(sameDay));
    const auto column = [](server::EmbeddedConnection &db, const QString &sql) {
        QList<QDateTime> values;
        auto rs = db.Execute(sql);
        for (; !rs.Eof(); rs.MoveNext())
            values << rs.Value(0).toDateTime();
        return values;
    };
    const QString requests = QStringLiteral("SELECT TransDate FROM RADIOLOGY..tbXRRequest "
                                            "WHERE TransDate IS NOT NULL ORDER BY RequestNum");
    const QString holidays =
        QStringLiteral("SELECT HolidayDate FROM BUILD_FILE..tbcoHolidays ORDER BY HolidayName");
    const QList<QDateTime> builtRequests = column(built, requests);
    ASSERT_GE(builtRequests.size(), 10);
    // The out-patients registered in the last 30 days, as their list shows
    // them: on the day moved to, the same registrations.
    const auto registeredLately = [](server::EmbeddedConnection &db) {
        QStringList numbers;
        auto rs = db.Execute(QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD '1', '0', ''"));
        for (; !rs.Eof(); rs.MoveNext())
            numbers << rs.Text(0);
        return numbers;
    };
    const QStringList builtRegistrations = registeredLately(built);
    ASSERT_GE(builtRegistrations.size(), 3);

    for (const int days : {1, 9, -2}) {
        SCOPED_TRACE(days);
        const QDateTime later = QDateTime::currentDateTime().addDays(days);
        server::dialect::setClock([later] { return later; });
        const QString data = dir.filePath(QStringLiteral("moved-%1").arg(days));
        server::EmbeddedConnection db(data, options(true));
        db.Open();
        EXPECT_TRUE(copied(data));
        expectDemoDepartment(db);
        // Each request the same time of day, `days` later.
        const QList<QDateTime> moved = column(db, requests);
        ASSERT_EQ(moved.size(), builtRequests.size());
        for (int i = 0; i < moved.size(); ++i) {
            ASSERT_TRUE(builtRequests.at(i).isValid());
            EXPECT_EQ(moved.at(i), builtRequests.at(i).addDays(days));
        }
        EXPECT_EQ(column(db, holidays), column(built, holidays));
        EXPECT_EQ(registeredLately(db), builtRegistrations);
        // The ultrasound appointments of the demo's day are the new day's,
        // as in a demo department built on it.
        EXPECT_GE(db.Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbUltraAppointment WHERE "
                                            "AppointmentDate = '%1 00:00:00.000'")
                                 .arg(later.date().toString(Qt::ISODate)))
                      .Text(0)
                      .toInt(),
                  7);
        server::dialect::setClock({});
    }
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

// A ready demo department moved to today never puts the rows of its last
// hours ahead of the clock: built at 23:50, it is taken the next evening,
// moved a day, but just after midnight the department is built afresh. Either
// way the wards' newest request is no later than now, and of the last hours.
TEST_F(ReadyFolderTest, DemoBuiltLateInTheDayIsNotMovedAheadOfTheClockJustAfterMidnight)
{
    const QDateTime built(QDate(2027, 3, 9), QTime(23, 50));
    server::dialect::setClock([built] { return built; });
    server::buildReadyFolder(root, true);
    QFile marker(QDir(root).filePath(QStringLiteral("demo/") + Marker));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("ready\n");
    marker.close();
    struct Case {
        const char *name;
        QDateTime opened;
        bool copied;
    } cases[] = {
        {"the next evening", QDateTime(QDate(2027, 3, 10), QTime(23, 55)), true},
        {"just after midnight", QDateTime(QDate(2027, 3, 10), QTime(0, 5)), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime opened = c.opened;
        server::dialect::setClock([opened] { return opened; });
        const QString data = dir.filePath(QString::fromLatin1(c.name));
        server::EmbeddedConnection db(data, options(true));
        db.Open();
        EXPECT_EQ(copied(data), c.copied);
        const QDateTime newest =
            db.Execute(QStringLiteral("SELECT MAX(RequestDate) FROM STATION..tbNurseCommunicationFile"))
                .Value(0)
                .toDateTime();
        EXPECT_LE(newest, opened) << newest.toString(Qt::ISODate).toStdString();
        EXPECT_GE(newest, opened.addSecs(-3 * 3600)) << newest.toString(Qt::ISODate).toStdString();
    }
}

// The demo department's charges of the day (a cardiac out-patient's echo at
// 08:30, an admitted patient's spine X-ray charged at 08:00 and taken back
// at noon) are of the server's day, whatever day the workstation's own clock
// says.
TEST_F(ReadyFolderTest, DemoChargesOfTheDayAreOfTheServersDay)
{
    makeReady(false);
    const QDateTime clock(QDate(2028, 3, 1), QTime(10, 0));
    server::dialect::setClock([clock] { return clock; });
    const QString data = dir.filePath(QStringLiteral("data"));
    server::EmbeddedConnection db(data, options(true));
    db.Open();
    const auto at = [&db](const QString &sql) {
        QStringList times;
        for (auto rs = db.Execute(sql); !rs.Eof(); rs.MoveNext())
            times << rs.Value(0).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return times.join(QLatin1Char(';'));
    };
    EXPECT_EQ(at(QStringLiteral("SELECT TransDate FROM BILLING..tbBillOPDailyOut WHERE RefNum = 'C428001' "
                                "ORDER BY ItemID")),
              QStringLiteral("2028-03-01 08:30:00;2028-03-01 08:30:00"));
    EXPECT_EQ(at(QStringLiteral("SELECT TransDate FROM BILLING..tbBillDailyBill WHERE RefNum = 'C432001' "
                                "ORDER BY TransDate")),
              QStringLiteral("2028-03-01 08:00:00;2028-03-01 12:00:00"));
}

// The ready folders are an output of the build, which another user of the
// build copies from as its builder does: with the umask 022 every user may
// read them. A data folder copied from them is still its user's alone.
TEST_F(ReadyFolderTest, AReadyFolderIsReadableByEveryUserOfTheBuild)
{
    const mode_t umaskBefore = ::umask(022);
    server::buildReadyFolder(root, false);
    ::umask(umaskBefore);
    auto rights = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? mode_t(st.st_mode & 07777)
                                                                     : mode_t(-1);
    };
    const QString empty = QDir(root).filePath(QStringLiteral("empty"));
    EXPECT_EQ(rights(empty), mode_t(0755));
    EXPECT_EQ(rights(empty + QStringLiteral(".ready")), mode_t(0644));
    const QStringList files = QDir(empty).entryList(QDir::Files | QDir::Hidden);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files)
        EXPECT_EQ(rights(QDir(empty).filePath(file)), mode_t(0644)) << file.toStdString();

    const QString data = dir.filePath(QStringLiteral("data"));
    server::EmbeddedConnection db(data, options(false));
    db.Open();
    EXPECT_EQ(rights(data), mode_t(0700));
}
