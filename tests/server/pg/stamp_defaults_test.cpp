// No column of the department server's databases is filled from a clock by
// a default: a row's moment is the one its save gives (the server's clock,
// in the department's time, one moment per save), never the machine's
// clock in UTC at the insert. The embedded server's columns are listed with
// their sources in tests/server/schema/stamp_inventory_test.cpp.
#include "support/pg_test.h"

#include "server/pg/link.h"
#include "server/pg/schema.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(PgStampDefaults, NoColumnTakesTheClockByDefault)
{
    pgtest::Database db;
    server::pg::Link link(db.settings());
    server::pg::applySchema(link);
    const auto rows = link.exec(QStringLiteral(
        "SELECT table_schema || '.' || table_name || '.' || column_name || ' ' || column_default FROM "
        "information_schema.columns WHERE table_schema NOT IN ('pg_catalog', 'information_schema') AND "
        "(column_default ILIKE '%timestamp%' OR column_default ILIKE '%now()%' OR column_default ILIKE "
        "'%clock%' OR column_default ILIKE '%getdate%') ORDER BY 1"));
    QStringList found;
    for (const auto &row : rows.rows)
        found << row.at(0).toString();
    EXPECT_TRUE(found.isEmpty()) << found.join(", ").toStdString();
}

} // namespace
