#include "support/pg_test.h"

#include "common/section_catalog.h"

#include "support/growing_tables.h"

#include "server/pg/demo_copy.h"
#include "server/pg/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <functional>
#include <future>
#include <stdexcept>

namespace pgtest {

namespace {

[[noreturn]] void fail(const QString &message)
{
    ADD_FAILURE() << qPrintable(message);
    throw std::runtime_error(message.toStdString());
}

QString clusterConninfo()
{
    const QString direct = qEnvironmentVariable("RADIOLOGY_PG_TEST");
    if (!direct.isEmpty()) return direct;
    const QString file = qEnvironmentVariable("RADIOLOGY_PG_TEST_FILE");
    if (file.isEmpty())
        fail(
            QStringLiteral("No PostgreSQL test cluster: neither RADIOLOGY_PG_TEST nor RADIOLOGY_PG_TEST_FILE "
                           "is set. Run the test through CTest (its fixture pg_cluster starts the cluster), "
                           "or set RADIOLOGY_PG_TEST to a connection string."));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("No PostgreSQL test cluster: %1 cannot be read (%2). The fixture test "
                            "pg_cluster_start writes it; did it run and succeed?")
                 .arg(file, f.errorString()));
    const QString conninfo = QString::fromUtf8(f.readAll()).trimmed();
    if (conninfo.isEmpty()) fail(QStringLiteral("No PostgreSQL test cluster: %1 is empty.").arg(file));
    return conninfo;
}

} // namespace

std::optional<server::pg::Settings> hospitalDepartment()
{
    const QString conninfo = qEnvironmentVariable("RADIOLOGY_PG_HOSPITAL");
    if (conninfo.isEmpty()) return std::nullopt;
    return settingsOf(conninfo);
}

namespace {

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

bool templateExists(server::pg::Link &admin, const QString &name)
{
    return !admin
                .exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1 AND datistemplate"),
                      {name})
                .rows.empty();
}

void dropDatabase(server::pg::Link &admin, const QString &name)
{
    if (templateExists(admin, name))
        admin.exec(QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE false").arg(quotedName(name)));
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(name)));
}

// Fills the named tables of the department up to `rows` rows each.
void fillBusy(server::pg::Link &link, const QStringList &tables, int rows)
{
    // The columns a row is written with (not those the table numbers
    // itself): for a copy, each text an index finds rows by under a prefix
    // of the copy's own (other numbers, names and codes), but the
    // section's code (a hospital's requests of a section are all the
    // section's), other texts as they are (counts and remarks kept as
    // text), a number that a row must hold alone moved past the others',
    // and each day and moment moved back a week a copy (copy g by g weeks,
    // over three years and round again), so that the rows spread over the
    // years as a hospital's do; for the one row of a table the demo leaves
    // empty, a value of the column's kind.
    link.execScript(QStringLiteral(R"sql(
DO $fill$
DECLARE
    t record;
    n bigint;
    cols text;
    copied text;
    own text;
BEGIN
    FOR t IN SELECT c.oid, s.nspname, c.relname FROM pg_class c JOIN pg_namespace s ON s.oid = c.relnamespace
              WHERE c.relkind = 'r' AND c.relname = ANY('{%1}'::text[])
                AND s.nspname NOT IN ('pg_catalog', 'information_schema', 'rad')
              ORDER BY 2, 3 LOOP
        SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum),
               string_agg(CASE WHEN b.typcategory = 'S' AND EXISTS (
                                        SELECT 1 FROM pg_index i WHERE i.indrelid = t.oid
                                           AND a.attnum = ANY(i.indkey)
                                           AND (i.indisunique OR a.attname <> 'revenueid'))
                                   THEN format('''c'' || g || '':'' || %I', a.attname)
                               WHEN b.typcategory = 'N' AND EXISTS (
                                        SELECT 1 FROM pg_index i WHERE i.indrelid = t.oid AND i.indisunique
                                           AND a.attnum = ANY(i.indkey))
                                   THEN format('%I + g * 1000000000::bigint', a.attname)
                               WHEN b.typname IN ('date', 'timestamp', 'timestamptz')
                                   THEN format('%I - make_interval(days => (g * 7 %% 1100)::int)', a.attname)
                               ELSE quote_ident(a.attname) END, ', ' ORDER BY a.attnum),
               string_agg(format('%s::%s', CASE b.typcategory WHEN 'S' THEN quote_literal(a.attname)
                                                              WHEN 'N' THEN '0'
                                                              WHEN 'D' THEN '''2000-01-03'''
                                                              WHEN 'B' THEN 'false'
                                                              ELSE 'NULL' END,
                                 format_type(a.atttypid, a.atttypmod)), ', ' ORDER BY a.attnum)
          INTO cols, copied, own
          FROM pg_attribute a
          JOIN pg_type ty ON ty.oid = a.atttypid
          JOIN pg_type b ON b.oid = CASE WHEN ty.typtype = 'd' THEN ty.typbasetype ELSE ty.oid END
         WHERE a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped AND a.attidentity = ''
           AND a.attgenerated = ''
           AND NOT EXISTS (SELECT 1 FROM pg_attrdef d WHERE d.adrelid = t.oid AND d.adnum = a.attnum
                            AND pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%');
        EXECUTE format('SELECT count(*) FROM %I.%I', t.nspname, t.relname) INTO n;
        IF n = 0 THEN
            EXECUTE format('INSERT INTO %I.%I (%s) VALUES (%s)', t.nspname, t.relname, cols, own);
            n := 1;
        END IF;
        IF n < %2 THEN
            EXECUTE format('INSERT INTO %I.%I (%s) SELECT %s FROM %I.%I, generate_series(1, %s) g '
                           'ON CONFLICT DO NOTHING', t.nspname, t.relname, cols, copied, t.nspname, t.relname,
                           ceil(%2.0 / n)::bigint - 1);
        END IF;
    END LOOP;
END
$fill$;
)sql")
                        .arg(tables.join(QLatin1Char(',')))
                        .arg(rows));
}

// Fills every table of the department that grows with its work up to
// BusyRows rows (Template::Busy), and has the server vacuum and analyse
// every table.
// The tables are filled and analysed a share on each of a few connections
// at once: one after another they took half a minute, paid by whichever
// test first asked for the template.
void makeBusy(const server::pg::Settings &settings)
{
    constexpr int Connections = 4;
    QStringList growing(growingTables().cbegin(), growingTables().cend());
    growing.sort();
    const auto shares = [](const QStringList &all) {
        std::vector<QStringList> share(Connections);
        for (qsizetype i = 0; i < all.size(); ++i)
            share[size_t(i % Connections)] << all[i];
        return share;
    };
    const auto onEach = [&](const std::vector<QStringList> &share,
                            const std::function<void(server::pg::Link &, const QStringList &)> &work) {
        std::vector<std::future<void>> running;
        for (const QStringList &tables : share)
            running.push_back(std::async(std::launch::async, [&settings, &work, tables] {
                server::pg::Link link(settings);
                work(link, tables);
            }));
        for (auto &r : running)
            r.get();
    };
    // What has a row for each request of every section holds as many rows
    // as the eight sections' request tables together.
    constexpr int SectionRequestTables = 8;
    const QStringList perRequest{QStringLiteral("tbradiorequestdetails")};
    for (const QString &table : perRequest)
        growing.removeAll(table);
    // The sections' requests first: each result written after them sets
    // the status its request keeps, the same requests at every build of the
    // template, where a result written before its request was copied left
    // it alone (and the request table's size and dead rows, which its plans
    // weigh, came of the order the connections happened to write in).
    QStringList first;
    for (const common::SectionKind &kind : common::SectionCatalog())
        if (growing.removeAll(kind.RequestTable.toLower()) > 0) first << kind.RequestTable.toLower();
    onEach(shares(first),
           [](server::pg::Link &l, const QStringList &tables) { fillBusy(l, tables, BusyRows); });
    onEach(shares(growing),
           [](server::pg::Link &l, const QStringList &tables) { fillBusy(l, tables, BusyRows); });
    {
        server::pg::Link link(settings);
        fillBusy(link, perRequest, BusyRows * SectionRequestTables);
    }
    server::pg::Link link(settings);
    QStringList all;
    for (const auto &row :
         link.exec(QStringLiteral("SELECT format('%I.%I', n.nspname, c.relname) FROM pg_class c "
                                  "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                                  "c.relkind = 'r' AND n.nspname NOT IN ('pg_catalog', "
                                  "'information_schema', 'pg_toast') ORDER BY 1"))
             .rows)
        all << row.at(0).toString();
    // Vacuumed as well as analysed: the rows the fill wrote over are gone
    // and every page is marked all-visible before any test, so that the
    // server's own vacuum, which may come at any moment of a run, finds
    // nothing to change under a plan.
    onEach(shares(all), [](server::pg::Link &l, const QStringList &tables) {
        if (!tables.isEmpty())
            l.exec(QStringLiteral("VACUUM (ANALYZE) ") + tables.join(QStringLiteral(", ")));
    });
}

// Builds one template under its own name: made under a working name, filled,
// then renamed and marked a template that takes no connections, so that a
// template under its name is always whole.
void buildTemplate(server::pg::Link &admin, Template t)
{
    const QString name = templateName(t);
    const QString working = name + QStringLiteral("_building");
    dropDatabase(admin, working);
    if (t == Template::Demo || t == Template::Busy)
        admin.exec(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                .arg(quotedName(working),
                     quotedName(templateName(t == Template::Busy ? Template::Demo : Template::Schema))));
    else
        admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                  "LC_CTYPE 'C'")
                       .arg(quotedName(working)));
    {
        server::pg::Settings settings = admin.settings();
        settings.database = working;
        if (t == Template::Busy) {
            makeBusy(settings);
        } else {
            server::pg::Link link(settings);
            if (t == Template::Demo)
                server::pg::copyDemoDepartment(link);
            else
                server::pg::applySchema(link);
        }
    }
    dropDatabase(admin, name);
    admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedName(working), quotedName(name)));
    admin.exec(QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE true ALLOW_CONNECTIONS false")
                   .arg(quotedName(name)));
}

// One builder at a time across the test programs running side by side.
class TemplateLock {
public:
    explicit TemplateLock(server::pg::Link &admin) : admin_(admin)
    {
        admin_.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext('radiology test templates'))"));
    }
    ~TemplateLock()
    {
        try {
            admin_.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext('radiology test templates'))"));
        } catch (const std::exception &) {
            // The lock goes with the connection.
        }
    }
    TemplateLock(const TemplateLock &) = delete;
    TemplateLock &operator=(const TemplateLock &) = delete;

private:
    server::pg::Link &admin_;
};

void ensureTemplate(server::pg::Link &admin, Template t)
{
    if (t == Template::None || templateExists(admin, templateName(t))) return;
    TemplateLock lock(admin);
    if (t != Template::Schema && !templateExists(admin, templateName(Template::Schema)))
        buildTemplate(admin, Template::Schema);
    if (t == Template::Busy && !templateExists(admin, templateName(Template::Demo)))
        buildTemplate(admin, Template::Demo);
    if (!templateExists(admin, templateName(t))) buildTemplate(admin, t);
}

} // namespace

QString templateName(Template t)
{
    switch (t) {
    case Template::Schema:
        return QStringLiteral("rad_tpl_schema");
    case Template::Demo:
        return QStringLiteral("rad_tpl_demo");
    case Template::Busy:
        return QStringLiteral("rad_tpl_busy");
    case Template::None:
        break;
    }
    return {};
}

void buildTemplates()
{
    server::pg::Link admin(clusterSettings());
    TemplateLock lock(admin);
    buildTemplate(admin, Template::Schema);
    buildTemplate(admin, Template::Demo);
    // Made of the demo when a test first asks for it.
    dropDatabase(admin, templateName(Template::Busy));
}

server::pg::Settings settingsOf(const QString &conninfo)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        const QString why = QString::fromUtf8(error ? error : "out of memory").trimmed();
        PQfreemem(error);
        fail(QStringLiteral("The test cluster's connection string \"%1\" cannot be read: %2")
                 .arg(conninfo, why));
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

server::pg::Settings clusterSettings()
{
    return settingsOf(clusterConninfo());
}

void restartCluster()
{
    const QString file = qEnvironmentVariable("RADIOLOGY_PG_TEST_FILE");
    if (file.isEmpty() || !qEnvironmentVariable("RADIOLOGY_PG_TEST").isEmpty())
        fail(QStringLiteral(
            "Only the test run's own cluster (RADIOLOGY_PG_TEST_FILE) is restarted by a test."));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(RAD_SOURCE_DIR "/scripts/pg-cluster"),
            {QStringLiteral("restart"), QFileInfo(file).absolutePath()});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fail(QStringLiteral("The test cluster did not restart: %1").arg(QString::fromUtf8(p.readAll())));
}

namespace {

// " STRATEGY FILE_COPY" where the server has the choice (PostgreSQL 15 on).
QString copyStrategy(server::pg::Link &admin)
{
    static const bool hasChoice =
        admin.exec(QStringLiteral("SELECT current_setting('server_version_num')::int >= 150000"))
            .rows.at(0)
            .at(0)
            .toBool();
    return hasChoice ? QStringLiteral(" STRATEGY FILE_COPY") : QString();
}

} // namespace

Database::Database(Template from, Zone zone)
{
    static std::atomic<int> counter{0};
    const server::pg::Settings cluster = clusterSettings();
    name_ = QStringLiteral("radtest_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    server::pg::Link admin(cluster);
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(name_)));
    if (from == Template::None) {
        admin.exec(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(quotedName(name_)));
    } else {
        ensureTemplate(admin, from);
        // A copy of the files (and a checkpoint, cheap on a cluster that does
        // not sync) takes half the time of logging every page of the
        // template, which PostgreSQL 15 does by default.
        admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                       .arg(quotedName(name_), quotedName(templateName(from)), copyStrategy(admin)));
    }
    if (zone == Zone::Workstation)
        admin.exec(QStringLiteral("ALTER DATABASE %1 SET TimeZone TO '%2'")
                       .arg(quotedName(name_), QString::fromUtf8(QTimeZone::systemTimeZoneId())));
    settings_ = cluster;
    settings_.database = name_;
}

Database::~Database()
{
    try {
        server::pg::Link admin(clusterSettings());
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(name_)));
    } catch (const std::exception &e) {
        ADD_FAILURE() << "The test database " << qPrintable(name_) << " was not dropped: " << e.what();
    }
}

} // namespace pgtest
