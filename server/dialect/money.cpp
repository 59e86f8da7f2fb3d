// Money as the server keeps it: a whole number of ten-thousandths, exact in
// every operation.
//
// A money value travels through SQLite as the double nearest to it. Below
// 900 billion that double stands for exactly one four-decimal amount, so each
// function here reads the amount back exactly, computes in ten-thousandths
// (the server's rules: products rounded, quotients cut to four decimals) and
// hands back the double nearest to the result. No sum, difference, product or
// comparison of amounts rests on floating-point arithmetic.
//
// A decimal (a literal such as 1.5, a CAST to numeric, money combined with
// either) is held the same way at its own scale: the writer knows each
// side's precision and scale and asks for the result's, by the server's
// rules; the arithmetic is done in whole units of that scale.
#include "server/dialect/dialect.h"
#include "server/dialect/sqlhelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace server::dialect::detail {

namespace {

constexpr int64_t kUnits = 10000;
constexpr int kMoneyScale = 4;

// 10^n for n in 0..38, exact.
__int128 power10(int n)
{
    __int128 p = 1;
    for (int k = 0; k < n; ++k)
        p *= 10;
    return p;
}

__int128 magnitudeOf(__int128 v)
{
    return v < 0 ? -v : v;
}

// `units` of 10^-from as units of 10^-to (to <= from), the dropped digits
// rounding half away from zero.
__int128 roundedTo(__int128 units, int from, int to)
{
    if (to >= from) return units;
    const __int128 step = power10(from - to);
    __int128 q = units / step;
    const __int128 rest = units % step;
    if (rest >= step - rest)
        ++q;
    else if (-rest >= step + rest)
        --q;
    return q;
}

// A whole number of 10^-decimals as text with exactly that many decimals
// ("-0.61725"); thousands commas when asked.
std::string fixedText(__int128 units, int decimals, bool commas)
{
    unsigned __int128 magnitude = (unsigned __int128)magnitudeOf(units);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (digits.size() <= std::size_t(decimals))
        digits.insert(0, std::size_t(decimals) + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - std::size_t(decimals));
    if (commas)
        for (int at = int(whole.size()) - 3; at > 0; at -= 3)
            whole.insert(std::size_t(at), 1, ',');
    std::string out = (units < 0 ? "-" : "") + whole;
    if (decimals > 0) out += "." + digits.substr(digits.size() - std::size_t(decimals));
    return out;
}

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

// Decimal text ("-1,234.56789", "$12", ".5") as whole units of
// 10^-scale, the next decimal rounding half away from zero. False for
// anything else; `overflow` tells a number too large (38 digits) from bad
// text.
bool scaledOfText(std::string_view t, int scale, __int128 &out, bool &overflow)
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
    const __int128 limit = power10(kMaxPrecision);
    __int128 whole = 0;
    int digits = 0, decimals = 0;
    __int128 fraction = 0;
    bool roundUp = false;
    for (; i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == ','); ++i) {
        if (t[i] == ',' || overflow) continue;
        whole = whole * 10 + (t[i] - '0');
        if (whole >= limit) overflow = true;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            if (decimals < scale)
                fraction = fraction * 10 + (t[i] - '0');
            else if (decimals == scale)
                roundUp = t[i] >= '5';
            ++decimals;
            ++digits;
        }
    }
    if (digits == 0 || i != t.size()) return false;
    if (overflow) return false;
    for (int d = std::min(decimals, scale); d < scale; ++d)
        fraction *= 10;
    const __int128 unit = power10(scale);
    if (whole >= limit / unit) {
        overflow = true;
        return false;
    }
    __int128 units = whole * unit + fraction + (roundUp ? 1 : 0);
    out = negative ? -units : units;
    return true;
}

// Text as money: ten-thousandths.
bool unitsOfText(std::string_view t, int64_t &out, bool &overflow)
{
    __int128 units;
    if (!scaledOfText(t, kMoneyScale, units, overflow)) return false;
    if (!fitsMoney(units)) {
        overflow = true;
        return false;
    }
    out = int64_t(units);
    return true;
}

// The number a double stands for, in units of 10^-scale: its nearest such
// number when it is one, else its shortest decimal text rounded as the
// server rounds a float.
bool scaledOfReal(double x, int scale, __int128 &out)
{
    if (!std::isfinite(x)) return false;
    const double scaled = x * double(power10(scale));
    if (std::fabs(scaled) < 9.2e18) {
        const double whole = std::round(scaled);
        const double ulp = std::nextafter(std::fabs(scaled), HUGE_VAL) - std::fabs(scaled);
        if (std::fabs(scaled - whole) <= 4 * ulp) {
            out = int64_t(whole);
            return true;
        }
    }
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    if (r.ec != std::errc()) return false;
    bool overflow = false;
    return scaledOfText(std::string_view(buf, std::size_t(r.ptr - buf)), scale, out, overflow);
}

// The amount a double stands for, in ten-thousandths.
bool unitsOfReal(double x, int64_t &out)
{
    __int128 units;
    if (!scaledOfReal(x, kMoneyScale, units) || !fitsMoney(units)) return false;
    out = int64_t(units);
    return true;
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
    // Cents, half away from zero, unless all four decimals print.
    const std::string out = fixedText(fourDecimals ? units : roundedTo(units, kMoneyScale, 2),
                                      fourDecimals ? kMoneyScale : 2, style == 1);
    if (maxLength > 0 && out.size() > std::size_t(maxLength))
        return resultError(
            ctx, QStringLiteral("Arithmetic overflow error converting money to data type varchar."));
    resultText(ctx, out);
}

QString numericOverflow()
{
    return QStringLiteral("Arithmetic overflow error converting expression to data type numeric.");
}

// The value as a decimal in units of 10^-scale; an error is set on `ctx`
// when it cannot be one.
Read decimalOf(sqlite3_context *ctx, sqlite3_value *v, int scale, __int128 &out)
{
    bool overflow = false;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Read::Null;
    case SQLITE_INTEGER:
        out = __int128(sqlite3_value_int64(v)) * power10(scale);
        overflow = magnitudeOf(out) >= power10(kMaxPrecision);
        break;
    case SQLITE_FLOAT:
        overflow = !scaledOfReal(sqlite3_value_double(v), scale, out);
        break;
    default:
        if (!scaledOfText(textOf(v), scale, out, overflow) && !overflow) {
            resultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
            return Read::Bad;
        }
    }
    if (overflow) {
        resultError(ctx, numericOverflow());
        return Read::Bad;
    }
    return Read::Value;
}

void resultDecimal(sqlite3_context *ctx, __int128 units, int scale)
{
    // The double nearest to the exact value, read from its decimal text.
    const std::string text = fixedText(units, scale, false);
    double nearest = 0;
    std::from_chars(text.data(), text.data() + text.size(), nearest);
    sqlite3_result_double(ctx, nearest);
}

// tsql_decimal(op, a, scaleA, b, scaleB, precision, scale): a op b where
// each side is a decimal of the given scale (money is one of scale 4) and
// the result a decimal(precision, scale), as the writer worked them out by
// the server's rules. Sums, differences and products are exact (rounded
// half away from zero only where the result's scale had to shrink);
// quotients keep `scale` decimals and drop the rest, as on the server.
void decimalArithmetic(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const std::string_view op = textOf(argv[0]);
    const int scaleA = sqlite3_value_int(argv[2]), scaleB = sqlite3_value_int(argv[4]);
    const int precision = sqlite3_value_int(argv[5]), scale = sqlite3_value_int(argv[6]);
    __int128 a = 0, b = 0;
    const Read ra = decimalOf(ctx, argv[1], scaleA, a);
    if (ra == Read::Bad) return;
    const Read rb = decimalOf(ctx, argv[3], scaleB, b);
    if (rb == Read::Bad) return;
    if (ra == Read::Null || rb == Read::Null) return sqlite3_result_null(ctx);
    __int128 r = 0;
    bool overflow = false;
    if (op == "+" || op == "-") {
        const int common = std::max(scaleA, scaleB);
        overflow = __builtin_mul_overflow(a, power10(common - scaleA), &a) ||
                   __builtin_mul_overflow(b, power10(common - scaleB), &b);
        r = roundedTo(op == "+" ? a + b : a - b, common, scale);
    } else if (op == "*") {
        overflow = __builtin_mul_overflow(a, b, &r);
        r = roundedTo(r, scaleA + scaleB, scale);
    } else {
        if (b == 0) return resultError(ctx, QStringLiteral("Divide by zero error encountered."));
        // a / b at `scale`: a * 10^(scale - scaleA + scaleB) / b, cut.
        const int shift = scale - scaleA + scaleB;
        if (shift >= 0)
            overflow = __builtin_mul_overflow(a, power10(shift), &a);
        else
            overflow = __builtin_mul_overflow(b, power10(-shift), &b);
        r = a / b;
    }
    if (overflow || magnitudeOf(r) >= power10(precision)) return resultError(ctx, numericOverflow());
    resultDecimal(ctx, r, scale);
}

// tsql_decimal_text(value, scale, maxLength): CONVERT(varchar(n), decimal):
// every decimal of its scale.
void decimalText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int scale = sqlite3_value_int(argv[1]);
    __int128 units;
    switch (decimalOf(ctx, argv[0], scale, units)) {
    case Read::Null:
        return sqlite3_result_null(ctx);
    case Read::Bad:
        return;
    case Read::Value:
        break;
    }
    const std::string out = fixedText(units, scale, false);
    const long long maxLength = sqlite3_value_int64(argv[2]);
    if (maxLength > 0 && out.size() > std::size_t(maxLength))
        return resultError(
            ctx, QStringLiteral("Arithmetic overflow error converting numeric to data type varchar."));
    resultText(ctx, out);
}

// AVG of money is money: the exact total over the count, to four decimals
// (half away from zero).
struct MoneyAverage {
    __int128 total = 0;
    long long count = 0;
};

// SQLite's aggregate context is aligned for 8 bytes only, and an __int128
// needs 16: the running state is kept there as bytes and copied in and out
// of a properly aligned MoneyAverage (a zeroed context is a zero state).
struct AverageBytes {
    unsigned char bytes[sizeof(MoneyAverage)];
};

MoneyAverage loadAverage(const AverageBytes &stored)
{
    MoneyAverage s;
    std::memcpy(static_cast<void *>(&s), stored.bytes, sizeof s);
    return s;
}

void averageAdd(sqlite3_context *ctx, sqlite3_value *v, int sign)
{
    auto *stored = static_cast<AverageBytes *>(sqlite3_aggregate_context(ctx, sizeof(AverageBytes)));
    if (!stored) return sqlite3_result_error_nomem(ctx);
    int64_t units;
    if (unitsOf(ctx, v, units) != Read::Value) return;
    MoneyAverage s = loadAverage(*stored);
    s.total += sign * __int128(units);
    s.count += sign;
    std::memcpy(stored->bytes, static_cast<const void *>(&s), sizeof s);
}

void averageValue(sqlite3_context *ctx)
{
    const auto *stored = static_cast<const AverageBytes *>(sqlite3_aggregate_context(ctx, 0));
    if (!stored) return sqlite3_result_null(ctx);
    const MoneyAverage s = loadAverage(*stored);
    if (s.count == 0) return sqlite3_result_null(ctx);
    const __int128 scaled = s.total * 10 / s.count; // one decimal more, cut
    resultMoney(ctx, roundedTo(scaled, 1, 0));
}

// rad_money(value[, lenient]): the value written into a MONEY column, as
// the server would hold it (four decimals). Lenient: a value that is no
// amount stays as it is (used when old rows are brought to the one form).
void normaliseMoney(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL || t == SQLITE_BLOB) return sqlite3_result_value(ctx, argv[0]);
    // A whole amount is kept as written, if money can hold it: one beyond
    // the range is refused as the department server refuses it, never kept
    // to be read back as another figure.
    if (t == SQLITE_INTEGER) {
        if (fitsMoney(__int128(sqlite3_value_int64(argv[0])) * kUnits) ||
            (argc > 1 && sqlite3_value_int(argv[1])))
            return sqlite3_result_value(ctx, argv[0]);
        return resultError(ctx, moneyOverflow());
    }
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

// rad_money_past(value): 1 when the value is a number money cannot hold,
// past either end of its range; 0 for NULL, an amount money holds, or
// anything that is no amount at all.
void moneyPastRange(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool past = false;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
        past = !fitsMoney(__int128(sqlite3_value_int64(argv[0])) * kUnits);
        break;
    case SQLITE_FLOAT: {
        __int128 units;
        past = scaledOfReal(sqlite3_value_double(argv[0]), kMoneyScale, units) && !fitsMoney(units);
        break;
    }
    case SQLITE_TEXT: {
        int64_t units;
        bool overflow = false;
        past = !unitsOfText(textOf(argv[0]), units, overflow) && overflow;
        break;
    }
    default:
        break;
    }
    sqlite3_result_int(ctx, past ? 1 : 0);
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
    sqlite3_create_function(db, "tsql_decimal", 7, det, nullptr, decimalArithmetic, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_decimal_text", 3, det, nullptr, decimalText, nullptr, nullptr);
    sqlite3_create_window_function(db, "tsql_money_avg", 1, det, nullptr, aggregateStep<averageAdd>,
                                   averageValue, averageValue, aggregateInverse<averageAdd>, nullptr);
    sqlite3_create_function(db, kNormaliseMoneyFunction, 1, det, nullptr, normaliseMoney, nullptr, nullptr);
    sqlite3_create_function(db, kNormaliseMoneyFunction, 2, det, nullptr, normaliseMoney, nullptr, nullptr);
    sqlite3_create_function(db, kMoneyPastRangeFunction, 1, det, nullptr, moneyPastRange, nullptr, nullptr);
}

} // namespace server::dialect::detail
