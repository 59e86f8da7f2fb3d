#include "server/dialect/catalogue.h"

#include "server/dialect/dialect.h"

#include <sqlite3.h>

#include <QCryptographicHash>

#include <algorithm>

namespace server::dialect {

namespace {

QString columnText(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

// The same reading of a declared type as the engine's when it types a
// result column: MONEY before DATE and TIME.
ColumnKind kindOfDeclared(const QString &declared)
{
    if (declared.contains(QLatin1String("MONEY"), Qt::CaseInsensitive)) return ColumnKind::Money;
    if (declared.contains(QLatin1String("DATE"), Qt::CaseInsensitive) ||
        declared.contains(QLatin1String("TIME"), Qt::CaseInsensitive))
        return ColumnKind::DateTime;
    return ColumnKind::Other;
}

} // namespace

void Catalogue::addDatabase(sqlite3 *db, const QString &schema, const QString &canonicalName)
{
    QStringList tables;
    {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql =
            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type IN ('table', 'view') "
                           "AND name NOT LIKE 'sqlite_%'")
                .arg(quotedName(schema))
                .toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                tables << columnText(stmt, 0);
        sqlite3_finalize(stmt);
    }
    QStringList listing;
    for (const QString &table : tables) {
        Table t;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql =
            QStringLiteral("PRAGMA %1.table_info(%2)").arg(quotedName(schema), quotedName(table)).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const ColumnKind kind = kindOfDeclared(columnText(stmt, 2));
                t.columns.insert(columnText(stmt, 1).toLower(), kind);
                if (kind != ColumnKind::Other)
                    listing << QStringLiteral("%1.%2.%3=%4")
                                   .arg(canonicalName, table, columnText(stmt, 1))
                                   .arg(int(kind));
            }
        }
        sqlite3_finalize(stmt);
        tables_.insert((canonicalName + QLatin1Char('.') + table).toLower(), std::move(t));
    }
    // Only typed columns change a translation; the fingerprint covers them.
    listing.sort();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(fingerprint_.toUtf8());
    hash.addData(listing.join(QLatin1Char('\n')).toLower().toUtf8());
    fingerprint_ = QString::fromLatin1(hash.result().toHex());
}

std::shared_ptr<const Catalogue> Catalogue::learn(sqlite3 *db)
{
    auto catalogue = std::make_shared<Catalogue>();
    sqlite3_stmt *stmt = nullptr;
    QStringList schemas;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            schemas << columnText(stmt, 1);
    sqlite3_finalize(stmt);
    // In the server's order of databases, so that the fingerprint does not
    // depend on the order they were attached in.
    for (const QString &name : databaseNames())
        for (const QString &schema : schemas)
            if (schema.compare(name, Qt::CaseInsensitive) == 0) catalogue->addDatabase(db, schema, name);
    return catalogue;
}

const Catalogue::Table *Catalogue::table(const QString &database, const QString &name) const
{
    const QString lower = name.toLower();
    if (!database.isEmpty()) {
        auto it = tables_.constFind(database.toLower() + QLatin1Char('.') + lower);
        return it == tables_.constEnd() ? nullptr : &*it;
    }
    for (const QString &db : databaseNames()) {
        auto it = tables_.constFind(db.toLower() + QLatin1Char('.') + lower);
        if (it != tables_.constEnd()) return &*it;
    }
    return nullptr;
}

} // namespace server::dialect
