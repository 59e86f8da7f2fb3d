#include "support/upgraded_rows.h"

#include "server/connection/pg_connection.h"
#include "server/engine/server.h"
#include "server/pg/schema.h"
#include "support/pg_test.h"
#include "support/server_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace servertest {

namespace {

QString rowsOf(platform::Connection &c, const QString &sql)
{
    QStringList got;
    for (platform::Recordset rs = c.Execute(sql); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << rs.Text(i);
        got << cells.join(QLatin1Char('|'));
    }
    return got.join(QLatin1Char(';'));
}

QString rowsOf(const server::ResultSet &result)
{
    QStringList got;
    for (const auto &row : result.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << platform::valueText(v);
        got << cells.join(QLatin1Char('|'));
    }
    return got.join(QLatin1Char(';'));
}

} // namespace

ReadAfterUpgrade readAfterUpgrade(int version, const std::vector<const char *> &rowsBefore,
                                  const QStringList &queries)
{
    ReadAfterUpgrade read;
    QTemporaryDir files;
    copySchemaFilesUpTo(files.path(), version);
    {
        pgtest::Database department;
        server::pg::Link link(department.settings());
        server::pg::applySchema(link, files.path());
        link.exec(QStringLiteral("SET search_path TO \"RADIOLOGY\""));
        for (const char *sql : rowsBefore)
            link.exec(QString::fromUtf8(sql).replace(QLatin1String("$B."), QLatin1String("\"BILLING\".")));
        server::pg::applySchema(link);
        server::PgConnection c(department.settings());
        c.Open();
        for (const QString &sql : queries)
            read.department << rowsOf(c, sql);
    }
    {
        QTemporaryDir dir;
        QStringList before;
        for (const char *sql : rowsBefore)
            before << QString::fromUtf8(sql).replace(QLatin1String("$B."), QLatin1String("BILLING."));
        const UpgradedServer upgraded =
            upgradedEmbeddedServer(dir.path() + QStringLiteral("/data"), files.path(), before);
        for (const QString &sql : queries)
            read.embedded << rowsOf(upgraded.session->execute(sql).front());
    }
    return read;
}

} // namespace servertest
