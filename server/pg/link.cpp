#include "server/pg/link.h"

#include "platform/database/told_wait.h"
#include "platform/services/services.h"
#include "platform/vb/currency.h"
#include "platform/vb/wall_clock.h"
#include "server/dialect/dialect.h"
#include "server/pg/schema.h"
#include "server/pg/transport.h"
#include "server/schema/upgrade.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTime>

#include <libpq-fe.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <thread>

namespace server::pg {

namespace {

using platform::DbError;
using platform::FieldType;

// Type numbers of the built-in types (pg_type.oid; fixed across versions).
enum Oid : unsigned {
    BoolOid = 16,
    ByteaOid = 17,
    NameOid = 19,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

// The server's numbers where connecting fails and where a connection breaks
// ("SQL Server does not exist or access denied", "General network error").
constexpr long CannotConnect = 17;
constexpr long ConnectionLost = platform::ErrConnectionLost;

// The department's time zone: the one set on its database for every role
// (ALTER DATABASE ... SET TimeZone, kept by the server as "TimeZone=<zone>").
constexpr char DepartmentZoneSet[] =
    "(SELECT substr(s, 10) AS zone FROM pg_db_role_setting r CROSS JOIN unnest(r.setconfig) s "
    "WHERE r.setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database()) "
    "AND r.setrole = 0 AND s LIKE 'TimeZone=%')";
// That zone (NULL: none) and the session's, made the department's where it
// has one.
constexpr char DepartmentZoneRead[] = "z.zone, CASE WHEN z.zone IS NULL THEN current_setting('TimeZone') "
                                      "ELSE set_config('TimeZone', z.zone, false) END";

// A value quoted for a libpq connection string: in apostrophes, with
// apostrophes and backslashes escaped by a backslash.
QString conninfoValue(const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString trimmedMessage(const char *message)
{
    return QString::fromUtf8(message ? message : "").trimmed();
}

// Why libpq took no password from the password file, when it is there but
// ignored: libpq reads ~/.pgpass (or PGPASSFILE) only when it is a plain
// file that no one but its owner may read or write, and says so only on
// its standard error, which no user sees.
QString ignoredPasswordFile()
{
    QString path = qEnvironmentVariable("PGPASSFILE");
    if (path.isEmpty()) path = QDir::home().filePath(QStringLiteral(".pgpass"));
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    if (!S_ISREG(st.st_mode))
        return QStringLiteral(" The password file %1 is not a plain file, so the password in it is not used.")
            .arg(path);
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        return QStringLiteral(
                   " The password file %1 is not used because others may read it: make it its owner's "
                   "alone (chmod 600 %1).")
            .arg(path);
    return {};
}

// The server's words of why a connection went, without the lines that say
// where in our procedures it was (CONTEXT and what follows it, up to the
// next message): the clerk reads this.
QString withoutContext(const QString &message)
{
    QStringList kept;
    bool context = false;
    for (const QString &line : message.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("CONTEXT:")) || t.startsWith(QLatin1String("QUERY:")) ||
            t.startsWith(QLatin1String("STATEMENT:")) || t.startsWith(QLatin1String("LINE "))) {
            context = true;
            continue;
        }
        if (context && !(t.startsWith(QLatin1String("FATAL:")) || t.startsWith(QLatin1String("ERROR:")) ||
                         t.startsWith(QLatin1String("PANIC:")) || (!t.isEmpty() && t.at(0).isLower())))
            continue;
        context = false;
        if (!t.isEmpty()) kept << t;
    }
    return kept.join(QLatin1Char(' '));
}

// A money column refuses a value past money's end in the words of the
// hospital's server (rad.money, base.sql); numeric(19,4) itself refuses one
// of sixteen whole digits or more before the domain's check is reached, in
// its own words, which are told as the same refusal.
constexpr char MoneyOverflowWords[] = "Arithmetic overflow error converting expression to data type money.";

bool isMoneyFieldOverflow(const QByteArray &sqlState, const QString &detail)
{
    return sqlState == "22003" && detail.contains(QLatin1String("precision 19, scale 4"));
}

// The server's refusal of a character the database's encoding has no place
// for ("... has no equivalent in encoding \"LATIN1\""), told as the
// department's to mend: a department made before UTF8 was required works
// on in its encoding.
QString untranslatableWords(const char *encoding, const QString &serversWords)
{
    const QString named = encoding && *encoding ? QString::fromUtf8(encoding) : QStringLiteral("another");
    return QStringLiteral("The department's database keeps its text in %1, not UTF8, and has no place for a "
                          "character of this text (%2). Write it without that character; the department's "
                          "administrator moves the database to UTF8 by a dump restored into a database made "
                          "with ENCODING 'UTF8'.")
        .arg(named, serversWords);
}

// The hospital server's number for a PostgreSQL error condition.
long errorNumberOf(const QByteArray &sqlState, const QString &message)
{
    static const struct {
        const char *state;
        long number;
    } known[] = {
        {"23505", 2627},        // unique_violation
        {"23503", 547},         // foreign_key_violation
        {"23514", 547},         // check_violation
        {"23502", 515},         // not_null_violation
        {"40P01", 1205},        // deadlock_detected
        {"40001", 1205},        // serialization_failure
        {"42P01", 208},         // undefined_table
        {"42703", 207},         // undefined_column
        {"42883", 195},         // undefined_function
        {"22012", 8134},        // division_by_zero
        {"55P03", 1222},        // lock_not_available
        {"57014", -2147217871}, // query_canceled: the command's time ran out
    };
    for (const auto &k : known)
        if (sqlState == k.state) return k.number;
    // Our functions raise the server's own messages, which carry its numbers.
    if (const long number = dialect::errorNumber(message)) return number;
    return 50000;
}

// The text form of a parameter value for its type.
struct Parameter {
    unsigned type = TextOid;
    QByteArray data;
    bool null = false;
    bool binary = false;
};

Parameter parameterOf(const QVariant &value)
{
    Parameter p;
    if (platform::valueIsNull(value)) {
        p.null = true;
        p.type = 0; // the server decides from where it stands
        return p;
    }
    if (value.metaType() == QMetaType::fromType<platform::Currency>()) {
        p.type = NumericOid;
        p.data = value.value<platform::Currency>().toFixed4().toLatin1();
        return p;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        // A truth value is the server's bit, 1 or 0: a BIT column is smallint.
        p.type = Int8Oid;
        p.data = value.toBool() ? "1" : "0";
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        p.type = Int8Oid;
        p.data = QByteArray::number(value.toLongLong());
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Beyond bigint's range the server says so; numeric keeps every digit.
        p.type = NumericOid;
        p.data = QByteArray::number(value.toULongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        p.type = Float8Oid;
        const double d = value.toDouble();
        if (std::isnan(d))
            p.data = "NaN";
        else if (std::isinf(d))
            p.data = d > 0 ? "Infinity" : "-Infinity";
        else
            p.data = QByteArray::number(d, 'g', 17);
        break;
    }
    case QMetaType::QDateTime:
        p.type = TimestampOid;
        p.data = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        break;
    case QMetaType::QDate:
        p.type = TimestampOid;
        p.data = value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        break;
    case QMetaType::QByteArray:
        p.type = ByteaOid;
        p.data = value.toByteArray();
        p.binary = true;
        break;
    default: {
        p.type = TextOid;
        // Text cannot hold a NUL; it is left out, as the quoting helper does.
        QString text = value.toString();
        text.remove(QChar(0));
        p.data = text.toUtf8();
        break;
    }
    }
    return p;
}

// numeric(19,4), the money columns, as PQfmod gives it: ((precision << 16) |
// scale) + 4.
constexpr int MoneyTypmod = ((19 << 16) | 4) + 4;

// Digits after the point, trailing zeros left out ("6.17000" has 2).
int decimalsOf(const char *text, int length)
{
    const char *point = static_cast<const char *>(std::memchr(text, '.', size_t(length)));
    if (!point) return 0;
    int last = length;
    while (last > 0 && text[last - 1] == '0')
        --last;
    return std::max(0, int(text + last - point) - 1);
}

// A numeric column declared with another precision or scale (a DECIMAL or
// NUMERIC column) reads as a double, as on the embedded server; money
// columns read as money, and so do numeric expressions (money summed,
// multiplied by a count) whose every value fits four decimals. An expression
// with more decimals (0.78125) reads as a double, as the embedded server
// reads a decimal expression, rather than cut to four.
bool numericIsMoney(const PGresult *result, int column)
{
    if (PQftype(result, column) != NumericOid) return false;
    const int typmod = PQfmod(result, column);
    if (typmod >= 0) return typmod == MoneyTypmod;
    for (int row = 0; row < PQntuples(result); ++row)
        if (!PQgetisnull(result, row, column) &&
            decimalsOf(PQgetvalue(result, row, column), PQgetlength(result, row, column)) > 4)
            return false;
    return true;
}

// A BIT column is smallint (no other column is): read from a table, as on
// the embedded server, it is a truth value; a smallint an expression made
// (CONVERT(bit, ...)) stays a number, as there.
bool isBitColumn(const PGresult *result, int column)
{
    return PQftype(result, column) == Int2Oid && PQftable(result, column) != InvalidOid;
}

FieldType fieldTypeOf(const PGresult *result, int column, bool money)
{
    const unsigned type = PQftype(result, column);
    if (type == NumericOid && !money) return FieldType::Double;
    if (isBitColumn(result, column)) return FieldType::Boolean;
    switch (type) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return FieldType::Integer;
    case Float4Oid:
    case Float8Oid:
        return FieldType::Double;
    case NumericOid:
        return FieldType::Currency;
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
        return FieldType::DateTime;
    case BoolOid:
        return FieldType::Boolean;
    case ByteaOid:
        return FieldType::Binary;
    default:
        return FieldType::Text;
    }
}

int digitsAt(const char *p, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        n = n * 10 + (p[i] - '0');
    }
    return n;
}

// "2026-12-01", "2026-12-01 14:05:09", "2026-12-01 14:05:09.12" (DateStyle
// ISO); a time zone after it (timestamptz) is left out: the server wrote the
// moment in the session's zone, the department's (Link's connection).
QVariant dateTimeOf(const char *text, int length)
{
    if (length >= 10 && text[4] == '-' && text[7] == '-') {
        const int y = digitsAt(text, 4), mo = digitsAt(text + 5, 2), d = digitsAt(text + 8, 2);
        int h = 0, mi = 0, s = 0, ms = 0;
        bool ok = y >= 0 && mo >= 0 && d >= 0;
        if (ok && length >= 19 && text[10] == ' ' && text[13] == ':' && text[16] == ':') {
            h = digitsAt(text + 11, 2), mi = digitsAt(text + 14, 2), s = digitsAt(text + 17, 2);
            ok = h >= 0 && mi >= 0 && s >= 0;
            if (ok && length > 19 && text[19] == '.') {
                int scale = 100;
                for (int i = 20; i < length && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
                    ms += (text[i] - '0') * scale;
            }
        }
        const QDate date(y, mo, d);
        const QTime time(h, mi, s, ms);
        if (ok && date.isValid() && time.isValid()) return platform::WallClock(date, time);
    }
    // Infinity, BC dates: shown as the server writes them.
    return QString::fromUtf8(text, length);
}

QVariant valueOf(const PGresult *result, int row, int column, bool money)
{
    if (PQgetisnull(result, row, column)) return {};
    const char *text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    if (isBitColumn(result, column)) return std::strtoll(text, nullptr, 10) != 0;
    switch (PQftype(result, column)) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
        return qlonglong(std::strtoll(text, nullptr, 10));
    case Float4Oid:
    case Float8Oid:
        return QByteArray(text, length).toDouble();
    case NumericOid: {
        const QString s = QString::fromLatin1(text, length);
        if (!money) return s.toDouble();
        if (auto c = platform::Currency::parse(s)) return QVariant::fromValue(*c);
        // Beyond the money range (or NaN): the nearest double.
        return s.toDouble();
    }
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
        return dateTimeOf(text, length);
    case BoolOid:
        return text[0] == 't';
    case ByteaOid: {
        size_t size = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        if (!bytes) throw DbError(50000, QStringLiteral("Out of memory reading a binary value."));
        QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return data;
    }
    default:
        return QString::fromUtf8(text, length);
    }
}

struct ResultDeleter {
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Notices (a table that already exists, an implicit index) are not errors:
// they are not written to the program's output.
void ignoreNotice(void *, const char *) {}

} // namespace

QString Settings::conninfo() const
{
    QStringList parts;
    auto add = [&](const char *key, const QString &value) {
        if (!value.isEmpty()) parts << QLatin1String(key) + QLatin1Char('=') + conninfoValue(value);
    };
    add("service", service);
    add("host", host);
    if (port > 0) add("port", QString::number(port));
    add("dbname", database);
    add("user", user);
    const Transport transport = transportOf(*this);
    add("sslmode", transport.sslmode);
    add("sslrootcert", transport.rootCertificate);
    return parts.join(QLatin1Char(' '));
}

QString Settings::describe() const
{
    QString where;
    if (!service.isEmpty()) {
        where = QStringLiteral("service %1").arg(service);
        if (!database.isEmpty()) where += QLatin1Char('/') + database;
        return where;
    }
    where = host.isEmpty() ? QStringLiteral("localhost") : host;
    if (port > 0) where += QLatin1Char(':') + QString::number(port);
    if (!database.isEmpty()) where += QLatin1Char('/') + database;
    return where;
}

namespace {

// Counts one round trip of `statements` and the time it took.
struct Timed {
    Timed(Traffic &t, int statements) : traffic(t), start(std::chrono::steady_clock::now())
    {
        ++traffic.roundTrips;
        traffic.statements += statements;
    }
    ~Timed()
    {
        traffic.waitNs +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                .count();
    }
    Traffic &traffic;
    std::chrono::steady_clock::time_point start;
};

} // namespace

namespace {

// A statement's parameters as libpq takes them.
struct Parameters {
    explicit Parameters(const QVariantList &params)
    {
        values.reserve(params.size());
        for (const QVariant &v : params)
            values.push_back(parameterOf(v));
        point();
    }
    explicit Parameters(std::vector<Parameter> given) : values(std::move(given)) { point(); }
    void point()
    {
        for (const Parameter &p : values) {
            types.push_back(p.type);
            data.push_back(p.null ? nullptr : p.data.constData());
            lengths.push_back(int(p.data.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
    }
    int count() const { return int(values.size()); }
    std::vector<Parameter> values;
    std::vector<unsigned> types;
    std::vector<const char *> data;
    std::vector<int> lengths, formats;
};

bool succeeded(const PGresult *r)
{
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

// A text or date-time column's values as a list reads them: most columns
// repeat a few values down the rows (a sex, a status, a doctor's code, the
// surname of a name search, the time of the request its exams share), and a
// value met a few rows before shares that row's value rather than being
// converted and stored again. A column whose values hardly repeat (numbers,
// addresses) stops looking after its first rows.
class SharedColumn {
public:
    // `convert` gives a value of the column that is not null.
    template <typename Convert> QVariant valueAt(const PGresult *result, int row, int column, Convert convert)
    {
        const char *text = PQgetvalue(result, row, column);
        const int length = PQgetlength(result, row, column);
        if (length == 0 || !looking_) return convert();
        for (int i = 0; i < size_; ++i) {
            Seen &s = seen_[(last_ + i) % size_];
            if (s.length == length && std::memcmp(s.text, text, size_t(length)) == 0) {
                last_ = (last_ + i) % size_;
                ++hits_;
                return s.value;
            }
        }
        QVariant value = convert();
        if (++misses_ == Trial && hits_ < Trial / 2) {
            looking_ = false;
            return value;
        }
        last_ = size_ < Kept ? size_++ : next_++ % Kept;
        seen_[last_] = {text, length, value};
        return value;
    }

private:
    static constexpr int Kept = 8;
    static constexpr int Trial = 48;
    struct Seen {
        const char *text = nullptr; // in the result, which outlives the column
        int length = -1;
        QVariant value;
    };
    Seen seen_[Kept];
    int size_ = 0, last_ = 0, next_ = 0, hits_ = 0, misses_ = 0;
    bool looking_ = true;
};

// Columns read as text: those valueOf() converts from UTF-8 as they stand.
bool isTextColumn(const PGresult *result, int column)
{
    if (isBitColumn(result, column)) return false;
    switch (PQftype(result, column)) {
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    case OidOid:
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
    case BoolOid:
    case ByteaOid:
        return false;
    default:
        return true;
    }
}

bool isDateTimeColumn(const PGresult *result, int column)
{
    switch (PQftype(result, column)) {
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
        return true;
    default:
        return false;
    }
}

// A workstation on the department server reads a list, shows it and lets
// it go, again and again. Freed, the memory of a few hundred rows would go
// back to the system at once and be faulted in again page by page for the
// next list, a third of the time the workstation spends reading it: the
// program's one choice of how its heap keeps freed memory is made here too
// (the program's entry makes it first; a process that did not, a tool or a
// test, has it from its first list), never a narrower one beside it.
void keepListMemory()
{
    static const bool kept = [] {
        platform::KeepFreedMemoryForReuse();
        return true;
    }();
    (void)kept;
}

// A result of a few rows converts each value: there is little to share.
constexpr int SharedFrom = 16;

ResultSet rowsOf(const PGresult *r, long *rowsAffected)
{
    ResultSet set;
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
        const int columns = PQnfields(r);
        const int rows = PQntuples(r);
        set.fields.reserve(columns);
        std::vector<char> money(size_t(columns), 0);
        enum Kind : char { Each, Text, DateTime };
        std::vector<char> kind(size_t(columns), Each);
        for (int c = 0; c < columns; ++c) {
            money[size_t(c)] = numericIsMoney(r, c);
            platform::FieldInfo f;
            f.name = QString::fromUtf8(PQfname(r, c));
            f.type = fieldTypeOf(r, c, money[size_t(c)]);
            set.fields.push_back(f);
            if (rows >= SharedFrom)
                kind[size_t(c)] = isTextColumn(r, c) ? Text : isDateTimeColumn(r, c) ? DateTime : Each;
        }
        std::vector<SharedColumn> shared(rows >= SharedFrom ? size_t(columns) : 0);
        set.rows.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            std::vector<QVariant> &values = set.rows.emplace_back();
            values.reserve(size_t(columns));
            for (int c = 0; c < columns; ++c) {
                const char k = kind[size_t(c)];
                if (k == Each || PQgetisnull(r, row, c)) {
                    values.push_back(valueOf(r, row, c, money[size_t(c)]));
                } else if (k == Text) {
                    values.push_back(shared[size_t(c)].valueAt(r, row, c, [&] {
                        return QVariant(QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c)));
                    }));
                } else {
                    values.push_back(shared[size_t(c)].valueAt(r, row, c, [&] {
                        return QVariant(dateTimeOf(PQgetvalue(r, row, c), PQgetlength(r, row, c)));
                    }));
                }
            }
        }
    }
    if (rowsAffected) *rowsAffected = std::atol(PQcmdTuples(const_cast<PGresult *>(r)));
    return set;
}

// A statement sent with a later one (Link::defer), as it goes to the server.
struct Deferred {
    QByteArray written;            // as its caller wrote it
    QByteArray text;               // as sent: `written`, or with its values lifted out
    std::vector<Parameter> values; // the values lifted out, $1, $2, ...
};

// One text in apostrophes, its own apostrophes doubled, and nothing else.
bool isQuotedText(const QByteArray &item)
{
    if (item.size() < 2 || item.front() != '\'' || item.back() != '\'') return false;
    for (qsizetype i = 1; i + 1 < item.size(); ++i)
        if (item.at(i) == '\'' && (i + 2 >= item.size() || item.at(++i) != '\'')) return false;
    return true;
}

// An INSERT of one row of VALUES with its values written in (a save writes
// dozens of them, the values apart): each value that is a quoted text or a
// plain number alone becomes a parameter, so that the rows of one table are
// one statement to the server, parsed and planned once per connection. A
// quoted text goes untyped, taking its column's type as the literal did; a
// number goes as the type the server gives the literal (integer, bigint,
// numeric). Anything else (an expression, NULL, a call) stays in the text.
// Nothing lifted: the text as it stands.
Deferred lifted(const QByteArray &sql)
{
    Deferred d{sql, sql, {}};
    const QByteArray upper = sql.left(12).toUpper();
    if (!upper.startsWith("INSERT INTO ")) return d;
    const qsizetype values = sql.indexOf(" VALUES (");
    if (values < 0 || sql.left(values).contains('\'')) return d;
    const qsizetype open = values + 8;
    // The items of the one row, at the parenthesis' own depth.
    std::vector<std::pair<qsizetype, qsizetype>> items; // [from, to)
    int depth = 0;
    qsizetype from = open + 1, close = -1;
    for (qsizetype i = open; i < sql.size() && close < 0; ++i) {
        const char c = sql.at(i);
        if (c == '\'' || c == '"') {
            qsizetype j = i + 1;
            while (j < sql.size() && !(sql.at(j) == c && (j + 1 >= sql.size() || sql.at(j + 1) != c)))
                j += sql.at(j) == c ? 2 : 1;
            if (j >= sql.size()) return d;
            i = j;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) {
                items.emplace_back(from, i);
                close = i;
            }
        } else if (c == ',' && depth == 1) {
            items.emplace_back(from, i);
            from = i + 1;
        } else if (c == ';' || (c == '-' && i + 1 < sql.size() && sql.at(i + 1) == '-')) {
            return d;
        }
    }
    if (close < 0 || !sql.mid(close + 1).trimmed().isEmpty()) return d;
    QByteArray text = sql.left(open + 1);
    qsizetype copied = open + 1;
    for (const auto &[a, b] : items) {
        const QByteArray item = sql.mid(a, b - a).trimmed();
        Parameter p;
        bool lift = false;
        if (isQuotedText(item)) {
            p.type = 0;
            p.data = item.mid(1, item.size() - 2).replace("''", "'");
            lift = true;
        } else if (!item.isEmpty()) {
            const qsizetype digitsFrom = item.front() == '-' ? 1 : 0;
            const qsizetype point = item.indexOf('.');
            bool plain = item.size() > digitsFrom;
            for (qsizetype k = digitsFrom; k < item.size() && plain; ++k)
                plain = (item.at(k) >= '0' && item.at(k) <= '9') ||
                        (k == point && k > digitsFrom && k + 1 < item.size());
            if (plain) {
                bool fits = false;
                const qlonglong n = point < 0 ? item.toLongLong(&fits) : 0;
                p.type = point >= 0 || !fits ? NumericOid
                         : n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()
                             ? Int4Oid
                             : Int8Oid;
                p.data = item;
                lift = true;
            }
        }
        if (!lift) continue;
        text += sql.mid(copied, a - copied);
        // The item's own spaces are kept: only the value goes.
        const qsizetype lead = sql.mid(a, b - a).indexOf(item);
        text += sql.mid(a, lead) + '$' + QByteArray::number(qsizetype(d.values.size()) + 1);
        copied = a + lead + item.size();
        d.values.push_back(std::move(p));
    }
    if (d.values.empty()) return d;
    text += sql.mid(copied);
    d.text = std::move(text);
    return d;
}

} // namespace

struct Link::Impl {
    Settings settings;
    PGconn *conn = nullptr;
    bool lost = false;
    // A transaction was under way when the connection was lost: nothing of
    // it was saved, and the statements its caller goes on sending must not
    // be saved one by one on the new connection as if they were in it.
    bool transactionLost = false;
    bool transactionOpen = false; // as the statement under way began
    // The statement that failed last found the connection closed before it
    // went: nothing of it ran on a server.
    bool sentNothing = false;
    // The server process of the connection, and when it started (pid and
    // start together name it: a process id is given again later).
    struct Backend {
        int pid = 0;
        qint64 startedUs = 0;
    };
    Backend backend;
    // This connection's own name among the clients of a server process: its
    // prepared statements are named after it, and its set-up leaves it as a
    // mark on the session (rad.client). A pooler that passes server sessions
    // from one client to another between transactions (pgbouncer's
    // transaction or statement mode) is seen by it: a session found bearing
    // another client's mark, or a statement of this one's missing or there
    // already, refuses the connection in words (poolerRefusal), and a
    // statement of another client's is never run by name.
    QByteArray client;
    // Handed each connection before its set-up (Link's constructor).
    std::function<void(pg_conn *)> connected;
    // The server process's id as libpq was told it at the start differs
    // from the one the session reads: a pooler stands between (in session
    // mode too). No server process is ended then (settleLostCommit): the
    // one the set-up read may serve another workstation by now.
    bool pooled = false;
    // A pooler that shares sessions was found: every connection is refused.
    bool sharedSessions = false;
    // The process of a connection lost while the server had its COMMIT: the
    // transaction may still commit there as long as the process runs it.
    std::optional<Backend> unsettled;
    QString sessionScript;
    // The session's script changed outside a transaction and not yet run on
    // this connection (Link::setSessionScript): it goes before the next
    // statement, in that statement's round trip when the statement only
    // reads, else alone. No statement runs before it.
    bool scriptPending = false;
    // The script the server has taken on this connection, and the one asked
    // for before the script pending: what a script it refuses gives way to.
    QString scriptInForce, scriptBefore;
    Traffic traffic;
    // The zone the department's database names (empty: none) and the one
    // the session works in, as the connection set it up.
    struct Zone {
        QString department, session;
    };
    Zone zone;
    // The program's schema as the connection's set-up read it, until the
    // first statement on it (Link::schemaReadAtConnect).
    std::optional<Link::SchemaRead> schemaRead;
    // Statements run with parameters again and again (the same text, the
    // values apart) are prepared on the connection the second time they
    // come: parsed and planned once rather than on every run. Keyed by the
    // text and the parameters' types; gone with the connection.
    QHash<QByteArray, QByteArray> prepared;
    QHash<QByteArray, int> seen;
    int preparedCount = 0;
    // A list's query (a long SELECT: the worklist's page, a search) is
    // prepared the first time it comes, so that it is planned once and not
    // again at its second run; the queries so prepared and not run since
    // are few at a time: the oldest of them is given up (in the round trip
    // that prepares another) once there are MaxPreparedOnce.
    std::deque<QByteArray> preparedOnce;
    static constexpr size_t MaxPreparedOnce = 20;
    static constexpr qsizetype ListQueryLength = 1500;
    // Savepoint statements that go to the server with the next statement
    // (Link::defer); gone with the connection.
    QList<Deferred> deferred;

    ResultSet pipeline(const QString &sql, const QByteArray &text, const Parameters &p,
                       const QByteArray &open, const QByteArray &release, long *rowsAffected);
    // One statement without parameters, alone; raises its error.
    void runOne(const QByteArray &text)
    {
        const Timed timed(traffic, 1);
        Result r(PQexec(conn, text.constData()));
        if (!succeeded(r.get())) throw errorOf(r.get(), QString::fromUtf8(text));
    }
    // A statement deferred, alone.
    void runOne(const Deferred &d)
    {
        if (d.values.empty()) return runOne(d.text);
        const Parameters p(d.values);
        const Timed timed(traffic, 1);
        Result r(PQexecParams(conn, d.text.constData(), p.count(), p.types.data(), p.data.data(),
                              p.lengths.data(), p.formats.data(), 0));
        if (!succeeded(r.get())) throw errorOf(r.get(), QString::fromUtf8(d.written));
    }

    void forgetPrepared()
    {
        prepared.clear();
        seen.clear();
        preparedOnce.clear();
        // A transaction whose BEGIN has not gone yet sent nothing: it begins
        // on the new connection. Anything else deferred was of a transaction
        // the old connection took with it.
        if (!beginUnsent()) deferred.clear();
    }

    // The transaction's BEGIN waits to go with its first statement.
    bool beginUnsent() const { return !deferred.isEmpty() && deferred.constFirst().written == "BEGIN"; }

    ~Impl() { disconnect(); }

    void disconnect()
    {
        if (conn) PQfinish(conn);
        conn = nullptr;
        schemaRead.reset();
    }

    QString where() const { return settings.describe(); }

    void connect()
    {
        disconnect();
        forgetPrepared();
        // A statement sent on the connection before went with it: its
        // sender finds its connection gone.
        sent.clear();
        inFlight = 0;
        QString conninfo = settings.conninfo();
        // The program's name for the server's activity view, with the
        // release it is (its schema files): an upgrade by another
        // workstation tells from it whether this one checks the schema's
        // versions as it connects (schema/upgrade.h). Without a service
        // (whose file may say otherwise): a server that does not answer
        // fails the start-up in seconds, not minutes, and a network gone
        // under an idle connection is noticed within a minute or so.
        conninfo += QStringLiteral(" application_name=") + conninfoValue(schema::releaseName(programLevel()));
        if (settings.service.isEmpty())
            conninfo += QStringLiteral(" connect_timeout='15' keepalives='1' keepalives_idle='30' "
                                       "keepalives_interval='10' keepalives_count='3'");
        const QByteArray info = conninfo.toUtf8();
        conn = PQconnectdb(info.constData());
        if (!conn)
            throw DbError(CannotConnect,
                          QStringLiteral("Cannot reach the server %1: out of memory.").arg(where()));
        if (PQstatus(conn) != CONNECTION_OK) {
            QString why = trimmedMessage(PQerrorMessage(conn));
            if (PQconnectionNeedsPassword(conn)) why += ignoredPasswordFile();
            why += encryptionRefusal(settings, transportOf(settings), why);
            disconnect();
            lost = true;
            throw DbError(CannotConnect,
                          QStringLiteral("Cannot connect to the server %1: %2").arg(where(), why));
        }
        PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
        if (connected) connected(conn);
        lost = false;
        transactionOpen = false;
        statement = Statement::Other;
        // Text in UTF-8; a backslash is an ordinary character in a quoted
        // literal, so doubled apostrophes are the one escape; dates read back
        // in the one form valueOf() parses; floats in their exact shortest form.
        // The server process's start is read in the same round trip: it
        // names the process, should this connection be lost at a commit.
        // The schema's versions are read in the same round trip: every
        // connection, the first and each one after a loss, refuses a
        // database a newer release upgraded, in words, so that a workstation
        // still running when another one upgrades is stopped at its next act.
        // The department's time zone, set on its database, is the session's
        // from here on, whatever the workstation's environment (PGTZ,
        // PGOPTIONS), its service file or its role gave the session instead.
        // So is the isolation every save is written for (its order kept by
        // advisory locks, its counters drawn by one UPDATE ... RETURNING,
        // its duplicates refused by unique keys): read committed, where a
        // database or role set to serializable or repeatable read would
        // refuse a second workstation's save that overwrites the first's.
        // Whether the server takes writes at all is left as the server
        // says: a standby stays refused.
        std::vector<std::pair<QString, qlonglong>> versions;
        {
            const Timed timed(traffic, 1);
            // The session's own script goes in the same round trip, before
            // the read that answers it.
            const QByteArray script = sessionScript.isEmpty() ? QByteArray() : sessionScript.toUtf8() + "; ";
            client = QByteArray::number(QRandomGenerator::system()->generate64(), 36);
            const auto setUp = [this, &script](const char *versionsRead) {
                const QByteArray sql =
                    QByteArray("SET client_encoding = 'UTF8'; SET standard_conforming_strings = on; "
                               "SET DateStyle = 'ISO, YMD'; SET IntervalStyle = 'postgres'; "
                               "SET extra_float_digits = 1; SET default_transaction_isolation = 'read "
                               "committed'; ") +
                    script +
                    "WITH prior AS MATERIALIZED (SELECT current_setting('rad.client', true) AS mark) "
                    "SELECT pg_backend_pid(), (extract(epoch FROM backend_start) * "
                    "1000000)::int8, " +
                    versionsRead + ", " + DepartmentZoneRead + ", prior.mark, set_config('rad.client', '" +
                    client + "', false) FROM prior CROSS JOIN pg_stat_activity LEFT JOIN " +
                    DepartmentZoneSet + " z ON true WHERE pid = pg_backend_pid()";
                return Result(PQexec(conn, sql.constData()));
            };
            // With the versions, the fingerprint of the program's functions
            // installed: the schema check of a session's opening is answered
            // by this round trip, not one of its own.
            Result r = setUp("(SELECT string_agg(name || '=' || version, ',') FROM rad.rad_schema), "
                             "(SELECT value FROM rad.rad_server WHERE name = 'program functions')");
            // A database without the program's schema yet has no versions.
            const QByteArray state =
                r ? QByteArray(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE)) : QByteArray();
            const bool engineTables = state != "42P01" && state != "3F000";
            if (!engineTables) r = setUp("NULL, NULL");
            if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
                // Not the session its caller set up: the next statement tries again.
                const DbError refused = errorOf(r.get(), QStringLiteral("SET"));
                disconnect();
                lost = true;
                throw refused;
            }
            scriptPending = false;
            scriptInForce = scriptBefore = sessionScript;
            backend = {};
            if (PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 1))
                backend = {std::atoi(PQgetvalue(r.get(), 0, 0)), std::atoll(PQgetvalue(r.get(), 0, 1))};
            pooled = backend.pid != PQbackendPID(conn);
            // Behind a pooler, a session bearing another client's mark is
            // another client's (a session pooler's reset, DISCARD ALL,
            // clears it between clients). A direct connection is a new
            // server process, never refused.
            if (pooled && PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 6) &&
                *PQgetvalue(r.get(), 0, 6) != '\0')
                sharedSessions = true;
            // Read as "RADIOLOGY=720,BILLING=690".
            if (PQntuples(r.get()) == 1 && !PQgetisnull(r.get(), 0, 2))
                for (const QString &pair :
                     QString::fromUtf8(PQgetvalue(r.get(), 0, 2)).split(QLatin1Char(','), Qt::SkipEmptyParts))
                    versions.emplace_back(pair.section(QLatin1Char('='), 0, 0),
                                          pair.section(QLatin1Char('='), 1).toLongLong());
            zone = {};
            schemaRead.reset();
            if (PQntuples(r.get()) == 1) {
                zone = {QString::fromUtf8(PQgetvalue(r.get(), 0, 4)),
                        QString::fromUtf8(PQgetvalue(r.get(), 0, 5))};
                schemaRead = Link::SchemaRead{
                    engineTables, versions,
                    PQgetisnull(r.get(), 0, 3) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), 0, 3))};
            }
        }
        if (sharedSessions) {
            disconnect();
            lost = true;
            throw poolerRefusal();
        }
        if (const QString ahead = aheadOf(versions); !ahead.isEmpty()) {
            disconnect();
            lost = true;
            throw DbError(platform::ErrNewerRelease, ahead);
        }
        const char *conforming = PQparameterStatus(conn, "standard_conforming_strings");
        if (!conforming || std::strcmp(conforming, "on") != 0) {
            disconnect();
            lost = true;
            throw DbError(
                CannotConnect,
                QStringLiteral("The server %1 does not accept standard_conforming_strings; the program "
                               "cannot send text to it safely.")
                    .arg(where()));
        }
        if (unsettled) settleLostCommit();
    }

    // The words refusing a server reached through a pooler that shares
    // server sessions among workstations.
    DbError poolerRefusal() const
    {
        return DbError(CannotConnect,
                       QStringLiteral("The server %1 is reached through a connection pooler that hands this "
                                      "workstation's server session to other workstations between "
                                      "transactions (pool_mode transaction or statement): the program keeps "
                                      "its prepared statements, settings and report cursors in its session, "
                                      "and would run another workstation's. Session pooling works: set the "
                                      "pooler's pool_mode to session for the department's database, or "
                                      "connect to the server directly.")
                           .arg(where()));
    }

    // The words refusing a database a newer release upgraded, from its
    // versions as read; empty when this program knows them all.
    QString aheadOf(const std::vector<std::pair<QString, qlonglong>> &versions) const
    {
        const schema::Level &known = programLevel();
        // (A program without its schema files knows nothing to compare.)
        if (std::all_of(known.begin(), known.end(), [](const auto &level) { return level.second == 0; }))
            return {};
        return schema::aheadOf(versions, known, QStringLiteral("the server %1").arg(where()));
    }

    // A COMMIT whose answer was lost may still be under way on the server:
    // a read on the new connection could find nothing of the transaction
    // and commit it a moment later. Before the new connection takes any
    // statement, the old one's server process has to be gone, which ends
    // its transaction one way or the other. A process still running the
    // commit is given time to finish it; any other (idle, or in a
    // transaction whose COMMIT never reached it) is ended at once, since
    // its workstation end is gone and nothing more of it may run. While the
    // process cannot be made to leave, the connection is refused: what its
    // caller would read could still change.
    //
    // The wait is told, and has one bound from the first look on: a
    // connection that tries again once one gave up (the caller's next look,
    // the clerk asking again) looks once more, ending the process again,
    // and does not wait a second round.
    void settleLostCommit()
    {
        using Clock = std::chrono::steady_clock;
        // A pooler gave this connection the old process itself: its
        // transaction is over.
        if (unsettled->pid == backend.pid && unsettled->startedUs == backend.startedUs) {
            unsettled.reset();
            settleSince.reset();
            return;
        }
        if (!settleSince) settleSince = Clock::now();
        const auto start = *settleSince;
        const auto bound = start + settings.settleLimit;
        const QByteArray pid = QByteArray::number(unsettled->pid);
        const QByteArray started = QByteArray::number(unsettled->startedUs);
        const char *values[] = {pid.constData(), started.constData()};
        const Settling settlingNow(settling);
        std::optional<platform::ToldWait> told;
        // Past the bound, a process just ended is looked for once more: its
        // end is what the look waited for.
        bool lookedAfterEnding = false;
        for (;;) {
            QByteArray state;
            {
                const Timed timed(traffic, 1);
                Result r(PQexecParams(conn,
                                      "SELECT coalesce(state, '') FROM pg_stat_activity WHERE pid = $1::int4 "
                                      "AND (extract(epoch FROM backend_start) * 1000000)::int8 = $2::int8",
                                      2, nullptr, values, nullptr, nullptr, 0));
                if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK)
                    throw errorOf(r.get(), QStringLiteral("pg_stat_activity"));
                if (PQntuples(r.get()) == 0) {
                    unsettled.reset();
                    settleSince.reset();
                    return;
                }
                state = PQgetvalue(r.get(), 0, 0);
            }
            const auto at = Clock::now();
            // Behind a pooler the process may serve another workstation by
            // now: it is never ended, and the commit is over once it stands
            // idle (the pooler ends a process left in a transaction by a
            // client gone).
            if (pooled && state == "idle") {
                unsettled.reset();
                settleSince.reset();
                return;
            }
            bool ended = false;
            if (!pooled && (state != "active" || at - start > settings.commitGrace)) {
                const Timed timed(traffic, 1);
                // Refused (another role's process) or gone meanwhile: the
                // next look tells. From release 14 on the server waits a
                // moment for the process to be gone, so that the next look
                // finds it so.
                Result r(PQexecParams(
                    conn,
                    PQserverVersion(conn) >= 140000
                        ? "SELECT pg_terminate_backend(pid, 1000) FROM pg_stat_activity WHERE pid = "
                          "$1::int4 AND (extract(epoch FROM backend_start) * 1000000)::int8 = $2::int8"
                        : "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid = "
                          "$1::int4 AND (extract(epoch FROM backend_start) * 1000000)::int8 = $2::int8",
                    2, nullptr, values, nullptr, nullptr, 0));
                ended = r && PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1 &&
                        std::string_view(PQgetvalue(r.get(), 0, 0)) == "t";
            }
            if (at > bound && ended && !std::exchange(lookedAfterEnding, true)) continue;
            if (at > bound) {
                disconnect();
                lost = true;
                // What the server's table says of the old process: committing
                // still, or no longer (its commit ended or never came, but the
                // process could not be ended), or nothing this user may read.
                const QString pidText = QString::number(unsettled->pid);
                const QString held =
                    state == "active"
                        ? QStringLiteral("is still committing a save whose answer was lost (its process %1)")
                              .arg(pidText)
                    : state.isEmpty()
                        ? QStringLiteral("still has the process %1 that was committing a save whose answer "
                                         "was lost, which this user may not end")
                              .arg(pidText)
                        : QStringLiteral("still has the process %1 that was committing a save whose answer "
                                         "was lost (now %2), which could not be ended")
                              .arg(pidText, QString::fromUtf8(state));
                throw DbError(CannotConnect, QStringLiteral("The server %1 %2: whether the save was kept is "
                                                            "known only once that process has ended.")
                                                 .arg(where(), held));
            }
            if (!told)
                told.emplace(QStringLiteral("The connection to the server %1 was lost as it was committing a "
                                            "save. Waiting until the server has finished or ended that "
                                            "commit, to learn whether the save was kept.")
                                 .arg(where()),
                             bound);
            told->pass(std::chrono::milliseconds(20));
        }
    }
    // When the first look for the lost commit's end began (its bound runs
    // from there).
    std::optional<std::chrono::steady_clock::time_point> settleSince;
    // A lost commit's end is being settled: the wait lets the program's
    // events run, and nothing they send may go on the connection meanwhile.
    bool settling = false;
    struct Settling {
        explicit Settling(bool &flag) : flag(flag) { flag = true; }
        ~Settling() { flag = false; }
        Settling(const Settling &) = delete;
        Settling &operator=(const Settling &) = delete;
        bool &flag;
    };

    // A server that ended the session while the connection stood idle (a
    // restart) has sent its farewell and closed its end: read what waits,
    // and the connection is known lost before a statement goes on it. An
    // idle connection is sent nothing else unasked, so nothing is read in
    // the common case but the socket's silence.
    bool closedWhileIdle()
    {
        for (int reads = 0; reads < 4; ++reads) {
            pollfd socket{PQsocket(conn), POLLIN, 0};
            if (::poll(&socket, 1, 0) <= 0) break;
            if (PQconsumeInput(conn) == 0) break;
        }
        return PQstatus(conn) != CONNECTION_OK;
    }

    // Connects again when the connection was lost.
    void ensureConnected()
    {
        if (settling)
            throw DbError(CannotConnect,
                          QStringLiteral("The connection to the server %1 is waiting to learn whether a save "
                                         "whose answer was lost was kept; it takes nothing else meanwhile.")
                              .arg(where()));
        // Nothing more goes to a session another client may hold.
        if (sharedSessions) throw poolerRefusal();
        if (!conn || lost || PQstatus(conn) != CONNECTION_OK) connect();
    }

    // The error a failed result (or none at all) stands for; marks the link
    // lost when the connection broke.
    // `broken`: the connection is of no further use whatever libpq says of
    // it yet (its answers stopped short).
    DbError errorOf(const PGresult *result, const QString &sql, bool broken = false)
    {
        const QByteArray state =
            result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
        // The server's session ends on these (terminated, shut down). An
        // error without a state is libpq's own, not the server's: the server
        // closed the connection, or no answer came.
        const bool ended = state.startsWith("57P") || state.startsWith("08") || state.isEmpty();
        if (broken || !conn || PQstatus(conn) != CONNECTION_OK || ended) {
            QString why =
                result ? trimmedMessage(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)) : QString();
            if (why.isEmpty() && result) why = withoutContext(trimmedMessage(PQresultErrorMessage(result)));
            const QString detail =
                why.isEmpty() ? withoutContext(trimmedMessage(conn ? PQerrorMessage(conn) : nullptr)) : why;
            lost = true;
            QString outcome;
            long number = ConnectionLost;
            if (transactionOpen && statement == Statement::Commit) {
                outcome = QStringLiteral("; whether the transaction was saved is not known");
                number = platform::ErrCommitEndNotKnown;
                if (backend.pid != 0) {
                    unsettled = backend;
                    settleSince.reset();
                }
            } else if (transactionOpen && statement != Statement::Rollback) {
                transactionLost = true;
                outcome = QStringLiteral("; the transaction under way was not saved");
            }
            return DbError(number,
                           QStringLiteral("The connection to the server %1 was lost; the statement did not "
                                          "complete%2 (%3). The next statement connects again.")
                               .arg(where(), outcome, detail),
                           sql);
        }
        if (!result)
            return DbError(
                50000, QStringLiteral("%1 (server %2)").arg(trimmedMessage(PQerrorMessage(conn)), where()),
                sql);
        QString message = trimmedMessage(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        if (message.isEmpty()) message = trimmedMessage(PQresultErrorMessage(result));
        QString detail = trimmedMessage(PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL));
        if (isMoneyFieldOverflow(state, detail)) {
            message = QString::fromLatin1(MoneyOverflowWords);
            detail.clear();
        }
        // Behind a pooler, a statement of this session's missing, or a name
        // of its own there already: the session went to another client.
        if (pooled && (state == "26000" || state == "42P05")) {
            sharedSessions = true;
            return poolerRefusal();
        }
        if (state == "22P05")
            message = untranslatableWords(PQparameterStatus(conn, "server_encoding"), message);
        const long number = errorNumberOf(state, message);
        QString text = message;
        if (!detail.isEmpty()) text += QLatin1Char(' ') + detail;
        // The server answered: its words are the refusal, told as the
        // embedded server tells them. Where the server is (a socket's
        // folder, a host) says nothing to the clerk reading them.
        return DbError(number, text, sql);
    }

    enum class Statement { Begin, Commit, Rollback, Other };
    Statement statement = Statement::Other; // the one under way

    static Statement kindOf(const QString &sql)
    {
        // The first two words tell: a list's long text is not read through.
        const QString verb = QStringView(sql)
                                 .trimmed()
                                 .left(32)
                                 .toString()
                                 .simplified()
                                 .section(QLatin1Char(' '), 0, 1)
                                 .toUpper();
        const auto is = [&](const char *word) { return verb.startsWith(QLatin1String(word)); };
        if ((is("ROLLBACK") || is("ABORT")) && !verb.endsWith(QLatin1String(" TO")))
            return Statement::Rollback;
        if (is("BEGIN") || is("START")) return Statement::Begin;
        if (is("COMMIT") || is("END")) return Statement::Commit;
        return Statement::Other;
    }

    // Before a statement: connected, and the statement allowed after a
    // transaction lost with the connection (its ROLLBACK, or a new BEGIN);
    // anything else, COMMIT included, is refused as the server refuses a
    // commit of a transaction it rolled back.
    // `carriesScript`: the statement takes a session script still pending
    // into its own round trip (Link::exec's reads); otherwise the script is
    // run here, alone, before it.
    // The statements sent whose answers were not waited for (Link::send),
    // by their tickets: their texts, and once their answers came, whether
    // they failed. One at a time is under way (`inFlight`); the others were
    // answered, their outcomes kept for those who sent them.
    struct Sent {
        QString sql;
        bool answered = false;
        std::optional<DbError> error;
    };
    std::map<quint64, Sent> sent;
    quint64 inFlight = 0, lastTicket = 0;

    // Reads the answer of the statement under way as far as it has come,
    // waiting for it at most `waitMs` (-1: until it comes); true once it
    // came whole. A connection that broke meanwhile is its answer.
    bool readSent(int waitMs)
    {
        const auto it = sent.find(inFlight);
        if (it == sent.end()) return true;
        Sent &s = it->second;
        const auto answer = [&](std::optional<DbError> error) {
            if (error && !s.error) s.error = std::move(error);
        };
        for (;;) {
            if (PQconsumeInput(conn) == 0) {
                answer(errorOf(nullptr, s.sql, true));
                break;
            }
            bool whole = false;
            while (!whole && !PQisBusy(conn)) {
                Result r(PQgetResult(conn));
                if (!r)
                    whole = true;
                else if (!succeeded(r.get()))
                    answer(errorOf(r.get(), s.sql));
            }
            if (whole) break;
            if (waitMs == 0) return false;
            pollfd socket{PQsocket(conn), POLLIN, 0};
            if (::poll(&socket, 1, waitMs) == 0) return false;
        }
        s.answered = true;
        inFlight = 0;
        return true;
    }

    // Every other statement waits for the answer of the one under way: the
    // connection carries one conversation at a time. Its outcome stays for
    // the one who sent it.
    void settleSent() { readSent(-1); }

    void prepare(const QString &sql, bool carriesScript = false)
    {
        settleSent();
        try {
            ensureConnected();
            if (scriptPending && !carriesScript) runPendingScript(sql);
        } catch (const DbError &) {
            // A transaction begun and not sent yet is lost as surely as one
            // under way: nothing after it may run outside it.
            if (beginUnsent()) {
                deferred.clear();
                transactionLost = true;
            }
            throw;
        }
        schemaRead.reset();
        statement = kindOf(sql);
        if (transactionLost) {
            if (statement != Statement::Other) transactionLost = false;
            if (statement != Statement::Rollback && statement != Statement::Begin)
                throw DbError(3902,
                              QStringLiteral("The transaction was lost with the connection to the server %1; "
                                             "nothing of it was saved.")
                                  .arg(where()),
                              sql);
        }
        const auto status = PQtransactionStatus(conn);
        transactionOpen = status == PQTRANS_INTRANS || status == PQTRANS_INERROR || beginUnsent();
    }

    // The session's script changed, run alone before `sql`. On a connection
    // the server closed while it stood idle nothing is sent: the statement
    // fails saying so (its caller runs it again, on a new connection whose
    // set-up runs the script), or a transaction none of whose statements
    // went begins on the new connection, as pipeline() begins it.
    void runPendingScript(const QString &sql)
    {
        if (PQtransactionStatus(conn) == PQTRANS_IDLE && closedWhileIdle()) {
            if (beginUnsent()) return connect();
            sentNothing = true;
            throw errorOf(nullptr, sql, true);
        }
        runScriptAlone();
    }
    void runScriptAlone()
    {
        try {
            run(sessionScript);
        } catch (const DbError &) {
            scriptRefused();
            throw;
        }
        scriptTaken();
    }
    // The server took the script sent, or refused it: one it refuses is not
    // kept, for this connection or the next.
    void scriptTaken()
    {
        scriptInForce = scriptBefore = sessionScript;
        scriptPending = false;
    }
    void scriptRefused()
    {
        sessionScript = std::exchange(scriptBefore, scriptInForce);
        scriptPending = sessionScript != scriptInForce;
    }

    // The statements of the session's script (SET ...; SET ...), each to be
    // sent on its own in a pipeline: a semicolon inside quotes is a value's.
    static QList<QByteArray> statementsOf(const QByteArray &script)
    {
        QList<QByteArray> statements;
        QByteArray current;
        char quote = 0;
        for (const char c : script) {
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == ';') {
                if (!current.trimmed().isEmpty()) statements << current.trimmed();
                current.clear();
                continue;
            }
            current += c;
        }
        if (!current.trimmed().isEmpty()) statements << current.trimmed();
        return statements;
    }

    // Sends the pending script's statements in pipeline mode, then a sync of
    // their own; its statements, none when no script is pending.
    QList<QByteArray> sendPendingScript(bool &sent)
    {
        if (!scriptPending) return {};
        const QList<QByteArray> script = statementsOf(sessionScript.toUtf8());
        for (const QByteArray &set : script) {
            if (!sent) break;
            sent = PQsendQueryParams(conn, set.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        }
        if (!script.isEmpty()) sent = sent && PQpipelineSync(conn) == 1;
        return script;
    }
    // The next statement's answer in a pipeline: its first result, the rest
    // of its results read and dropped; none when the answers stopped short.
    Result nextAnswer()
    {
        Result first(PQgetResult(conn));
        if (first)
            while (PGresult *more = PQgetResult(conn))
                PQclear(more);
        return first;
    }

    // Reads the answers of the script sent (the first that failed is its
    // error); false when they stopped short.
    bool readScriptAnswers(const QList<QByteArray> &script, std::optional<DbError> &error)
    {
        if (script.isEmpty()) return true;
        for (const QByteArray &set : script) {
            Result first = nextAnswer();
            if (!first) return false;
            if (!error && !succeeded(first.get())) error = errorOf(first.get(), QString::fromUtf8(set));
        }
        Result sync(PQgetResult(conn));
        return sync && PQresultStatus(sync.get()) == PGRES_PIPELINE_SYNC;
    }

    // Whether a read about to run now takes the pending script with it:
    // alone on the connection, outside any transaction, nothing deferred.
    bool carriesScript(const QByteArray &text) const
    {
        return scriptPending && deferred.isEmpty() && conn && !lost && PQstatus(conn) == CONNECTION_OK &&
               PQtransactionStatus(conn) == PQTRANS_IDLE && isQuery(text);
    }

    // The prepared statement to run `text` with parameters `p` as: its name,
    // and in *prepare whether it is to be prepared first (the second time
    // the text comes). Empty: run it as it stands. A query without
    // parameters (its values written in) is prepared too when the same text
    // comes again, as a list shown again or polled does: its plan, made
    // once, serves every later run (the clock it reads is read as it runs).
    QByteArray preparedFor(const QByteArray &text, const std::vector<unsigned> &types, bool mayPrepare,
                           bool *prepare, QByteArray *key, bool *once = nullptr)
    {
        *prepare = false;
        if (once) *once = false;
        if (types.empty() && !isQuery(text)) return {};
        *key = keyOf(text, types);
        if (const auto it = prepared.constFind(*key); it != prepared.constEnd()) {
            // Run again: kept as the statements that come again are.
            if (const auto at = std::find(preparedOnce.begin(), preparedOnce.end(), *key);
                at != preparedOnce.end())
                preparedOnce.erase(at);
            return *it;
        }
        if (!mayPrepare || prepared.size() >= MaxPrepared) return {};
        if (seen.size() >= 4 * MaxPrepared) seen.clear();
        const bool now = preparesAt(*key, text);
        const bool first = ++seen[*key] == 1;
        if (!now) return {};
        *prepare = true;
        if (once) *once = first;
        return "rad_" + client + '_' + QByteArray::number(++preparedCount);
    }
    // Whether the statement of this key is prepared at this run: a list's
    // query at its first, any other at its second.
    bool preparesAt(const QByteArray &key, const QByteArray &text) const
    {
        return !prepared.contains(key) && prepared.size() < MaxPrepared &&
               (seen.value(key) >= 1 || isListQuery(text));
    }
    static QByteArray keyOf(const QByteArray &text, const std::vector<unsigned> &types)
    {
        QByteArray key = text;
        key.append('\0');
        key.append(reinterpret_cast<const char *>(types.data()), qsizetype(types.size() * sizeof(unsigned)));
        return key;
    }
    static bool isListQuery(const QByteArray &text)
    {
        return text.size() >= ListQueryLength && isQuery(text);
    }
    // Whether a statement run now would be prepared as it runs.
    bool preparesNow(const QByteArray &text, const std::vector<unsigned> &types) const
    {
        return (!types.empty() || isQuery(text)) && preparesAt(keyOf(text, types), text);
    }
    static constexpr int MaxPrepared = 1000;

    // A text that is one SELECT (what a list runs again and again).
    static bool isQuery(const QByteArray &text)
    {
        qsizetype i = 0;
        while (i < text.size() && (text.at(i) == ' ' || text.at(i) == '\n' || text.at(i) == '\t' ||
                                   text.at(i) == '\r' || text.at(i) == '('))
            ++i;
        return text.mid(i, 7).toUpper() == "SELECT " && !text.contains(';');
    }

    // A prepared statement the server no longer runs as it was prepared (a
    // table it reads changed its columns): prepared again next time.
    void forgetPreparedAfter(const PGresult *result, const QByteArray &key)
    {
        if (key.isEmpty() || !result) return;
        const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        if (state && std::strcmp(state, "0A000") == 0) {
            prepared.remove(key);
            seen.remove(key);
        }
    }

    // Runs a script without parameters; raises its error.
    void run(const QString &sql)
    {
        const QByteArray text = sql.toUtf8();
        const Timed timed(traffic, 1);
        Result r(PQexec(conn, text.constData()));
        const auto status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
            throw errorOf(r.get(), sql);
    }
};

Link::Link(Settings settings, const QString &sessionScript, std::function<void(pg_conn *)> connected)
    : d_(std::make_unique<Impl>())
{
    keepListMemory();
    d_->settings = std::move(settings);
    d_->sessionScript = sessionScript;
    d_->connected = std::move(connected);
    d_->connect();
}

Link::~Link() = default;

ResultSet Link::exec(const QString &sql, const QVariantList &params, long *rowsAffected)
{
    if (rowsAffected) *rowsAffected = 0;
    d_->sentNothing = false;
    const QByteArray text = sql.toUtf8();
    d_->prepare(sql, d_->carriesScript(text));
    const Parameters p(params);
    // Inside a transaction a statement is prepared in the same round trip as
    // its first run prepared, as the statements deferred are sent: a text the
    // server refuses to prepare fails there as it would have run.
    if (!d_->deferred.isEmpty() || PQtransactionStatus(d_->conn) != PQTRANS_IDLE)
        return d_->pipeline(sql, text, p, {}, {}, rowsAffected);
    // Outside a transaction, a connection the server closed while it stood
    // idle fails the statement before it goes, saying that nothing of it ran.
    if (d_->closedWhileIdle()) {
        d_->sentNothing = true;
        throw d_->errorOf(nullptr, sql, true);
    }
    // A statement to be prepared is prepared in the round trip of its run;
    // a read takes the session's script changed with it.
    if (d_->scriptPending || d_->preparesNow(text, p.types))
        return d_->pipeline(sql, text, p, {}, {}, rowsAffected);
    bool prepare = false;
    QByteArray key;
    const QByteArray name = d_->preparedFor(text, p.types, true, &prepare, &key);
    const bool isPrepared = !name.isEmpty() && d_->prepared.contains(key);
    const Timed timed(d_->traffic, 1);
    Result r(isPrepared ? PQexecPrepared(d_->conn, name.constData(), p.count(), p.data.data(),
                                         p.lengths.data(), p.formats.data(), 0)
                        : PQexecParams(d_->conn, text.constData(), p.count(), p.types.data(), p.data.data(),
                                       p.lengths.data(), p.formats.data(), 0));
    if (!succeeded(r.get())) {
        if (isPrepared) d_->forgetPreparedAfter(r.get(), key);
        throw d_->errorOf(r.get(), sql);
    }
    return rowsOf(r.get(), rowsAffected);
}

ResultSet Link::execInSavepoint(const QString &savepoint, const QString &sql, const QVariantList &params,
                                long *rowsAffected)
{
    if (rowsAffected) *rowsAffected = 0;
    d_->sentNothing = false;
    d_->prepare(sql);
    const Parameters p(params);
    return d_->pipeline(sql, sql.toUtf8(), p, "SAVEPOINT " + savepoint.toUtf8(),
                        "RELEASE SAVEPOINT " + savepoint.toUtf8(), rowsAffected);
}

ResultSet Link::execThenCommit(const QString &sql, const QVariantList &params, long *rowsAffected)
{
    if (rowsAffected) *rowsAffected = 0;
    d_->prepare(sql);
    // A connection lost in this round trip may have taken the commit or not.
    d_->statement = Impl::Statement::Commit;
    const Parameters p(params);
    return d_->pipeline(sql, sql.toUtf8(), p, {}, "COMMIT", rowsAffected);
}

ResultSet Link::Impl::pipeline(const QString &sql, const QByteArray &text, const Parameters &p,
                               const QByteArray &open, const QByteArray &release, long *rowsAffected)
{
    // The statements deferred until now, then the statement (in its
    // savepoint when `open` names one): one round trip. After a failure the
    // server skips the rest up to the sync; a savepoint made stays for the
    // caller to roll back to.
    // A transaction none of whose statements has gone yet, on a connection
    // the server closed while it stood idle (a restart): nothing of it ran,
    // and it begins whole on a new connection, its BEGIN and the statements
    // deferred with it. (One whose statements reached the server went with
    // the connection, and fails below.)
    if (beginUnsent() && closedWhileIdle()) {
        const Statement under = statement;
        try {
            connect();
        } catch (const DbError &) {
            deferred.clear();
            transactionLost = true;
            throw;
        }
        statement = under;
        transactionOpen = true;
    }
    QList<Deferred> before = std::exchange(deferred, {});
    if (PQenterPipelineMode(conn) != 1) {
        if (scriptPending) runScriptAlone();
        for (const Deferred &d : before)
            runOne(d);
        if (!open.isEmpty()) runOne(open);
        const Timed timed(traffic, 1);
        Result r(PQexecParams(conn, text.constData(), p.count(), p.types.data(), p.data.data(),
                              p.lengths.data(), p.formats.data(), 0));
        if (!succeeded(r.get())) throw errorOf(r.get(), sql);
        ResultSet set = rowsOf(r.get(), rowsAffected);
        if (!release.isEmpty()) runOne(release);
        return set;
    }
    // What goes, in order: each statement, prepared first where it is to be.
    struct Outgoing {
        QByteArray text;
        std::optional<Parameters> values; // none: sent as it stands
        QString written;                  // for its error
        QByteArray name, key;             // the prepared statement it runs as
        bool prepare = false;             // prepared in this round trip
        bool once = false;                // a list's query, prepared at its first run
        bool isPrepared = false;
        qsizetype result = 0; // its answer's place (its preparing's just before)
    };
    std::vector<Outgoing> outgoing;
    outgoing.reserve(size_t(before.size()) + 3);
    QHash<QByteArray, QByteArray> preparing;
    auto add = [&](QByteArray t, std::optional<Parameters> v, QString w) {
        Outgoing o;
        o.text = std::move(t);
        o.values = std::move(v);
        o.written = std::move(w);
        if (o.values) {
            o.name = preparedFor(o.text, o.values->types, true, &o.prepare, &o.key, &o.once);
            // A text prepared earlier in this round trip runs as that.
            if (const auto it = preparing.constFind(o.key); o.prepare && it != preparing.constEnd()) {
                o.name = *it;
                o.prepare = false;
                o.once = false;
            } else if (o.prepare) {
                preparing.insert(o.key, o.name);
            }
            o.isPrepared = !o.name.isEmpty() && (preparing.contains(o.key) || prepared.contains(o.key));
            // The oldest list query prepared and not run since goes first.
            if (o.once && preparedOnce.size() >= MaxPreparedOnce) {
                const QByteArray oldest = preparedOnce.front();
                preparedOnce.pop_front();
                seen.remove(oldest);
                const QByteArray release = "DEALLOCATE " + prepared.take(oldest);
                Outgoing given;
                given.text = release;
                given.written = QString::fromUtf8(release);
                outgoing.push_back(std::move(given));
            }
        }
        outgoing.push_back(std::move(o));
    };
    for (Deferred &d : before) {
        std::optional<Parameters> values;
        if (!d.values.empty()) values.emplace(std::move(d.values));
        add(std::move(d.text), std::move(values), QString::fromUtf8(d.written));
    }
    if (!open.isEmpty()) add(open, std::nullopt, QString::fromUtf8(open));
    add(text, p, sql);
    const size_t statement = outgoing.size() - 1;
    if (!release.isEmpty()) add(release, std::nullopt, QString::fromUtf8(release));
    qsizetype count = 0;
    for (Outgoing &o : outgoing) {
        count += o.prepare ? 2 : 1;
        o.result = count - 1;
    }
    // The session's script changed (prepare() left it to a read alone):
    // first, in a sync of its own, so that it holds whatever the read does,
    // as after its own round trip.
    std::vector<Result> results;
    const Timed timed(traffic, int(count));
    bool sent = true;
    const QList<QByteArray> script = sendPendingScript(sent);
    for (const Outgoing &o : outgoing) {
        if (!sent) break;
        const Parameters *v = o.values ? &*o.values : nullptr;
        if (o.prepare)
            sent =
                PQsendPrepare(conn, o.name.constData(), o.text.constData(), v->count(), v->types.data()) == 1;
        if (!sent) break;
        if (o.isPrepared)
            sent = PQsendQueryPrepared(conn, o.name.constData(), v->count(), v->data.data(),
                                       v->lengths.data(), v->formats.data(), 0) == 1;
        else if (v)
            sent = PQsendQueryParams(conn, o.text.constData(), v->count(), v->types.data(), v->data.data(),
                                     v->lengths.data(), v->formats.data(), 0) == 1;
        else
            sent = PQsendQueryParams(conn, o.text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    }
    sent = sent && PQpipelineSync(conn) == 1;
    bool synced = false;
    // The script's answers: the first that failed is its error.
    std::optional<DbError> scriptError;
    if (sent && readScriptAnswers(script, scriptError)) {
        for (qsizetype q = 0; q < count; ++q) {
            Result first = nextAnswer();
            if (!first) break;
            results.push_back(std::move(first));
        }
        if (results.size() == size_t(count)) {
            Result sync(PQgetResult(conn));
            synced = sync && PQresultStatus(sync.get()) == PGRES_PIPELINE_SYNC;
        }
    }
    // Answers that stopped short (the server went), or a connection left in
    // pipeline mode, are a connection lost: the transaction under way with
    // it, and the next statement connects again. (Reset quietly, the
    // connection would run the rest of a transaction outside one.)
    if (!synced || PQexitPipelineMode(conn) != 1) {
        const size_t at = size_t(outgoing[statement].result);
        const DbError error = errorOf(results.size() > at ? results[at].get() : nullptr, sql, true);
        results.clear();
        disconnect();
        throw error;
    }
    // A script the server refused is not kept; the read run with it is not
    // answered.
    if (scriptError) {
        scriptRefused();
        throw *scriptError;
    }
    scriptTaken();
    // Each in order: the first that failed is the error (the rest were
    // skipped); a statement prepared is kept only once its preparing passed.
    for (const Outgoing &o : outgoing) {
        if (o.prepare) {
            // A text the server refuses to prepare fails as it would have run.
            const PGresult *made = results[size_t(o.result) - 1].get();
            if (!succeeded(made)) throw errorOf(made, o.written);
            prepared.insert(o.key, o.name);
            if (o.once) preparedOnce.push_back(o.key);
        }
        const PGresult *r = results[size_t(o.result)].get();
        if (!succeeded(r)) {
            if (o.isPrepared) forgetPreparedAfter(r, o.key);
            throw errorOf(r, o.written);
        }
    }
    return rowsOf(results[size_t(outgoing[statement].result)].get(), rowsAffected);
}

quint64 Link::send(const QString &sql)
{
    d_->settleSent();
    d_->sentNothing = false;
    d_->prepare(sql);
    const quint64 ticket = ++d_->lastTicket;
    // Where it would go with statements deferred or in a transaction, it
    // runs as exec runs it, and is answered already.
    if (!d_->deferred.isEmpty() || PQtransactionStatus(d_->conn) != PQTRANS_IDLE) {
        exec(sql);
        d_->sent[ticket] = Impl::Sent{sql, true, {}};
        return ticket;
    }
    if (d_->closedWhileIdle()) {
        d_->sentNothing = true;
        throw d_->errorOf(nullptr, sql, true);
    }
    const QByteArray text = sql.toUtf8();
    const Timed timed(d_->traffic, 1);
    if (PQsendQueryParams(d_->conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
        throw d_->errorOf(nullptr, sql, PQstatus(d_->conn) != CONNECTION_OK);
    d_->sent[ticket] = Impl::Sent{sql, false, {}};
    d_->inFlight = ticket;
    return ticket;
}

bool Link::answered(quint64 ticket, int waitMs)
{
    if (ticket == d_->inFlight && !d_->readSent(waitMs)) return false;
    const auto it = d_->sent.find(ticket);
    if (it == d_->sent.end()) return true;
    const std::optional<DbError> error = it->second.error;
    d_->sent.erase(it);
    if (error) throw *error;
    return true;
}

bool Link::cancelSent(quint64 ticket)
{
    if (ticket == d_->inFlight) {
        if (PGcancel *cancel = PQgetCancel(d_->conn)) {
            char why[256];
            PQcancel(cancel, why, int(sizeof why));
            PQfreeCancel(cancel);
        }
        d_->readSent(-1);
    }
    const auto it = d_->sent.find(ticket);
    if (it == d_->sent.end()) return false;
    const bool completed = !it->second.error;
    d_->sent.erase(it);
    return completed;
}

std::vector<Link::Answer> Link::readTogether(const QStringList &queries)
{
    d_->sentNothing = false;
    if (queries.isEmpty()) return {};
    d_->prepare(queries.front(), true);
    if (!d_->deferred.isEmpty() || PQtransactionStatus(d_->conn) != PQTRANS_IDLE || d_->closedWhileIdle())
        return {};
    if (PQenterPipelineMode(d_->conn) != 1) return {};
    std::vector<QByteArray> texts;
    for (const QString &query : queries)
        texts.push_back(query.toUtf8());
    const Timed timed(d_->traffic, int(texts.size()));
    bool sent = true;
    const QList<QByteArray> script = d_->sendPendingScript(sent);
    for (const QByteArray &text : texts) {
        if (!sent) break;
        sent = PQsendQueryParams(d_->conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
               PQpipelineSync(d_->conn) == 1;
    }
    std::optional<DbError> scriptError;
    std::vector<Result> results;
    bool synced = sent && d_->readScriptAnswers(script, scriptError);
    for (size_t i = 0; synced && i < texts.size(); ++i) {
        Result first = d_->nextAnswer();
        if (!first) {
            synced = false;
            break;
        }
        Result sync(PQgetResult(d_->conn));
        synced = sync && PQresultStatus(sync.get()) == PGRES_PIPELINE_SYNC;
        results.push_back(std::move(first));
    }
    // Answers that stopped short: the connection is lost, as in pipeline().
    if (!synced || PQexitPipelineMode(d_->conn) != 1) {
        const DbError error = d_->errorOf(nullptr, queries.front(), true);
        results.clear();
        d_->disconnect();
        throw error;
    }
    if (scriptError) {
        d_->scriptRefused();
        throw *scriptError;
    }
    d_->scriptTaken();
    std::vector<Answer> answers(results.size());
    for (size_t i = 0; i < results.size(); ++i) {
        if (succeeded(results[i].get()))
            answers[i].rows = rowsOf(results[i].get(), nullptr);
        else
            answers[i].error = d_->errorOf(results[i].get(), queries.at(qsizetype(i)));
    }
    return answers;
}

void Link::defer(const QString &sql)
{
    d_->deferred << lifted(sql.toUtf8());
}

bool Link::cancelDeferred(const QString &sql)
{
    if (d_->deferred.isEmpty() || d_->deferred.constLast().written != sql.toUtf8()) return false;
    d_->deferred.removeLast();
    return true;
}

void Link::dropDeferred()
{
    d_->deferred.clear();
}

void Link::begin()
{
    d_->deferred << Deferred{"BEGIN", "BEGIN", {}};
}

bool Link::hasDeferred() const
{
    return !d_->deferred.isEmpty();
}

bool Link::beginUnsent() const
{
    return d_->beginUnsent();
}

void Link::execScript(const QString &sql)
{
    d_->sentNothing = false;
    d_->prepare(sql);
    // As exec: a connection the server closed while it stood idle fails the
    // script before it goes, saying that nothing of it ran.
    if (d_->deferred.isEmpty() && PQtransactionStatus(d_->conn) == PQTRANS_IDLE && d_->closedWhileIdle()) {
        d_->sentNothing = true;
        throw d_->errorOf(nullptr, sql, true);
    }
    for (const Deferred &d : std::exchange(d_->deferred, {}))
        d_->runOne(d);
    d_->run(sql);
}

void Link::endLostTransaction()
{
    d_->transactionLost = false;
}

bool Link::sentNothing() const
{
    return d_->sentNothing && lost();
}

bool Link::lost() const
{
    return d_->lost || !d_->conn || PQstatus(d_->conn) != CONNECTION_OK;
}

bool Link::inTransaction() const
{
    if (d_->beginUnsent()) return true;
    if (!d_->conn || d_->lost) return false;
    const auto status = PQtransactionStatus(d_->conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void Link::setSessionScript(const QString &sql)
{
    if (sql == d_->sessionScript) return;
    // Outside a transaction it waits for the next statement, which takes it
    // along (prepare(), pipeline()): a SET of its own is a round trip.
    if (!sql.isEmpty() && !inTransaction()) {
        d_->scriptBefore = std::exchange(d_->sessionScript, sql);
        d_->scriptPending = sql != d_->scriptInForce;
        return;
    }
    const QString before = d_->sessionScript;
    d_->sessionScript = sql;
    try {
        if (!sql.isEmpty()) execScript(sql);
    } catch (const DbError &) {
        // A script the server refuses is not kept for the next connections.
        d_->sessionScript = before;
        throw;
    }
    d_->scriptInForce = d_->scriptBefore = sql;
}

const QString &Link::sessionScript() const
{
    return d_->sessionScript;
}

const Settings &Link::settings() const
{
    return d_->settings;
}

pg_conn *Link::handle() const
{
    return d_->conn;
}

QString departmentZoneOf(Link &link)
{
    const ResultSet r = link.exec(QStringLiteral("SELECT z.zone FROM ") + QLatin1String(DepartmentZoneSet) +
                                  QStringLiteral(" z"));
    return r.rows.empty() ? QString() : r.rows.front().front().toString();
}

QString Link::departmentZone() const
{
    return d_->zone.department;
}

QString Link::sessionZone() const
{
    return d_->zone.session;
}

std::optional<Link::SchemaRead> Link::schemaReadAtConnect() const
{
    return d_->schemaRead;
}

const Traffic &Link::traffic() const
{
    return d_->traffic;
}

QString quotedIdentifier(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace server::pg
