#pragma once
// What the translation knows of the server's tables: the columns of every
// table and view in order, and the kind of each, so that an expression over
// a column follows the server's rules for its type without asking SQLite at
// every row:
// - a date column compared with a text compares dates, the text read once;
// - a money column in arithmetic keeps the rules of money;
// - a search on a text column under the server's collation is written as a
//   range its index serves, and texts joined with `+` as SQLite's own
//   concatenation.
//
// The server reads its catalogue when it opens and again after a statement
// made, altered or dropped a table, view or index. Tables it does not know
// (temporary tables, anything it cannot place for certain) leave their
// columns of unknown kind, and the translation keeps the general path.

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace server::dialect {

enum class ColumnKind {
    Unknown,  // a column whose kind cannot be told (an expression of a view)
    Other,    // a known column of no kind below (numbers, bits...)
    Text,     // a text value with no collation of its own (a derived expression)
    Collated, // a TEXT column under RADCI: case and trailing blanks ignored
    DateTime, // a DATETIME column, stored in one text form
    Money,    // a MONEY column
};

class Catalogue {
public:
    struct Column {
        QString name;
        ColumnKind kind = ColumnKind::Unknown;
        // The first column of a table's primary key on PostgreSQL: never
        // NULL, and the key's index, in the server's own order of NULLs,
        // holds the table in its order.
        bool leadsKey = false;
        // On PostgreSQL, a text whose first three characters the server
        // counts with the text itself and holds in an index of its table
        // (SUBSTRING(column, 1, 3): server/pg/indexes.sql): a search by the
        // column's start may say which three it reads (postgres.cpp). A
        // view's column, when every table's column of its name the view
        // reads is so.
        bool startIndexed = false;
    };
    // The columns of a table, a view or a derived table, in order.
    class Table {
    public:
        void add(const QString &name, ColumnKind kind, bool leadsKey = false, bool startIndexed = false);
        const std::vector<Column> &columns() const { return columns_; }
        // The kind of the column `name` (any letter case); nullopt when the
        // table has no such column.
        std::optional<ColumnKind> kind(const QString &name) const;
        // Whether the column `name` is the first of the table's primary key.
        bool leadsKey(const QString &name) const;
        // Whether an index holds the first three characters of the column
        // `name` (Column::startIndexed).
        bool startIndexed(const QString &name) const;
        // A view whose rows are several queries' put together (UNION).
        bool compound() const { return compound_; }
        void setCompound(bool compound) { compound_ = compound; }
        // Of a view that is nothing but queries put together by UNION ALL, on
        // PostgreSQL: each query as the server keeps it, in order (empty for
        // any other table or view).
        const std::vector<QString> &parts() const { return parts_; }
        void setParts(std::vector<QString> parts) { parts_ = std::move(parts); }

    private:
        bool compound_ = false;
        std::vector<QString> parts_;
        std::vector<Column> columns_;
        QHash<QString, int> byName_; // lower case -> first column of that name
    };

    // Every server database in the server's file open as `db`'s main
    // database (dialect.h, storedName).
    static std::shared_ptr<const Catalogue> learn(sqlite3 *db);

    // One column of a table or view as another server lists it: its server
    // database (canonical), its table, its name and kind.
    struct ColumnRow {
        QString database;
        QString table;
        QString column;
        ColumnKind kind = ColumnKind::Unknown;
        // A view's definition as the server prints it, on its first column's
        // row (empty on the others, and for a table).
        QString viewDefinition;
        bool leadsKey = false;     // the first column of the table's primary key
        bool startIndexed = false; // Column::startIndexed
    };
    // The tables and views of `rows`, each table's columns in the order its
    // rows come (a table's rows need not be next to each other).
    static std::shared_ptr<const Catalogue> fromColumns(const std::vector<ColumnRow> &rows);

    // The queries of a PostgreSQL view's definition when they are only put
    // together by UNION ALL, each as written there; empty for a definition
    // of one query, or one joining its queries otherwise (UNION, EXCEPT,
    // INTERSECT) or ordering or limiting their rows together.
    static std::vector<QString> unionAllParts(const QString &definition);

    // The table or view `name` of `database` (canonical); an empty database
    // means the first database having it, RADIOLOGY first, as unqualified
    // names resolve on a session. Null when unknown.
    const Table *table(const QString &database, const QString &name) const;

    // Tells two catalogues apart: equal for the same tables, columns and kinds.
    const QString &fingerprint() const { return fingerprint_; }

private:
    // The tables and views of the server's file, each filed under its
    // server database.
    void addObjects(sqlite3 *db);
    // Files a table under its database and computes the fingerprint over
    // everything filed.
    void file(const QString &database, const QString &name, Table columns);
    void sealFingerprint();
    std::map<std::pair<int, QString>, QString> listing_;

    QHash<QString, Table> tables_; // "database.table" in lower case
    QString fingerprint_;
};

} // namespace server::dialect
