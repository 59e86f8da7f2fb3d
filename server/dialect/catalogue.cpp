/*
 * Builds a case-insensitive index of tables and views with the kind of each column, plus a
 * fingerprint of the whole. The contents come either from a live connection's main schema or from
 * prepared column rows; both routes fill a Table, pass it to file(), and finish with
 * sealFingerprint(). file() adds to the lookup hash and to an ordered listing, and sealing hashes
 * that listing and discards it, so it must come after the last file(). Lookups then work on the
 * finished, const object.
 */
#include "server/dialect/catalogue.h"

#include "server/dialect/dialect.h"

#include "platform/database/sql_words.h"

#include <sqlite3.h>

#include <QCryptographicHash>

#include <algorithm>
#include <map>

namespace server::dialect {

namespace {

QString columnText(sqlite3_stmt *stmt, int column)
{
    // The text is fetched before its byte count, since sqlite3_column_bytes() reports the length
    // of the UTF-8 form only once that conversion has been made. With an explicit length, embedded
    // zero characters survive.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

// Calls `row` with each row of a query (none when it cannot be read).
template <typename F> void eachRow(sqlite3 *db, const QString &sql, F &&row)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // A failure to prepare or to step is not reported; the caller simply sees fewer rows or none.
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            row(stmt);
    sqlite3_finalize(stmt);
}

// The kind of a column from its declared type and collation. Money and
// dates are read as the engine reads a declared type when it types a result
// column (MONEY before DATE and TIME); text is SQLite's rule for a declared
// type that gives text affinity.
ColumnKind kindOf(const char *declared, const char *collation)
{
    const QString d = QString::fromUtf8(declared ? declared : "").toUpper();
    if (d.contains(QLatin1String("MONEY"))) return ColumnKind::Money;
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME"))) return ColumnKind::DateTime;
    // "VARCHAR(20)" under RADCI passes here and becomes Collated; under another collation it falls
    // through to Other. A type containing INT is excluded first, as SQLite gives it integer
    // affinity.
    const bool text = !d.contains(QLatin1String("INT")) &&
                      (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) ||
                       d.contains(QLatin1String("TEXT")));
    if (text && collation && qstricmp(collation, "RADCI") == 0) return ColumnKind::Collated;
    return ColumnKind::Other;
}

// Resolves a real table's column by name. SQLite reports an error for a view or a missing column,
// which gives Unknown instead of a guess.
ColumnKind kindOfColumn(sqlite3 *db, const QByteArray &schema, const QByteArray &table,
                        const QByteArray &column)
{
    const char *declared = nullptr;
    const char *collation = nullptr;
    if (sqlite3_table_column_metadata(db, schema.constData(), table.constData(), column.constData(),
                                      &declared, &collation, nullptr, nullptr, nullptr) != SQLITE_OK)
        return ColumnKind::Unknown;
    return kindOf(declared, collation);
}

// Always returns a value, even with no columns; the optional is there so that addObjects() can
// choose between this and viewColumns() in one expression.
std::optional<Catalogue::Table> tableColumns(sqlite3 *db, const QString &schema, const QString &table)
{
    Catalogue::Table columns;
    eachRow(db, QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(quotedName(schema), quotedName(table)),
            [&](sqlite3_stmt *stmt) {
                const QString name = columnText(stmt, 1);
                columns.add(name, kindOfColumn(db, schema.toUtf8(), table.toUtf8(), name.toUtf8()));
            });
    return columns;
}

// A view's column has the kind of the table column it shows; one it computes
// is of unknown kind. A compound view's columns are its first part's, as
// SQLite takes them. A view that cannot be read is not known at all.
std::optional<Catalogue::Table> viewColumns(sqlite3 *db, const QString &schema, const QString &view)
{
    const QByteArray sql =
        QStringLiteral("SELECT * FROM %1.%2").arg(quotedName(schema), quotedName(view)).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // The statement is compiled but never stepped: the column names and their origins are known
    // once it is prepared.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return std::nullopt;
    }
    Catalogue::Table columns;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const char *originSchema = sqlite3_column_database_name(stmt, i);
        const char *originTable = sqlite3_column_table_name(stmt, i);
        const char *originColumn = sqlite3_column_origin_name(stmt, i);
        // The name is the one the view shows, while the kind comes from the origin column, so a
        // renamed column keeps its kind. SQLite gives null origin names for an expression, hence
        // Unknown.
        columns.add(QString::fromUtf8(sqlite3_column_name(stmt, i)),
                    originSchema && originTable && originColumn
                        ? kindOfColumn(db, originSchema, originTable, originColumn)
                        : ColumnKind::Unknown);
    }
    sqlite3_finalize(stmt);
    return columns;
}

} // namespace

void Catalogue::Table::add(const QString &name, ColumnKind kind, bool leadsKey, bool startIndexed)
{
    // The position is taken before the push, so it is the index the new column is about to get.
    // Storing an index rather than a pointer keeps the entry valid when the vector grows.
    byName_.insert(name.toLower(), int(columns_.size())); // the first of a name stays
    columns_.push_back({name, kind, leadsKey, startIndexed});
}

std::optional<ColumnKind> Catalogue::Table::kind(const QString &name) const
{
    const auto it = byName_.constFind(name.toLower());
    // No value means there is no such column, which is different from a column that exists with
    // kind Unknown.
    if (it == byName_.constEnd()) return std::nullopt;
    return columns_[std::size_t(*it)].kind;
}

// False both for a column that does not lead a key and for a name the table does not have; use
// kind() to tell them apart.
bool Catalogue::Table::leadsKey(const QString &name) const
{
    const auto it = byName_.constFind(name.toLower());
    return it != byName_.constEnd() && columns_[std::size_t(*it)].leadsKey;
}

bool Catalogue::Table::startIndexed(const QString &name) const
{
    const auto it = byName_.constFind(name.toLower());
    return it != byName_.constEnd() && columns_[std::size_t(*it)].startIndexed;
}

// Reads only the main schema, where the database is part of each object's stored name;
// splitStoredName() takes the two apart.
void Catalogue::addObjects(sqlite3 *db)
{
    struct Object {
        QString stored;
        bool isView = false, compound = false;
    };
    // Collected in full before any columns are read, so the listing query is closed when the
    // per-object statements run.
    std::vector<Object> objects;
    eachRow(db,
            QStringLiteral("SELECT name, type, sql FROM main.sqlite_master WHERE type IN ('table', 'view') "
                           "AND name NOT LIKE 'sqlite_%' ORDER BY name"),
            [&](sqlite3_stmt *stmt) {
                const bool isView = columnText(stmt, 1) == QLatin1String("view");
                objects.push_back(
                    {columnText(stmt, 0), isView,
                     isView && columnText(stmt, 2).contains(QLatin1String("UNION"), Qt::CaseInsensitive)});
            });
    const QString schema = QStringLiteral("main");
    for (const auto &[stored, isView, compound] : objects) {
        auto columns = isView ? viewColumns(db, schema, stored) : tableColumns(db, schema, stored);
        // A view that cannot be prepared is left out altogether, so table() answers nullptr for it
        // rather than an empty set of columns.
        if (!columns) continue;
        columns->setCompound(compound);
        const auto [database, name] = splitStoredName(stored);
        file(database, name, std::move(*columns));
    }
    sealFingerprint();
}

void Catalogue::file(const QString &database, const QString &name, Table columns)
{
    // Listed in the server's order of databases, each database's by name.
    QStringList described;
    // A column "Name" that leads a key and is start-indexed is described as "Name=", its kind's
    // number, then "ks". Because the number goes into the fingerprint, renumbering ColumnKind
    // changes the fingerprint of unchanged tables.
    for (const Column &c : columns.columns())
        described << QStringLiteral("%1=%2%3%4")
                         .arg(c.name)
                         .arg(int(c.kind))
                         .arg(QLatin1String(c.leadsKey ? "k" : ""), QLatin1String(c.startIndexed ? "s" : ""));
    // A view's queries too: a statement written through them is written
    // again when they change.
    QString listed = QStringLiteral("%1.%2(%3)").arg(database, name, described.join(QLatin1Char(',')));
    for (const QString &part : columns.parts())
        listed += QStringLiteral(" UNION ALL ") + part;
    // Has to be complete before the next line, which moves columns away. The key sorts by database
    // position, then lower-case name, so the fingerprint does not depend on the order in which
    // tables were filed.
    listing_[{int(databaseNames().indexOf(database)), name.toLower()}] = listed;
    tables_.insert((database + QLatin1Char('.') + name).toLower(), std::move(columns));
}

void Catalogue::sealFingerprint()
{
    QStringList lines;
    for (const auto &entry : listing_)
        lines << entry.second;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Lower-casing matches the case-insensitive lookup: renaming "Exam" to "EXAM" leaves the
    // fingerprint as it was.
    hash.addData(lines.join(QLatin1Char('\n')).toLower().toUtf8());
    fingerprint_ = QString::fromLatin1(hash.result().toHex());
    // The listing serves only the hash. Sealing again without filing anew would hash an empty text
    // and overwrite the real fingerprint.
    listing_.clear();
}

std::shared_ptr<const Catalogue> Catalogue::fromColumns(const std::vector<ColumnRow> &rows)
{
    auto catalogue = std::make_shared<Catalogue>();
    std::map<std::pair<QString, QString>, Table> tables;
    for (const ColumnRow &row : rows) {
        // Rows are grouped by the exact spelling of database and table, so all rows of one table
        // must spell them alike. They need not be adjacent, but their order becomes the column
        // order.
        Table &table = tables[{row.database, row.table}];
        table.add(row.column, row.kind, row.leadsKey, row.startIndexed);
        // A row without a definition leaves the flag and parts alone, so one row carrying it is
        // enough for a view.
        if (row.viewDefinition.isEmpty()) continue;
        std::vector<QString> parts = unionAllParts(row.viewDefinition);
        // Must be read before the next line moves parts out. Here a view counts as compound only
        // if it splits cleanly into UNION ALL parts.
        table.setCompound(!parts.empty());
        table.setParts(std::move(parts));
    }
    for (auto &[key, columns] : tables)
        catalogue->file(key.first, key.second, std::move(columns));
    catalogue->sealFingerprint();
    return catalogue;
}

// Splits a query into the selects that a top-level UNION ALL joins, or returns nothing if it is
// not purely such a chain. For "SELECT a FROM x UNION ALL SELECT a FROM y", UNION starts at 16, so
// the first part is characters 0 to 15, trimmed; the second begins after ALL.
std::vector<QString> Catalogue::unionAllParts(const QString &definition)
{
    QString text = definition.trimmed();
    // Done before the words are located, because their positions index into this text. Left in,
    // the semicolon would end up in the last part.
    if (text.endsWith(QLatin1Char(';'))) text.chop(1);
    // The words at the top level of the text (outside parentheses, quoted
    // texts and names, and comments).
    const std::vector<platform::SqlWord> words = platform::SqlOuterWords(text).words;
    std::vector<QString> parts;
    qsizetype start = 0;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const QString &w = words[k].upper;
        // ORDER BY, LIMIT and the like apply to the combined result, and INTERSECT and EXCEPT
        // compare whole sets, so no part could stand alone. Parts already collected are dropped
        // too.
        if (w == QLatin1String("INTERSECT") || w == QLatin1String("EXCEPT") || w == QLatin1String("ORDER") ||
            w == QLatin1String("LIMIT") || w == QLatin1String("OFFSET") || w == QLatin1String("FETCH"))
            return {};
        if (w != QLatin1String("UNION")) continue;
        // A plain UNION removes duplicates across its parts, so they cannot be treated as
        // independent queries.
        if (k + 1 >= words.size() || words[k + 1].upper != QLatin1String("ALL")) return {};
        parts.push_back(text.mid(start, words[k].start - start).trimmed());
        start = words[k + 1].end;
        // Steps over ALL, which has just been consumed with its UNION.
        ++k;
    }
    // A single select yields an empty list, not a list of one; fromColumns() relies on this to
    // tell compound views.
    if (parts.empty()) return {};
    parts.push_back(text.mid(start).trimmed());
    return parts;
}

std::shared_ptr<const Catalogue> Catalogue::learn(sqlite3 *db)
{
    auto catalogue = std::make_shared<Catalogue>();
    // An unreadable schema is not an error here: it gives an empty catalogue whose fingerprint is
    // still set.
    catalogue->addObjects(db);
    return catalogue;
}

// The result points into tables_ and lives as long as the catalogue. An explicit database is
// looked up exactly, with no fallback to the others.
const Catalogue::Table *Catalogue::table(const QString &database, const QString &name) const
{
    const QString lower = name.toLower();
    if (!database.isEmpty()) {
        auto it = tables_.constFind(database.toLower() + QLatin1Char('.') + lower);
        return it == tables_.constEnd() ? nullptr : &*it;
    }
    // RADIOLOGY's own first; else the one database that has it (a name two
    // other databases share is not placed).
    const Table *found = nullptr;
    for (const QString &db : databaseNames()) {
        auto it = tables_.constFind(db.toLower() + QLatin1Char('.') + lower);
        if (it == tables_.constEnd()) continue;
        if (db == QLatin1String("RADIOLOGY")) return &*it;
        // A second holder ends the search, so RADIOLOGY's precedence depends on databaseNames()
        // listing it ahead of that point.
        if (found) return nullptr;
        found = &*it;
    }
    return found;
}

} // namespace server::dialect
