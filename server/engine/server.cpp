#include "server/engine/server.h"

#include "server/engine/server_impl.h"
#include "server/engine/values.h"

#if __has_include("server/procs/all.h")
#include "server/procs/all.h"
#define RAD_HAVE_PROCEDURES 1
#endif
#if __has_include("server/demo/demo.h")
#include "server/demo/demo.h"
#define RAD_HAVE_DEMO_LOADER 1
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <sqlite3.h>

#include <map>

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

struct FileConnection {
    sqlite3 *db = nullptr;
    ~FileConnection() { sqlite3_close_v2(db); }
};

QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Values written into DATETIME columns are kept in one stored form, whatever
// form the client wrote them in, so that sorting and comparing them as text
// agrees with comparing them as dates.
QByteArray dateTriggersSql(sqlite3 *db)
{
    QByteArray sql;
    std::vector<std::pair<QString, QString>> tables;
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'rad_dt_%'", -1,
            &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            sql += "DROP TRIGGER " +
                   quoted(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))))
                       .toUtf8() +
                   ";\n";
        sqlite3_finalize(stmt);
        sqlite3_prepare_v2(
            db,
            "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
            "AND name NOT LIKE 'rad_%'",
            -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            tables.emplace_back(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))),
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))));
        sqlite3_finalize(stmt);
    }
    for (const auto &[table, createSql] : tables) {
        if (createSql.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive)) continue;
        QStringList columns;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray info = "PRAGMA table_info(" + quoted(table).toUtf8() + ")";
        sqlite3_prepare_v2(db, info.constData(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto *type = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2));
            if (engine::fieldTypeOfDeclared(type) == platform::FieldType::DateTime)
                columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        }
        sqlite3_finalize(stmt);
        if (columns.isEmpty()) continue;
        QStringList differs, sets, names;
        // A DATETIME column has numeric affinity: 'yyyymmdd' arrives as an
        // integer, which is read back as the text it was written as.
        auto normalised = [](const QString &value) {
            return QStringLiteral("%1(CASE WHEN typeof(%2) = 'integer' THEN CAST(%2 AS TEXT) ELSE %2 END)")
                .arg(QLatin1String(dialect::kNormaliseDateFunction), value);
        };
        for (const QString &c : columns) {
            const QString q = quoted(c);
            differs << QStringLiteral("new.%1 IS NOT %2").arg(q, normalised(QStringLiteral("new.") + q));
            sets << QStringLiteral("%1 = %2").arg(q, normalised(q));
            names << q;
        }
        const QString body =
            QStringLiteral(" WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = new.rowid; END;\n")
                .arg(differs.join(QLatin1String(" OR ")), quoted(table), sets.join(QLatin1String(", ")));
        sql += QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2")
                   .arg(quoted(QLatin1String("rad_dt_i_") + table), quoted(table))
                   .toUtf8() +
               body.toUtf8();
        sql += QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3")
                   .arg(quoted(QLatin1String("rad_dt_u_") + table), names.join(QLatin1String(", ")),
                        quoted(table))
                   .toUtf8() +
               body.toUtf8();
    }
    return sql;
}

} // namespace

sqlite3 *Server::Impl::openFile(const QString &canonicalName, int busyTimeoutMs) const
{
    sqlite3 *db = nullptr;
    const QByteArray path = QDir(dataFolder).filePath(canonicalName + QStringLiteral(".db")).toUtf8();
    const int rc =
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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

void Server::Impl::applySchema(const QString &name)
{
    FileConnection c{openFile(name, 60000)};
    execOn(c.db, "PRAGMA journal_mode = WAL", name);
    const QString root =
        options.schemaRoot.isEmpty() ? QStringLiteral(":/server/schema") : options.schemaRoot;
    const auto files = numberedFiles(root, name);
    const bool isDefault = name == QLatin1String(DefaultDatabase);
    const int highest = files.empty() ? 0 : files.back().number;
    // An empty table a transaction writes to in order to take the database's
    // write lock as soon as it reaches the database (see Session).
    if (scalar(c.db, "SELECT count(*) FROM sqlite_master WHERE name = 'rad_lock'") == 0)
        execOn(c.db, "CREATE TABLE IF NOT EXISTS rad_lock (x INTEGER)", name);
    if (!isDefault && scalar(c.db, "PRAGMA user_version") >= highest) return;

    execOn(c.db, "BEGIN IMMEDIATE", name);
    try {
        const qlonglong version = scalar(c.db, "PRAGMA user_version");
        if (isDefault) {
            const bool isNew =
                scalar(c.db, "SELECT count(*) FROM sqlite_master WHERE name = 'rad_server'") == 0;
            execOn(c.db, readFile(QStringLiteral(":/server/engine/engine.sql")), name);
            if (isNew) execOn(c.db, "INSERT INTO rad_server (name, value) VALUES ('demo', 'pending')", name);
        }
        bool changed = false;
        for (const auto &file : files) {
            if (file.number <= version) continue;
            execOn(c.db, readFile(file.path), QFileInfo(file.path).fileName());
            changed = true;
        }
        if (changed) {
            execOn(c.db, dateTriggersSql(c.db), name);
            execOn(c.db, QByteArray("PRAGMA user_version = ") + QByteArray::number(highest), name);
        }
        execOn(c.db, "COMMIT", name);
    } catch (...) {
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::shared_ptr<const dialect::Catalog> Server::Impl::catalog()
{
    QMutexLocker lock(&catalogMutex_);
    if (catalog_) return catalog_;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    dialect::registerSqlFunctions(db);
    QStringList attached;
    for (const QString &name : databaseNames()) {
        const QString file = QDir(dataFolder).filePath(name + QStringLiteral(".db"));
        if (!QFileInfo::exists(file)) continue;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql = QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(name).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        const QByteArray path = file.toUtf8();
        sqlite3_bind_text(stmt, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_DONE) attached << name;
        sqlite3_finalize(stmt);
    }
    catalog_ = dialect::Catalog::read(db, attached);
    sqlite3_close_v2(db);
    return catalog_;
}

void Server::Impl::schemaChanged()
{
    QMutexLocker lock(&catalogMutex_);
    catalog_.reset();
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

void Server::Impl::loadDemoIfNew(Server &server)
{
    FileConnection c{openFile(QString::fromLatin1(DefaultDatabase), 60000)};
    // Claims the load, so that of several copies starting at once on a new
    // folder only one loads it.
    const char *claim =
        options.loadDemoData
            ? "UPDATE rad_server SET value = 'loading' WHERE name = 'demo' AND value = 'pending'"
            : "UPDATE rad_server SET value = 'skipped' WHERE name = 'demo' AND value = 'pending'";
    execOn(c.db, claim, QStringLiteral("demo"));
    // Each database's demo rows commit apart, so a load that failed half-way
    // cannot simply run again (the rows it did commit would be doubled): the
    // folder stays marked, and every start says so until it is removed.
    const auto failed = [this](const QString &cause) {
        return DbError(50000, QStringLiteral("The demo department could not be loaded into %1: %2 "
                                             "Delete the folder to start again.")
                                  .arg(QDir::toNativeSeparators(dataFolder), cause));
    };
    if (sqlite3_changes(c.db) == 0) {
        if (scalar(c.db, "SELECT count(*) FROM rad_server WHERE name = 'demo' AND value = 'failed'") > 0)
            throw failed(QStringLiteral("an earlier start stopped while loading it."));
        return;
    }
    if (!options.loadDemoData) return;
    try {
        for (const QString &name : databaseNames())
            applyDemoFiles(name);
#ifdef RAD_HAVE_DEMO_LOADER
        // The generated part of the demo department goes with the compiled-in
        // files only (a folder of other demo files is a test's own).
        if (options.demoRoot.isEmpty()) {
            auto session = server.openSession();
            loadDemoData(*session);
        }
#else
        (void)server;
#endif
    } catch (const DbError &e) {
        sqlite3_exec(c.db, "UPDATE rad_server SET value = 'failed' WHERE name = 'demo'", nullptr, nullptr,
                     nullptr);
        throw failed(e.Description());
    }
    execOn(c.db, "UPDATE rad_server SET value = 'loaded' WHERE name = 'demo'", QStringLiteral("demo"));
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
    if (!QDir().mkpath(d.dataFolder))
        throw DbError(50000, QStringLiteral("Cannot create the data folder %1.").arg(d.dataFolder));
#ifdef RAD_HAVE_PROCEDURES
    if (options.registerProcedures) registerAllProcedures(d.registry);
#endif
    for (const QString &name : databaseNames())
        d.applySchema(name);
    d.loadDemoIfNew(*server);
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
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
