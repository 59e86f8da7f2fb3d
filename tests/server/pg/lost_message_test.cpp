// What the clerk reads when the connection to the department server ends
// while the server runs one of the program's procedures: the server's own
// words of why, and none of the lines that say where in the procedure it
// was.

#include "server/pg/link.h"
#include "support/eventually.h"
#include "support/pg_test.h"

#include <gtest/gtest.h>

#include <thread>

namespace lost_message_test {

using platform::DbError;
using server::pg::Link;

TEST(PgLostMessage, AConnectionEndedInsideAProcedureNamesNoPlaceInIt)
{
    pgtest::Database db;
    Link link(db.settings());
    const QString pid =
        link.exec(QStringLiteral("SELECT pg_backend_pid()::text")).rows.at(0).at(0).toString();
    // The procedure waits for a lock the test holds: it is under way for as
    // long as the test likes.
    link.exec(QStringLiteral("CREATE FUNCTION slow_save() RETURNS void LANGUAGE plpgsql AS $$ BEGIN PERFORM "
                             "pg_advisory_lock(4243); END $$"));
    Link holder(db.settings());
    holder.exec(QStringLiteral("SELECT pg_advisory_lock(4243)"));
    // Another session ends the connection once the procedure is under way.
    std::thread ender([&] {
        Link other(db.settings());
        testwait::Eventually([&] {
            return !other
                        .exec(QStringLiteral(
                                  "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid = "
                                  "%1 AND wait_event = 'advisory'")
                                  .arg(pid))
                        .rows.empty();
        });
    });
    QString description;
    try {
        link.exec(QStringLiteral("BEGIN"));
        link.exec(QStringLiteral("SELECT slow_save()"));
    } catch (const DbError &e) {
        description = e.Description();
    }
    ender.join();
    ASSERT_FALSE(description.isEmpty()) << "the procedure was not ended";
    EXPECT_TRUE(description.contains(QStringLiteral("was lost"))) << qPrintable(description);
    EXPECT_TRUE(description.contains(QStringLiteral("terminating connection due to administrator command")))
        << qPrintable(description);
    EXPECT_FALSE(description.contains(QStringLiteral("CONTEXT"))) << qPrintable(description);
    EXPECT_FALSE(description.contains(QStringLiteral("slow_save"))) << qPrintable(description);
    EXPECT_FALSE(description.contains(QStringLiteral("PL/pgSQL"))) << qPrintable(description);
}

} // namespace lost_message_test
