// String and number functions with the server's semantics: comparisons inside
// CHARINDEX and REPLACE ignore letter case (the default collation), LEN does
// not count trailing blanks, ROUND keeps integers integral.
#include "server/dialect/sqlhelpers.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace server::dialect::detail {

namespace {

bool isAscii(std::string_view t)
{
    for (unsigned char c : t)
        if (c >= 0x80) return false;
    return true;
}

void len(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string_view t = textOf(argv[0]);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    sqlite3_result_int64(ctx, (long long)utf8Length(t));
}

// LEFT and RIGHT: a negative length is an error, as on the server.
void leftOrRight(sqlite3_context *ctx, sqlite3_value **argv, bool left)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const long long n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the %1 function.")
                                    .arg(left ? QLatin1String("left") : QLatin1String("right")));
    const std::string_view t = textOf(argv[0]);
    const std::size_t length = utf8Length(t);
    if (std::size_t(n) >= length) return resultText(ctx, t);
    if (left) return resultText(ctx, t.substr(0, utf8Offset(t, std::size_t(n))));
    resultText(ctx, t.substr(utf8Offset(t, length - std::size_t(n))));
}

void leftFn(sqlite3_context *ctx, int, sqlite3_value **argv) { leftOrRight(ctx, argv, true); }
void rightFn(sqlite3_context *ctx, int, sqlite3_value **argv) { leftOrRight(ctx, argv, false); }

// SUBSTRING(s, start, length): the characters from start to start+length-1
// that exist (start may be 0 or negative).
void substringFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string_view t = textOf(argv[0]);
    const long long start = sqlite3_value_int64(argv[1]);
    const long long count = argc > 2 ? sqlite3_value_int64(argv[2]) : (long long)utf8Length(t) + 1;
    if (count < 0) return resultError(ctx, QStringLiteral("Invalid length parameter passed to the substring function."));
    long long from = std::max(start, 1LL);
    long long to = start + count;  // exclusive
    const long long length = (long long)utf8Length(t);
    to = std::min(to, length + 1);
    if (to <= from) return resultText(ctx, std::string_view());
    const std::size_t a = utf8Offset(t, std::size_t(from - 1));
    const std::size_t b = utf8Offset(t, std::size_t(to - 1));
    resultText(ctx, t.substr(a, b - a));
}

void charIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString find = qtextOf(argv[0]);
    const QString text = qtextOf(argv[1]);
    long long start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1) start = 1;
    if (find.isEmpty() || start > text.size()) return sqlite3_result_int(ctx, 0);
    const qsizetype at = text.indexOf(find, qsizetype(start - 1), Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void replaceFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string_view t = textOf(argv[0]);
    const std::string_view f = textOf(argv[1]);
    if (f.empty()) return resultText(ctx, t);
    if (isAscii(t) && isAscii(f)) {
        const std::string_view r = textOf(argv[2]);
        std::string out;
        out.reserve(t.size());
        std::size_t i = 0;
        auto matchesAt = [&](std::size_t at) {
            for (std::size_t k = 0; k < f.size(); ++k)
                if (std::tolower(static_cast<unsigned char>(t[at + k])) != std::tolower(static_cast<unsigned char>(f[k])))
                    return false;
            return true;
        };
        while (i < t.size()) {
            if (i + f.size() <= t.size() && matchesAt(i)) {
                out += r;
                i += f.size();
            } else {
                out += t[i++];
            }
        }
        return resultText(ctx, out);
    }
    QString text = qtextOf(argv[0]);
    text.replace(qtextOf(argv[1]), qtextOf(argv[2]), Qt::CaseInsensitive);
    resultText(ctx, text);
}

void upperFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, qtextOf(argv[0]).toUpper());
}

void lowerFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, qtextOf(argv[0]).toLower());
}

void spaceFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const long long n = sqlite3_value_int64(argv[0]);
    if (n < 0) return sqlite3_result_null(ctx);
    resultText(ctx, std::string(std::size_t(std::min(n, 8000LL)), ' '));
}

// Rounds half away from zero at `digits` decimals; a value already exact to
// those decimals in decimal terms (2.675 stored as 2.67499999...) rounds as
// written, as money does on the server.
double roundDecimal(double v, int digits, bool truncate)
{
    const double p = std::pow(10.0, digits);
    double scaled = v * p;
    const double cleaned = std::round(scaled * 1e6) / 1e6;
    if (std::abs(cleaned) < 1e15) scaled = cleaned;
    return (truncate ? std::trunc(scaled) : std::round(scaled)) / p;
}

void roundFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int digits = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const bool truncate = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const long long v = sqlite3_value_int64(argv[0]);
        if (digits >= 0) return sqlite3_result_int64(ctx, v);
        return sqlite3_result_int64(ctx, (long long)roundDecimal(double(v), digits, truncate));
    }
    double v = sqlite3_value_double(argv[0]);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const auto r = textToReal(textOf(argv[0]));
        if (!r) return resultError(ctx, QStringLiteral("Error converting data type varchar to float."));
        v = *r;
    }
    sqlite3_result_double(ctx, roundDecimal(v, digits, truncate));
}

// STR(number[, length[, decimals]]): right-aligned, '*' filled when too long.
void strFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int length = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    const int decimals = argc > 2 ? std::min(sqlite3_value_int(argv[2]), 16) : 0;
    if (length <= 0) return sqlite3_result_null(ctx);
    const double v = roundDecimal(sqlite3_value_double(argv[0]), std::max(decimals, 0), false);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", std::max(decimals, 0), v);
    std::string s(buf);
    if (int(s.size()) > length) {
        // Fewer decimals when the whole part fits.
        const auto dot = s.find('.');
        if (dot != std::string::npos && int(dot) <= length) {
            const int keep = length - int(dot) - 1;
            std::snprintf(buf, sizeof buf, "%.*f", std::max(keep, 0), v);
            s = buf;
        }
        if (int(s.size()) > length) s = std::string(std::size_t(length), '*');
    }
    if (int(s.size()) < length) s = std::string(std::size_t(length) - s.size(), ' ') + s;
    resultText(ctx, s);
}

} // namespace

void registerStringFunctions(sqlite3 *db)
{
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "len", 1, det, nullptr, len, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_left", 2, det, nullptr, leftFn, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_right", 2, det, nullptr, rightFn, nullptr, nullptr);
    sqlite3_create_function(db, "substring", 3, det, nullptr, substringFn, nullptr, nullptr);
    sqlite3_create_function(db, "charindex", 2, det, nullptr, charIndex, nullptr, nullptr);
    sqlite3_create_function(db, "charindex", 3, det, nullptr, charIndex, nullptr, nullptr);
    sqlite3_create_function(db, "replace", 3, det, nullptr, replaceFn, nullptr, nullptr);
    sqlite3_create_function(db, "upper", 1, det, nullptr, upperFn, nullptr, nullptr);
    sqlite3_create_function(db, "lower", 1, det, nullptr, lowerFn, nullptr, nullptr);
    sqlite3_create_function(db, "space", 1, det, nullptr, spaceFn, nullptr, nullptr);
    for (int n = 1; n <= 3; ++n) {
        sqlite3_create_function(db, "round", n, det, nullptr, roundFn, nullptr, nullptr);
        sqlite3_create_function(db, "str", n, det, nullptr, strFn, nullptr, nullptr);
    }
}

} // namespace server::dialect::detail
