#include "server/pg/schema.h"

#include "platform/database/database.h"
#include "server/engine/server.h"
#include "server/pg/ddl.h"
#include "server/pg/demo_copy.h"
#include "server/schema/versions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <map>
#include <memory>

namespace server::pg {

namespace {

using platform::DbError;

// The one advisory lock of a schema upgrade, the same in every copy of the
// program ("radschm" in ASCII).
constexpr qlonglong SchemaLock = 0x7261647363686d;

QByteArray readFile(const QString &path, bool optional = false)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (optional) return {};
        throw DbError(50000, QStringLiteral("Cannot read the server file %1.").arg(path));
    }
    return file.readAll();
}

QString quotedSchema(const QString &database)
{
    return QLatin1Char('"') + database + QLatin1Char('"');
}

// The program's own SQL, in the order it is installed: base.sql, then the
// functions the dialect's writer calls, then the fn_ functions, then the
// indexes only PostgreSQL has, then the numbers a save draws at its end;
// money.sql runs after the schema files, before the functions.
struct ProgramSql {
    QByteArray base, functions, fn, indexes, numbers, money;
    QString fingerprint() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(base);
        hash.addData("\n--\n");
        hash.addData(functions);
        hash.addData("\n--\n");
        hash.addData(fn);
        hash.addData("\n--\n");
        hash.addData(indexes);
        hash.addData("\n--\n");
        hash.addData(numbers);
        hash.addData("\n--\n");
        hash.addData(money);
        return QString::fromLatin1(hash.result().toHex());
    }
};

ProgramSql programSql()
{
    return {readFile(QStringLiteral(":/server/pg/base.sql")),
            readFile(QStringLiteral(":/server/pg/functions.sql"), true),
            readFile(QStringLiteral(":/server/pg/fn.sql"), true),
            readFile(QStringLiteral(":/server/pg/indexes.sql"), true),
            readFile(QStringLiteral(":/server/pg/numbers.sql"), true),
            readFile(QStringLiteral(":/server/pg/money.sql"), true)};
}

qlonglong versionIn(Link &link, const QString &database)
{
    const ResultSet rows =
        link.exec(QStringLiteral("SELECT version FROM rad.rad_schema WHERE name = $1"), {database});
    return rows.rows.empty() ? 0 : rows.rows.front().front().toLongLong();
}

bool hasEngineTables(Link &link)
{
    const ResultSet rows = link.exec(QStringLiteral("SELECT to_regclass('rad.rad_schema') IS NOT NULL "
                                                    "AND to_regclass('rad.rad_server') IS NOT NULL"));
    return !rows.rows.empty() && rows.rows.front().front().toBool();
}

// What the department database records of its schema: each database's
// version and the fingerprint of the program's functions installed.
struct Recorded {
    bool engineTables = false; // rad.rad_schema and rad.rad_server are there
    std::map<QString, qlonglong> versions;
    QString functions;
    qlonglong version(const QString &database) const
    {
        const auto it = versions.find(database);
        return it == versions.end() ? 0 : it->second;
    }
};

Recorded readRecorded(Link &link)
{
    Recorded recorded;
    recorded.engineTables = true;
    const ResultSet rows = link.exec(
        QStringLiteral("SELECT name, version::text FROM rad.rad_schema UNION ALL SELECT NULL, value FROM "
                       "rad.rad_server WHERE name = 'program functions'"));
    for (const auto &row : rows.rows) {
        if (row[0].isNull())
            recorded.functions = row[1].toString();
        else
            recorded.versions[row[0].toString()] = row[1].toLongLong();
    }
    return recorded;
}

// One round trip where nothing is to be done, the usual start: outside a
// transaction a database without the engine's tables only fails the
// statement; inside one, the tables are looked for first.
Recorded recordedIn(Link &link)
{
    if (link.inTransaction()) {
        if (!hasEngineTables(link)) return {};
        return readRecorded(link);
    }
    try {
        return readRecorded(link);
    } catch (const DbError &e) {
        if (e.Number() != 208 || link.lost()) throw; // 208: no such table
        return {};
    }
}

// Runs a script, its errors naming `what`.
void run(Link &link, const QString &sql, const QString &what)
{
    try {
        link.execScript(sql);
    } catch (const DbError &e) {
        throw DbError(e.Number(), QStringLiteral("%1: %2").arg(what, e.Description()), e.Sql());
    }
}

} // namespace

qlonglong schemaVersion(Link &link, const QString &database)
{
    if (!hasEngineTables(link)) return 0;
    return versionIn(link, database);
}

void applySchema(Link &link, const QString &schemaRoot)
{
    std::map<QString, int> highestFile;
    for (const QString &name : databaseNames())
        highestFile[name] = highestSchemaFile(name, schemaRoot);
    const auto highest = [&](const QString &name) { return highestFile[name]; };
    const ProgramSql program = programSql();
    const QString fingerprint = program.fingerprint();
    const auto refuseAhead = [&](const Recorded &recorded) {
        for (const QString &name : databaseNames()) {
            const qlonglong version = recorded.version(name);
            if (version > highest(name))
                throw DbError(50000,
                              schema::aheadMessage(
                                  name, QStringLiteral("the server %1").arg(link.settings().describe()),
                                  version, highest(name)));
        }
    };

    // Nothing to apply: every database at the files' version and the
    // program's functions the ones installed.
    const auto upToDate = [&] {
        const Recorded recorded = recordedIn(link);
        if (!recorded.engineTables) return false;
        refuseAhead(recorded);
        if (recorded.functions != fingerprint) return false;
        for (const QString &name : databaseNames())
            if (recorded.version(name) < highest(name)) return false;
        return true;
    };
    // Read first, writing nothing: a start with nothing to apply takes no
    // lock and never waits for another workstation.
    if (upToDate()) return;

    if (link.inTransaction())
        throw DbError(50000, QStringLiteral("The schema of %1 is brought up to date outside a transaction.")
                                 .arg(link.settings().describe()));
    link.exec(QStringLiteral("BEGIN"));
    try {
        // Another workstation upgrading the same database holds it: this one
        // waits, then reads what that one did.
        link.exec(QStringLiteral("SELECT pg_advisory_xact_lock($1)"), {QVariant(SchemaLock)});
        if (upToDate()) {
            link.exec(QStringLiteral("COMMIT"));
            return;
        }
        run(link, QString::fromUtf8(program.base), QStringLiteral("base.sql"));
        refuseAhead(recordedIn(link));
        for (const QString &name : databaseNames()) {
            run(link, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(quotedSchema(name)), name);
            const qlonglong version = versionIn(link, name);
            if (version >= highest(name)) continue;
            // Every file is converted, applied or not: a later file builds on
            // what the earlier ones made.
            run(link, QStringLiteral("SET LOCAL search_path TO %1, rad, public").arg(quotedSchema(name)),
                name);
            for (const ConvertedFile &file : convertedSchema(name, schemaRoot))
                if (file.number > version) run(link, file.sql, file.name);
            link.exec(QStringLiteral("INSERT INTO rad.rad_schema (name, version) VALUES ($1, $2) "
                                     "ON CONFLICT (name) DO UPDATE SET version = excluded.version"),
                      {name, qlonglong(highest(name))});
        }
        run(link, QStringLiteral("SET LOCAL search_path TO \"RADIOLOGY\", rad, public"),
            QStringLiteral("functions"));
        // Money columns an earlier release made as plain numeric(19,4).
        if (!program.money.isEmpty())
            run(link, QString::fromUtf8(program.money), QStringLiteral("money.sql"));
        if (!program.functions.isEmpty())
            run(link, QString::fromUtf8(program.functions), QStringLiteral("functions.sql"));
        if (!program.fn.isEmpty()) run(link, QString::fromUtf8(program.fn), QStringLiteral("fn.sql"));
        if (!program.indexes.isEmpty())
            run(link, QString::fromUtf8(program.indexes), QStringLiteral("indexes.sql"));
        if (!program.numbers.isEmpty())
            run(link, QString::fromUtf8(program.numbers), QStringLiteral("numbers.sql"));
        link.exec(QStringLiteral("INSERT INTO rad.rad_server (name, value) VALUES ('program functions', $1) "
                                 "ON CONFLICT (name) DO UPDATE SET value = excluded.value"),
                  {fingerprint});
        link.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        if (!link.lost() && link.inTransaction()) {
            try {
                link.exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError &) {
            }
        }
        throw;
    }
}

int createMissingIndexes(Link &link, const QString &schemaRoot)
{
    std::vector<std::pair<QString, QString>> missing; // database, statement
    for (const QString &name : databaseNames()) {
        QSet<QString> present;
        for (const auto &row :
             link.exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = $1"), {name}).rows)
            present.insert(row.front().toString());
        for (const auto &index : standingIndexes(name, schemaRoot))
            if (!present.contains(index.name)) missing.emplace_back(name, index.sql);
    }
    if (missing.empty()) return 0;
    if (link.inTransaction())
        throw DbError(50000, QStringLiteral("The indexes of %1 are made outside a transaction.")
                                 .arg(link.settings().describe()));
    link.exec(QStringLiteral("BEGIN"));
    try {
        // Made while no workstation upgrades the schema.
        link.exec(QStringLiteral("SELECT pg_advisory_xact_lock($1)"), {QVariant(SchemaLock)});
        for (const auto &[database, sql] : missing)
            run(link, sql, database);
        link.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        if (!link.lost() && link.inTransaction()) {
            try {
                link.exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError &) {
            }
        }
        throw;
    }
    return int(missing.size());
}

namespace {

bool databaseExists(Link &maintenance, const QString &name)
{
    return !maintenance.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {name})
                .rows.empty();
}

// True when no table of the program's schemas holds a row.
bool holdsNoRows(Link &link)
{
    QStringList schemas;
    for (const QString &name : databaseNames())
        schemas << name;
    const ResultSet tables = link.exec(
        QStringLiteral(
            "SELECT table_schema, table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
            "AND table_schema = ANY (string_to_array($1, ','))"),
        {schemas.join(QLatin1Char(','))});
    for (const auto &row : tables.rows) {
        const ResultSet any =
            link.exec(QStringLiteral("SELECT 1 FROM %1.%2 LIMIT 1")
                          .arg(quotedIdentifier(row[0].toString()), quotedIdentifier(row[1].toString())));
        if (!any.rows.empty()) return false;
    }
    return true;
}

} // namespace

DepartmentCreated createDepartment(const Settings &settings, bool demo)
{
    DepartmentCreated created;
    if (settings.database.isEmpty() && settings.service.isEmpty())
        throw DbError(50000, QStringLiteral("Name the department's database (or a service that names it)."));
    std::unique_ptr<Link> link;
    try {
        link = std::make_unique<Link>(settings);
    } catch (const DbError &e) {
        // Only a database that is not there is made; any other refusal
        // (no server, a password refused) is the caller's to see.
        if (settings.database.isEmpty() || !e.Description().contains(QLatin1String("does not exist"))) throw;
        Settings maintenanceSettings = settings;
        maintenanceSettings.database = QStringLiteral("postgres");
        Link maintenance(maintenanceSettings);
        if (!databaseExists(maintenance, settings.database)) {
            try {
                maintenance.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                                "LC_COLLATE 'C' LC_CTYPE 'C'")
                                     .arg(quotedIdentifier(settings.database)));
                created.databaseCreated = true;
            } catch (const DbError &) {
                // Another workstation made it meanwhile.
                if (!databaseExists(maintenance, settings.database)) throw;
            }
        }
        link = std::make_unique<Link>(settings);
    }
    const auto versions = [&link] {
        QStringList all;
        for (const QString &name : databaseNames())
            all << QString::number(schemaVersion(*link, name));
        return all;
    };
    const QStringList before = versions();
    applySchema(*link);
    created.schemaApplied = versions() != before;
    created.indexesCreated = createMissingIndexes(*link);
    if (!demo) return created;
    const ResultSet state =
        link->exec(QStringLiteral("SELECT value FROM rad.rad_server WHERE name = 'demo'"));
    if (!state.rows.empty() && state.rows.front().front().toString() == QLatin1String("loaded")) {
        created.note = QStringLiteral("The demo department is already in %1.").arg(settings.describe());
        return created;
    }
    if (!holdsNoRows(*link)) {
        created.note = QStringLiteral("%1 holds rows already: the demo department was not loaded.")
                           .arg(settings.describe());
        return created;
    }
    copyDemoDepartment(*link);
    created.demoLoaded = true;
    return created;
}

} // namespace server::pg
