// Money as the server keeps it: a whole number of ten-thousandths, exact in
// every operation.
//
// A money value travels through SQLite as the double nearest to it. Below
// 900 billion that double stands for exactly one four-decimal amount, so each
// function here reads the amount back exactly, computes in ten-thousandths
// (the server's rules: products rounded, quotients cut to four decimals) and
// hands back the double nearest to the result. No sum, difference, product or
// comparison of amounts rests on floating-point arithmetic.
#include "server/dialect/dialect.h"
#include "server/dialect/sqlhelpers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace server::dialect::detail {

namespace {

constexpr int64_t kUnits = 10000;

QString moneyOverflow()
{
    return QStringLiteral("Arithmetic overflow error converting expression to data type money.");
}

QString moneySyntax()
{
    return QStringLiteral("Cannot convert a char value to money. The char value has incorrect syntax.");
}

bool fitsMoney(__int128 units)
{
    return units >= std::numeric_limits<int64_t>::min() && units <= std::numeric_limits<int64_t>::max();
}

// Decimal text ("-1,234.56789", "$12", ".5") as ten-thousandths, the fifth
// decimal rounding half away from zero. False for anything else; `overflow`
// tells a number too large for money from bad text.
bool unitsOfText(std::string_view t, int64_t &out, bool &overflow)
{
    overflow = false;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    if (t.empty()) {
        out = 0; // '' converts to 0.00, as on the server
        return true;
    }
    std::size_t i = 0;
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
    if (i < t.size() && t[i] == '$') ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    __int128 whole = 0;
    int digits = 0, decimals = 0;
    int64_t fraction = 0;
    bool roundUp = false;
    for (; i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == ','); ++i) {
        if (t[i] == ',' || overflow) continue;
        whole = whole * 10 + (t[i] - '0');
        if (whole > std::numeric_limits<int64_t>::max()) overflow = true;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            if (decimals < 4)
                fraction = fraction * 10 + (t[i] - '0');
            else if (decimals == 4)
                roundUp = t[i] >= '5';
            ++decimals;
            ++digits;
        }
    }
    if (digits == 0 || i != t.size()) return false;
    if (overflow) return false;
    for (int d = std::min(decimals, 4); d < 4; ++d)
        fraction *= 10;
    __int128 units = whole * kUnits + fraction + (roundUp ? 1 : 0);
    if (negative) units = -units;
    if (!fitsMoney(units)) {
        overflow = true;
        return false;
    }
    out = int64_t(units);
    return true;
}

// The amount a double stands for: its nearest four-decimal amount when it is
// one, else its shortest decimal text rounded as the server rounds a float.
bool unitsOfReal(double x, int64_t &out)
{
    if (!std::isfinite(x)) return false;
    const double scaled = x * double(kUnits);
    if (!(std::fabs(scaled) < 9.2e18)) return false;
    const double whole = std::round(scaled);
    const double ulp = std::nextafter(std::fabs(scaled), HUGE_VAL) - std::fabs(scaled);
    if (std::fabs(scaled - whole) <= 4 * ulp) {
        out = int64_t(whole);
        return true;
    }
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    if (r.ec != std::errc()) return false;
    bool overflow = false;
    return unitsOfText(std::string_view(buf, std::size_t(r.ptr - buf)), out, overflow);
}

enum class Read { Value, Null, Bad };

// The value as money; an error is set on `ctx` when it cannot be one.
Read unitsOf(sqlite3_context *ctx, sqlite3_value *v, int64_t &out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Read::Null;
    case SQLITE_INTEGER: {
        int64_t units;
        if (__builtin_mul_overflow(sqlite3_value_int64(v), kUnits, &units)) {
            resultError(ctx, moneyOverflow());
            return Read::Bad;
        }
        out = units;
        return Read::Value;
    }
    case SQLITE_FLOAT:
        if (!unitsOfReal(sqlite3_value_double(v), out)) {
            resultError(ctx, moneyOverflow());
            return Read::Bad;
        }
        return Read::Value;
    default: {
        bool overflow = false;
        if (!unitsOfText(textOf(v), out, overflow)) {
            resultError(ctx, overflow ? moneyOverflow() : moneySyntax());
            return Read::Bad;
        }
        return Read::Value;
    }
    }
}

void resultMoney(sqlite3_context *ctx, __int128 units)
{
    if (!fitsMoney(units)) return resultError(ctx, moneyOverflow());
    // The nearest double: an exact division of two exactly held integers.
    sqlite3_result_double(ctx, double(int64_t(units)) / double(kUnits));
}

// Both sides as money, or false when the result is already set (NULL or an
// error).
bool operands(sqlite3_context *ctx, sqlite3_value **argv, int64_t &a, int64_t &b)
{
    const Read ra = unitsOf(ctx, argv[0], a);
    if (ra == Read::Bad) return false;
    const Read rb = unitsOf(ctx, argv[1], b);
    if (rb == Read::Bad) return false;
    if (ra == Read::Null || rb == Read::Null) {
        sqlite3_result_null(ctx);
        return false;
    }
    return true;
}

// One value as money, or false when the result is already set (NULL for
// NULL, or an error).
bool operand(sqlite3_context *ctx, sqlite3_value *v, int64_t &units)
{
    switch (unitsOf(ctx, v, units)) {
    case Read::Null:
        sqlite3_result_null(ctx);
        return false;
    case Read::Bad:
        return false;
    case Read::Value:
        break;
    }
    return true;
}

void toMoney(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    int64_t units;
    if (operand(ctx, argv[0], units)) resultMoney(ctx, units);
}

void moneyAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    int64_t a, b;
    if (operands(ctx, argv, a, b)) resultMoney(ctx, __int128(a) + b);
}

void moneySub(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    int64_t a, b;
    if (operands(ctx, argv, a, b)) resultMoney(ctx, __int128(a) - b);
}

// money * money rounds the product to four decimals, half away from zero.
void moneyMul(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    int64_t a, b;
    if (!operands(ctx, argv, a, b)) return;
    const __int128 product = __int128(a) * b;
    __int128 units = product / kUnits;
    const __int128 rest = product % kUnits;
    if (rest * 2 >= kUnits)
        ++units;
    else if (rest * 2 <= -kUnits)
        --units;
    resultMoney(ctx, units);
}

// money / money keeps four decimals and drops the rest, as the server does
// ($1 / $3 * $3 is 0.9999 there).
void moneyDiv(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    int64_t a, b;
    if (!operands(ctx, argv, a, b)) return;
    if (b == 0) return resultError(ctx, QStringLiteral("Divide by zero error encountered."));
    resultMoney(ctx, __int128(a) * kUnits / b);
}

// tsql_money_text(value, maxLength, style): CONVERT(varchar(n), money,
// style). Style 0 (the default): two decimals; 1: two decimals and thousands
// commas; 2: four decimals.
void moneyText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    int64_t units;
    if (!operand(ctx, argv[0], units)) return;
    const long long maxLength = sqlite3_value_int64(argv[1]);
    const int style = sqlite3_value_int(argv[2]);
    const bool fourDecimals = style == 2 || style == 126;
    const bool negative = units < 0;
    unsigned __int128 magnitude = negative ? -__int128(units) : __int128(units);
    if (!fourDecimals) magnitude = (magnitude + 50) / 100; // cents, half away from zero
    const unsigned __int128 scale = fourDecimals ? kUnits : 100;
    std::string whole = std::to_string((unsigned long long)(magnitude / scale));
    if (style == 1)
        for (int at = int(whole.size()) - 3; at > 0; at -= 3)
            whole.insert(std::size_t(at), 1, ',');
    std::string fraction = std::to_string((unsigned long long)(magnitude % scale));
    fraction.insert(0, (fourDecimals ? 4 : 2) - fraction.size(), '0');
    const std::string out = (negative ? "-" : "") + whole + "." + fraction;
    if (maxLength > 0 && out.size() > std::size_t(maxLength))
        return resultError(
            ctx, QStringLiteral("Arithmetic overflow error converting money to data type varchar."));
    resultText(ctx, out);
}

// rad_money(value[, lenient]): the value written into a MONEY column, as
// the server would hold it (four decimals). Lenient: a value that is no
// amount stays as it is (used when old rows are brought to the one form).
void normaliseMoney(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL || t == SQLITE_BLOB || t == SQLITE_INTEGER)
        return sqlite3_result_value(ctx, argv[0]);
    int64_t units;
    bool overflow = false;
    const bool ok = t == SQLITE_FLOAT ? unitsOfReal(sqlite3_value_double(argv[0]), units)
                                      : unitsOfText(textOf(argv[0]), units, overflow);
    if (!ok) {
        if (argc > 1 && sqlite3_value_int(argv[1])) return sqlite3_result_value(ctx, argv[0]);
        return resultError(ctx, t == SQLITE_FLOAT || overflow ? moneyOverflow() : moneySyntax());
    }
    resultMoney(ctx, units);
}

} // namespace

std::optional<double> exactMoneyTotal(long long integers, long long tenThousandths)
{
    const __int128 units = __int128(integers) * kUnits + tenThousandths;
    if (!fitsMoney(units)) return std::nullopt;
    return double(int64_t(units)) / double(kUnits);
}

void registerMoneyFunctions(sqlite3 *db)
{
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "tsql_to_money", 1, det, nullptr, toMoney, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_money_add", 2, det, nullptr, moneyAdd, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_money_sub", 2, det, nullptr, moneySub, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_money_mul", 2, det, nullptr, moneyMul, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_money_div", 2, det, nullptr, moneyDiv, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_money_text", 3, det, nullptr, moneyText, nullptr, nullptr);
    sqlite3_create_function(db, kNormaliseMoneyFunction, 1, det, nullptr, normaliseMoney, nullptr, nullptr);
    sqlite3_create_function(db, kNormaliseMoneyFunction, 2, det, nullptr, normaliseMoney, nullptr, nullptr);
}

} // namespace server::dialect::detail
