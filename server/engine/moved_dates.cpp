/*
 * Shifts the stored dates of a server file by a number of days, inside one transaction, so that
 * the file is moved as a whole or left as it was. The connection is opened for this work alone; it
 * lists the tables, finds the date columns of each from their declared types, and runs one update
 * for each column. A failing step throws, which leads to the rollback. The shift is relative to
 * what is stored, so a second call moves the dates again.
 */
#include "server/engine/moved_dates.h"

#include "server/dialect/dialect.h"
#include "server/engine/values.h"

#include "platform/database/database.h"

#include <QDir>
#include <QStringList>

#include <sqlite3.h>

namespace server::engine {

namespace {

using platform::DbError;

// Tables whose dates are the calendar's, not the department's activity.
bool keepsItsDates(const QString &table)
{
    // Names are compared as the file stores them, with the database in front.
    return table.compare(QLatin1String("BUILD_FILE.tbcoHolidays"), Qt::CaseInsensitive) == 0;
}

// Tables that triggers keep from others: their dates move with those of the
// tables they copy, once.
bool followsItsSource(const QString &table)
{
    // Moving these here as well would shift a row twice, once through the trigger and once by its
    // own update.
    return table.compare(QLatin1String("PATIENT_DATA.tbOutPatientName"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("PATIENT_DATA.tbPatientName"), Qt::CaseInsensitive) == 0;
}

// Owns the connection for one move, and turns SQLite's errors into DbError with the file's path
// and the step that failed.
class MovingFile {
public:
    explicit MovingFile(const QString &path) : path_(path)
    {
        const QByteArray name = path.toUtf8();
        // Opened without the flag to create, so a missing file is an error and no empty one is
        // made.
        const int rc = sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) fail(rc, QStringLiteral("open"));
        // Waits up to a minute for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db_, 60000);
        // The tables' triggers keep the stored forms with the server's own
        // functions.
        dialect::registerSqlFunctions(db_);
    }
    ~MovingFile() { sqlite3_close_v2(db_); }
    // The result is ignored, so that a failed rollback cannot hide the error that led to it.
    void rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }
    MovingFile(const MovingFile &) = delete;
    MovingFile &operator=(const MovingFile &) = delete;

    void exec(const QString &sql)
    {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_exec(db_, text.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) fail(rc, sql);
    }

    QStringList column(const QString &sql, int index)
    {
        QStringList values;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        int rc = sqlite3_prepare_v2(db_, text.constData(), -1, &stmt, nullptr);
        if (rc != SQLITE_OK) fail(rc, sql);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, index)));
        // Finalized before the result is checked, so that a throw leaves no statement open on the
        // connection.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) fail(rc, sql);
        return values;
    }

    // The columns of a table whose declared type is a date or a time.
    QStringList dateColumns(const QString &table)
    {
        QStringList names;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text =
            QStringLiteral("PRAGMA table_info(%1)").arg(dialect::quotedName(table)).toUtf8();
        int rc = sqlite3_prepare_v2(db_, text.constData(), -1, &stmt, nullptr);
        if (rc != SQLITE_OK) fail(rc, QString::fromUtf8(text));
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // In table_info's rows, column 2 is the declared type and column 1 the name.
            const auto *declared = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2));
            if (fieldTypeOfDeclared(declared) == platform::FieldType::DateTime)
                names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) fail(rc, QString::fromUtf8(text));
        return names;
    }

private:
    [[noreturn]] void fail(int rc, const QString &what)
    {
        // SQLite may leave no connection when opening fails; the text then comes from the code
        // alone.
        const QString message = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        throw DbError(50000, QStringLiteral("The dates of %1 could not be moved to today (%2): %3")
                                 .arg(QDir::toNativeSeparators(path_), what, message));
    }

    QString path_;
    sqlite3 *db_ = nullptr;
};

} // namespace

void moveDatesByDays(const QString &serverFile, int days)
{
    // Nothing to move, so the file is not even opened.
    if (days == 0) return;
    MovingFile file(serverFile);
    // Gives '+3 days' for 3 and '-3 days' for -3, whose minus comes with the number; the quotes
    // are part of the SQL.
    const QString shift =
        QStringLiteral("'%1%2 days'").arg(days > 0 ? QStringLiteral("+") : QString()).arg(days);
    // Takes the write lock at once, so no other writer can change the file between the listing of
    // the tables and the last update.
    file.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // GLOB reads the underscore as itself, where LIKE would let it stand for any character.
        const QStringList tables = file.column(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT GLOB 'sqlite_*' "
                           "AND name NOT GLOB 'rad_*' ORDER BY name"),
            0);
        for (const QString &table : tables) {
            if (keepsItsDates(table) || followsItsSource(table)) continue;
            for (const QString &column : file.dateColumns(table)) {
                // The length tells the form: '2024-02-28 10:30:00' has 19 characters and, moved by
                // two days, becomes '2024-03-01 10:30:00'. Text of another length is set to
                // itself, and nulls and numbers are not touched. The three arguments go in
                // together, and the format's own signs, such as %Y, stay because only a percent
                // sign before a digit marks a place.
                const QString c = dialect::quotedName(column);
                // Each value keeps its stored form: a date, a date and time,
                // or one with milliseconds.
                file.exec(QStringLiteral("UPDATE %1 SET %2 = CASE length(%2) "
                                         "WHEN 23 THEN strftime('%Y-%m-%d %H:%M:%f', %2, %3) "
                                         "WHEN 19 THEN strftime('%Y-%m-%d %H:%M:%S', %2, %3) "
                                         "WHEN 10 THEN date(%2, %3) ELSE %2 END "
                                         "WHERE typeof(%2) = 'text' AND %2 GLOB '[0-9][0-9][0-9][0-9]-*'")
                              .arg(dialect::quotedName(table), c, shift));
            }
        }
        file.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        file.rollback();
        throw;
    }
}

} // namespace server::engine
