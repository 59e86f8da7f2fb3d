/*
 * Prepares an SQLite connection to answer the server's SQL and translates between the server's
 * conventions and the stored ones. Tables of several databases share one name space: storedName
 * puts the database before the table name, and splitStoredName takes it off again, both leaving
 * the default database without a prefix. Dates pass through parseDateTime and storageText to reach
 * a single text form. Error texts raised by the SQL functions are turned back into server numbers
 * by errorNumber.
 */
#include "platform/vb/wall_clock.h"
#include "server/dialect/dialect.h"
#include "server/dialect/sqlhelpers.h"

namespace server::dialect {

void registerSqlFunctions(sqlite3 *db)
{
    // A name in double quotes is a name, as on the server (QUOTED_IDENTIFIER
    // on): one that names no column is "Invalid column name", never the text
    // SQLite would otherwise make of it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    detail::registerCollations(db);
    detail::registerAggregates(db);
    detail::registerConversionFunctions(db);
    detail::registerMoneyFunctions(db);
    // Some of these, such as like, replace, upper and round, take the place of SQLite's own
    // functions on this connection.
    detail::registerStringFunctions(db);
    detail::registerDateFunctions(db);
}

const QStringList &databaseNames()
{
    // The first entry is the default database, whose tables carry no prefix; changing it changes
    // how stored names are built and read.
    static const QStringList names{
        QStringLiteral("RADIOLOGY"), QStringLiteral("BUILD_FILE"),    QStringLiteral("PATIENT_DATA"),
        QStringLiteral("PASSWORD"),  QStringLiteral("BILLING"),       QStringLiteral("STATION"),
        QStringLiteral("INVENTORY"), QStringLiteral("DUROVIDL_AREA"), QStringLiteral("LABORATORY"),
        QStringLiteral("CARDIO"),    QStringLiteral("PREPAID"),       QStringLiteral("REGISTER")};
    return names;
}

// Gives the list's own spelling whatever the letter case, or an empty string for an unknown name,
// which callers test for.
QString canonicalDatabase(const QString &name)
{
    for (const QString &n : databaseNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return {};
}

// With billing and Bills the result is BILLING.Bills. An unknown database is treated like the
// default one and the name comes back unchanged.
QString storedName(const QString &database, const QString &name)
{
    const QString canon = canonicalDatabase(database);
    if (canon.isEmpty() || canon == databaseNames().front()) return name;
    return canon + QLatin1Char('.') + name;
}

QString storedNameSql(const QString &database, const QString &name, bool quoteDefault)
{
    const QString stored = storedName(database, name);
    // A prefixed name must be quoted, or SQLite would read the part before the dot as a schema.
    return stored == name && !quoteDefault ? name : quotedName(stored);
}

std::pair<QString, QString> splitStoredName(const QString &stored)
{
    const qsizetype dot = stored.indexOf(QLatin1Char('.'));
    // Only the first dot can split, and only after a known database other than the default;
    // otherwise the whole text, dots included, is a table of the default database.
    if (dot > 0) {
        const QString canon = canonicalDatabase(stored.left(dot));
        if (!canon.isEmpty() && canon != databaseNames().front()) return {canon, stored.mid(dot + 1)};
    }
    return {databaseNames().front(), stored};
}

std::optional<QDateTime> parseDateTime(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const auto d = dates::parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!d) return std::nullopt;
    return platform::WallClock(QDate(d->year, d->month, d->day),
                               QTime(d->hour, d->minute, d->second, d->msec));
}

QString storageText(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return QString::fromStdString(
        dates::storage({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()}));
}

// Text that parses as a date is rewritten in the storage form; other text, nulls and other types
// pass through unchanged.
QVariant normaliseDateValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return storageText(value.toDateTime());
    case QMetaType::QDate:
        return storageText(platform::WallClock(value.toDate()));
    case QMetaType::QString: {
        const auto d = parseDateTime(value.toString());
        return d ? QVariant(storageText(*d)) : value;
    }
    default:
        return value;
    }
}

QString quotedName(const QString &name)
{
    QString s = name;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

long errorNumber(const QString &message)
{
    static const struct {
        const char *prefix;
        long number;
    } known[] = {
        {"Conversion failed when converting date and/or time", 241},
        {"Conversion failed when converting the ", 245},
        {"Error converting data type ", 8114},
        {"Arithmetic overflow error", 8115},
        {"Invalid length parameter passed to the ", 536},
        {"Adding a value to a 'datetime' column caused an overflow.", 517},
        {"Operand data type ", 8117},
        {"Divide by zero error encountered.", 8134},
        {"Cannot convert a char value to money.", 235},
        {"An insufficient number of arguments were supplied", 313},
    };
    // Matching is case-sensitive and depends on the exact wording passed to resultError: "Invalid
    // length parameter passed to the left function." gives 536. Rewording a message there without
    // changing this table loses its number, and the result falls to 0.
    for (const auto &k : known)
        if (message.startsWith(QLatin1String(k.prefix))) return k.number;
    if (message.contains(QLatin1String("is not a recognized datediff option")) ||
        message.contains(QLatin1String("is not a recognized dateadd option")) ||
        message.contains(QLatin1String("is not a recognized datepart option")))
        return 155;
    if (message.contains(QLatin1String("is not a valid style number"))) return 281;
    if (message.contains(QLatin1String("has too many arguments specified."))) return 8144;
    return 0;
}

} // namespace server::dialect
