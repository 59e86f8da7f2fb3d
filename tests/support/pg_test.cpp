#include "support/pg_test.h"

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

} // namespace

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

Database::Database()
{
    static std::atomic<int> counter{0};
    const server::pg::Settings cluster = clusterSettings();
    name_ = QStringLiteral("radtest_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    server::pg::Link admin(cluster);
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(name_)));
    admin.exec(
        QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(quotedName(name_)));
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
