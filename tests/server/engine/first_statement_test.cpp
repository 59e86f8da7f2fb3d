// What a session's first statement would pay over the next is read while
// the program starts: the file's schema on the session's own connection
// (SQLite reads it at a connection's first statement that names a table)
// and the server's catalogue of tables and columns, which every statement's
// translation needs. The first search of the day then costs what the next
// costs.

#include "server/connection/embedded_connection.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

TEST(FirstStatement, ALaterStartReadsTheSchemaBeforeTheSessionsFirstStatement)
{
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("radiology"));
    {
        // The demo department, made at the first start and closed.
        server::EmbeddedConnection first(data);
        first.Open();
        first.Close();
    }
    server::EmbeddedConnection db(data);
    db.Open();

    // The handle, once the session is ready: its schema held in memory,
    // though no statement has named a table yet.
    sqlite3 *handle = db.session()->handle();
    int schemaBytes = 0, highest = 0;
    ASSERT_EQ(sqlite3_db_status(handle, SQLITE_DBSTATUS_SCHEMA_USED, &schemaBytes, &highest, 0), SQLITE_OK);
    EXPECT_GT(schemaBytes, 0) << "the schema is left to the first statement";
}

} // namespace
