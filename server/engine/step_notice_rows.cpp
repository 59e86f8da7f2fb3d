/*
 * Runs a step notice's query on the given connection and returns its complete result as lists of
 * strings; a failure at any point raises an error instead of returning the rows read so far.
 */
#include "server/engine/step_notice_rows.h"

#include "platform/database/database.h"
#include "server/dialect/dialect.h"

#include <sqlite3.h>

namespace server::engine {

std::vector<QStringList> noticeRows(sqlite3 *db, const schema::StepNotice &notice)
{
    const QByteArray sql =
        schema::placedNames(notice.whom, [](const QString &database, const QString &table) {
            return dialect::storedNameSql(database, table, false);
        }).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    std::vector<QStringList> rows;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    // rc is set back to SQLITE_OK after each row, so the loop ends on SQLITE_DONE or an error, and
    // a failed prepare skips it.
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
        rows.push_back(row);
        rc = SQLITE_OK;
    }
    // Copied before sqlite3_finalize, as a later call on the connection may replace the message.
    const QString fault = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw platform::DbError(50000,
                                QStringLiteral("%1/%2: whom the step changes could not be read: %3")
                                    .arg(notice.database, notice.file, fault),
                                QString::fromUtf8(sql));
    return rows;
}

} // namespace server::engine
