/*
 * Builds an in-memory map from database and table names to ordered column lists, each column
 * tagged by whether it holds text under the RADCI collation. Data flows from sqlite_master to a
 * per-table or per-view column reader, and from there into two hashes: one keyed by the full name,
 * one giving the databases that hold a bare name. Both builders return the result as const, so
 * lookups can hand out pointers into it. A thread-local pointer, set and restored by a scope
 * object, selects the catalog in force on the current thread.
 */
#include "server/dialect/catalog.h"

#include <sqlite3.h>

#include <atomic>

namespace server::dialect {

namespace {

// Every insert and lookup goes through this one spelling, which makes names case-insensitive:
// "Radiology" and "Exam" give "RADIOLOGY.EXAM".
QString key(const QString &database, const QString &table)
{
    return (database + QLatin1Char('.') + table).toUpper();
}

QString quotedName(const QString &name)
{
    QString s = name;
    // Doubling an inner quote keeps it part of the identifier: a"b becomes "a""b".
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString textOf(sqlite3_stmt *stmt, int column)
{
    // SQLite's buffer lasts only until the statement moves on or is finalized, so the text is
    // copied here. SQL NULL comes back as a null QString.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return p ? QString::fromUtf8(p) : QString();
}

// SQLite's rule for a declared type that gives a column text affinity.
bool textAffinity(const char *declared)
{
    const QString d = QString::fromUtf8(declared ? declared : "").toUpper();
    // INT is tested first because it outranks the text words in SQLite's rule: "CHARINT" has
    // integer affinity, not text.
    if (d.contains(QLatin1String("INT"))) return false;
    return d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) ||
           d.contains(QLatin1String("TEXT"));
}

ColumnKind kindOfColumn(sqlite3 *db, const QByteArray &database, const QByteArray &table,
                        const QByteArray &column)
{
    const char *declared = nullptr;
    const char *collation = nullptr;
    if (sqlite3_table_column_metadata(db, database.constData(), table.constData(), column.constData(),
                                      &declared, &collation, nullptr, nullptr, nullptr) != SQLITE_OK)
        return ColumnKind::Unknown;
    // Both conditions must hold, so a TEXT column under another collation such as BINARY is Other,
    // not Unknown.
    if (textAffinity(declared) && collation && qstricmp(collation, "RADCI") == 0) return ColumnKind::Collated;
    return ColumnKind::Other;
}

// Calls `row` with each row of a query (none when it cannot be read).
template <typename F> void eachRow(sqlite3 *db, const QString &sql, F &&row)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            row(stmt);
    // Also reached when preparing failed; stmt is then null and finalizing it does nothing. An
    // error during stepping ends the loop just as the last row does.
    sqlite3_finalize(stmt);
}

std::vector<std::pair<QString, QString>> objectsOf(sqlite3 *db, const QString &database)
{
    // The names are copied into a list first, so this query is finished before the column readers
    // start their own on the same connection.
    std::vector<std::pair<QString, QString>> out;
    eachRow(
        db,
        QStringLiteral("SELECT name, type FROM %1.sqlite_master WHERE type IN ('table', 'view') AND name NOT "
                       "LIKE 'sqlite_%'")
            .arg(quotedName(database)),
        [&](sqlite3_stmt *stmt) { out.emplace_back(textOf(stmt, 0), textOf(stmt, 1)); });
    return out;
}

Catalog::Columns tableColumns(sqlite3 *db, const QString &database, const QString &table)
{
    Catalog::Columns columns;
    // The two-argument arg() fills both places in one pass, so a "%2" inside a database name is
    // not taken for a placeholder. Unlike table_info, table_xinfo also lists hidden and generated
    // columns.
    eachRow(db, QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(quotedName(database), quotedName(table)),
            [&](sqlite3_stmt *stmt) {
                const QString name = textOf(stmt, 1);
                columns.emplace_back(name,
                                     kindOfColumn(db, database.toUtf8(), table.toUtf8(), name.toUtf8()));
            });
    return columns;
}

// A view's column is known when it is a column of a table as it stands; a
// compound view's columns are those of its first part, as SQLite takes them.
Catalog::Columns viewColumns(sqlite3 *db, const QString &database, const QString &view)
{
    Catalog::Columns columns;
    const QByteArray sql =
        QStringLiteral("SELECT * FROM %1.%2").arg(quotedName(database), quotedName(view)).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // Preparing is enough to learn the columns and their origins; the view is never stepped, so
    // its size does not matter. If preparing fails, the list stays empty.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const char *originDb = sqlite3_column_database_name(stmt, i);
            const char *originTable = sqlite3_column_table_name(stmt, i);
            const char *originColumn = sqlite3_column_origin_name(stmt, i);
            // The origin names are null for a computed column, which therefore stays Unknown.
            const ColumnKind kind = originDb && originTable && originColumn
                                        ? kindOfColumn(db, originDb, originTable, originColumn)
                                        : ColumnKind::Unknown;
            columns.emplace_back(QString::fromUtf8(sqlite3_column_name(stmt, i)), kind);
        }
    }
    sqlite3_finalize(stmt);
    return columns;
}

// Atomic so that catalogs built at the same time on different threads still get distinct ids.
std::atomic<quint64> nextId{1};

// Not owned: whoever installs a catalog must keep it alive while it is current. Each thread starts
// with none.
thread_local const Catalog *inUse = nullptr;

} // namespace

Catalog::Catalog() : id_(nextId++) {}

std::shared_ptr<const Catalog> Catalog::read(sqlite3 *db, const QStringList &databases)
{
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    std::shared_ptr<Catalog> catalog(new Catalog);
    for (const QString &database : databases)
        for (const auto &[name, type] : objectsOf(db, database)) {
            Columns columns = type == QLatin1String("view") ? viewColumns(db, database, name)
                                                            : tableColumns(db, database, name);
            catalog->tables_.insert(key(database, name), std::move(columns));
            // A name present in two databases gets two entries here, which is how table() notices
            // that an unqualified name is ambiguous.
            catalog->databasesOf_[name.toUpper()] << database.toUpper();
        }
    return catalog;
}

std::shared_ptr<const Catalog> Catalog::of(const QHash<QString, Columns> &tables)
{
    std::shared_ptr<Catalog> catalog(new Catalog);
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QString database = it.key().section(QLatin1Char('.'), 0, 0);
        // Only the first dot separates: "RADIOLOGY.a.b" gives database "RADIOLOGY" and table
        // "a.b".
        const QString table = it.key().section(QLatin1Char('.'), 1);
        catalog->tables_.insert(key(database, table), it.value());
        catalog->databasesOf_[table.toUpper()] << database.toUpper();
    }
    return catalog;
}

const Catalog::Columns *Catalog::table(const QString &database, const QString &table) const
{
    QString db = database;
    if (db.isEmpty()) {
        const QStringList holders = databasesOf_.value(table.toUpper());
        // This comparison is case-sensitive and works because the holders were stored in upper
        // case. Without RADIOLOGY among them, a single holder is taken and two or more give
        // nullptr.
        if (holders.contains(QLatin1String("RADIOLOGY")))
            db = QStringLiteral("RADIOLOGY");
        else if (holders.size() == 1)
            db = holders.front();
        else
            return nullptr;
    }
    const auto it = tables_.constFind(key(db, table));
    // The pointer leads into tables_, so it is valid only as long as the caller keeps this catalog
    // alive.
    return it == tables_.constEnd() ? nullptr : &it.value();
}

// Scopes nest: with A in use, constructing one for B saves A, and destroying it brings A back.
// They must therefore end in reverse order, on the thread that created them. A null catalog is
// accepted and leaves none in use for the scope.
CatalogInUse::CatalogInUse(const Catalog *catalog) : previous_(inUse)
{
    inUse = catalog;
}

CatalogInUse::~CatalogInUse()
{
    inUse = previous_;
}

const Catalog *CatalogInUse::current()
{
    return inUse;
}

} // namespace server::dialect
