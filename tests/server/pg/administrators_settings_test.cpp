// The settings a department's administrator may give the database (ALTER
// DATABASE ... SET, as postgresql.conf or the role may give them too), one
// at a time: a workstation's session runs under the program's own value of
// each setting it relies on, set in its connection's set-up, and reads and
// writes dates, money and text as it does under the server's defaults.
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "support/pg_test.h"

#include <gtest/gtest.h>

namespace {

using server::pg::Link;

struct Given {
    const char *setting;
    const char *value;   // the administrator's
    const char *session; // what the workstation's session runs under
};

const Given AdministratorsGive[] = {
    {"DateStyle", "SQL, DMY", "ISO, MDY"},
    {"IntervalStyle", "sql_standard", "postgres"},
    {"extra_float_digits", "-3", "1"},
    {"client_encoding", "LATIN1", "UTF8"},
    {"standard_conforming_strings", "off", "on"},
    {"search_path", "pg_catalog", "\"RADIOLOGY\", rad, public"},
    {"jit", "on", "off"},
    {"max_parallel_workers_per_gather", "8", "0"},
    {"rad.clock", "2001-01-01 00:00:00+00", ""},
};

TEST(AdministratorsSettings, EachSettingTheDatabaseIsGivenLeavesTheWorkstationsSessionAsTheProgramSetsIt)
{
    pgtest::Database database(pgtest::Template::Schema);
    Link admin(pgtest::clusterSettings());
    const QString name = server::pg::quotedIdentifier(database.name());
    // The setting in force, read by the workstation's own statement.
    Link(database.settings())
        .exec(QStringLiteral("CREATE FUNCTION rad.setting_in_force(name text) RETURNS text LANGUAGE sql AS "
                             "'SELECT pg_catalog.current_setting(name)'"));
    for (const Given &g : AdministratorsGive) {
        SCOPED_TRACE(g.setting);
        admin.exec(QStringLiteral("ALTER DATABASE %1 SET %2 = '%3'")
                       .arg(name, QLatin1String(g.setting), QLatin1String(g.value)));
        {
            server::PgConnection db(database.settings());
            db.Open();
            EXPECT_EQ(
                db.Execute(QStringLiteral("SELECT setting_in_force('%1')").arg(QLatin1String(g.setting)))
                    .Text(0),
                QLatin1String(g.session));
            // A date as the program writes it, month first, and read back
            // in the program's own form; money to the ten-thousandth; a
            // text with a backslash, an apostrophe and a letter beyond
            // LATIN1.
            EXPECT_EQ(db.Execute(QStringLiteral("SELECT CONVERT(varchar(10), CAST('12/01/2026' AS datetime), "
                                                "101)"))
                          .Text(0),
                      QStringLiteral("12/01/2026"));
            EXPECT_EQ(db.Execute(QStringLiteral("SELECT CAST(1234.5678 AS money)")).Text(0),
                      QStringLiteral("1234.5678"));
            EXPECT_EQ(db.Execute(QStringLiteral("SELECT 'C:\\new ''Ł'''")).Text(0),
                      QStringLiteral("C:\\new 'Ł'"));
        }
        admin.exec(QStringLiteral("ALTER DATABASE %1 RESET %2").arg(name, QLatin1String(g.setting)));
    }
}

} // namespace
