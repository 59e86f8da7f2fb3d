/*
 * Turns an edited recordset row into one PostgreSQL statement with numbered parameters. The
 * constructor reads the table's primary key and column types; placed uses the types to cast each
 * parameter, and match uses the key to build the condition that finds the row. writeRow inserts
 * when there are no original values and otherwise updates the columns that differ, and storedRow
 * runs either statement and merges the returned columns into the row. The number in the text and
 * the place in the value list must agree throughout.
 */
#include "server/connection/pg_writer.h"

#include "server/connection/connection_support.h"
#include "server/pg/session.h"

namespace server {

using namespace platform;
using namespace connection_support;

namespace {

QString parameter(int position)
{
    return QStringLiteral("$%1").arg(position);
}

} // namespace

PgWriter::PgWriter(std::weak_ptr<pg::Session> session, QString schema, QString table)
    : session_(std::move(session)), schema_(std::move(schema)), table_(std::move(table))
{
    // The quoted name goes in as a text parameter and regclass resolves it with its letter case
    // kept. Sorting by place in indkey gives the columns in key order, not table order.
    const ResultSet keys =
        this->session()->native(QStringLiteral("SELECT a.attname::text FROM pg_index i "
                                               "JOIN pg_attribute a ON a.attrelid = i.indrelid "
                                               "AND a.attnum = ANY (i.indkey) "
                                               "WHERE i.indrelid = $1::regclass AND i.indisprimary "
                                               "ORDER BY array_position(i.indkey, a.attnum)"),
                                {qualified()});
    for (const auto &row : keys.rows)
        primaryKey_ << row[0].toString();
    // Numbers below 1 are system columns, and a dropped column keeps its entry in pg_attribute, so
    // both are filtered out. format_type includes the modifier, as in numeric(10,2).
    const ResultSet columns = this->session()->native(
        QStringLiteral("SELECT attname::text, format_type(atttypid, atttypmod) FROM pg_attribute "
                       "WHERE attrelid = $1::regclass AND attnum > 0 AND NOT attisdropped"),
        {qualified()});
    for (const auto &row : columns.rows)
        types_.insert(row[0].toString(), row[1].toString());
}

// A value where a column takes it, in the column's type: a text the window
// holds goes into a number or date column as the server reads it.
QString PgWriter::placed(const QString &column, int position) const
{
    // With the type date, position 3 gives CAST($3 AS date). A column not in the map gets the bare
    // $3, leaving the server to infer the type.
    const QString type = types_.value(column);
    return type.isEmpty() ? parameter(position)
                          : QStringLiteral("CAST(%1 AS %2)").arg(parameter(position), type);
}

std::shared_ptr<pg::Session> PgWriter::session() const
{
    // Holding the shared pointer keeps the session alive until the caller's statement has
    // finished.
    auto s = session_.lock();
    if (!s) throw DbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    return s;
}

QString PgWriter::qualified() const
{
    return quoted(schema_) + QLatin1Char('.') + quoted(table_);
}

QString PgWriter::match(const std::vector<FieldInfo> &fields, const std::vector<QVariant> &original,
                        const std::vector<bool> &changing, int firstParameter, QVariantList &values) const
{
    // By the primary key and the values about to change when the recordset
    // has the key, else by every value read: a row someone else changed
    // since it was read is not found, so that neither change is lost.
    QStringList conditions;
    auto hasField = [&](const QString &column) {
        for (const auto &f : fields)
            if (f.baseColumn == column) return true;
        return false;
    };
    // One key column missing from the recordset is enough to drop to comparing every value, since
    // part of a key may fit several rows.
    bool byKey = !primaryKey_.isEmpty();
    for (const QString &k : primaryKey_)
        byKey = byKey && hasField(k);
    // Advances only where a value is appended, so a null takes no number. Starting at 2 with id 7,
    // a null note and count 4 all compared, id gets $2 and count $3.
    int position = firstParameter;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo &f = fields[i];
        if (f.baseColumn.isEmpty() || f.type == FieldType::Binary) continue;
        // A delete passes an empty list, hence the size check; with a usable key it compares the
        // key columns alone.
        if (byKey && !primaryKey_.contains(f.baseColumn) && !(i < changing.size() && changing[i])) continue;
        const QVariant &v = original[i];
        if (valueIsNull(v)) {
            conditions << quoted(f.baseColumn) + QStringLiteral(" IS NULL");
        } else if (approximate(v)) {
            // The tolerance lets 12.34 find a stored 12.34000001 but not 12.3401, which is 0.0001
            // away.
            conditions << QStringLiteral("abs(%1 - %2) < 0.00005")
                              .arg(quoted(f.baseColumn), placed(f.baseColumn, position++));
            values << v;
        } else {
            conditions << QStringLiteral("%1 = %2").arg(quoted(f.baseColumn),
                                                        placed(f.baseColumn, position++));
            values << v;
        }
    }
    // One row, found and changed by one statement, so nothing comes in
    // between.
    return QStringLiteral("ctid = (SELECT ctid FROM %1%2 LIMIT 1)")
        .arg(qualified(), conditions.isEmpty()
                              ? QString()
                              : QStringLiteral(" WHERE ") + conditions.join(QLatin1String(" AND ")));
}

// Runs a statement RETURNING the base columns, and gives the row as stored.
std::vector<QVariant> PgWriter::storedRow(const std::vector<FieldInfo> &fields,
                                          const std::vector<QVariant> &values, const QString &sql,
                                          const QVariantList &params)
{
    QStringList columns;
    // Entry c is the field that returned column c belongs to, as fields without a base column are
    // skipped.
    std::vector<size_t> positions;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].baseColumn.isEmpty()) continue;
        columns << quoted(fields[i].baseColumn);
        positions.push_back(i);
    }
    // RETURNING needs at least one expression; the constant 1 still yields a row when something
    // was written, which the check below relies on.
    const ResultSet result =
        session()->native(sql + QStringLiteral(" RETURNING ") +
                              (columns.isEmpty() ? QStringLiteral("1") : columns.join(QLatin1String(", "))),
                          params);
    if (result.rows.empty()) throw rowNotFound();
    // Fields without a base column keep the caller's value; the others take what the server
    // stored, defaults and conversions included.
    std::vector<QVariant> row = values;
    for (size_t c = 0; c < positions.size(); ++c)
        row[positions[c]] = result.rows.front()[c];
    return row;
}

std::vector<QVariant> PgWriter::writeRow(const std::vector<FieldInfo> &fields,
                                         const std::vector<QVariant> &original,
                                         const std::vector<QVariant> &changed)
{
    refuseHalfCharacters(changed);
    QStringList columns;
    QVariantList values;
    if (original.empty()) {
        QStringList places;
        for (size_t i = 0; i < fields.size(); ++i) {
            // Leaving a null out lets the column's default apply.
            if (fields[i].baseColumn.isEmpty() || valueIsNull(changed[i])) continue;
            columns << quoted(fields[i].baseColumn);
            values << changed[i];
            // The value is already appended, so the list's size is its parameter number: the first
            // gets $1.
            places << placed(fields[i].baseColumn, int(values.size()));
        }
        const QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(qualified())
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(qualified(), columns.join(QLatin1String(", ")), places.join(QLatin1String(", ")));
        return storedRow(fields, changed, sql, values);
    }
    std::vector<bool> changing(fields.size(), false);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].baseColumn.isEmpty() || sameValue(original[i], changed[i])) continue;
        values << changed[i];
        columns << quoted(fields[i].baseColumn) + QStringLiteral(" = ") +
                       placed(fields[i].baseColumn, int(values.size()));
        changing[i] = true;
    }
    // With nothing to set, the row is returned without asking the server.
    if (columns.isEmpty()) return changed;
    // match appends to the same list, so its numbers go on after those of SET. Raising n from 5 to
    // 6 where the key id is 1 puts 6 at $1, then 1 at $2 and 5 at $3.
    const QString where = match(fields, original, changing, int(values.size()) + 1, values);
    return storedRow(fields, changed,
                     QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(qualified(), columns.join(QLatin1String(", ")), where),
                     values);
}

void PgWriter::deleteRow(const std::vector<FieldInfo> &fields, const std::vector<QVariant> &original)
{
    QVariantList values;
    // There is no SET part, so the condition's numbers start at 1.
    const QString where = match(fields, original, {}, 1, values);
    const ResultSet result = session()->native(
        QStringLiteral("DELETE FROM %1 WHERE %2 RETURNING 1").arg(qualified(), where), values);
    // RETURNING 1 gives a row for a deleted row, so an empty result means the condition found
    // none.
    if (result.rows.empty()) throw rowNotFound();
}

} // namespace server
