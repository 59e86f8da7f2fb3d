#include "server/pg/pg_server.h"

#include "server/dialect/dialect.h"
#include "server/pg/declared_names.h"
#include "server/pg/late_numbers.h"
#include "server/pg/schema.h"
#include "server/pg/session.h"
#include "server/procs/all.h"

#include <QStringList>

#include <libpq-fe.h>

#include <chrono>
#include <mutex>
#include <stdexcept>

namespace server::pg {

using dialect::Catalogue;
using dialect::ColumnKind;

namespace {

// `typeName`: the column's type as pg_type names it, a domain's base type
// for a column of a domain (money's numeric(19,4)).
ColumnKind kindOf(const QString &typeName, const QString &collationSchema, const QString &collation,
                  const QVariant &precision, const QVariant &scale)
{
    if (typeName == QLatin1String("timestamp") || typeName == QLatin1String("timestamptz"))
        return ColumnKind::DateTime;
    if (typeName == QLatin1String("numeric") && precision.toInt() == 19 && scale.toInt() == 4)
        return ColumnKind::Money;
    const bool text = typeName == QLatin1String("text") || typeName == QLatin1String("varchar") ||
                      typeName == QLatin1String("bpchar");
    if (text && collationSchema == QLatin1String("rad") && collation == QLatin1String("radci"))
        return ColumnKind::Collated;
    return ColumnKind::Other;
}

} // namespace

std::shared_ptr<const Catalogue> readCatalogue(Link &link, QHash<QString, QString> *declared)
{
    QStringList schemas;
    for (const QString &name : dialect::databaseNames())
        schemas << platform::SqlLiteral(name);
    // Read from the system catalogues themselves: the same columns, in the
    // same order, as information_schema.columns lists them (tables, views,
    // foreign and partitioned tables; the columns this role may use), at a
    // third of its cost on the server, which every workstation's first
    // statement waits for. A view's definition comes with its first
    // column, as the server prints it for the program's search path (a
    // view of several sections' queries is read through each of them,
    // top_of_parts.cpp). The first column of each primary key is marked:
    // an order by it is written in the order of NULLs its index keeps. So
    // is a text the server counts together with its first three characters
    // (an extended statistic of the two, SUBSTRING(column, 1, 3) as the
    // server prints it in either of its spellings) and holds them in an
    // index of the statistic's name (indexes.sql makes the two together),
    // and a view's column of the name of such columns alone among those its
    // queries read (its rule's dependencies): a search by its start may name
    // the three (postgres.cpp). Read from the few statistics and the views'
    // rules that read such a column, not from every index's expressions:
    // the catalogue's read is every workstation's first wait (some 10 ms
    // more of it at a million patients). One SELECT, the statistics' read
    // inside it, which the link knows for a read and sends with the
    // session's settings in one round trip.
    const QString marks = QStringLiteral(
        "(WITH starts AS MATERIALIZED (SELECT DISTINCT a.attrelid, a.attnum, a.attname FROM pg_statistic_ext "
        "s "
        "JOIN pg_class ix ON ix.relname = s.stxname AND ix.relnamespace = s.stxnamespace "
        "JOIN pg_index i ON i.indexrelid = ix.oid AND i.indrelid = s.stxrelid AND i.indisvalid "
        "CROSS JOIN LATERAL unnest(pg_get_statisticsobjdef_expressions(s.oid)) e(expr) "
        "JOIN pg_attribute a ON a.attrelid = s.stxrelid AND a.attnum = ANY (s.stxkeys::int2[]) "
        "WHERE 'm' = ANY (s.stxkind) AND e.expr IN (format('\"substring\"(%s, 1, 3)', "
        "quote_ident(a.attname)), format('SUBSTRING(%s FROM 1 FOR 3)', quote_ident(a.attname)))), "
        "readers AS MATERIALIZED (SELECT DISTINCT r.oid AS rule, r.ev_class AS view, s.attname FROM starts s "
        "JOIN pg_depend d ON d.refclassid = 'pg_class'::regclass AND d.refobjid = s.attrelid "
        "AND d.refobjsubid = s.attnum AND d.classid = 'pg_rewrite'::regclass JOIN pg_rewrite r ON r.oid = "
        "d.objid) "
        "SELECT s.attrelid AS relid, s.attname FROM starts s UNION ALL SELECT v.view, v.attname FROM readers "
        "v "
        "WHERE NOT EXISTS (SELECT 1 FROM pg_depend o JOIN pg_attribute oa ON oa.attrelid = o.refobjid "
        "AND oa.attnum = o.refobjsubid WHERE o.classid = 'pg_rewrite'::regclass AND o.objid = v.rule "
        "AND o.refclassid = 'pg_class'::regclass AND o.refobjsubid > 0 AND o.refobjid <> v.view "
        "AND oa.attname = v.attname AND NOT EXISTS (SELECT 1 FROM starts s2 WHERE s2.attrelid = "
        "oa.attrelid AND s2.attnum = oa.attnum)))");
    const ResultSet rows = link.exec(
        QStringLiteral(
            "SELECT n.nspname::text, c.relname::text, a.attname::text, bt.typname::text, "
            "cn.nspname::text, co.collname::text, "
            "CASE WHEN bt.typname = 'numeric' AND m.typmod >= 4 THEN ((m.typmod - 4) >> 16) & 65535 END, "
            "CASE WHEN bt.typname = 'numeric' AND m.typmod >= 4 THEN (m.typmod - 4) & 65535 END, "
            "d.description, CASE WHEN c.relkind = 'v' AND a.attnum = 1 THEN pg_get_viewdef(c.oid) END, "
            "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = c.oid AND i.indisprimary "
            "AND i.indkey[0] = a.attnum), "
            "marks.relid IS NOT NULL "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_type t ON t.oid = a.atttypid "
            "CROSS JOIN LATERAL (SELECT CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE t.oid END AS base, "
            "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END AS typmod) m "
            "JOIN pg_type bt ON bt.oid = m.base "
            "LEFT JOIN pg_collation co ON co.oid = a.attcollation "
            "LEFT JOIN pg_namespace cn ON cn.oid = co.collnamespace "
            "LEFT JOIN pg_description d ON d.objoid = c.oid AND d.classoid = 'pg_class'::regclass "
            "AND d.objsubid = a.attnum "
            "LEFT JOIN %2 marks ON marks.relid = c.oid AND marks.attname = a.attname "
            "WHERE n.nspname IN (%1) AND a.attnum > 0 AND NOT a.attisdropped "
            "AND c.relkind IN ('r', 'v', 'f', 'p') AND (pg_has_role(c.relowner, 'USAGE') OR "
            "has_column_privilege(c.oid, a.attnum, 'SELECT, INSERT, UPDATE, REFERENCES')) "
            "ORDER BY n.nspname, c.relname, a.attnum")
            .arg(schemas.join(QLatin1String(", ")), marks));
    std::vector<Catalogue::ColumnRow> columns;
    columns.reserve(rows.rows.size());
    for (const auto &row : rows.rows) {
        Catalogue::ColumnRow c;
        c.database = row[0].toString();
        c.table = row[1].toString();
        c.column = row[2].toString();
        // Names are created unquoted and kept in lower case; the comment
        // keeps the spelling the schema file declared.
        const QString comment = row[8].toString().trimmed();
        if (!comment.isEmpty() && comment.compare(c.column, Qt::CaseInsensitive) == 0) c.column = comment;
        c.kind = kindOf(row[3].toString(), row[4].toString(), row[5].toString(), row[6], row[7]);
        c.viewDefinition = row[9].toString();
        c.leadsKey = row[10].toBool();
        c.startIndexed = row[11].toBool();
        // A name spelt two ways by two comments keeps the first.
        if (declared && c.column != row[2].toString() && !declared->contains(c.column.toLower()))
            declared->insert(c.column.toLower(), c.column);
        columns.push_back(std::move(c));
    }
    return Catalogue::fromColumns(columns);
}

DepartmentServer::DepartmentServer(Settings settings, bool registerProcedures, schema::UpgradeOptions upgrade)
    : settings_(std::move(settings)), upgrade_(std::move(upgrade))
{
    if (registerProcedures) {
        registerAllProcedures(registry_);
        registerLateNumberProcedures(registry_);
    }
}

// The read ahead's way to be stopped: the server's end asks the server to
// cancel its statement (libpq's cancel request, made for another thread to
// send) and keeps it from sending another.
struct DepartmentServer::AheadStop {
    std::mutex mutex;
    PGcancel *cancel = nullptr; // while the read's statement may run
    bool stopped = false;

    // Called by the read as soon as the server took its connection, before
    // the set-up's round trip (which may wait as the read does); raises when
    // the server already ended.
    void arm(pg_conn *conn)
    {
        const std::lock_guard lock(mutex);
        if (stopped) throw std::runtime_error("the server ended");
        if (cancel) PQfreeCancel(cancel);
        cancel = PQgetCancel(conn);
    }
    void disarm()
    {
        const std::lock_guard lock(mutex);
        if (cancel) PQfreeCancel(cancel);
        cancel = nullptr;
    }
    void stop()
    {
        const std::lock_guard lock(mutex);
        stopped = true;
        // The answer is the read's: its statement fails, and it returns
        // nothing.
        char why[256];
        if (cancel) PQcancel(cancel, why, sizeof why);
    }
};

DepartmentServer::~DepartmentServer()
{
    if (!aheadStop_ || !ahead_.valid()) return;
    // A cancel that came between the read's set-up and its statement's
    // sending cancelled nothing: it is asked again until the read is over.
    for (;;) {
        aheadStop_->stop();
        if (ahead_.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready) break;
    }
}

std::unique_ptr<Session> DepartmentServer::openSession()
{
    auto session = std::make_unique<Session>(shared_from_this());
    if (program_) {
        QMutexLocker lock(&schemaMutex_);
        if (!schemaReady_) {
            // Once per program: reads the versions, writes only what the
            // program has and the database has not (one workstation of
            // several starting at once does it, the others wait).
            applySchema(session->link(), {}, upgrade_);
            schemaReady_ = true;
            schemaChanged();
        }
    }
    return session;
}

std::shared_ptr<const Catalogue> DepartmentServer::catalogue(Link &link)
{
    quint64 generation = 0;
    std::future<std::optional<CatalogueRead>> ahead;
    quint64 aheadGeneration = 0;
    {
        QMutexLocker lock(&mutex_);
        if (catalogue_) return catalogue_;
        generation = generation_;
        ahead = std::move(ahead_);
        aheadGeneration = aheadGeneration_;
    }
    // A read is kept unless the schema changed since it was asked for.
    const auto keep = [&](CatalogueRead &read) {
        QMutexLocker lock(&mutex_);
        if (generation != generation_) return false;
        catalogue_ = read.catalogue;
        declared_ = std::move(read.declared);
        return true;
    };
    // The read asked for ahead, when it was asked for on this schema and
    // succeeded (waited for outside the lock: a session that needs the
    // catalogue meanwhile reads its own).
    if (ahead.valid())
        if (std::optional<CatalogueRead> read = ahead.get();
            read && aheadGeneration == generation && keep(*read))
            return read->catalogue;
    // Read outside the lock: another session's read at the same time only
    // does the same work. A change meanwhile leaves it unkept.
    CatalogueRead own;
    own.catalogue = readCatalogue(link, &own.declared);
    keep(own);
    return own.catalogue;
}

void DepartmentServer::readCatalogueAhead(const QString &sessionScript)
{
    QMutexLocker lock(&mutex_);
    if (catalogue_ || ahead_.valid()) return;
    aheadGeneration_ = generation_;
    if (!aheadStop_) aheadStop_ = std::make_shared<AheadStop>();
    // Its own connection, with nothing of this server's but its settings:
    // the read may outlast the caller's wait for it, never the server.
    ahead_ = std::async(std::launch::async, [settings = settings_, sessionScript, stop = aheadStop_] {
        try {
            struct Disarm {
                AheadStop &stop;
                ~Disarm() { stop.disarm(); }
            } disarm{*stop};
            Link link(settings, sessionScript, [&stop](pg_conn *conn) { stop->arm(conn); });
            CatalogueRead read;
            read.catalogue = readCatalogue(link, &read.declared);
            return std::optional<CatalogueRead>(std::move(read));
        } catch (const std::exception &) {
            // The first session reads it on its own link, and says what
            // fails there.
            return std::optional<CatalogueRead>();
        }
    });
}

void DepartmentServer::schemaChanged()
{
    QMutexLocker lock(&mutex_);
    catalogue_.reset();
    ++generation_;
}

QString DepartmentServer::declaredName(const QString &lowerName)
{
    {
        QMutexLocker lock(&mutex_);
        const QString commented = declared_.value(lowerName);
        if (!commented.isEmpty()) return commented;
    }
    // The schema files' spellings, read once for the process.
    static const QHash<QString, QString> fromFiles = declaredColumnNames();
    return fromFiles.value(lowerName);
}

} // namespace server::pg
