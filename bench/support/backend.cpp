#include "support/backend.h"

#include "server/connection/pg_connection.h"
#include "server/engine/server.h"
#include "server/pg/demo_copy.h"
#include "server/pg/link.h"
#include "server/pg/schema.h"

#include <QCryptographicHash>
#include <QFile>

#include <QElapsedTimer>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace benchsupport {

namespace {

server::pg::Settings maintenance()
{
    const QByteArray conninfo = qgetenv("RADIOLOGY_PG_BENCH");
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(conninfo.constData(), &error);
    if (!options) {
        std::fprintf(stderr, "RADIOLOGY_PG_BENCH cannot be read: %s\n", error ? error : "out of memory");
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

// The tables and indexes a department gets on PostgreSQL, as a short
// hash: a copy made when they were other (an index added or written
// otherwise since, in the schema files or among the indexes only
// PostgreSQL has) is made again, so that the figures are those of the
// schema as it now stands.
QString schemaPrint()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &database : server::databaseNames())
        for (const server::pg::ConvertedFile &file : server::pg::convertedSchema(database))
            hash.addData(file.sql.toUtf8());
    QFile indexes(QStringLiteral(":/server/pg/indexes.sql"));
    if (indexes.open(QIODevice::ReadOnly)) hash.addData(indexes.readAll());
    return QString::fromLatin1(hash.result().toHex().left(16));
}

} // namespace

bool OnPostgres()
{
    return !qEnvironmentVariableIsEmpty("RADIOLOGY_PG_BENCH");
}

std::shared_ptr<platform::Connection>
OnChosenBackend(const std::shared_ptr<server::EmbeddedConnection> &embedded, const QString &key)
{
    if (!OnPostgres()) return embedded;
    const server::pg::Settings admin = maintenance();
    server::pg::Settings department = admin;
    department.database = QStringLiteral("rad_bench_") + key.toLower();
    bool ready = false;
    const QString print = schemaPrint();
    {
        server::pg::Link link(admin);
        const bool fresh = qEnvironmentVariable("RAD_BENCH_PG_FRESH") == QLatin1String("1");
        const bool exists =
            !link.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {department.database})
                 .rows.empty();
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
        link.exec(QStringLiteral("INSERT INTO rad.rad_server (name, value) VALUES ('bench_copy', $1)"),
                  {print});
        std::fprintf(stderr, "  %lld rows in %.0f s\n", rows, double(t.elapsed()) / 1000.0);
    }
    auto db = std::make_shared<server::PgConnection>(department);
    db->Open();
    return db;
}

} // namespace benchsupport
