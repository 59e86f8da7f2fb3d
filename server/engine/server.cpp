#include "server/engine/server.h"

#include "server/engine/ready_folders.h"
#include "server/engine/server_impl.h"
#include "server/engine/stored_forms.h"
#include "server/engine/values.h"
#include "server/schema/templates.h"

#if __has_include("server/procs/all.h")
#include "server/procs/all.h"
#define RAD_HAVE_PROCEDURES 1
#endif
#if __has_include("server/demo/demo.h")
#include "server/demo/demo.h"
#define RAD_HAVE_DEMO_LOADER 1
#endif

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>

#include <unistd.h>

static void initServerResources()
{
    Q_INIT_RESOURCE(server_files);
}

namespace server {

using platform::DbError;

const QStringList &databaseNames()
{
    return dialect::databaseNames();
}

QString canonicalDatabaseName(const QString &name)
{
    return dialect::canonicalDatabase(name);
}

QString defaultDataFolder()
{
    // One folder for the program and its tools, whatever the executable is
    // called: RADIOLOGY_DATA_DIR when set, else
    // <XDG_DATA_HOME or ~/.local/share>/radiology.
    const QString chosen = qEnvironmentVariable("RADIOLOGY_DATA_DIR");
    if (!chosen.isEmpty()) return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/radiology");
}

namespace {

struct NumberedFile {
    int number = 0;
    QString path;
};

// <root>/<DATABASE>/<NNN>_<name>.sql in order of NNN.
std::vector<NumberedFile> numberedFiles(const QString &root, const QString &database)
{
    std::vector<NumberedFile> files;
    QDir dir(root + QLatin1Char('/') + database);
    if (!dir.exists()) return files;
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QString name = info.fileName();
        int digits = 0;
        while (digits < name.size() && name.at(digits).isDigit())
            ++digits;
        if (digits == 0) continue;
        files.push_back({name.left(digits).toInt(), info.filePath()});
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const NumberedFile &a, const NumberedFile &b) { return a.number < b.number; });
    return files;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(50000, QStringLiteral("Cannot read the server file %1.").arg(path));
    return file.readAll();
}

void execOn(sqlite3 *db, const QByteArray &sql, const QString &what)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        const auto error = engine::sqliteError(db, rc, QString::fromUtf8(sql));
        throw DbError(error.Number(), QStringLiteral("%1: %2").arg(what, text), QString::fromUtf8(sql));
    }
}

qlonglong scalar(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    qlonglong value = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

QString readText(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return value;
}

bool hasTable(sqlite3 *db, const QString &table)
{
    sqlite3_stmt *stmt = nullptr;
    bool found = false;
    const QByteArray name = table.toUtf8();
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        found = sqlite3_step(stmt) == SQLITE_ROW;
    }
    sqlite3_finalize(stmt);
    return found;
}

// The tables a script creates ("CREATE TABLE IF NOT EXISTS name").
QStringList createdTables(const QByteArray &sql)
{
    static const QRegularExpression create(
        QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (auto it = create.globalMatch(QString::fromUtf8(sql)); it.hasNext();)
        tables << it.next().captured(1);
    return tables;
}

struct FileConnection {
    sqlite3 *db = nullptr;
    ~FileConnection() { sqlite3_close_v2(db); }
};

// A database file of a folder, opened alone (for the last steps of a build).
sqlite3 *openFileIn(const QString &folder, const QString &name)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QDir(folder).filePath(name + QStringLiteral(".db")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        throw DbError(50000,
                      QStringLiteral("Cannot open database %1: %2").arg(QString::fromUtf8(path), message));
    }
    sqlite3_busy_timeout(db, 60000);
    return db;
}

// Folders being built beside the data folder carry this and the builder's
// process id in their names.
constexpr const char *BuildingMarker = ".building-";

// Which of the server's databases a data folder holds.
struct FolderContents {
    QStringList present, missing, emptied;

    // A folder with none of the databases is new; one with some of them is
    // a folder in use.
    bool isNew() const { return present.isEmpty() && emptied.isEmpty(); }

    void refuseWhenDamaged(const QString &folder) const
    {
        if (missing.isEmpty() && emptied.isEmpty()) return;
        QStringList faults;
        for (const QString &name : missing)
            faults << QStringLiteral("%1.db is missing").arg(name);
        for (const QString &name : emptied)
            faults << QStringLiteral("%1.db is empty").arg(name);
        throw DbError(50000, QStringLiteral("The data folder %1 is damaged: %2. Nothing was changed. Restore "
                                            "the database files from the latest backup of the folder before "
                                            "starting the program again.")
                                 .arg(QDir::toNativeSeparators(folder), faults.join(QStringLiteral(", "))));
    }
};

FolderContents inspectFolder(const QString &folder)
{
    FolderContents contents;
    for (const QString &name : databaseNames()) {
        const QFileInfo file(QDir(folder).filePath(name + QStringLiteral(".db")));
        const QFileInfo journal(file.filePath() + QStringLiteral("-wal"));
        if (!file.exists())
            contents.missing << name;
        else if (file.size() == 0 && (!journal.exists() || journal.size() == 0))
            contents.emptied << name;
        else
            contents.present << name;
    }
    return contents;
}

// Folders a build left behind when its process was stopped.
void removeAbandonedBuilds(const QString &parent, const QString &folderName)
{
    const QString prefix = folderName + QLatin1String(BuildingMarker);
    for (const QFileInfo &entry : QDir(parent).entryInfoList(
             {prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        bool ok = false;
        const pid_t builder = entry.fileName().mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toInt(&ok);
        if (!ok || builder <= 0) continue;
        if (builder != getpid() && ::kill(builder, 0) != 0 && errno == ESRCH)
            QDir(entry.filePath()).removeRecursively();
    }
}

// Moves a built folder to where it belongs: in one step when the place is
// free (or an empty folder), else database by database. Another copy of the
// program that built the same folder first wins; this build is dropped.
void moveIntoPlace(const QString &built, const QString &dataFolder)
{
    if (::rename(QFile::encodeName(built).constData(), QFile::encodeName(dataFolder).constData()) == 0)
        return;
    const int error = errno;
    if (!inspectFolder(dataFolder).isNew()) return;
    if (error != ENOTEMPTY && error != EEXIST)
        throw DbError(
            50000, QStringLiteral("Cannot move the new data folder into place at %1: %2")
                       .arg(QDir::toNativeSeparators(dataFolder), QString::fromLocal8Bit(strerror(error))));
    // The folder holds files of its own: the databases join them.
    for (const QString &name : databaseNames()) {
        const QString file = name + QStringLiteral(".db");
        if (::rename(QFile::encodeName(QDir(built).filePath(file)).constData(),
                     QFile::encodeName(QDir(dataFolder).filePath(file)).constData()) != 0)
            throw DbError(50000, QStringLiteral("Cannot move %1 into the data folder %2: %3")
                                     .arg(file, QDir::toNativeSeparators(dataFolder),
                                          QString::fromLocal8Bit(strerror(errno))));
    }
}

// --- Ready folders -----------------------------------------------------------

QString readyKind(bool demo)
{
    return demo ? QStringLiteral("demo") : QStringLiteral("empty");
}

// What a folder built by this program is made of: every compiled-in server
// file, and the word list beside the program that the demo department's
// dictionary is read from.
QByteArray buildFingerprint()
{
    static const QByteArray fingerprint = [] {
        initServerResources();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QStringList paths;
        for (QDirIterator it(QStringLiteral(":/server"), QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            paths << it.next();
        paths.sort();
        for (const QString &path : paths) {
            hash.addData(path.toUtf8());
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) hash.addData(file.readAll());
        }
        const QString programFolder =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        const QFileInfo words(QDir(programFolder).filePath(QStringLiteral("dictionaries/wl.txt")));
        hash.addData(QByteArray::number(!programFolder.isEmpty() && words.exists() ? words.size() : -1));
        return hash.result().toHex();
    }();
    return fingerprint;
}

// A ready folder's description: what it was built from and when.
struct ReadyStamp {
    QByteArray fingerprint;
    QDateTime built;

    static ReadyStamp read(const QString &path)
    {
        ReadyStamp stamp;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return stamp;
        const QList<QByteArray> lines = file.readAll().split('\n');
        if (lines.size() < 2) return stamp;
        stamp.fingerprint = lines.at(0).trimmed();
        stamp.built = QDateTime::fromString(QString::fromLatin1(lines.at(1).trimmed()), Qt::ISODateWithMs);
        return stamp;
    }
    QByteArray text() const
    {
        return fingerprint + '\n' + built.toString(Qt::ISODateWithMs).toLatin1() + '\n';
    }
    bool operator==(const ReadyStamp &other) const
    {
        return fingerprint == other.fingerprint && built == other.built;
    }
};

// Whether a ready folder described so may be copied for a new folder now.
bool readyFolderFits(const ReadyStamp &stamp, bool demo, const QByteArray &fingerprint)
{
    if (stamp.fingerprint.isEmpty() || stamp.fingerprint != fingerprint || !stamp.built.isValid())
        return false;
    if (!demo) return true;
    // The demo department's requests, appointments and admissions are dated
    // from the moment it was built: a copy serves the same day, not before
    // the moment it was built (a clock set back) and not hours later.
    const QDateTime now = dialect::now();
    return now.date() == stamp.built.date() && stamp.built.secsTo(now) >= -60 &&
           stamp.built.secsTo(now) <= 3 * 3600;
}

// Copies every file of the ready folder of one kind into `target` (an empty
// folder being built): true when it fits and was copied whole. On false the
// target is left empty and the folder is built instead.
bool copyFromReadyFolder(bool demo, const QString &target)
{
    const QString root = readyFoldersRoot();
    if (root.isEmpty()) return false;
    const QString source = QDir(root).filePath(readyKind(demo));
    const QString stampPath = source + QStringLiteral(".ready");
    const ReadyStamp stamp = ReadyStamp::read(stampPath);
    if (stamp.fingerprint.isEmpty() || !readyFolderFits(stamp, demo, buildFingerprint())) return false;
    const auto clear = [&target] {
        for (const QFileInfo &f : QDir(target).entryInfoList(QDir::Files | QDir::Hidden))
            QFile::remove(f.filePath());
        return false;
    };
    const QFileInfoList files = QDir(source).entryInfoList(QDir::Files | QDir::Hidden);
    if (files.isEmpty()) return false;
    for (const QFileInfo &file : files)
        if (!QFile::copy(file.filePath(), QDir(target).filePath(file.fileName()))) return clear();
    // Rebuilt while it was being copied: the copy may mix two builds.
    if (!(ReadyStamp::read(stampPath) == stamp)) return clear();
    return true;
}

} // namespace

QString readyFoldersRoot()
{
    const QString chosen = qEnvironmentVariable("RADIOLOGY_READY_DIR");
    if (!chosen.isEmpty()) return chosen;
    if (!QCoreApplication::instance()) return {};
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("prebuilt"));
}

void buildReadyFolder(const QString &root, bool demo)
{
    if (!QDir().mkpath(root))
        throw DbError(50000,
                      QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(root)));
    const QString kind = readyKind(demo);
    const QString target = QDir(root).filePath(kind);
    const QString stampPath = target + QStringLiteral(".ready");
    // Gone first: a folder half replaced is never taken for ready.
    QFile::remove(stampPath);
    QTemporaryDir fresh(QDir(root).filePath(kind + QStringLiteral(".new-XXXXXX")));
    if (!fresh.isValid())
        throw DbError(50000, QStringLiteral("Cannot create a folder in %1: %2")
                                 .arg(QDir::toNativeSeparators(root), fresh.errorString()));
    ServerOptions options;
    options.loadDemoData = demo;
    options.durable = false;
    ReadyStamp stamp;
    stamp.fingerprint = buildFingerprint();
    stamp.built = dialect::now();
    const QString built = QDir(fresh.path()).filePath(QStringLiteral("data"));
    Server::Impl::buildNewFolder(built, options, false);
    if (QFileInfo::exists(target) && !QDir(target).removeRecursively())
        throw DbError(
            50000, QStringLiteral("Cannot remove the old folder %1.").arg(QDir::toNativeSeparators(target)));
    if (::rename(QFile::encodeName(built).constData(), QFile::encodeName(target).constData()) != 0)
        throw DbError(50000,
                      QStringLiteral("Cannot move the new folder into place at %1: %2")
                          .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(strerror(errno))));
    QSaveFile file(stampPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(stamp.text()) < 0 || !file.commit())
        throw DbError(50000, QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(stampPath)));
}

sqlite3 *Server::Impl::openFile(const QString &canonicalName, int busyTimeoutMs, bool create) const
{
    sqlite3 *db = nullptr;
    const QByteArray path = QDir(dataFolder).filePath(canonicalName + QStringLiteral(".db")).toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DbError(50000,
                      QStringLiteral("Cannot open database %1: %2").arg(QString::fromUtf8(path), message));
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    // These short-lived connections set up and upgrade files: an interrupted
    // upgrade is redone at the next start, so they need not wait for the disk
    // after every step, nor fold the journal back on closing.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    dialect::registerSqlFunctions(db);
    return db;
}

void Server::Impl::applySchema(const QString &name, bool create)
{
    FileConnection c{openFile(name, 60000, create)};
    const QString root =
        options.schemaRoot.isEmpty() ? QStringLiteral(":/server/schema") : options.schemaRoot;
    const auto files = numberedFiles(root, name);
    const bool isDefault = name == QLatin1String(DefaultDatabase);
    const int highest = files.empty() ? 0 : files.back().number;
    const QByteArray engineSql =
        isDefault ? readFile(QStringLiteral(":/server/engine/engine.sql")) : QByteArray();

    // What is there is found by reading, which waits for no writer: a start
    // with nothing to apply writes nothing, so another workstation's long
    // write never holds the program back at start.
    const auto upToDate = [&] {
        // An empty table a transaction writes to in order to take the
        // database's write lock as soon as it reaches the database (see Session).
        QStringList tables{QStringLiteral("rad_lock")};
        tables << createdTables(engineSql);
        for (const QString &table : tables)
            if (!hasTable(c.db, table)) return false;
        return scalar(c.db, "PRAGMA user_version") >= highest && engine::StoredForms(c.db).installed(c.db);
    };
    if (upToDate()) return;

    // Readers never wait for the writer. Set once, on a new file.
    if (readText(c.db, "PRAGMA journal_mode").compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        execOn(c.db, "PRAGMA journal_mode = WAL", name);
    execOn(c.db, "BEGIN IMMEDIATE", name);
    try {
        execOn(c.db, "CREATE TABLE IF NOT EXISTS rad_lock (x INTEGER)", name);
        if (isDefault) execOn(c.db, engineSql, name);
        // Read again under the lock: another copy may have upgraded meanwhile.
        const qlonglong version = scalar(c.db, "PRAGMA user_version");
        bool changed = false;
        for (const auto &file : files) {
            if (file.number <= version) continue;
            const QString fileName = QFileInfo(file.path).fileName();
            execOn(c.db, schema::InstantiateTemplates(readFile(file.path), root, fileName), fileName);
            changed = true;
        }
        // Read again inside the transaction: the files may have added tables,
        // and another copy of the program may have upgraded meanwhile.
        const engine::StoredForms forms(c.db);
        if (!forms.installed(c.db)) forms.install(c.db);
        if (changed) execOn(c.db, QByteArray("PRAGMA user_version = ") + QByteArray::number(highest), name);
        execOn(c.db, "COMMIT", name);
    } catch (...) {
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QByteArray Server::Impl::attachName(const QString &canonicalName) const
{
    return QUrl::fromLocalFile(QDir(dataFolder).filePath(canonicalName + QStringLiteral(".db")))
               .toEncoded(QUrl::FullyEncoded) +
           "?mode=rw";
}

std::shared_ptr<const dialect::Catalogue> Server::Impl::catalogue()
{
    QMutexLocker lock(&catalogueMutex_);
    if (catalogue_) return catalogue_;
    // A connection of its own with every database attached under its name,
    // read-write as the sessions attach them, never creating one.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 60000);
    dialect::registerSqlFunctions(db);
    for (const QString &name : databaseNames()) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql = QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(name).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        const QByteArray file = attachName(name);
        sqlite3_bind_text(stmt, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    }
    catalogue_ = dialect::Catalogue::learn(db);
    sqlite3_close_v2(db);
    return catalogue_;
}

void Server::Impl::schemaChanged()
{
    QMutexLocker lock(&catalogueMutex_);
    catalogue_.reset();
}

void Server::Impl::applyDemoFiles(const QString &name)
{
    const QString root = options.demoRoot.isEmpty() ? QStringLiteral(":/server/demo") : options.demoRoot;
    const auto files = numberedFiles(root, name);
    if (files.empty()) return;
    FileConnection c{openFile(name, 60000)};
    execOn(c.db, "BEGIN IMMEDIATE", name);
    try {
        for (const auto &file : files)
            execOn(c.db, readFile(file.path), QFileInfo(file.path).fileName());
        execOn(c.db, "COMMIT", name);
    } catch (...) {
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Server::Impl::buildNewFolder(const QString &dataFolder, const Options &options, bool copyReady)
{
    const QFileInfo target(dataFolder);
    const QString parent = target.absolutePath();
    if (!QDir().mkpath(parent))
        throw DbError(50000,
                      QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(parent)));
    removeAbandonedBuilds(parent, target.fileName());
    QTemporaryDir building(QDir(parent).filePath(
        QStringLiteral("%1%2%3-XXXXXX").arg(target.fileName(), QLatin1String(BuildingMarker)).arg(getpid())));
    if (!building.isValid())
        throw DbError(50000,
                      QStringLiteral("Cannot create a folder beside %1 to build the data folder in: %2")
                          .arg(QDir::toNativeSeparators(dataFolder), building.errorString()));
    // The demo department ready: the whole folder is a copy.
    if (options.loadDemoData && options.demoRoot.isEmpty() && options.registerProcedures &&
        options.schemaRoot.isEmpty() && copyReady && copyFromReadyFolder(true, building.path())) {
        moveIntoPlace(building.path(), dataFolder);
        return;
    }
    // The empty server ready: the schema is a copy, the demo rows go on it.
    const bool schemaCopied =
        options.schemaRoot.isEmpty() && copyReady && copyFromReadyFolder(false, building.path());
    if (schemaCopied && !options.loadDemoData) {
        moveIntoPlace(building.path(), dataFolder);
        return;
    }
    {
        std::shared_ptr<Server> builder(new Server);
        Impl &b = *builder->d_;
        b.dataFolder = building.path();
        b.options = options;
#ifdef RAD_HAVE_PROCEDURES
        if (options.registerProcedures) registerAllProcedures(b.registry);
#endif
        if (!schemaCopied)
            for (const QString &name : databaseNames())
                b.applySchema(name, true);
        if (options.loadDemoData) {
            try {
                for (const QString &name : databaseNames())
                    b.applyDemoFiles(name);
#ifdef RAD_HAVE_DEMO_LOADER
                // The generated part of the demo department goes with the
                // compiled-in files only (a folder of other demo files is a
                // test's own).
                if (options.demoRoot.isEmpty()) {
                    auto session = builder->openSession();
                    loadDemoData(*session);
                }
#endif
            } catch (const DbError &e) {
                throw DbError(50000, QStringLiteral("The demo department could not be loaded into %1: %2")
                                         .arg(QDir::toNativeSeparators(dataFolder), e.Description()));
            }
        }
        FileConnection c{b.openFile(QString::fromLatin1(DefaultDatabase), 60000)};
        execOn(c.db,
               options.loadDemoData
                   ? "INSERT OR REPLACE INTO rad_server (name, value) VALUES ('demo', 'loaded')"
                   : "INSERT OR REPLACE INTO rad_server (name, value) VALUES ('demo', 'skipped')",
               QStringLiteral("demo"));
    }
    // Every page in its database file, so that each file stands alone.
    for (const QString &name : databaseNames()) {
        FileConnection c{openFileIn(building.path(), name)};
        execOn(c.db, "PRAGMA wal_checkpoint(TRUNCATE)", name);
    }
    moveIntoPlace(building.path(), dataFolder);
}

void Server::Impl::checkFolderComplete() const
{
    FileConnection c{openFile(QString::fromLatin1(DefaultDatabase), 60000)};
    if (!hasTable(c.db, QStringLiteral("rad_server"))) return;
    // Marks an older release left while it loaded the demo department into
    // the folder in use.
    const QString state = readText(c.db, "SELECT value FROM rad_server WHERE name = 'demo'");
    if (state == QLatin1String("pending") || state == QLatin1String("loading") ||
        state == QLatin1String("failed"))
        throw DbError(50000,
                      QStringLiteral("The data folder %1 was not built completely: a start stopped while "
                                     "loading the demo department into it. Move the folder away (or "
                                     "delete it) to start again.")
                          .arg(QDir::toNativeSeparators(dataFolder)));
}

Server::Server() : d_(std::make_unique<Impl>()) {}
Server::~Server() = default;

std::shared_ptr<Server> Server::open(const QString &dataFolder, const Options &options)
{
    initServerResources();
    std::shared_ptr<Server> server(new Server);
    Impl &d = *server->d_;
    d.dataFolder = QDir(dataFolder).absolutePath();
    d.options = options;
    FolderContents contents = inspectFolder(d.dataFolder);
    if (contents.isNew()) {
        Impl::buildNewFolder(d.dataFolder, options);
        contents = inspectFolder(d.dataFolder);
    }
    contents.refuseWhenDamaged(d.dataFolder);
#ifdef RAD_HAVE_PROCEDURES
    if (options.registerProcedures) registerAllProcedures(d.registry);
#endif
    for (const QString &name : databaseNames())
        d.applySchema(name);
    d.checkFolderComplete();
    return server;
}

std::shared_ptr<Server> Server::shared(const QString &dataFolder, const Options &options)
{
    static QMutex mutex;
    static std::map<QString, std::weak_ptr<Server>> servers;
    const QString key = QDir(dataFolder).absolutePath();
    QMutexLocker lock(&mutex);
    if (auto existing = servers[key].lock()) return existing;
    auto server = open(dataFolder, options);
    servers[key] = server;
    return server;
}

const QString &Server::dataFolder() const
{
    return d_->dataFolder;
}

QString Server::databaseFile(const QString &canonicalName) const
{
    return QDir(d_->dataFolder).filePath(canonicalName + QStringLiteral(".db"));
}

ProcedureRegistry &Server::procedures()
{
    return d_->registry;
}

std::unique_ptr<Session> Server::openSession()
{
    sqlite3 *db = nullptr;
    // URI names let the databases attach read-write without ever creating one.
    const int rc = sqlite3_open_v2(":memory:", &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        throw DbError(50000,
                      QStringLiteral("Cannot open a session: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 30000);
    dialect::registerSqlFunctions(db);
    auto impl = std::make_unique<Session::Impl>(*d_, db);
    impl->ensureAttached({QString::fromLatin1(DefaultDatabase)});
    return std::unique_ptr<Session>(new Session(std::move(impl)));
}

} // namespace server
