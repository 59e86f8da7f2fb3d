#pragma once
// What the translation knows of the server's tables: the declared kind of
// each column, so that an expression over a column follows the server's
// rules for its type (a date column compared with a text, a money column in
// arithmetic) without asking SQLite at every row.
//
// A catalogue is read once from the databases when the server opens. Tables
// it does not know (made later by a batch, temporary tables, derived tables)
// leave their columns untyped, and the translation keeps the general path.

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

namespace server::dialect {

enum class ColumnKind { Other, DateTime, Money };

class Catalogue {
public:
    // The tables of the database `schema` of `db` ("main" or an attached
    // name), filed under the server database `canonicalName`.
    void addDatabase(sqlite3 *db, const QString &schema, const QString &canonicalName);
    // Every attached database of `db` whose name is a server database's.
    static std::shared_ptr<const Catalogue> learn(sqlite3 *db);

    struct Table {
        QHash<QString, ColumnKind> columns; // by lower-case name
    };
    // The table `name` of `database` (canonical); an empty database means
    // the first database having it, RADIOLOGY first, as unqualified names
    // resolve on a session. Null when unknown.
    const Table *table(const QString &database, const QString &name) const;

    // Tells two catalogues apart: equal for the same tables and kinds.
    const QString &fingerprint() const { return fingerprint_; }

private:
    QHash<QString, Table> tables_; // "DATABASE.table" in lower case
    QString fingerprint_;
};

} // namespace server::dialect
