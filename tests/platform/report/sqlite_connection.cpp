/*
 * Runs SQL written for the server on SQLite, passing each text through toSqlite before SQLite sees
 * it. A query goes from Execute to ExecuteAll, which types the columns through kindOf and then has
 * readValue turn each cell into a QVariant of that type. Set-up statements go through run, which
 * hands back no rows. Both paths share the one handle the constructor opens, and both report
 * SQLite's errors as a DbError that carries the caller's own SQL, not the rewritten text.
 */
#include "sqlite_connection.h"

#include <QDateTime>
#include <QRegularExpression>

#include <sqlite3.h>

using platform::Currency;
using platform::DbError;
using platform::FieldInfo;
using platform::FieldType;

namespace {

QString toSqlite(QString sql)
{
    // The dbo part is optional, so one pattern takes both spellings, and the replacement drops it:
    // RADIOLOGY..tbX becomes RADIOLOGY.tbX.
    static const QRegularExpression threePart(QStringLiteral("(\\w+)\\.(dbo)?\\.(\\w+)"));
    sql.replace(threePart, QStringLiteral("\\1.\\3"));
    // The server's first rows (SELECT TOP n, as the report engine asks for a
    // long report's first page) are SQLite's LIMIT.
    static const QRegularExpression top(QStringLiteral("^(\\s*SELECT(\\s+DISTINCT)?)\\s+TOP\\s+(\\d+)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(sql);
    if (m.hasMatch()) {
        const QString rows = m.captured(3);
        sql.replace(m.capturedStart(), m.capturedLength(), m.captured(1));
        // A closing semicolon or blank has to go first, or LIMIT would stand outside the
        // statement: "SELECT TOP 5 a FROM t;" becomes "SELECT a FROM t", a line break and "LIMIT
        // 5".
        while (sql.endsWith(QLatin1Char(';')) || (!sql.isEmpty() && sql.back().isSpace()))
            sql.chop(1);
        sql += QStringLiteral("\nLIMIT ") + rows;
    }
    return sql;
}

// Matches mostly by substring, first match wins, so smallmoney is Currency and bigint is Integer.
// SQLite has no declared type for an expression such as COUNT(*); that null ends as Text.
FieldType kindOf(const char *declared)
{
    const QString t = QString::fromLatin1(declared ? declared : "").toLower();
    if (t.contains(QLatin1String("money"))) return FieldType::Currency;
    if (t.contains(QLatin1String("date"))) return FieldType::DateTime;
    if (t == QLatin1String("bit")) return FieldType::Boolean;
    if (t.contains(QLatin1String("int"))) return FieldType::Integer;
    if (t.contains(QLatin1String("float")) || t.contains(QLatin1String("real"))) return FieldType::Double;
    if (t.contains(QLatin1String("image")) || t.contains(QLatin1String("blob"))) return FieldType::Binary;
    return FieldType::Text;
}

QVariant readValue(sqlite3_stmt *st, int c, FieldType kind)
{
    if (sqlite3_column_type(st, c) == SQLITE_NULL) return {};
    switch (kind) {
    case FieldType::Currency: {
        // Read as text, so that Currency parses the digits themselves and not a double. Text it
        // cannot parse becomes a default Currency.
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        return QVariant::fromValue(Currency::parse(text).value_or(Currency()));
    }
    case FieldType::DateTime: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        return dt;
    }
    case FieldType::Boolean:
        return sqlite3_column_int(st, c) != 0;
    case FieldType::Integer:
        return qlonglong(sqlite3_column_int64(st, c));
    case FieldType::Double:
        return sqlite3_column_double(st, c);
    case FieldType::Binary:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
    }
}

} // namespace

SqliteConnection::SqliteConnection(const QStringList &databases)
{
    sqlite3_open(":memory:", &db_);
    // Each ATTACH of ':memory:' makes a separate, empty database, known by its name in the SQL
    // that follows.
    for (const QString &name : databases)
        run(QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(name));
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close(db_);
}

void SqliteConnection::run(const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db_, toSqlite(sql).toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw DbError(1, message, sql);
    }
}

platform::Recordset SqliteConnection::Execute(const QString &sql, long *rowsAffected)
{
    auto all = ExecuteAll(sql, rowsAffected);
    // A statement without result columns gives an empty list, which becomes an empty Recordset
    // here.
    return all.empty() ? platform::Recordset() : all.front();
}

std::vector<platform::Recordset> SqliteConnection::ExecuteAll(const QString &sql, long *rowsAffected)
{
    NoteStatement(sql);
    const QByteArray text = toSqlite(sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw DbError(1, QString::fromUtf8(sqlite3_errmsg(db_)), sql);
    std::vector<FieldInfo> fields;
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(st, c));
        f.type = kindOf(sqlite3_column_decltype(st, c));
        fields.push_back(f);
    }
    std::vector<std::vector<QVariant>> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        for (int c = 0; c < int(fields.size()); ++c)
            row.push_back(readValue(st, c, fields[size_t(c)].type));
        rows.push_back(std::move(row));
    }
    // Finalized before the check below, so the statement is released when a failed step throws
    // too.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw DbError(1, QString::fromUtf8(sqlite3_errmsg(db_)), sql);
    if (rowsAffected) *rowsAffected = long(rows.size());
    if (fields.empty()) return {};
    return {platform::Recordset(std::move(fields), std::move(rows))};
}
