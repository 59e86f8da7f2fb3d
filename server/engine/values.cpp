/*
 * Converts values between SQLite's storage and QVariant, and turns SQLite's failures into errors
 * with the server's numbers and wording. On reading, fieldTypeOfDeclared maps a column's
 * declaration to a type, and columnValue combines that type with the storage class actually found
 * in the row. Arguments of SQL functions carry no declaration, so fromSqliteValue goes by storage
 * class alone. On the way back, bindValue for parameters and setResult for function results follow
 * the same rules, and a value is stored alike by either route. Loading this code may also set TZ
 * for the process, before main runs.
 */
#include "server/engine/values.h"

#include "platform/vb/wall_clock.h"
#include "server/dialect/dialect.h"
#include "server/engine/second_read.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cstring>

namespace server::engine {

using platform::FieldType;

namespace {

// Finds the word anywhere in the text, ignoring case, also inside a longer word. The order of the
// tests in fieldTypeOfDeclared therefore matters.
bool containsWord(const char *text, const char *word)
{
    return strcasestr(text, word) != nullptr;
}

// Gives -1 as soon as a character is not a digit, so signs and spaces are refused too. It reads up
// to count characters without looking for an end; the caller must have checked the length.
int digits(const char *p, int count)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// Every date the server reads is a local date and time, whose offset the C
// library works out; with TZ unset it looks at /etc/localtime again for each
// one (a file status read per date: a sixth of a month's report). Naming the
// same file in TZ, once and before main starts any thread, lets it read the
// zone once. A TZ the user set, even an empty one, stays as it is.
const bool localZoneReadOnce = [] {
    // The variable exists so that its initialiser runs; its value carries no information.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    return true;
}();

// The explicit byte count keeps text with an embedded zero character whole. columnValue has
// already returned for NULL before it calls this.
QVariant textValue(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

// Tries the fixed storage layout first, as the cheap and usual case, then the dialect's wider
// parser. Text that neither accepts is returned as a string, so a caller cannot count on getting a
// QDateTime from a date column.
QVariant dateValue(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    const int length = sqlite3_column_bytes(stmt, column);
    QDateTime dt;
    if (parseStorageDateTime(text, length, dt)) return dt;
    const QString s = QString::fromUtf8(text, length);
    if (auto parsed = dialect::parseDateTime(s)) return *parsed;
    return s;
}

} // namespace

// The first match wins: SMALLMONEY is Currency, SMALLDATETIME is DateTime, VARCHAR(20) is Text and
// DECIMAL(10,2) is Double. Without a declaration the answer is Empty, which leaves the decision to
// each value; an unknown declaration counts as Text.
FieldType fieldTypeOfDeclared(const char *declared)
{
    if (!declared || !*declared) return FieldType::Empty;
    if (containsWord(declared, "MONEY")) return FieldType::Currency;
    if (containsWord(declared, "DATE") || containsWord(declared, "TIME")) return FieldType::DateTime;
    if (containsWord(declared, "BIT") || containsWord(declared, "BOOL")) return FieldType::Boolean;
    if (containsWord(declared, "CHAR") || containsWord(declared, "TEXT") || containsWord(declared, "CLOB"))
        return FieldType::Text;
    if (containsWord(declared, "INT")) return FieldType::Integer;
    if (containsWord(declared, "IMAGE") || containsWord(declared, "BLOB") || containsWord(declared, "BINARY"))
        return FieldType::Binary;
    if (containsWord(declared, "REAL") || containsWord(declared, "FLOA") || containsWord(declared, "DOUB") ||
        containsWord(declared, "DEC") || containsWord(declared, "NUM"))
        return FieldType::Double;
    return FieldType::Text;
}

// Reads the storage layouts by fixed positions, without a general parser. The result is written
// only on success, so on false the caller's out is unchanged. '2024-03-05 14:30:00.250' has 23
// characters and gives all seven parts; '2024-03-05' has 10 and gives midnight.
bool parseStorageDateTime(const char *p, int length, QDateTime &out)
{
    // 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM:SS', 'YYYY-MM-DD HH:MM:SS.SSS'
    if (length != 10 && length != 19 && length != 23) return false;
    // The length test above guarantees ten characters, so these positions exist; the later ones
    // are read only once the length is known to be 19 or 23.
    if (p[4] != '-' || p[7] != '-') return false;
    const int y = digits(p, 4), mo = digits(p + 5, 2), d = digits(p + 8, 2);
    if (y < 0 || mo < 0 || d < 0) return false;
    int h = 0, mi = 0, s = 0, ms = 0;
    if (length >= 19) {
        if ((p[10] != ' ' && p[10] != 'T') || p[13] != ':' || p[16] != ':') return false;
        h = digits(p + 11, 2), mi = digits(p + 14, 2), s = digits(p + 17, 2);
        if (h < 0 || mi < 0 || s < 0) return false;
        if (length == 23) {
            if (p[19] != '.') return false;
            ms = digits(p + 20, 3);
            if (ms < 0) return false;
        }
    }
    // digits checks only the characters. The ranges are checked here: '2024-02-30' passes the
    // tests above and is refused as a date, as is an hour of 24 as a time.
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, ms);
    if (!date.isValid() || !time.isValid()) return false;
    out = platform::WallClock(date, time);
    return true;
}

// The type picks the interpretation for money, booleans, dates and expressions; everything else
// follows the storage class in the switch at the end. SQLite lets a column hold values of other
// kinds than it declares, so an INT column holding text gives a string.
QVariant columnValue(sqlite3_stmt *stmt, int column, FieldType type)
{
    const int storage = sqlite3_column_type(stmt, column);
    if (storage == SQLITE_NULL) return {};
    switch (type) {
    case FieldType::Currency:
        if (storage == SQLITE_INTEGER) {
            // A whole amount beyond money's range (kept before the server
            // refused one) is read as the number it is, not wrapped.
            const sqlite3_int64 units = sqlite3_column_int64(stmt, column);
            // The limit is divided by Scale rather than units multiplied by it, so the test itself
            // cannot overflow.
            if (units > INT64_MAX / platform::Currency::Scale ||
                units < INT64_MIN / platform::Currency::Scale)
                return double(units);
            return QVariant::fromValue(platform::Currency::fromUnits(units));
        }
        if (storage == SQLITE_FLOAT)
            return QVariant::fromValue(platform::Currency::fromDouble(sqlite3_column_double(stmt, column)));
        // Text that reads as an amount becomes Currency. Other text is passed on unchanged, so
        // that a bad value stays visible instead of turning into zero.
        if (auto c = platform::Currency::parse(textValue(stmt, column).toString()))
            return QVariant::fromValue(*c);
        return textValue(stmt, column);
    case FieldType::Boolean:
        // Any number other than zero is true, 0.5 included, which is why the value is read as a
        // double and not as an integer.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return sqlite3_column_double(stmt, column) != 0;
        {
            // Text other than true and false is judged as a number: "2" is true, while "0" and
            // text that is no number are false.
            const QString t = textValue(stmt, column).toString().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
            return t.toDouble() != 0;
        }
    case FieldType::DateTime:
        // Only text is parsed as a date. A number stored in a date column leaves the switch and is
        // returned as a number.
        if (storage == SQLITE_TEXT) return dateValue(stmt, column);
        break;
    case FieldType::Empty: // an expression: its value decides
        if (storage == SQLITE_TEXT) {
            // Dates computed by expressions come back in their stored form;
            // they read as dates, as the server's datetime results do.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
            const int length = sqlite3_column_bytes(stmt, column);
            QDateTime dt;
            // Only the full form with milliseconds counts as a date here. An expression giving
            // '2024-03-05' stays text, since nothing declares it to be a date.
            if (length == 23 && parseStorageDateTime(text, length, dt)) return dt;
            return QString::fromUtf8(text, length);
        }
        break;
    default:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        // Copies the bytes, because SQLite's pointer is valid only until the statement moves on.
        return QByteArray(data, sqlite3_column_bytes(stmt, column));
    }
    default:
        return textValue(stmt, column);
    }
}

// Names the type of a value that has no column declaration to go by. Null is Empty, and a type not
// listed counts as Text.
FieldType fieldTypeOfValue(const QVariant &value)
{
    if (platform::valueIsNull(value)) return FieldType::Empty;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::LongLong:
    case QMetaType::Int:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Double;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Binary;
    case QMetaType::QString:
        return FieldType::Text;
    default:
        break;
    }
    // Currency's type id is assigned at run time, so it cannot be a case label and is compared
    // after the switch. bindValue and setResult do the same.
    if (value.metaType() == QMetaType::fromType<platform::Currency>()) return FieldType::Currency;
    return FieldType::Text;
}

// With no declared type at hand, a date stays the text it is stored as and an amount stays a
// number. Text and blobs are copied, since SQLite's memory for them does not outlast the call.
QVariant fromSqliteValue(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    default:
        return {};
    }
}

// Positions count from 1, as SQLite's parameters do. The storage class chosen here decides what
// columnValue later finds, so the two have to agree on each type.
void bindValue(sqlite3_stmt *stmt, int position, const QVariant &value)
{
    if (platform::valueIsNull(value)) {
        sqlite3_bind_null(stmt, position);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, position, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        sqlite3_bind_int64(stmt, position, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, position, value.toDouble());
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // A date alone as its day's first moment written (QVariant would
        // make it 01:00 where the zone skipped midnight).
        const QByteArray text = dialect::normaliseDateValue(value).toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; the local buffer is gone before the
        // statement runs.
        sqlite3_bind_text(stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        sqlite3_bind_blob(stmt, position, data.constData(), int(data.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<platform::Currency>()) {
        // Amounts go in as REAL. A column declared MONEY has numeric affinity, so SQLite stores
        // 12.0 as the integer 12 and keeps 12.5 as REAL; this is why columnValue accepts both for
        // money.
        sqlite3_bind_double(stmt, position, value.value<platform::Currency>().toDouble());
        return;
    }
    // Strings, and types with no case above, are bound as their text.
    const QByteArray text = value.toString().toUtf8();
    sqlite3_bind_text(stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Repeats bindValue's mapping for the result of an SQL function or a virtual table's column. A
// change to one belongs in the other too, or the same value would be stored differently depending
// on its route.
void setResult(sqlite3_context *context, const QVariant &value)
{
    if (platform::valueIsNull(value)) {
        sqlite3_result_null(context);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_result_int(context, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        sqlite3_result_int64(context, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(context, value.toDouble());
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // A date alone as its day's first moment written (QVariant would
        // make it 01:00 where the zone skipped midnight).
        const QByteArray text = dialect::normaliseDateValue(value).toString().toUtf8();
        // The copy is needed here as well, since SQLite reads the result after this function has
        // returned.
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        sqlite3_result_blob(context, data.constData(), int(data.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<platform::Currency>()) {
        sqlite3_result_double(context, value.value<platform::Currency>().toDouble());
        return;
    }
    const QByteArray text = value.toString().toUtf8();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Tests run from the specific to the general, and the first match decides: locks, damage, known
// message texts, constraints, the dialect's own messages, then 50000 for the rest. It should be
// called soon after the failure, because the message comes from the connection's most recent
// error.
platform::DbError sqliteError(sqlite3 *db, int code, const QString &sql)
{
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return platform::DbError(1222, QStringLiteral("Lock request time out period exceeded."), sql);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        // Damage found while working (a page the start did not read): the
        // user is told which folder and what to do, as the start tells him,
        // rather than SQLite's words alone.
        const char *path = db ? sqlite3_db_filename(db, "main") : nullptr;
        const QFileInfo file(QString::fromUtf8(path ? path : ""));
        // A database without a file has an empty path; the message then falls back on a fixed
        // name.
        const QString name = file.fileName().isEmpty() ? QStringLiteral("server.db") : file.fileName();
        const QString folder = file.absolutePath();
        // Built as a callable so that the wording, and the look for a log beside the file, are
        // worked out only when they are wanted. Its parameter is unused; the text quotes the
        // message captured above.
        const auto damaged = [&](const QString &) {
            QString said =
                QStringLiteral("The data folder %1 is damaged: its %2 cannot be read (%3). What this "
                               "step was doing was not stored. Stop every copy of the program and "
                               "restore %2 from the latest backup of the folder (with %2-wal and "
                               "%2-shm from the same backup, if it has them) before starting the "
                               "program again.")
                    .arg(QDir::toNativeSeparators(folder), name, message);
            // The advice changes when a log exists, since restoring the backup over the folder
            // would lose saves held only there.
            if (LogBeside(file.absoluteFilePath()))
                said += QStringLiteral(" Its write-ahead log %1-wal holds saves not yet written into "
                                       "%1, which the backup does not have: keep a copy of the "
                                       "folder as it is first.")
                            .arg(name);
            return said;
        };
        // A read the disk gave otherwise looks as damaged: the words of
        // damage, and their advice, only once a second read finds it.
        if (!path || !*path) return platform::DbError(50000, damaged(message), sql);
        return platform::DbError(50000,
                                 DamageReadAgain(folder, file.absoluteFilePath(), message,
                                                 QStringLiteral("What this step was doing was not stored."),
                                                 damaged),
                                 sql);
    }
    // SQLite reports these failures under the general SQLITE_ERROR, so only the text tells them
    // apart. An optional schema or table prefix is dropped: "no such table: main.Visits" captures
    // Visits and becomes 208, "Invalid object name 'Visits'."
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:\\w+\\.)?(.+)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (?:\\w+\\.)?(.+)$"));
    static const QRegularExpression noFunction(QStringLiteral("^no such function: (.+)$"));
    // Not anchored at the end, because SQLite's text goes on after the parentheses. This covers
    // calls of table-valued functions with too many arguments; too few are reported by bestIndex
    // in table_functions.cpp.
    static const QRegularExpression tooManyArguments(QStringLiteral("^too many arguments on (\\w+)\\(\\)"));
    if (auto m = noTable.match(message); m.hasMatch())
        return platform::DbError(208, QStringLiteral("Invalid object name '%1'.").arg(m.captured(1)), sql);
    if (auto m = noColumn.match(message); m.hasMatch())
        return platform::DbError(207, QStringLiteral("Invalid column name '%1'.").arg(m.captured(1)), sql);
    if (auto m = noFunction.match(message); m.hasMatch())
        return platform::DbError(
            195, QStringLiteral("'%1' is not a recognized built-in function name.").arg(m.captured(1)), sql);
    if (auto m = tooManyArguments.match(message); m.hasMatch())
        return platform::DbError(
            8144,
            QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(m.captured(1)),
            sql);
    // These compare the full code, so they match only where the connection reports extended codes.
    // A bare SQLITE_CONSTRAINT goes on to the general case below.
    if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
        return platform::DbError(2627,
                                 QStringLiteral("Violation of PRIMARY KEY or UNIQUE KEY constraint (%1). "
                                                "Cannot insert duplicate key.")
                                     .arg(message),
                                 sql);
    if (code == SQLITE_CONSTRAINT_NOTNULL)
        return platform::DbError(515,
                                 QStringLiteral("Cannot insert the value NULL into a column that does not "
                                                "allow nulls (%1).")
                                     .arg(message),
                                 sql);
    // Must follow the key and NULL tests, which share this primary code; what is left includes
    // CHECK and foreign key failures.
    if (primary == SQLITE_CONSTRAINT)
        return platform::DbError(
            547, QStringLiteral("The statement conflicted with a constraint (%1).").arg(message), sql);
    // The dialect's functions fail with the server's own messages; they carry
    // the server's numbers too.
    if (const long number = dialect::errorNumber(message)) return platform::DbError(number, message, sql);
    return platform::DbError(50000, message, sql);
}

} // namespace server::engine
