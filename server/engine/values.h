#pragma once
// Conversions between SQLite's values and the recordset's value kinds, and
// SQLite errors as the server's errors.

#include "platform/database/database.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace server::engine {

// The value kind a declared column type gives ("MONEY" -> Currency, "BIT" ->
// Boolean, "DATETIME" -> DateTime...); Empty when there is no declared type
// (an expression), in which case each value decides.
platform::FieldType fieldTypeOfDeclared(const char *declaredType);

// Column `column` of the current row as a value of `type`.
QVariant columnValue(sqlite3_stmt *stmt, int column, platform::FieldType type);
// The kind of a value read without a declared type.
platform::FieldType fieldTypeOfValue(const QVariant &value);

QVariant fromSqliteValue(sqlite3_value *value);
void bindValue(sqlite3_stmt *stmt, int position, const QVariant &value);
void setResult(sqlite3_context *context, const QVariant &value);

// The stored text of a date-time ("2026-12-01 14:05:09.000"), parsed fast.
bool parseStorageDateTime(const char *text, int length, QDateTime &out);

// The current error of `db` as the server reports it (SQL Server's numbers for
// the errors the system may look for).
platform::DbError sqliteError(sqlite3 *db, int code, const QString &sql);

} // namespace server::engine
