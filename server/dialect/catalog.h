#pragma once
// What the dialect knows of the server's tables when it translates: which
// columns hold text under the server's collation. With it a search on a
// name, code or number column can be written as a range its index serves,
// and texts joined with `+` as SQLite's own concatenation; without it (a
// column it cannot place) the translation stays on the general path.

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

struct sqlite3;

namespace server::dialect {

enum class ColumnKind {
    Unknown,
    Text,     // a text value, with no collation of its own (an expression)
    Collated, // a TEXT column under RADCI: case and trailing blanks ignored
    Other,    // a known column of another type
};

class Catalog {
public:
    using Columns = std::vector<std::pair<QString, ColumnKind>>;

    // Reads every table and view of `databases` (canonical names) on a
    // connection where each is attached under its own name.
    static std::shared_ptr<const Catalog> read(sqlite3 *db, const QStringList &databases);
    // A catalog of the given tables, for tests: "DATABASE.table" -> columns.
    static std::shared_ptr<const Catalog> of(const QHash<QString, Columns> &tables);

    // The columns of a table or view in order; nullptr when it is not known.
    // An empty `database` finds the table as an unqualified name is found:
    // in RADIOLOGY, else in the one database that has it.
    const Columns *table(const QString &database, const QString &table) const;

    // Distinguishes catalogs in the translation cache.
    quint64 id() const { return id_; }

private:
    Catalog();
    QHash<QString, Columns> tables_;          // "DATABASE.table" in upper case
    QHash<QString, QStringList> databasesOf_; // TABLE -> databases holding it
    quint64 id_;
};

// The catalog that translations on this thread use while this lives.
class CatalogInUse {
public:
    explicit CatalogInUse(const Catalog *catalog);
    ~CatalogInUse();
    CatalogInUse(const CatalogInUse &) = delete;
    CatalogInUse &operator=(const CatalogInUse &) = delete;
    static const Catalog *current();

private:
    const Catalog *previous_;
};

} // namespace server::dialect
