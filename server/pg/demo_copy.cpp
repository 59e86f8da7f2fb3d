/*
 * Moves the rows of a SQLite data file into PostgreSQL, table by table, in batched INSERT
 * statements with numbered parameters. copyDataFolder lists the tables, switches the target's user
 * triggers off and hands each table to copyTable, which pairs columns by lower-cased name,
 * converts values through valueFor and then moves the identity sequences on. Both public functions
 * begin, commit and roll back a transaction only when the link has none open, so the copy inside
 * copyDemoDepartment joins the one begun there. A value that cannot be converted starts as a
 * ValueError and leaves copyTable as a DbError naming its place.
 */
#include "server/pg/demo_copy.h"

#include "platform/database/database.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"
#include "server/pg/link.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace server::pg {

namespace {

using platform::DbError;

// Closes the database on every way out. SQLite normally hands back a handle even when opening
// fails, so it needs closing then too; closing a null handle does nothing.
struct SqliteFile {
    sqlite3 *db = nullptr;
    ~SqliteFile() { sqlite3_close_v2(db); }
};

// Finalizes its statement on every way out, exceptions included. Each Stmt takes one prepare: a
// second would overwrite the pointer and lose the first statement.
struct Stmt {
    sqlite3_stmt *stmt = nullptr;
    ~Stmt() { sqlite3_finalize(stmt); }
};

QString columnText(sqlite3_stmt *stmt, int column)
{
    // The text is fetched before its byte count, because fetching it may convert the value and
    // change the count. SQL NULL gives a null QString.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

void prepare(sqlite3 *db, Stmt &s, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &s.stmt, nullptr) != SQLITE_OK)
        throw DbError(50000, QStringLiteral("Cannot read the data folder: %1 (%2)")
                                 .arg(QString::fromUtf8(sqlite3_errmsg(db)), sql));
}

// A column of the PostgreSQL table, and the SQLite column it is filled from.
struct Target {
    QString name;   // as PostgreSQL keeps it (lower case)
    QString type;   // information_schema's data_type
    int scale = -1; // numeric's scale, -1 when none
    bool identity = false;
    // Stays -1 for a PostgreSQL column the folder does not have; such a column is left out of the
    // INSERT and gets its default.
    int source = -1;  // the SQLite column
    QString declared; // the SQLite column's name, for messages
};

// The cast a parameter of the column's type is written with.
QString castOf(const Target &t)
{
    // Only these two long names are shortened; the other types valueFor accepts are already usable
    // as casts as information_schema writes them.
    if (t.type == QLatin1String("timestamp without time zone")) return QStringLiteral("timestamp");
    if (t.type == QLatin1String("double precision")) return QStringLiteral("float8");
    return t.type;
}

// Carries the reason alone, since valueFor knows neither the table nor the row; copyTable catches
// it and adds them.
class ValueError {
public:
    QString why;
};

// One SQLite value as the parameter of a PostgreSQL column: text every
// server reads exactly, a blob as bytes, NULL as a null QVariant.
QVariant valueFor(sqlite3_stmt *stmt, const Target &t)
{
    const int i = t.source;
    // The kind is read before any text is fetched: once SQLite has converted a value, its reported
    // type is undefined.
    const int kind = sqlite3_column_type(stmt, i);
    if (kind == SQLITE_NULL) return {};
    const QString &type = t.type;
    if (type == QLatin1String("bytea")) {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(stmt, i));
        // SQLite returns a null pointer for an empty blob; the "" makes a QByteArray that is empty
        // but not null, so it stays distinct from SQL NULL.
        return QByteArray(p ? p : "", sqlite3_column_bytes(stmt, i));
    }
    const QString text = columnText(stmt, i);
    // A text column takes a value of any kind in SQLite's text form, so the integer 5 becomes "5".
    if (type == QLatin1String("text")) return text;
    if (type == QLatin1String("bigint") || type == QLatin1String("integer") ||
        type == QLatin1String("smallint")) {
        // SQLite types belong to values rather than columns, so a whole-number column can also
        // deliver a float or text.
        if (kind == SQLITE_INTEGER) return QString::number(sqlite3_column_int64(stmt, i));
        if (kind == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(stmt, i);
            // 3.0 is sent as "3", while 3.5 is refused. The bound lies just under 2^53, about
            // 9.007e15, beyond which a double no longer holds every whole number; it also keeps
            // the cast to qint64 in range.
            if (std::floor(d) == d && std::fabs(d) < 9.0e15) return QString::number(qint64(d));
            throw ValueError{QStringLiteral("%1 is no whole number").arg(text)};
        }
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (ok) return QString::number(n);
        // Of the whole-number types, only smallint also takes the words true and false, in any
        // case, as 1 and 0.
        if (type == QLatin1String("smallint")) {
            if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
            if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
        }
        throw ValueError{QStringLiteral("'%1' is no whole number").arg(text)};
    }
    if (type == QLatin1String("double precision") || type == QLatin1String("real")) {
        if (kind == SQLITE_INTEGER) return QString::number(sqlite3_column_int64(stmt, i));
        // Seventeen significant digits are enough to read back the very same double.
        if (kind == SQLITE_FLOAT) return QString::number(sqlite3_column_double(stmt, i), 'g', 17);
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (ok) return QString::number(d, 'g', 17);
        throw ValueError{QStringLiteral("'%1' is no number").arg(text)};
    }
    if (type == QLatin1String("numeric")) {
        if (kind == SQLITE_INTEGER) return QString::number(sqlite3_column_int64(stmt, i));
        if (kind == SQLITE_FLOAT) {
            // Money is kept as the double nearest to its ten-thousandths:
            // written to its scale, it is the amount exactly.
            const double d = sqlite3_column_double(stmt, i);
            // With scale 4, 0.30000000000000004 is sent as 0.3000. Without a scale there is
            // nothing to round to, so the 17 digits go over as they are.
            return t.scale >= 0 ? QString::number(d, 'f', t.scale) : QString::number(d, 'g', 17);
        }
        static const QRegularExpression decimal(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
        // Amounts stored as text go over as text, never through a double. "12.50", ".5" and "-3."
        // pass; "1e3" and "1,250" are refused.
        if (decimal.match(text).hasMatch()) return text.trimmed();
        throw ValueError{QStringLiteral("'%1' is no amount").arg(text)};
    }
    if (type == QLatin1String("timestamp without time zone")) {
        // The stored form: 'YYYY-MM-DD HH:MM:SS.SSS'.
        static const QRegularExpression stored(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d(:\\d\\d(\\.\\d{1,6})?)?)?$"));
        // A day alone passes, as does one with minutes, seconds or one to six decimals after a
        // space; a T in place of the space, or a numeric value, is refused. Only the form is
        // tested here, so a month of 13 is left for PostgreSQL's cast to reject.
        if (kind == SQLITE_TEXT && stored.match(text).hasMatch()) return text;
        throw ValueError{QStringLiteral("'%1' is no date in the stored form").arg(text)};
    }
    // A schema column of a new type needs a branch above, and an entry in castOf if its name is no
    // usable cast. Until then only its NULLs are copied, as they return before the type is looked
    // at.
    throw ValueError{QStringLiteral("the column's type %1 is not copied").arg(type)};
}

// The PostgreSQL columns of one table, in order; empty when there is none.
std::vector<Target> targetColumns(Link &link, const QString &schema, const QString &table)
{
    // The names are compared exactly as PostgreSQL stores them, so the caller passes the schema in
    // its own case and the table in lower case.
    const ResultSet rows = link.exec(
        QStringLiteral(
            "SELECT column_name, data_type, numeric_scale, is_identity FROM information_schema.columns "
            "WHERE table_schema = $1 AND table_name = $2 ORDER BY ordinal_position"),
        {schema, table});
    std::vector<Target> columns;
    for (const auto &row : rows.rows) {
        Target t;
        t.name = row[0].toString();
        t.type = row[1].toString();
        t.scale = row[2].isNull() ? -1 : row[2].toInt();
        t.identity = row[3].toString() == QLatin1String("YES");
        columns.push_back(t);
    }
    return columns;
}

// Columns are matched first, so a missing table or column throws before any row of this table is
// inserted. `remembered` is the highest number SQLite has handed out for the table, or 0 when it
// recorded none.
qlonglong copyTable(Link &link, sqlite3 *db, const QString &stored, const QString &schema,
                    const QString &table, qlonglong remembered)
{
    std::vector<Target> all = targetColumns(link, schema, table);
    const QString where = quotedIdentifier(schema) + QLatin1Char('.') + quotedIdentifier(table);
    if (all.empty())
        throw DbError(50000, QStringLiteral("The table %1 of the data folder has no table %2 on PostgreSQL.")
                                 .arg(stored, where));
    // The SQLite columns, each matched to its PostgreSQL column.
    std::vector<Target> columns;
    {
        Stmt info;
        // Counting these rows gives the index valueFor reads with, which relies on table_info
        // listing the columns in the order SELECT * returns them.
        prepare(db, info, QStringLiteral("PRAGMA table_info(%1)").arg(dialect::quotedName(stored)));
        int index = 0;
        while (sqlite3_step(info.stmt) == SQLITE_ROW) {
            const QString name = columnText(info.stmt, 1);
            auto it = std::find_if(all.begin(), all.end(),
                                   [&name](const Target &t) { return t.name == name.toLower(); });
            if (it == all.end())
                throw DbError(50000, QStringLiteral("The column %1 of %2 has no column in %3 on PostgreSQL.")
                                         .arg(name, stored, where));
            // Source and name are set before the copy into columns, which would otherwise lack
            // them. From here on columns follows the folder's order, and all keeps PostgreSQL's.
            it->source = index++;
            it->declared = name;
            columns.push_back(*it);
        }
    }
    QStringList names;
    for (const Target &t : columns)
        names << quotedIdentifier(t.name);
    // Keeps a statement below PostgreSQL's limit of 65535 parameters: 20 columns allow 1500 rows,
    // cut to 500, and 100 columns allow 300. The inner max avoids a division by zero, the outer
    // one keeps at least one row in a batch.
    const int perBatch = std::max(1, std::min(500, 30000 / int(std::max<std::size_t>(1, columns.size()))));
    // In rad, a row whose key is already there is left as it stands; in the other schemas a
    // duplicate key raises an error and ends the copy.
    const QString conflict =
        schema == QLatin1String("rad") ? QStringLiteral(" ON CONFLICT DO NOTHING") : QString();
    // Parameter numbers run on across the rows: two rows of three columns give ($1, $2, $3), ($4,
    // $5, $6). The values must therefore be appended row by row, in the order of columns.
    const auto insert = [&](int rowCount, const QVariantList &values) {
        QStringList tuples;
        int k = 0;
        for (int r = 0; r < rowCount; ++r) {
            QStringList one;
            for (const Target &t : columns)
                one << QStringLiteral("$%1::%2").arg(++k).arg(castOf(t));
            tuples << QLatin1Char('(') + one.join(QLatin1String(", ")) + QLatin1Char(')');
        }
        link.exec(
            QStringLiteral("INSERT INTO %1 (%2) VALUES %3%4")
                .arg(where, names.join(QLatin1String(", ")), tuples.join(QLatin1String(", ")), conflict),
            values);
    };

    Stmt rows;
    prepare(db, rows, QStringLiteral("SELECT * FROM %1").arg(dialect::quotedName(stored)));
    qlonglong copied = 0;
    int pending = 0;
    QVariantList values;
    while (sqlite3_step(rows.stmt) == SQLITE_ROW) {
        for (const Target &t : columns) {
            try {
                values << valueFor(rows.stmt, t);
            } catch (const ValueError &e) {
                // Counts from 1 over the whole table: with 500 rows inserted and 12 waiting, the
                // failing one is row 513.
                throw DbError(50000, QStringLiteral("The data folder's %1, column %2, row %3: %4.")
                                         .arg(stored, t.declared)
                                         .arg(copied + pending + 1)
                                         .arg(e.why));
            }
        }
        // The count and the values are reset together, because insert needs exactly pending times
        // columns.size() values.
        if (++pending == perBatch) {
            insert(pending, values);
            copied += pending;
            pending = 0;
            values.clear();
        }
    }
    // The last, partly filled batch. An empty table must skip this, since VALUES without a tuple
    // is a syntax error.
    if (pending > 0) {
        insert(pending, values);
        copied += pending;
    }
    // The next row numbered by the server gets a number never used.
    for (const Target &t : all) {
        if (!t.identity) continue;
        // With a highest copied number of 40 and 57 remembered, m is 57 and the next row gets 58,
        // so numbers of deleted rows do not return. For an empty table m is 0: the sequence is set
        // to 1 and marked unused, so the first row gets 1.
        link.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence($1, $2), GREATEST(m, 1), m >= 1) "
                                 "FROM (SELECT GREATEST(COALESCE(MAX(%1), 0), $3) AS m FROM %2) AS used")
                      .arg(quotedIdentifier(t.name), where),
                  {where, t.name, remembered});
    }
    return copied;
}

} // namespace

qlonglong copyDataFolder(Link &link, const QString &dataFolder)
{
    const QString path = QDir(dataFolder).filePath(QLatin1String(ServerFileName));
    if (!QFileInfo::exists(path))
        throw DbError(50000, QStringLiteral("There is no %1 to copy.").arg(QDir::toNativeSeparators(path)));
    SqliteFile file;
    if (sqlite3_open_v2(path.toUtf8().constData(), &file.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw DbError(50000,
                      QStringLiteral("Cannot open %1: %2")
                          .arg(QDir::toNativeSeparators(path), QString::fromUtf8(sqlite3_errmsg(file.db))));
    // Waits up to a minute for another connection's lock before a read fails as busy.
    sqlite3_busy_timeout(file.db, 60000);
    dialect::registerSqlFunctions(file.db);

    std::vector<QString> tables;
    std::map<QString, qlonglong> remembered; // AUTOINCREMENT's highest number per table
    {
        Stmt s;
        // The backslash makes the underscore literal, where LIKE would let it match any character.
        // SQLite's own tables, such as sqlite_sequence, are left out this way.
        prepare(file.db, s,
                QStringLiteral(
                    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                    "ESCAPE '\\' ORDER BY name"));
        while (sqlite3_step(s.stmt) == SQLITE_ROW)
            tables.push_back(columnText(s.stmt, 0));
        Stmt seq;
        // sqlite_sequence exists only once a table with AUTOINCREMENT has been created. A failed
        // prepare is therefore no error here, and the map stays empty.
        if (sqlite3_prepare_v2(file.db, "SELECT name, seq FROM sqlite_sequence", -1, &seq.stmt, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(seq.stmt) == SQLITE_ROW)
                remembered[columnText(seq.stmt, 0)] = sqlite3_column_int64(seq.stmt, 1);
    }

    const bool own = !link.inTransaction();
    if (own) link.exec(QStringLiteral("BEGIN"));
    qlonglong copied = 0;
    try {
        // The folder's tables are copied as they stand, those that triggers
        // keep from others included: the department's triggers wait until
        // the copy is in (a trigger firing for each copied row would write
        // its rows a second time).
        QStringList triggered;
        for (const auto &row :
             link.exec(
                     QStringLiteral("SELECT DISTINCT format('%I.%I', n.nspname, c.relname) FROM pg_trigger t "
                                    "JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = "
                                    "c.relnamespace WHERE NOT t.tgisinternal AND t.tgenabled <> 'D'"))
                 .rows)
            triggered << platform::valueText(row.front());
        for (const QString &table : triggered)
            link.exec(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(table));
        // Read as one snapshot of the folder.
        sqlite3_exec(file.db, "BEGIN", nullptr, nullptr, nullptr);
        for (const QString &stored : tables) {
            const auto [database, name] = dialect::splitStoredName(stored);
            // The rad_ tables of RADIOLOGY go to the schema rad under their own names; all others
            // go to the schema named after their database.
            const bool engine =
                database == QLatin1String("RADIOLOGY") && name.startsWith(QLatin1String("rad_"));
            // The versions are the department database's own.
            if (engine && name.compare(QLatin1String("rad_schema"), Qt::CaseInsensitive) == 0) continue;
            // SQLite keeps its numbers under the full stored name, so the lookup uses stored and
            // not the split name.
            const auto it = remembered.find(stored);
            copied += copyTable(link, file.db, stored, engine ? QStringLiteral("rad") : database,
                                name.toLower(), it == remembered.end() ? 0 : it->second);
        }
        sqlite3_exec(file.db, "COMMIT", nullptr, nullptr, nullptr);
        // Done before the commit, so other sessions never see the triggers off.
        for (const QString &table : triggered)
            link.exec(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(table));
        if (own) link.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // Rolling back also undoes DISABLE TRIGGER, so nothing has to be switched on again here.
        // An error from ROLLBACK itself is dropped so that the first one reaches the caller.
        if (own && !link.lost() && link.inTransaction()) {
            try {
                link.exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError &) {
            }
        }
        throw;
    }
    return copied;
}

qlonglong copyDemoDepartment(Link &link)
{
    // The folder is deleted when dir goes out of scope, so dir has to live until the copy is
    // finished.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw DbError(50000, QStringLiteral("Cannot create a temporary folder for the demo department: %1")
                                 .arg(dir.errorString()));
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("data"));
    {
        ServerOptions options;
        options.loadDemoData = true;
        options.durable = false;
        Server::open(folder, options);
    }
    // Begun before copyDataFolder, which then finds a transaction open and leaves the commit to
    // this function: the rows and the demo mark arrive together or not at all.
    const bool own = !link.inTransaction();
    if (own) link.exec(QStringLiteral("BEGIN"));
    try {
        const qlonglong copied = copyDataFolder(link, folder);
        // rad_server may already hold a demo row, so its value is overwritten instead of raising a
        // duplicate key.
        link.exec(QStringLiteral("INSERT INTO rad.rad_server (name, value) VALUES ('demo', 'loaded') "
                                 "ON CONFLICT (name) DO UPDATE SET value = excluded.value"));
        if (own) link.exec(QStringLiteral("COMMIT"));
        return copied;
    } catch (...) {
        if (own && !link.lost() && link.inTransaction()) {
            try {
                link.exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError &) {
            }
        }
        throw;
    }
}

} // namespace server::pg
