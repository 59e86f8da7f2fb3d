// A data folder is whole or refused: a damaged folder is said at open and
// left as it is; a new one appears only when completely built.
#include "support/child_process.h"
#include "support/server_fixture.h"

#include "components/currentuser.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"

#include <QDeadlineTimer>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

using platform::DbError;
using servertest::ChildTest;
using servertest::testOptions;
using servertest::writeFiles;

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
    const QString file = QDir(folder).filePath(QStringLiteral("PASSWORD.db"));
    if (!QFile::exists(file)) return 0;
    sqlite3 *db = nullptr;
    int count = 0;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        server::dialect::registerSqlFunctions(db); // the tables' collations
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM tbPasswordMain", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return count;
}

constexpr const char *BuildFolder = "RAD_BUILD_FOLDER";

} // namespace

// A database file removed or emptied in a folder in use is refused at open,
// by name, with what to do; nothing is created in its place.
TEST(DataFolder, MissingOrEmptiedDatabaseIsRefusedAndNothingIsCreated)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFiles(schema, servertest::baseSchema());
    server::Server::open(data, testOptions(schema));

    struct Damage {
        const char *name;
        std::function<void()> apply;
        const char *said;
    };
    const QString password = QDir(data).filePath(QStringLiteral("PASSWORD.db"));
    const QString billing = QDir(data).filePath(QStringLiteral("BILLING.db"));
    const Damage damages[] = {
        {"removed", [&] { ASSERT_TRUE(QFile::remove(password)); }, "PASSWORD.db is missing"},
        {"emptied", [&] { ASSERT_TRUE(QFile::resize(billing, 0)); },
         "PASSWORD.db is missing, BILLING.db is empty"},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        damage.apply();
        const std::string before = filesOf(data);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                server::EmbeddedConnection connection(data, testOptions(schema));
                connection.Open();
                ADD_FAILURE() << "a damaged folder opened";
            } catch (const DbError &e) {
                EXPECT_TRUE(e.Description().contains(QString::fromLatin1(damage.said)))
                    << e.Description().toStdString();
                EXPECT_TRUE(e.Description().contains(QStringLiteral("Restore")))
                    << e.Description().toStdString();
            }
            EXPECT_EQ(filesOf(data), before);
        }
    }
}

// A database file that goes while a session is open is an error where it is
// reached, never a new empty database.
TEST(DataFolder, DatabaseGoneWhileOpenIsNotCreatedAgain)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    const QString data = dir.filePath(QStringLiteral("data"));
    writeFiles(schema, servertest::baseSchema());
    auto srv = server::Server::open(data, testOptions(schema));
    auto session = srv->openSession();
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(QDir(data).filePath(QStringLiteral("STATION.db") + suffix));
    EXPECT_THROW(session->execute(QStringLiteral("SELECT * FROM Station..tbWhere")), DbError);
    EXPECT_FALSE(QFile::exists(QDir(data).filePath(QStringLiteral("STATION.db"))));
}

// The second process of the test below: a first start, building a new data
// folder with the demo department.
TEST(ChildProcess, DISABLED_BuildsTheDataFolder)
{
    const QString folder = servertest::childValue(BuildFolder);
    ASSERT_FALSE(folder.isEmpty());
    // Built, not copied from a ready folder: the build is what is stopped.
    QTemporaryDir noReadyFolders;
    qputenv("RADIOLOGY_READY_DIR", noReadyFolders.path().toLocal8Bit());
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
        ASSERT_TRUE(first.waitFor(QStringLiteral("building"))) << first.output().toStdString();
        // Killed once the demo rows are going in, before the folder is done.
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired() && first.process().state() == QProcess::Running) {
            QStringList folders{data};
            for (const QString &building : buildsBeside(data))
                folders << dir.filePath(building);
            if (std::any_of(folders.begin(), folders.end(),
                            [](const QString &f) { return employeesIn(f) > 0; }))
                break;
            first.process().waitForFinished(2);
        }
        first.kill();
        EXPECT_FALSE(first.output().contains(QStringLiteral("\nbuilt\n")))
            << "the build ended before it could be stopped";
    }
    // Whole or absent: never some of the databases.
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
