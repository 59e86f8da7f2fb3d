/*
 * Makes the same old database twice, once on each server, then upgrades it and reads it back with
 * one list of queries. Both halves start from one temporary folder that holds the schema files up
 * to the given version, so they differ only in how each server is opened, upgraded and asked.
 */
#include "support/upgraded_rows.h"

#include "server/connection/pg_connection.h"
#include "server/engine/server.h"
#include "server/pg/schema.h"
#include "support/pg_test.h"
#include "support/request_rows.h"
#include "support/server_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace servertest {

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
        // Called without the folder this time, and only after the old rows are written: run any
        // earlier, the upgrade would have no rows to carry over.
        server::pg::applySchema(link);
        server::PgConnection c(department.settings());
        c.Open();
        for (const QString &sql : queries)
            read.department << rows::allRows(c, sql);
    }
    {
        QTemporaryDir dir;
        QStringList before;
        for (const char *sql : rowsBefore)
            before << QString::fromUtf8(sql).replace(QLatin1String("$B."), QLatin1String("BILLING."));
        const UpgradedServer upgraded =
            upgradedEmbeddedServer(dir.path() + QStringLiteral("/data"), files.path(), before);
        // Only the first result of each statement is kept, so a query must give its rows first.
        for (const QString &sql : queries)
            read.embedded << resultText(upgraded.session->execute(sql).front());
    }
    return read;
}

} // namespace servertest
