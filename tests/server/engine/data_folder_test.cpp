// A data folder is whole or refused: a damaged folder is said at open and
// left as it is; a new one appears only when completely built; a folder of
// one file per database is converted to the server's one file whole, or
// left as it was.
#include "support/child_process.h"
#include "support/folder_files.h"
#include "support/server_fixture.h"

#include "components/currentuser.h"
#include "server/dialect/dialect.h"
#include "server/engine/log_base.h"
#include "server/engine/server.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <map>
#include <memory>

#include <sys/fsuid.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::DbError;
using servertest::bytesOf;
using servertest::ChildTest;
using servertest::damageTheMiddlePages;
using servertest::folderOfManyPages;
using servertest::openTelling;
using servertest::overwrite;
using servertest::testOptions;
using servertest::writeFiles;
using servertest::writeLeavingTheLog;
using servertest::writeSeparateFiles;

namespace {

// Every file of the folder with its size: what a refusal must leave alone.
std::string filesOf(const QString &folder)
{
    QStringList files;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        files << QStringLiteral("%1 %2").arg(f.fileName()).arg(f.size());
    return files.join(QLatin1Char(' ')).toStdString();
}

QStringList databasesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
}

// Folders a build leaves beside the data folder while it runs.
QStringList buildsBeside(const QString &folder)
{
    const QFileInfo info(folder);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QStringLiteral(".building-*")}, QDir::Dirs | QDir::Hidden);
}

// The employees a folder's PASSWORD database holds so far (0 when it has
// none yet or cannot be read).
int employeesIn(const QString &folder)
{
    const QString file = QDir(folder).filePath(QString::fromLatin1(server::ServerFileName));
    if (!QFile::exists(file)) return 0;
    sqlite3 *db = nullptr;
    int count = 0;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        server::dialect::registerSqlFunctions(db); // the tables' collations
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM \"PASSWORD.tbPasswordMain\"", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return count;
}

// A damage done to a folder (or to its server file), and what the refusal
// to open it must say.
struct Damage {
    const char *name;
    std::function<void(const QString &)> apply;
    const char *said;
    const char *logsSaves = ""; // what the words say of a log's saves, if anything
};

// Why opening the folder was refused ("" with a failure when it opened).
QString refusalOf(const QString &data, const QString &schema)
{
    try {
        server::EmbeddedConnection connection(data, testOptions(schema));
        connection.Open();
    } catch (const DbError &e) {
        return e.Description();
    }
    ADD_FAILURE() << "a folder that must be refused opened";
    return QString();
}

constexpr const char *BuildFolder = "RAD_BUILD_FOLDER";

} // namespace

// The server's file emptied, or gone from beside its write-ahead log, is
// refused at open, by name, with what to do; nothing is created in its place.
// Gone from beside its log, the words say the log's saves are lost to a
// backup put back.
TEST(DataFolder, EmptiedOrMissingServerFileIsRefusedAndNothingIsCreated)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    writeFiles(schema, servertest::baseSchema());

    const Damage damages[] = {
        {"emptied", [](const QString &file) { ASSERT_TRUE(QFile::resize(file, 0)); }, "server.db is empty",
         ""},
        {"removed beside its log",
         [](const QString &file) {
             QFile log(file + QStringLiteral("-wal"));
             ASSERT_TRUE(log.open(QIODevice::WriteOnly));
             log.write(QByteArray(4096, 'x'));
             log.close();
             ASSERT_TRUE(QFile::remove(file));
         },
         "server.db is missing beside its write-ahead log",
         "Its write-ahead log server.db-wal holds saves made on the missing server.db, which are kept only "
         "by "
         "putting that server.db back beside it and lost when a backup is put back: keep a copy of the "
         "folder "
         "as it is first."},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        const QString data = dir.filePath(QString::fromLatin1(damage.name));
        server::Server::open(data, testOptions(schema));
        damage.apply(QDir(data).filePath(QString::fromLatin1(server::ServerFileName)));
        const std::string before = filesOf(data);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QString said = refusalOf(data, schema);
            EXPECT_TRUE(said.contains(QString::fromLatin1(damage.said))) << said.toStdString();
            EXPECT_TRUE(said.contains(QString::fromLatin1(damage.logsSaves))) << said.toStdString();
            EXPECT_EQ(said.contains(QStringLiteral("holds saves")), *damage.logsSaves != 0)
                << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("Restore"))) << said.toStdString();
            EXPECT_EQ(filesOf(data), before);
        }
    }
}

// The server's file gone while the program runs is an error for the next
// session, never a new empty database.
TEST(DataFolder, ServerFileGoneWhileOpenIsNotCreatedAgain)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFiles(schema, servertest::baseSchema());
    auto srv = server::Server::open(data, testOptions(schema));
    const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + suffix);
    EXPECT_THROW(srv->openSession()->execute(QStringLiteral("SELECT * FROM Station..tbWhere")), DbError);
    EXPECT_FALSE(QFile::exists(file));
}

// A folder of one file per database opens converted: every database's rows
// in the server's one file (AUTOINCREMENT counters and schema versions as
// they were, later schema files applied on top), its files kept aside.
TEST(DataFolder, SeparateFilesAreConvertedToTheServersFileWhole)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    auto files = servertest::baseSchema();
    writeSeparateFiles(data, files);
    // A schema file the older folder has not seen yet.
    files[QStringLiteral("BILLING/003_note.sql")] =
        QStringLiteral("ALTER TABLE tbCharge ADD COLUMN Note TEXT;");
    writeFiles(schema, files);

    server::EmbeddedConnection db(data, testOptions(schema));
    db.Open();
    EXPECT_EQ(servertest::allText(db.Execute(QStringLiteral("SELECT ChargeID, Amount, ChargeDate, Note FROM "
                                                            "BILLING..tbCharge"))),
              QStringLiteral("1|350|12/10/2026|"));
    // The counter goes on from where the older folder left it.
    db.Execute(QStringLiteral("INSERT INTO BILLING..tbCharge (PatientID, Amount, Note) VALUES (1, 5, 'n')"));
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT MAX(ChargeID) FROM BILLING..tbCharge")).Text(0),
              QStringLiteral("3"));
    EXPECT_EQ(
        db.Execute(QStringLiteral("SELECT Name FROM RADIOLOGY..tbPatient WHERE Born = '5/1/1980'")).Text(0),
        QStringLiteral("Santos, Ana"));
    for (const QString &database : server::databaseNames())
        EXPECT_EQ(db.Execute(QStringLiteral("SELECT Name FROM %1..tbWhere").arg(database)).Text(0), database);
    auto srv = server::Server::open(data, testOptions(schema));
    EXPECT_EQ(srv->schemaVersion(QStringLiteral("BILLING")), 3);
    EXPECT_EQ(srv->schemaVersion(QStringLiteral("STATION")), 2);
    EXPECT_EQ(srv->openSession()->nextNumber(QStringLiteral("request")), 42);

    // The folder holds the server's file; the older files are kept aside.
    EXPECT_TRUE(databasesIn(data) == server::dataFolderFiles()) << databasesIn(data).join(' ').toStdString();
    const QString aside = QDir(data).filePath(QStringLiteral("separate-database-files"));
    for (const QString &database : server::databaseNames())
        EXPECT_TRUE(QFile::exists(QDir(aside).filePath(database + QStringLiteral(".db"))))
            << database.toStdString();
}

// A folder of one file per database that cannot be converted (one of its
// files missing, or not a database) is refused saying why, and left exactly
// as it was.
TEST(DataFolder, SeparateFilesThatCannotBeConvertedAreLeftAsTheyWere)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    writeFiles(schema, servertest::baseSchema());
    const Damage damages[] = {
        {"missing",
         [](const QString &folder) { ASSERT_TRUE(QFile::remove(QDir(folder).filePath("STATION.db"))); },
         "STATION.db is missing"},
        {"not a database",
         [](const QString &folder) {
             for (const char *suffix : {"", "-wal", "-shm"})
                 QFile::remove(QDir(folder).filePath(QStringLiteral("INVENTORY.db") + QLatin1String(suffix)));
             QFile file(QDir(folder).filePath("INVENTORY.db"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(8192, 'x'));
         },
         "could not be converted"},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        const QString data = dir.filePath(QString::fromLatin1(damage.name));
        writeSeparateFiles(data, servertest::baseSchema());
        damage.apply(data);
        const std::string before = filesOf(data);
        const QString said = refusalOf(data, schema);
        EXPECT_TRUE(said.contains(QString::fromLatin1(damage.said))) << said.toStdString();
        EXPECT_EQ(filesOf(data), before);
        EXPECT_FALSE(QDir(data).exists(QStringLiteral("separate-database-files")));
    }
}

// Where the build below stops for good: once a commit that put employees
// in has ended, every connection the process opens telling it so.
std::atomic<bool> employeesGoingIn{false};

void notedEmployees(void *, int op, const char *, const char *table, sqlite3_int64)
{
    if (op == SQLITE_INSERT && qstrcmp(table, "PASSWORD.tbPasswordMain") == 0) employeesGoingIn = true;
}

int stopsAfterTheEmployeesCommit(unsigned, void *, void *statement, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (employeesGoingIn && sql && qstrnicmp(sql, "COMMIT", 6) == 0) {
        servertest::childSays("halfway");
        for (;;)
            ::pause();
    }
    return 0;
}

int watchTheBuild(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_update_hook(db, &notedEmployees, nullptr);
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &stopsAfterTheEmployeesCommit, nullptr);
    return SQLITE_OK;
}

// The second process of the test below: a first start, building a new data
// folder with the demo department, that stops for good once the demo's
// employees are committed to the folder it builds (the parent kills it
// there).
TEST(ChildProcess, DISABLED_BuildsTheDataFolder)
{
    const QString folder = servertest::childValue(BuildFolder);
    ASSERT_FALSE(folder.isEmpty());
    // Built, not copied from a ready folder: the build is what is stopped.
    // The empty folder of ready folders is made beside the data folder, in
    // the parent's temporary folder, which goes with the parent's test: this
    // process is killed, and a temporary folder of its own would be left.
    const QString noReadyFolders = QFileInfo(folder).dir().filePath(QStringLiteral("no-ready-folders"));
    ASSERT_TRUE(QDir().mkpath(noReadyFolders));
    qputenv("RADIOLOGY_READY_DIR", noReadyFolders.toLocal8Bit());
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchTheBuild));
    servertest::childSays("building");
    server::Server::open(folder);
    servertest::childSays("built");
}

// A first start killed while it builds the demo department leaves no data
// folder (not a half-loaded one taken for whole); the next start builds it
// whole, and the abandoned build is cleared away.
TEST(DataFolder, KillDuringTheFirstStartLeavesNoHalfBuiltFolder)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    {
        ChildTest first(QStringLiteral("ChildProcess.DISABLED_BuildsTheDataFolder"),
                        QString::fromLatin1(BuildFolder), data);
        // Killed once the demo rows are going in, before the folder is done:
        // the demo's employees are in the folder being built.
        ASSERT_TRUE(first.waitFor(QStringLiteral("halfway"))) << first.output().toStdString();
        const QStringList builds = buildsBeside(data);
        ASSERT_EQ(builds.size(), 1) << builds.join(QLatin1Char(' ')).toStdString();
        EXPECT_GT(employeesIn(dir.filePath(builds.front())), 0);
        first.kill();
    }
    // Whole or absent: never a half-built server file.
    const QStringList left = databasesIn(data);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();

    server::ServerOptions options;
    options.durable = false;
    server::EmbeddedConnection db(data, options);
    db.Open();
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMain")).Text(0),
              QStringLiteral("12"));
    EXPECT_TRUE(
        KESTRA_User::CheckLogin(db, QStringLiteral("2001"), QStringLiteral("clerk"), QStringLiteral("IMG")));
    EXPECT_TRUE(buildsBeside(data).isEmpty()) << buildsBeside(data).join(QLatin1Char(' ')).toStdString();
}

namespace {

// A database file whose first page, past its header, is garbage: SQLite
// reads it as a database, and then finds it malformed.
void writeMalformedDatabase(const QString &file)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close_v2(db);
    overwrite(file, 100, QByteArray(3996, '\x7f'));
}

QString aside(const QString &data)
{
    return QDir(data).filePath(QStringLiteral("separate-database-files"));
}

// The files of the older layout moved back beside the server's file, as a
// start stopped before it set them aside leaves them (times kept: a move).
void moveBack(const QString &data)
{
    for (const QString &file : QDir(aside(data)).entryList(QDir::Files))
        ASSERT_TRUE(QFile::rename(QDir(aside(data)).filePath(file), QDir(data).filePath(file)));
}

QString patientIn(const QString &data, const QString &schema)
{
    server::EmbeddedConnection db(data, testOptions(schema));
    db.Open();
    return db.Execute(QStringLiteral("SELECT Name FROM RADIOLOGY..tbPatient")).Text(0);
}

} // namespace

// A server file that cannot be read beside a good folder of the older
// layout is refused before anything is moved, naming the folder and the
// remedy; once the user removes it, the older folder's data is converted
// and used (never a new department beside the data set aside).
TEST(DataFolder, UnreadableServerFileBesideAnOlderFolderIsRefusedAndTheOlderFilesStay)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    writeFiles(schema, servertest::baseSchema());
    const Damage damages[] = {
        {"not a database",
         [](const QString &file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(8192, 'x'));
         },
         "file is not a database"},
        {"malformed", [](const QString &file) { writeMalformedDatabase(file); }, "malformed"},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        const QString data = dir.filePath(QString::fromLatin1(damage.name));
        writeSeparateFiles(data, servertest::baseSchema());
        const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
        damage.apply(file);
        const std::string before = filesOf(data);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QString said = refusalOf(data, schema);
            EXPECT_TRUE(said.contains(QString::fromLatin1(damage.said))) << said.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(data))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("Restore server.db"))) << said.toStdString();
            EXPECT_EQ(filesOf(data), before);
            EXPECT_FALSE(QDir(aside(data)).exists());
        }
        ASSERT_TRUE(QFile::remove(file));
        EXPECT_EQ(patientIn(data, schema), QStringLiteral("Santos, Ana"));
    }
}

// Files of the older layout beside a server's file: the ones it was made of
// (a start stopped before it set them aside) go aside, and the server says
// where; any others (an older backup restored into the folder) are neither
// set aside nor used, and the start says what to do.
TEST(DataFolder, OlderFilesBesideTheServerFileGoAsideOnlyWhenItWasMadeOfThem)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFiles(schema, servertest::baseSchema());
    writeSeparateFiles(data, servertest::baseSchema());
    {
        auto converted = server::Server::open(data, testOptions(schema));
        ASSERT_EQ(converted->notes().size(), 1);
        EXPECT_TRUE(converted->notes().front().contains(QDir::toNativeSeparators(aside(data))))
            << converted->notes().front().toStdString();
        EXPECT_TRUE(converted->notes().front().contains(QStringLiteral("RADIOLOGY.db")));
    }

    // Stopped before they were set aside: they go now, said.
    moveBack(data);
    ASSERT_TRUE(QFile::exists(QDir(data).filePath(QStringLiteral("RADIOLOGY.db"))));
    {
        auto reopened = server::Server::open(data, testOptions(schema));
        ASSERT_EQ(reopened->notes().size(), 1);
        EXPECT_TRUE(reopened->notes().front().contains(QDir::toNativeSeparators(aside(data))));
    }
    EXPECT_FALSE(QFile::exists(QDir(data).filePath(QStringLiteral("RADIOLOGY.db"))));
    EXPECT_TRUE(server::Server::open(data, testOptions(schema))->notes().isEmpty());

    // An older backup restored into the folder: refused, left where it is
    // (reading server.db may leave SQLite's empty -wal and -shm beside it).
    writeSeparateFiles(data, servertest::baseSchema());
    const auto withoutServerLog = [&] {
        QString files = QString::fromStdString(filesOf(data));
        files.remove(QRegularExpression(QStringLiteral(" server\\.db-(wal|shm) \\d+")));
        return files.toStdString();
    };
    const std::string before = withoutServerLog();
    const QString said = refusalOf(data, schema);
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(data))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("RADIOLOGY.db"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("move"))) << said.toStdString();
    EXPECT_EQ(withoutServerLog(), before);
    // The user takes the older files: moving server.db away converts them.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(
            QDir(data).filePath(QString::fromLatin1(server::ServerFileName) + QLatin1String(suffix)));
    EXPECT_EQ(patientIn(data, schema), QStringLiteral("Santos, Ana"));
}

// A folder whose server file is gone but whose older files were set aside
// by a conversion is not taken for a new one: nothing is built over it.
TEST(DataFolder, FolderWithDataSetAsideIsNotTakenForANewOne)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFiles(schema, servertest::baseSchema());
    writeSeparateFiles(data, servertest::baseSchema());
    server::Server::open(data, testOptions(schema));
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(
            QDir(data).filePath(QString::fromLatin1(server::ServerFileName) + QLatin1String(suffix)));
    const QString said = refusalOf(data, schema);
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(data))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("separate-database-files/RADIOLOGY.db"))) << said.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(data).filePath(QString::fromLatin1(server::ServerFileName))));
}

// A conversion killed after its file took its place and before it removed
// its own name for it leaves a second name of the live file: the next open
// clears it, and the server's file is untouched.
TEST(DataFolder, ConversionsSecondNameOfTheServerFileIsClearedAtOpen)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFiles(schema, servertest::baseSchema());
    writeSeparateFiles(data, servertest::baseSchema());
    server::Server::open(data, testOptions(schema));
    // The process id of a process that has ended.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
    const QString leftover = file + QStringLiteral(".converting-%1-1765600000000").arg(ended);
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(leftover).constData()), 0);

    EXPECT_EQ(patientIn(data, schema), QStringLiteral("Santos, Ana"));
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_EQ(patientIn(data, schema), QStringLiteral("Santos, Ana"));
}

// An older folder the program may not write to cannot be converted: the
// refusal names the folder and what to do, and leaves it as it was. (Run
// as root, the test opens it as an unprivileged user would: root may write
// anywhere.)
TEST(DataFolder, ReadOnlyOlderFolderIsRefusedSayingWhatToDo)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFiles(schema, servertest::baseSchema());
    writeSeparateFiles(data, servertest::baseSchema());
    const std::string before = filesOf(data);
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readable | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(schema, readable | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(data, readable));
    const bool root = ::geteuid() == 0;
    if (root) ::setfsuid(65534); // nobody, for this thread's file access
    const QString said = refusalOf(data, schema);
    if (root) ::setfsuid(0);
    QFile::setPermissions(data, readable | QFileDevice::WriteOwner);
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(data))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Give the program's user the right to write")))
        << said.toStdString();
    EXPECT_EQ(filesOf(data), before);
    EXPECT_FALSE(QDir(aside(data)).exists());
}

// A server.db this user may not write (put back from a backup read-only),
// or its log, in a folder the user may write: SQLite would open the file to
// read only, leave its log and index behind with the file's rights, and
// every save would then fail. The start refuses it before anything opens
// it, naming the file and the rights and what to do, as it refuses a folder
// the user may not write, and nothing is made beside it.
TEST(DataFolder, ServerFileThisUserMayNotWriteIsRefusedAndNothingIsMadeBesideIt)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    writeFiles(schema, servertest::baseSchema());
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), everyone));
    const bool root = ::geteuid() == 0;
    // Root may write any file: the folder is handed to "nobody", who starts.
    const uid_t user = root ? 65534 : ::geteuid();
    struct Case {
        const char *name;
        const char *file; // the one put back read-only
        bool logLeft;
    } cases[] = {{"server.db", "server.db", false}, {"its log", "server.db-wal", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString data = dir.filePath(QString::fromLatin1(c.name).replace(' ', '-'));
        server::Server::open(data, testOptions(schema));
        if (c.logLeft) writeLeavingTheLog(data, "INSERT INTO tbPatient (Name) VALUES ('Cruz, Ben')");
        const QString file = QDir(data).filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(QFile::exists(file));
        ASSERT_EQ(
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QString::number(user), data}),
            0);
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther));
        const std::string before = filesOf(data);
        if (root) ::setfsuid(user); // for this thread's file access
        const QString said = refusalOf(data, schema);
        if (root) ::setfsuid(0);
        EXPECT_TRUE(said.contains(QStringLiteral("The data folder %1 cannot be used: this user may not write "
                                                 "its %2 (r--r--r--, owner ")
                                      .arg(QDir::toNativeSeparators(data), QLatin1String(c.file))))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Nothing was changed. Give the program's user the right to "
                                                 "read and write the folder and its files.")))
            << said.toStdString();
        EXPECT_EQ(filesOf(data), before);
    }
}

// A data folder this user may only read (a folder put back read-only, a
// share mounted so): it once opened, and every save was then refused. The
// start refuses it in words naming the folder, its rights and what to do,
// and nothing in it changes.
TEST(DataFolder, AFolderThisUserMayOnlyReadIsRefusedAtTheStart)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFiles(schema, servertest::baseSchema());
    server::Server::open(data, testOptions(schema));
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? 65534 : ::geteuid();
    ASSERT_EQ(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QString::number(user), data}),
              0);
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readable | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(schema, readable | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(data, readable));
    const std::string before = filesOf(data);
    if (root) ::setfsuid(user); // for this thread's file access
    const QString said = refusalOf(data, schema);
    if (root) ::setfsuid(0);
    QFile::setPermissions(data, readable | QFileDevice::WriteOwner);
    EXPECT_TRUE(
        said.contains(QStringLiteral("The data folder %1 cannot be used: this user may not write in it "
                                     "(r-xr-xr-x, owner ")
                          .arg(QDir::toNativeSeparators(data))))
        << said.toStdString();
    EXPECT_TRUE(
        said.contains(QStringLiteral("Permission denied). Nothing was changed. Give the program's user "
                                     "the right to read and write the folder and its files.")))
        << said.toStdString();
    EXPECT_EQ(filesOf(data), before);
}

// The run lock by which other copies' starts know this one at work cannot
// be made (its name leads to a folder that is gone): the copy once worked
// without it, and a restart or a copy of the folder could then be opened
// unchecked. The start is refused naming the folder, the lock and why.
TEST(DataFolder, ARunLockThatCannotBeMadeRefusesTheStartNamingTheFolderAndWhy)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFiles(schema, servertest::baseSchema());
    server::Server::open(data, testOptions(schema));
    const QString lock = QDir(data).filePath(QStringLiteral("server.db.run-lock"));
    QFile::remove(lock);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone/run-lock")), lock));
    const QString said = refusalOf(data, schema);
    EXPECT_EQ(said,
              QStringLiteral("The data folder %1 cannot be used: its run lock server.db.run-lock cannot be "
                             "made (No such file or directory), by which other copies of the program know "
                             "this one at work. Give the program's user the right to read and write the "
                             "folder and its files, on a disk that keeps file locks.")
                  .arg(QDir::toNativeSeparators(data)));
    // Mended, the folder opens.
    QFile::remove(lock);
    server::EmbeddedConnection opened(data, testOptions(schema));
    EXPECT_NO_THROW(opened.Open());
}

namespace {

QString countedIn(const QString &data, const QString &schema)
{
    server::EmbeddedConnection db(data, testOptions(schema));
    db.Open();
    return servertest::allText(
        db.Execute(QStringLiteral("SELECT COUNT(*), COUNT(Note), MAX(Number) FROM RADIOLOGY..tbCounted")));
}

// The number of a process that has ended.
pid_t endedProcess()
{
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    return ended;
}

} // namespace

// server.db put back from a backup while the newer server.db-wal of the
// folder stayed beside it: the log would be replayed onto the older file
// (138 rows in the table where its index holds 38). The start checks the
// file, refuses it saying what to do, and changes nothing; a log that
// belongs to its file (a copy of the program killed) opens with its rows.
TEST(DataFolder, ServerFileRestoredUnderANewerLogIsRefusedAndALogOfItsOwnOpens)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    auto files = servertest::baseSchema();
    files[QStringLiteral("RADIOLOGY/003_counted.sql")] =
        QStringLiteral("CREATE TABLE tbCounted (Number INTEGER NOT NULL UNIQUE, Note TEXT);\n");
    writeFiles(schema, files);
    const auto fill = [&](const QString &data, int from, int to) {
        server::EmbeddedConnection db(data, testOptions(schema));
        db.Open();
        QString batch;
        for (int number = from; number <= to; ++number)
            batch += QStringLiteral("INSERT INTO RADIOLOGY..tbCounted (Number) VALUES (%1);\n").arg(number);
        db.Execute(batch);
    };

    const QString data = dir.filePath(QStringLiteral("data"));
    fill(data, 1, 38);
    const QString file = QDir(data).filePath(QStringLiteral("server.db"));
    const QString backup = dir.filePath(QStringLiteral("backup.db"));
    ASSERT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    ASSERT_TRUE(QFile::copy(file, backup));
    fill(data, 39, 138);
    writeLeavingTheLog(data, "UPDATE tbCounted SET Note = 'checked'");
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);

    // Its own log: the rows it holds are there.
    const QString killed = dir.filePath(QStringLiteral("killed"));
    ASSERT_TRUE(QDir().mkpath(killed));
    for (const char *suffix : {"", "-wal"})
        ASSERT_TRUE(QFile::copy(file + QLatin1String(suffix),
                                QDir(killed).filePath(QStringLiteral("server.db") + QLatin1String(suffix))));
    EXPECT_EQ(countedIn(killed, schema), QStringLiteral("138|138|138"));

    // The backup put back under the newer log.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(backup, file));
    const auto before = bytesOf(data);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString said = refusalOf(data, schema);
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(data))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("server.db does not agree with its write-ahead log "
                                                 "server.db-wal")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("restore server.db-wal and server.db-shm from the same "
                                                 "backup as server.db, or move them out of the folder")))
            << said.toStdString();
        // The saves that advice throws away are named first.
        EXPECT_TRUE(said.contains(QStringLiteral("server.db-wal holds saves made on the server.db the backup "
                                                 "replaced, which are lost when the log is moved out of the "
                                                 "folder")))
            << said.toStdString();
        EXPECT_TRUE(bytesOf(data) == before);
    }
    // Doing as it says: the backup's rows, whole.
    for (const char *suffix : {"-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
    EXPECT_EQ(countedIn(data, schema), QStringLiteral("38|0|38"));
}

// Pages of a table zeroed in a server.db whose identity
// changed since the log beside it was written (so the start cannot know the
// log its own and checks every index with the log laid over): that is
// damage to the file, told as damage, and the words say that the log holds
// saves that moving it out or putting back a backup would lose; never that
// the file disagrees with its log, whose remedy (move the log out) throws
// the log's saves away.
TEST(DataFolder, DamageUnderALogNotKnownTheFilesOwnIsToldAsDamage)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = folderOfManyPages(dir);
    // A save after, left in the log; then rows of the table (written last,
    // so near the end of the file, in no page of the log) zeroed.
    writeLeavingTheLog(data, "INSERT INTO tbDrawn (Number) VALUES (7)");
    const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    const qint64 pages = QFileInfo(file).size() / 4096;
    ASSERT_GT(pages, 60);
    overwrite(file, (pages - 16) * 4096, QByteArray(8 * 4096, '\0'));
    ASSERT_FALSE(server::LogBaseUnchanged(file));

    const auto before = bytesOf(data);
    const QString said = refusalOf(data, schema);
    EXPECT_TRUE(said.contains(QStringLiteral("The data folder %1 cannot be used: its server.db is damaged (")
                                  .arg(QDir::toNativeSeparators(data))))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("does not agree"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Its write-ahead log server.db-wal holds saves not yet written "
                                             "into server.db, which are lost when the log is moved out of "
                                             "the folder or the folder is put back from a backup: keep a "
                                             "copy of the folder as it is")))
        << said.toStdString();
    EXPECT_TRUE(bytesOf(data) == before);
}

// What cannot be the program's department is refused naming the folder and
// what to do, and nothing of it is changed: a server.db with pages zeroed
// (its schema versions' among them), and an SQLite file of another program
// named server.db, which is not given the department's schema.
TEST(DataFolder, DamagedOrForeignServerFileIsRefusedAndLeftAsItWas)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    writeFiles(schema, servertest::baseSchema());
    const Damage damages[] = {
        {"pages zeroed",
         [](const QString &file) {
             sqlite3 *db = nullptr;
             ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                       SQLITE_OK);
             sqlite3_stmt *stmt = nullptr;
             sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'rad_schema'", -1, &stmt,
                                nullptr);
             ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
             const qint64 page = sqlite3_column_int64(stmt, 0);
             sqlite3_finalize(stmt);
             sqlite3_close_v2(db);
             overwrite(file, (page - 1) * 4096, QByteArray(2 * 4096, '\0'));
         },
         "server.db is damaged (database disk image is malformed). Nothing was changed. Restore server.db "
         "from the latest backup of the folder"},
        {"another program's",
         [](const QString &file) {
             for (const char *suffix : {"", "-wal", "-shm"})
                 QFile::remove(file + QLatin1String(suffix));
             sqlite3 *db = nullptr;
             ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db,
                                    "CREATE TABLE stock (item TEXT, count INTEGER); INSERT INTO stock VALUES "
                                    "('gauze', 40), ('tape', 12);",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close_v2(db);
         },
         "server.db is not this program's: it holds other tables (stock) and none of the department's. "
         "Nothing was changed. Move it out of the folder"},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        const QString data = dir.filePath(QString::fromLatin1(damage.name));
        server::Server::open(data, testOptions(schema));
        const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
        damage.apply(file);
        const auto before = bytesOf(data);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QString said = refusalOf(data, schema);
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(data))) << said.toStdString();
            EXPECT_TRUE(said.contains(QString::fromLatin1(damage.said))) << said.toStdString();
            EXPECT_TRUE(bytesOf(data) == before) << filesOf(data);
        }
    }
}

// A page damaged in the middle of server.db, where the start reads nothing
// (no log beside it, so the start does not check the whole file): the work
// that reads it is refused naming the folder and the backup to restore,
// not with SQLite's words alone.
TEST(DataFolder, DamageFoundWhileWorkingNamesTheFolderAndTheBackup)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = folderOfManyPages(dir);
    const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
    ASSERT_FALSE(QFile::exists(file + QStringLiteral("-wal")) &&
                 QFileInfo(file + QStringLiteral("-wal")).size() > 0);
    // The table's rows were written last: pages near the end of the file,
    // well past the pages the start reads.
    const qint64 pages = QFileInfo(file).size() / 4096;
    ASSERT_GT(pages, 60);
    overwrite(file, (pages - 16) * 4096, QByteArray(8 * 4096, '\x5a'));

    server::EmbeddedConnection db(data, testOptions(schema));
    db.Open();
    try {
        db.Execute(QStringLiteral("SELECT COUNT(*), MAX(Note) FROM RADIOLOGY..tbCounted"));
        FAIL() << "a damaged table was read";
    } catch (const DbError &e) {
        const QString said = e.Description();
        EXPECT_TRUE(said.contains(QStringLiteral("The data folder %1 is damaged")
                                      .arg(QDir::toNativeSeparators(QFileInfo(data).absoluteFilePath()))))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("restore server.db from the latest backup of the folder")))
            << said.toStdString();
    }
}

// The server's file cut short by another process while a session has it
// open, its log still telling the file's length as it was: the statement
// that reads the pages cut off fails saying the folder is damaged, and the
// connection answers the next statement. (Read through a map of the file,
// that read stopped the program with a bus error.)
TEST(DataFolder, ServerFileCutShortUnderAnOpenSessionIsAnErrorNotACrash)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = folderOfManyPages(dir);
    const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
    server::EmbeddedConnection db(data, testOptions(schema));
    db.Open();
    // A row added at the table's end reads only the pages on its way there,
    // and leaves the file's length in the log.
    db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbCounted (Number, Note) VALUES (3001, 'added')"));
    // The table's rows were written last, near the end of the file.
    const qint64 pages = QFileInfo(file).size() / 4096;
    ASSERT_GT(pages, 60);
    ASSERT_TRUE(QFile::resize(file, (pages / 2) * 4096));
    try {
        db.Execute(QStringLiteral("SELECT COUNT(*), MAX(Note) FROM RADIOLOGY..tbCounted"));
        FAIL() << "a table cut short was read";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("is damaged"))) << e.Description().toStdString();
    }
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT 7")).Text(0), QStringLiteral("7"));
}

namespace {

constexpr const char *WorkFolder = "RAD_WORK_FOLDER";
} // namespace

// The second process of the test below: a copy of the program with the data
// folder open, killed between two pieces of work (no session open, so its
// log was folded and removed).
TEST(ChildProcess, DISABLED_WorksInTheFolderUntilKilled)
{
    const QString data = servertest::childValue(WorkFolder);
    ASSERT_FALSE(data.isEmpty());
    const auto options = testOptions(QFileInfo(data).dir().filePath(QStringLiteral("schema")));
    const auto held = server::Server::shared(data, options);
    {
        server::EmbeddedConnection db(data, options);
        db.Open();
        db.Execute(QStringLiteral("UPDATE RADIOLOGY..tbCounted SET Note = 'seen' WHERE Number = 1"));
    }
    servertest::childSays("working");
    for (;;)
        ::pause();
}

// A copy of the program killed while it had the folder open may leave the
// server's file damaged with no log beside it: the next start says it
// checks the folder, checks it whole, and refuses a damaged one naming the
// folder and the backup, changing nothing; an undamaged one opens with its
// rows. After a run that ended properly the start checks nothing (the
// damage is found when the work reads it).
TEST(DataFolder, StartAfterARunThatDidNotEndChecksTheWholeFile)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = folderOfManyPages(dir);
    {
        ChildTest copy(QStringLiteral("ChildProcess.DISABLED_WorksInTheFolderUntilKilled"),
                       QString::fromLatin1(WorkFolder), data);
        ASSERT_TRUE(copy.waitFor(QStringLiteral("working"))) << copy.output().toStdString();
        copy.kill();
    }
    const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
    ASSERT_FALSE(QFileInfo(file + QStringLiteral("-wal")).size() > 0);
    // The same folder, undamaged.
    const QString intact = dir.filePath(QStringLiteral("intact"));
    ASSERT_TRUE(QDir().mkpath(intact));
    for (const QFileInfo &f : QDir(data).entryInfoList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(f.filePath(), QDir(intact).filePath(f.fileName())));

    damageTheMiddlePages(data);
    const auto before = bytesOf(data);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QStringList told;
        try {
            openTelling(data, told);
            ADD_FAILURE() << "a damaged folder opened after a run that did not end";
        } catch (const DbError &e) {
            const QString said = e.Description();
            EXPECT_TRUE(
                said.contains(QStringLiteral("The data folder %1 cannot be used: its server.db is damaged")
                                  .arg(QDir::toNativeSeparators(QFileInfo(data).absoluteFilePath()))))
                << said.toStdString();
            EXPECT_TRUE(
                said.contains(QStringLiteral("Nothing was changed. Restore server.db from the latest "
                                             "backup of the folder before starting the program again.")))
                << said.toStdString();
        }
        EXPECT_EQ(told, QStringList{QString::fromLatin1(servertest::CheckingStep)});
        EXPECT_TRUE(bytesOf(data) == before) << filesOf(data);
    }

    // Undamaged: checked once, then it opens with every row.
    {
        QStringList told;
        const auto db = openTelling(intact, told);
        EXPECT_EQ(told, QStringList{QString::fromLatin1(servertest::CheckingStep)});
        EXPECT_EQ(
            servertest::allText(db->Execute(QStringLiteral(
                "SELECT COUNT(*), MAX(Number), COUNT(Note) FROM RADIOLOGY..tbCounted WHERE Note = 'seen'"))),
            QStringLiteral("1|1|1"));
    }
    // That run ended properly: the next start checks nothing, even with the
    // same damage, which the work then finds.
    damageTheMiddlePages(intact);
    QStringList told;
    const auto db = openTelling(intact, told);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char(' ')).toStdString();
    try {
        db->Execute(QStringLiteral("SELECT COUNT(*), MAX(Note) FROM RADIOLOGY..tbCounted"));
        ADD_FAILURE() << "a damaged table was read";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.Description().contains(
            QStringLiteral("The data folder %1 is damaged")
                .arg(QDir::toNativeSeparators(QFileInfo(intact).absoluteFilePath()))))
            << e.Description().toStdString();
    }
}

// A conversion's leftover name of the server's file whose process number
// now belongs to a process started after it (another program, after a
// restart of the machine) is cleared like one whose process has ended; one
// whose process was running before the file was made may be a conversion
// under way, and stays.
TEST(DataFolder, ConversionsLeftoverUnderAProcessNumberReusedSinceIsCleared)
{
    // A process of another program, running from before the folder is made.
    const pid_t other = ::fork();
    if (other == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(other, 0);
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFiles(schema, servertest::baseSchema());
    writeSeparateFiles(data, servertest::baseSchema());
    server::Server::open(data, testOptions(schema));
    const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct Case {
        const char *name;
        qint64 began; // when the leftover's conversion began, as its name says
        bool cleared;
    } cases[] = {{"left before a restart of the machine a day ago", now - 24 * 3600 * 1000, true},
                 {"of a conversion the process may be making", now, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString leftover = file + QStringLiteral(".converting-%1-%2").arg(other).arg(c.began);
        ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(leftover).constData()), 0);
        EXPECT_EQ(patientIn(data, schema), QStringLiteral("Santos, Ana"));
        EXPECT_EQ(QFile::exists(leftover), !c.cleared);
        QFile::remove(leftover);
    }
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
}

// A folder holding nothing but a conversion's leftover name of the server's
// file (server.db deleted since) is refused saying what that file is and
// what to do with it, not sent to a folder of older files it does not have;
// doing as it says brings the department back.
TEST(DataFolder, FolderWithOnlyAConversionsLeftoverSaysToRenameIt)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFiles(schema, servertest::baseSchema());
    writeSeparateFiles(data, servertest::baseSchema());
    server::Server::open(data, testOptions(schema));
    ASSERT_TRUE(QDir(aside(data)).removeRecursively());
    const QString file = QDir(data).filePath(QString::fromLatin1(server::ServerFileName));
    const QString leftover = file + QStringLiteral(".converting-%1-1765600000000").arg(endedProcess());
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(leftover).constData()), 0);
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));

    const auto before = bytesOf(data);
    const QString said = refusalOf(data, schema);
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(data))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("%1 is the department's data as a conversion made it: rename it "
                                             "to server.db to work with it")
                                  .arg(QFileInfo(leftover).fileName())))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("separate-database-files"))) << said.toStdString();
    EXPECT_TRUE(bytesOf(data) == before);
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_TRUE(QFile::rename(leftover, file));
    EXPECT_EQ(patientIn(data, schema), QStringLiteral("Santos, Ana"));
}
