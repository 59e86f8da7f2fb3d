/*
 * Decides which database a benchmark's department runs on and prepares it. With RADIOLOGY_PG_BENCH
 * unset, OnChosenBackend hands back the embedded connection untouched. Otherwise it works through
 * the maintenance database to find, drop or build a department database, then opens a connection
 * to that. A fingerprint of the schema, stored in the copy as its last step, decides whether a
 * later run may reuse it. DepartmentCluster reads the same variable but starts a temporary server
 * when it is empty.
 */
#include "support/backend.h"

#include "server/connection/pg_connection.h"
#include "server/engine/server.h"
#include "server/pg/demo_copy.h"
#include "server/pg/link.h"
#include "server/pg/schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <QElapsedTimer>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace benchsupport {

namespace {

// The tables and indexes a department gets on PostgreSQL, as a short
// hash: a copy made when they were other (an index added or written
// otherwise since, in the schema files or among the indexes only
// PostgreSQL has) is made again, so that the figures are those of the
// schema as it now stands.
QString schemaPrint()
{
    // File order counts as well as content, since everything feeds one running hash. The first 16
    // of SHA-1's 40 hex digits are kept, which is 64 bits and ample for telling schemas apart.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &database : server::databaseNames())
        for (const server::pg::ConvertedFile &file : server::pg::convertedSchema(database))
            hash.addData(file.sql.toUtf8());
    QFile indexes(QStringLiteral(":/server/pg/indexes.sql"));
    if (indexes.open(QIODevice::ReadOnly)) hash.addData(indexes.readAll());
    return QString::fromLatin1(hash.result().toHex().left(16));
}

} // namespace

server::pg::Settings SettingsOf(const QString &conninfo)
{
    char *error = nullptr;
    // Only what the string itself gives gets a value here; libpq's environment defaults are not
    // filled in. An option left out has a null val, so its field keeps the default of Settings.
    PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        std::fprintf(stderr, "The connection string \"%s\" cannot be read: %s\n", qPrintable(conninfo),
                     error ? error : "out of memory");
        PQfreemem(error);
        std::exit(2);
    }
    server::pg::Settings s;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        if (!o->val) continue;
        const QString key = QString::fromLatin1(o->keyword), value = QString::fromUtf8(o->val);
        if (key == QLatin1String("service"))
            s.service = value;
        else if (key == QLatin1String("host"))
            s.host = value;
        else if (key == QLatin1String("port"))
            s.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            s.database = value;
        else if (key == QLatin1String("user"))
            s.user = value;
        else if (key == QLatin1String("sslmode"))
            s.sslmode = value;
    }
    PQconninfoFree(options);
    return s;
}

DepartmentCluster::DepartmentCluster()
{
    conninfo_ = qEnvironmentVariable("RADIOLOGY_PG_BENCH");
    // Leaving dir_ null marks a server that was already running, which the destructor must not
    // stop.
    if (!conninfo_.isEmpty()) return;
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/rad-bench-pg-XXXXXX"));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(RAD_SOURCE_DIR "/scripts/pg-cluster"), {QStringLiteral("start"), dir_->path()});
    // The wait also returns false when the script cannot be launched or takes over three minutes.
    if (!p.waitForFinished(180'000) || p.exitCode() != 0) {
        std::fprintf(stderr, "The throw-away PostgreSQL cluster did not start.\n");
        std::exit(2);
    }
    QFile f(dir_->filePath(QStringLiteral("conninfo")));
    if (!f.open(QIODevice::ReadOnly)) std::exit(2);
    conninfo_ = QString::fromUtf8(f.readAll()).trimmed();
}

DepartmentCluster::~DepartmentCluster()
{
    if (!dir_) return;
    QProcess p;
    p.start(QStringLiteral(RAD_SOURCE_DIR "/scripts/pg-cluster"), {QStringLiteral("stop"), dir_->path()});
    // Must finish before the body returns: dir_ is destroyed after it and removes the folder the
    // server is still using.
    p.waitForFinished(60'000);
}

bool OnPostgres()
{
    return !qEnvironmentVariableIsEmpty("RADIOLOGY_PG_BENCH");
}

std::shared_ptr<platform::Connection>
OnChosenBackend(const std::shared_ptr<server::EmbeddedConnection> &embedded, const QString &key)
{
    if (!OnPostgres()) return embedded;
    const server::pg::Settings admin = SettingsOf(qEnvironmentVariable("RADIOLOGY_PG_BENCH"));
    server::pg::Settings department = admin;
    // Lower case matters because the name goes unquoted into DROP DATABASE, where PostgreSQL folds
    // it, while the datname comparison is exact. A key of "Demo" gives rad_bench_demo in both.
    department.database = QStringLiteral("rad_bench_") + key.toLower();
    bool ready = false;
    const QString print = schemaPrint();
    {
        server::pg::Link link(admin);
        const bool fresh = qEnvironmentVariable("RAD_BENCH_PG_FRESH") == QLatin1String("1");
        const bool exists =
            !link.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {department.database})
                 .rows.empty();
        // Connects to the copy only when it exists and may be kept. The inner link closes with
        // this block, before any drop. With RAD_BENCH_PG_FRESH=1 ready stays false, so an existing
        // copy is dropped unread.
        if (exists && !fresh) {
            server::pg::Link there(department);
            ready = !there
                         .exec(QStringLiteral("SELECT 1 FROM rad.rad_server WHERE name = 'bench_copy' AND "
                                              "value = $1"),
                               {print})
                         .rows.empty();
        }
        if (!ready && exists)
            link.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(department.database));
    }
    if (!ready) {
        std::fprintf(stderr, "Copying %s into %s (once)...\n", qPrintable(embedded->dataFolder()),
                     qPrintable(department.describe()));
        QElapsedTimer t;
        t.start();
        server::pg::createDepartment(department, false);
        server::pg::Link link(department);
        // The embedded server's pages hold what it wrote last.
        embedded->Execute(QStringLiteral("SELECT 1"));
        const qlonglong rows = server::pg::copyDataFolder(link, embedded->dataFolder());
        // As autovacuum leaves a database in use: the planner's statistics,
        // and the visibility map, which lets a list read from an index that
        // holds every column it needs answer from the index's pages alone.
        link.exec(QStringLiteral("VACUUM ANALYZE"));
        // Written last, so a copy interrupted earlier has no matching row and is dropped and
        // rebuilt by the next run.
        link.exec(QStringLiteral("INSERT INTO rad.rad_server (name, value) VALUES ('bench_copy', $1)"),
                  {print});
        std::fprintf(stderr, "  %lld rows in %.0f s\n", rows, double(t.elapsed()) / 1000.0);
    }
    auto db = std::make_shared<server::PgConnection>(department);
    db->Open();
    return db;
}

} // namespace benchsupport
