#include "support/pg_test.h"

#include "server/pg/demo_copy.h"
#include "server/pg/schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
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

// Builds one template under its own name: made under a working name, filled,
// then renamed and marked a template that takes no connections, so that a
// template under its name is always whole.
void buildTemplate(server::pg::Link &admin, Template t)
{
    const QString name = templateName(t);
    const QString working = name + QStringLiteral("_building");
    dropDatabase(admin, working);
    if (t == Template::Demo)
        admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                       .arg(quotedName(working), quotedName(templateName(Template::Schema))));
    else
        admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                  "LC_CTYPE 'C'")
                       .arg(quotedName(working)));
    {
        server::pg::Settings settings = admin.settings();
        settings.database = working;
        server::pg::Link link(settings);
        if (t == Template::Demo)
            server::pg::copyDemoDepartment(link);
        else
            server::pg::applySchema(link);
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
    if (t == Template::Demo && !templateExists(admin, templateName(Template::Schema)))
        buildTemplate(admin, Template::Schema);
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
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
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

Database::Database(Template from)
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
