/*
 * Turns an edited recordset row into one SQLite INSERT, UPDATE or DELETE. The constructor looks up
 * the table's primary key, which match later uses to build a condition from the values first read.
 * writeRow takes empty original values as a new row and otherwise sets the columns that differ,
 * then reread fetches the stored row by its rowid. An update or delete that touches no row raises
 * the rowNotFound error.
 */
#include "server/connection/embedded_writer.h"

#include "server/connection/connection_support.h"
#include "server/dialect/dialect.h"

namespace server {

using namespace platform;
using namespace connection_support;

EmbeddedWriter::EmbeddedWriter(std::weak_ptr<server::Session> session, QString database, QString table)
    : session_(std::move(session)), database_(std::move(database)), table_(std::move(table))
{
    // The parameter hides the method of the same name, hence this->. It throws when the session is
    // already gone, so construction can fail too.
    auto s = this->session();
    const bool ofServer = !server::dialect::canonicalDatabase(database_).isEmpty();
    auto info = s->prepareNative(
        ofServer ? QStringLiteral("PRAGMA table_info(%1)").arg(qualified())
                 : QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoted(database_), quoted(table_)));
    std::vector<std::pair<int, QString>> keys;
    // Column 5 of table_info is 0 outside the key and otherwise the column's place in it, from 1;
    // column 1 is the name.
    while (info->step())
        if (info->value(5).toInt() > 0) keys.emplace_back(info->value(5).toInt(), info->value(1).toString());
    std::sort(keys.begin(), keys.end());
    for (const auto &k : keys)
        primaryKey_ << k.second;
}

std::shared_ptr<server::Session> EmbeddedWriter::session() const
{
    // The shared pointer keeps the session alive for the caller's whole operation, even if the
    // connection lets go of it meanwhile.
    auto s = session_.lock();
    if (!s) throw DbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    return s;
}

QString EmbeddedWriter::qualified() const
{
    // A server database's table under its stored name; a temporary table
    // in its own schema.
    if (server::dialect::canonicalDatabase(database_).isEmpty())
        return quoted(database_) + QLatin1Char('.') + quoted(table_);
    return server::dialect::storedNameSql(database_, table_, true);
}

EmbeddedWriter::Match EmbeddedWriter::match(const std::vector<FieldInfo> &fields,
                                            const std::vector<QVariant> &original,
                                            const std::vector<bool> &changing) const
{
    // By the primary key and the values about to change when the recordset
    // has the key, else by every value read: a row someone else changed
    // since it was read is not found, so that neither change is lost (two
    // clerks bumping the same counter row).
    QStringList conditions;
    QVariantList values;
    auto fieldOf = [&](const QString &column) {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].baseColumn.compare(column, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    };
    bool byKey = !primaryKey_.isEmpty();
    for (const QString &k : primaryKey_)
        byKey = byKey && fieldOf(k) >= 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldInfo &f = fields[i];
        if (f.baseColumn.isEmpty() || f.type == FieldType::Binary) continue;
        // deleteRow passes an empty list, so the size is checked before the index; with a usable
        // key, a delete compares the key columns alone.
        if (byKey && !primaryKey_.contains(f.baseColumn, Qt::CaseInsensitive) &&
            !(i < changing.size() && changing[i]))
            continue;
        const QVariant &v = original[i];
        // In SQL "= NULL" is never true, so a null needs its own test and adds no value to bind.
        if (valueIsNull(v)) {
            conditions << quoted(f.baseColumn) + QStringLiteral(" IS NULL");
        } else if (approximate(v)) {
            // With 12.34 read, a stored 12.34000001 still fits, while 12.3401 is 0.0001 away and
            // does not.
            conditions << QStringLiteral("abs(%1 - ?) < 0.00005").arg(quoted(f.baseColumn));
            values << v;
        } else {
            conditions << quoted(f.baseColumn) + QStringLiteral(" = ?");
            values << v;
        }
    }
    Match m;
    // Without a key, several rows may hold the same values; the inner LIMIT 1 picks one, so a
    // single row is changed or deleted.
    m.where = QStringLiteral("rowid = (SELECT rowid FROM %1%2 LIMIT 1)")
                  .arg(qualified(), conditions.isEmpty() ? QString()
                                                         : QStringLiteral(" WHERE ") +
                                                               conditions.join(QLatin1String(" AND ")));
    m.values = values;
    return m;
}

// Runs a statement ending in RETURNING rowid; -1 when it touched no row.
qlonglong EmbeddedWriter::runReturningRowid(server::Session &session, const QString &sql,
                                            const QVariantList &values) const
{
    auto stmt = session.prepareNative(sql, {database_});
    for (int i = 0; i < values.size(); ++i)
        stmt->bind(i + 1, values.at(i));
    qlonglong rowid = -1;
    while (stmt->step())
        rowid = stmt->value(0).toLongLong();
    return rowid;
}

std::vector<QVariant> EmbeddedWriter::reread(server::Session &session, const std::vector<FieldInfo> &fields,
                                             const std::vector<QVariant> &values, qlonglong rowid)
{
    QStringList columns;
    std::vector<int> positions;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].baseColumn.isEmpty()) continue;
        columns << quoted(fields[i].baseColumn);
        positions.push_back(int(i));
    }
    // Starting from the caller's values lets fields without a column keep theirs, while defaults
    // and conversions show as stored.
    std::vector<QVariant> row = values;
    if (columns.isEmpty()) return row;
    auto stmt = session.prepareNative(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                          .arg(columns.join(QLatin1String(", ")), qualified()),
                                      {database_});
    stmt->bind(1, rowid);
    if (!stmt->step()) throw rowNotFound();
    for (size_t c = 0; c < positions.size(); ++c)
        row[size_t(positions[c])] = stmt->value(int(c));
    return row;
}

std::vector<QVariant> EmbeddedWriter::writeRow(const std::vector<FieldInfo> &fields,
                                               const std::vector<QVariant> &original,
                                               const std::vector<QVariant> &changed)
{
    refuseHalfCharacters(changed);
    auto s = session();
    QStringList columns;
    QVariantList values;
    if (original.empty()) {
        for (size_t i = 0; i < fields.size(); ++i) {
            // A null is left out so that the column's default can apply; reread then brings that
            // default into the recordset.
            if (fields[i].baseColumn.isEmpty() || valueIsNull(changed[i])) continue;
            columns << quoted(fields[i].baseColumn);
            values << changed[i];
        }
        const QString sql =
            columns.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(qualified())
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(qualified(), columns.join(QLatin1String(", ")),
                           QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", ")));
        s->prepareNative(sql, {database_})->run(values);
        // This must follow the insert on the same session before another insert, because SQLite
        // keeps just the latest rowid of a connection.
        auto last = s->prepareNative(QStringLiteral("SELECT last_insert_rowid()"), {});
        last->step();
        return reread(*s, fields, changed, last->value(0).toLongLong());
    }
    std::vector<bool> changing(fields.size(), false);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].baseColumn.isEmpty() || sameValue(original[i], changed[i])) continue;
        columns << quoted(fields[i].baseColumn) + QStringLiteral(" = ?");
        values << changed[i];
        changing[i] = true;
    }
    // Nothing differs, so no statement runs and the row is not looked for.
    if (columns.isEmpty()) return changed;
    // One statement finds and changes the row, so nothing comes in between.
    const Match m = match(fields, original, changing);
    // The SET placeholders come first in the text, so their values are bound first: raising n from
    // 5 to 6 where the key id is 1 binds 6, 1, 5. RETURNING gives the rowid after the update,
    // which differs from the old one when an INTEGER PRIMARY KEY was changed.
    const qlonglong rowid =
        runReturningRowid(*s,
                          QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING rowid")
                              .arg(qualified(), columns.join(QLatin1String(", ")), m.where),
                          values + m.values);
    if (rowid < 0) throw rowNotFound();
    return reread(*s, fields, changed, rowid);
}

void EmbeddedWriter::deleteRow(const std::vector<FieldInfo> &fields, const std::vector<QVariant> &original)
{
    auto s = session();
    const Match m = match(fields, original, {});
    if (runReturningRowid(*s,
                          QStringLiteral("DELETE FROM %1 WHERE %2 RETURNING rowid").arg(qualified(), m.where),
                          m.values) < 0)
        throw rowNotFound();
}

} // namespace server
