/*
 * Derives, from the tables a database holds, the triggers that keep date and money columns in one
 * stored form and the UPDATE statements that bring older rows to it. The constructor only builds
 * SQL text from the schema; installed compares the trigger text with sqlite_master, and install
 * runs it all in the order remove, rewrite, create. The object therefore describes the schema as
 * it was at construction and has to be built again after tables change. A separate scan looks
 * through the money columns for amounts out of range and stops at the first one. Both work from
 * the same list of tables and declared types.
 */
#include "server/engine/stored_forms.h"

#include "server/dialect/dialect.h"
#include "server/engine/values.h"

#include <sqlite3.h>

#include <QStringList>

#include <vector>

namespace server::engine {

namespace {

using dialect::quotedName;

// NULL gives a null QString. The text pointer is fetched before the byte count, so the count is
// that of the UTF-8 form.
QString text(sqlite3_stmt *stmt, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt, column)) : QString();
}

// Trigger names of the rule, old and new.
constexpr const char *kTriggerPattern = "rad_dt_%";

// A table of the stored rows (neither SQLite's own nor the engine's rad_
// ones), with its columns in order, each with the type its declaration gives.
struct StoredTable {
    QString name;
    bool withoutRowid = false;
    std::vector<std::pair<QString, platform::FieldType>> columns;
};

std::vector<StoredTable> storedTables(sqlite3 *db)
{
    std::vector<StoredTable> tables;
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
            "AND name NOT LIKE 'rad_%' ORDER BY name",
            -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            tables.push_back({text(stmt, 0),
                              text(stmt, 1).contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive),
                              {}});
        sqlite3_finalize(stmt);
    }
    for (StoredTable &table : tables) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray info = "PRAGMA table_info(" + quotedName(table.name).toUtf8() + ")";
        sqlite3_prepare_v2(db, info.constData(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QByteArray declared = text(stmt, 2).toUtf8();
            // In table_info's result, column 1 is the name and column 2 the declared type.
            // fieldTypeOfDeclared gives the same type that reading the column by its declaration
            // would use.
            table.columns.emplace_back(text(stmt, 1), fieldTypeOfDeclared(declared.constData()));
        }
        sqlite3_finalize(stmt);
    }
    return tables;
}

void run(sqlite3 *db, const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    char *message = nullptr;
    const int rc = sqlite3_exec(db, utf8.constData(), nullptr, nullptr, &message);
    // sqliteError takes its message from the connection, so this copy can go at once; sqlite3_free
    // accepts null.
    sqlite3_free(message);
    if (rc != SQLITE_OK) throw sqliteError(db, rc, sql);
}

} // namespace

StoredForms::StoredForms(sqlite3 *db)
{
    for (const StoredTable &stored : storedTables(db)) {
        // The trigger body finds its row by rowid, which such a table does not have.
        if (stored.withoutRowid) continue;
        const QString &table = stored.name;
        QStringList differs, differsLeniently, sets, setsLeniently, names;
        for (const auto &column : stored.columns) {
            const platform::FieldType type = column.second;
            if (type != platform::FieldType::DateTime && type != platform::FieldType::Currency) continue;
            const QString q = quotedName(column.first);
            // A DATETIME column has numeric affinity: 'yyyymmdd' arrives as
            // an integer, which is read back as the text it was written as.
            const auto form = [&](const QString &value, const char *lenient) {
                // The lenient argument is either nothing or ", 1", so it adds a second argument to
                // the call without a separate template.
                if (type == platform::FieldType::Currency)
                    return QStringLiteral("%1(%2%3)")
                        .arg(QLatin1String(dialect::kNormaliseMoneyFunction), value, QLatin1String(lenient));
                return QStringLiteral(
                           "%1(CASE WHEN typeof(%2) = 'integer' THEN CAST(%2 AS TEXT) ELSE %2 END%3)")
                    .arg(QLatin1String(dialect::kNormaliseDateFunction), value, QLatin1String(lenient));
            };
            // Compared byte for byte: under the column's date collation two
            // forms of one date-time would count as the same.
            differs << QStringLiteral("new.%1 COLLATE BINARY IS NOT %2")
                           .arg(q, form(QStringLiteral("new.") + q, ""));
            // Rows already stored go through the two-argument call, while the triggers use the
            // call with one argument. IS NOT treats NULL as an ordinary value, so the comparison
            // gives true or false rather than NULL.
            differsLeniently << QStringLiteral("%1 COLLATE BINARY IS NOT %2").arg(q, form(q, ", 1"));
            sets << QStringLiteral("%1 = %2").arg(q, form(q, ""));
            setsLeniently << QStringLiteral("%1 = %2").arg(q, form(q, ", 1"));
            names << q;
        }
        // A table without date or money columns gets neither triggers nor a rewrite; the WHEN and
        // SET lists below are thus never empty.
        if (names.isEmpty()) continue;
        // The UPDATE in this body can itself fire the table's update trigger. The WHEN test ends
        // that, as long as normalising a value already in its stored form returns it unchanged.
        // All placeholders are filled by one arg call, so a "%1" inside a column name is not
        // replaced a second time.
        const QString body =
            QStringLiteral(" WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = new.rowid; END")
                .arg(differs.join(QLatin1String(" OR ")), quotedName(table), sets.join(QLatin1String(", ")));
        const QString insertName = QLatin1String("rad_dt_i_") + table;
        const QString updateName = QLatin1String("rad_dt_u_") + table;
        // installed compares this text with what sqlite_master keeps. A change here, even of
        // spacing, makes databases holding the earlier text count as not installed.
        triggers_[insertName] = QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2")
                                    .arg(quotedName(insertName), quotedName(table)) +
                                body;
        // UPDATE OF limits the trigger to statements that set one of these columns; other updates
        // do not pay for the test.
        triggers_[updateName] =
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3")
                .arg(quotedName(updateName), names.join(QLatin1String(", ")), quotedName(table)) +
            body;
        rewrites_[table] = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                               .arg(quotedName(table), setsLeniently.join(QLatin1String(", ")),
                                    differsLeniently.join(QLatin1String(" OR ")));
    }
}

bool StoredForms::installed(sqlite3 *db) const
{
    // Comparing whole maps catches a missing trigger, a left-over one and one whose text differs.
    // A database with no such triggers and no table needing them counts as installed.
    std::map<QString, QString> present;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name LIKE ?1", -1,
                       &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, kTriggerPattern, -1, SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        present[text(stmt, 0)] = text(stmt, 1);
    sqlite3_finalize(stmt);
    return present == triggers_;
}

void StoredForms::install(sqlite3 *db, const std::function<void(int)> &progress) const
{
    remove(db);
    // Rows first, with no rule in place: a value that is no date or no
    // amount stays as it was instead of stopping the upgrade.
    std::size_t done = 0;
    // Starts below any percentage, so that a first value of 0 is still reported.
    int told = -1;
    for (const auto &[table, rewrite] : rewrites_) {
        run(db, rewrite);
        // done is raised before the division: three tables give 33, 66 and 100. With 250 tables
        // the first two both give 0, and the second is not reported again.
        const int percent = int(100 * ++done / rewrites_.size());
        if (progress && percent != told) progress(told = percent);
    }
    for (const auto &[name, create] : triggers_)
        run(db, create);
}

void StoredForms::remove(sqlite3 *db)
{
    // The names are collected and the statement finalised before the first DROP, so no read of
    // sqlite_master is open while the schema changes.
    QStringList drops;
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE ?1", -1,
                           &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, kTriggerPattern, -1, SQLITE_STATIC);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            drops << QStringLiteral("DROP TRIGGER %1").arg(quotedName(text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    for (const QString &drop : drops)
        run(db, drop);
}

void refuseAmountsPastMoney(sqlite3 *db, const std::function<void(int)> &progress)
{
    // Each table's MONEY columns, by the type its columns declare.
    std::vector<std::pair<QString, QStringList>> tables;
    for (const StoredTable &stored : storedTables(db)) {
        QStringList columns;
        for (const auto &[column, type] : stored.columns)
            if (type == platform::FieldType::Currency) columns << column;
        tables.emplace_back(stored.name, columns);
    }
    // Without this a table lacking MONEY columns would produce a SELECT with an empty list. It
    // also makes the percentage count only the tables that are read.
    std::erase_if(tables, [](const auto &t) { return t.second.isEmpty(); });
    std::size_t done = 0;
    int told = -1;
    for (const auto &[table, columns] : tables) {
        // One read of the table for all its columns; the column is named
        // once one is found.
        QStringList past;
        for (const QString &column : columns)
            past << QStringLiteral("%1(%2)").arg(QLatin1String(dialect::kMoneyPastRangeFunction),
                                                 quotedName(column));
        // The same expressions stand in the result and in the WHERE, so the one row returned also
        // tells which column matched.
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
                .arg(past.join(QLatin1String(", ")), quotedName(table), past.join(QLatin1String(" OR ")));
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        int rc = sqlite3_prepare_v2(db, utf8.constData(), -1, &stmt, nullptr);
        QString found;
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // Result column i belongs to columns[i]: for columns A and B, a row of 0 and 1 names
            // B. If several are past the range, the first in table order is named.
            for (int i = 0; i < columns.size() && found.isEmpty(); ++i)
                if (sqlite3_column_int(stmt, i)) found = columns[i];
            rc = SQLITE_OK;
        }
        // No row means that no amount is out of range, which is success just as a found row is;
        // what remains is a real error.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) throw sqliteError(db, rc, sql);
        if (!found.isEmpty()) {
            const auto [database, name] = dialect::splitStoredName(table);
            throw platform::DbError(
                8115, QStringLiteral("Arithmetic overflow error converting expression to data type money. "
                                     "%1.%2.%3 holds an amount beyond money's range; correct it, then start "
                                     "the upgrade again.")
                          .arg(database, name, found));
        }
        const int percent = int(100 * ++done / tables.size());
        if (progress && percent != told) progress(told = percent);
    }
}

} // namespace server::engine
