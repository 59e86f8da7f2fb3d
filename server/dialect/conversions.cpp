// CONVERT/CAST, the `+` operator of mixed types and the date normaliser.
#include "server/dialect/dialect.h"
#include "server/dialect/sqlhelpers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace server::dialect::detail {

namespace {

// Gives SQLite the server's conversions and mixed-type arithmetic as SQL functions, which
// registerConversionFunctions binds to a connection. An SQL function looks at the storage class of
// its arguments, hands texts to the shared readers textToInteger, textToReal and dateOf, and
// writes its result or the server's error message into the context. The readers report an
// unreadable text as an empty optional, and the calling function chooses the message. Date-times
// travel as text in the stored form and are moved by way of a count of milliseconds. The only
// state kept between calls is the constant start of that day count.
constexpr int64_t kMillisPerDay = 86400000LL;

// The milliseconds of a default DateTime, the day 0 from which numbers count as dates. It is
// worked out at the first call and kept.
int64_t baseMillis()
{
    static const int64_t base = dates::toMillis(dates::DateTime{});
    return base;
}

// The result is a view into the caller's bytes, so it lives no longer than they do. The casts to
// unsigned char are needed because isspace is undefined for the negative values that bytes beyond
// ASCII can have as char.
std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.remove_suffix(1);
    return t;
}

// Moves a date-time by days and fractions of a day, rounded to the millisecond: 1.5 days are
// 129600000 ms.
dates::DateTime addDays(const dates::DateTime &d, double days)
{
    // Beyond the range of date-times either way: kept finite so the result is
    // merely out of range, not undefined.
    if (!(days > -4e6)) days = -4e6;
    if (!(days < 4e6)) days = 4e6;
    return dates::fromMillis(dates::toMillis(d) + int64_t(std::llround(days * kMillisPerDay)));
}

// Money-like reals print with two decimals (the server's money to varchar);
// other reals with the digits they need.
std::string realText(double v)
{
    char buf[64];
    const double scaled = v * 10000.0;
    // A value counts as money when it lies within 1e-6 of a whole number of ten-thousandths: 12.5
    // does, a third does not and prints with 15 digits. The limit of 1e14 keeps the scaled value
    // near 1e18 at most, which a long long holds.
    if (std::abs(v) < 1e14 && std::abs(scaled - std::round(scaled)) < 1e-6) {
        // To the cent from the exact ten-thousandths, half away from zero as
        // money prints (printf would round 0.125 to even).
        const long long units = std::llround(scaled);
        // 0.125 is 1250 units, and (1250 + 50) / 100 gives 13 cents, "0.13"; -0.125 gives -13 in
        // the same way, since integer division cuts towards zero.
        const long long cents = (units >= 0 ? units + 50 : units - 50) / 100;
        const long long magnitude = cents < 0 ? -cents : cents;
        // The sign is printed apart because the whole part of an amount such as -0.50 is 0 and
        // would lose it. An amount that rounds to no cents, such as -0.004, prints as "0.00"
        // without a sign.
        std::snprintf(buf, sizeof buf, "%s%lld.%02lld", cents < 0 ? "-" : "", magnitude / 100,
                      magnitude % 100);
        return buf;
    }
    return realDigits(v, 15);
}

// The a + b of the server, decided by the storage classes found at run time: NULL if either side
// is NULL, a sum for two numbers, concatenation for two texts, and for a text with a number either
// a moved date or a converted sum.
void tsqlAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
    const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    const bool nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (na && nb) {
        if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
            long long r;
            // The sum is checked in 64 bits, so a result that does not fit raises the server's
            // overflow error instead of wrapping round.
            if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
                return sqlite3_result_int64(ctx, r);
            return resultError(
                ctx, QStringLiteral("Arithmetic overflow error converting expression to data type int."));
        }
        return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) + sqlite3_value_double(argv[1]));
    }
    if (!na && !nb) {
        // Two texts (or binaries): concatenation.
        std::string r(textOf(argv[0]));
        r += textOf(argv[1]);
        return resultText(ctx, r);
    }
    // A text and a number: a stored date-time moves by days, any other text
    // converts to the number's type.
    sqlite3_value *text = na ? argv[1] : argv[0];
    sqlite3_value *num = na ? argv[0] : argv[1];
    const std::string_view t = textOf(text);
    // Only the stored form is taken as a date here; a date written another way goes on to the
    // number conversion and fails there. A text that has the stored form but does not parse also
    // falls through to it.
    if (dates::isStorageForm(t)) {
        const auto d = dates::parse(t);
        if (d) return resultText(ctx, dates::storage(addDays(*d, sqlite3_value_double(num))));
    }
    // The number's type decides how the text is read: '5' + 2 is the integer 7, '5.5' + 2 is an
    // error, and '5.5' + 2.0 is 7.5. An empty text counts as 0.
    if (sqlite3_value_type(num) == SQLITE_INTEGER) {
        const auto v = textToInteger(t);
        if (!v) return resultError(ctx, conversionFailed(t, "int"));
        return sqlite3_result_int64(ctx, *v + sqlite3_value_int64(num));
    }
    const auto v = textToReal(t);
    if (!v) return resultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
    sqlite3_result_double(ctx, *v + sqlite3_value_double(num));
}

// a - b with the server's types: a date-time less days, the difference of
// two date-times (a date-time from day 0), numbers, and text that converts to
// the other side's number.
void tsqlSub(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
    const bool da = ta == SQLITE_TEXT && dates::isStorageForm(textOf(argv[0]));
    const bool db = tb == SQLITE_TEXT && dates::isStorageForm(textOf(argv[1]));
    if (da && db) {
        const auto a = dates::parse(textOf(argv[0]));
        const auto b = dates::parse(textOf(argv[1]));
        if (!a || !b) return resultError(ctx, dateConversionFailed());
        // Two date-times 36 hours apart give day 0 plus one day, at 12:00. The result is itself a
        // stored date-time, not a number of days.
        return resultText(
            ctx, dates::storage(dates::fromMillis(baseMillis() + dates::toMillis(*a) - dates::toMillis(*b))));
    }
    if (da && tb != SQLITE_TEXT) {
        const auto a = dates::parse(textOf(argv[0]));
        if (!a) return resultError(ctx, dateConversionFailed());
        return resultText(ctx, dates::storage(addDays(*a, -sqlite3_value_double(argv[1]))));
    }
    // Numbers, with text converted to the other side's kind.
    auto number = [&](sqlite3_value *v, bool asInteger, bool &ok) -> std::pair<long long, double> {
        ok = true;
        if (sqlite3_value_type(v) != SQLITE_TEXT) return {sqlite3_value_int64(v), sqlite3_value_double(v)};
        const std::string_view t = textOf(v);
        if (asInteger) {
            const auto i = textToInteger(t);
            ok = i.has_value();
            return {i.value_or(0), double(i.value_or(0))};
        }
        const auto d = textToReal(t);
        ok = d.has_value();
        return {0, d.value_or(0)};
    };
    // Integer arithmetic needs at least one true integer beside an integer or a text. Two texts
    // are subtracted as reals, so '7' - '2' gives 5.0, while 7 - '2' gives the integer 5.
    const bool integers = (ta == SQLITE_INTEGER || ta == SQLITE_TEXT) &&
                          (tb == SQLITE_INTEGER || tb == SQLITE_TEXT) &&
                          !(ta == SQLITE_TEXT && tb == SQLITE_TEXT);
    bool okA = true, okB = true;
    const auto a = number(argv[0], integers, okA);
    const auto b = number(argv[1], integers, okB);
    if (!okA || !okB) {
        // The message names the operand that could not be read, the first one if both failed.
        const std::string_view bad = textOf(okA ? argv[1] : argv[0]);
        if (integers) return resultError(ctx, conversionFailed(bad, "int"));
        return resultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
    }
    if (integers) return sqlite3_result_int64(ctx, a.first - b.first);
    sqlite3_result_double(ctx, a.second - b.second);
}

// tsql_div(a, b) and tsql_mod(a, b): integers divide as integers; a zero
// divisor is the server's error 8134, where SQLite would give NULL.
void divideOrRemainder(sqlite3_context *ctx, sqlite3_value **argv, bool remainder)
{
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
    // A text is tried as an integer first and as a real only after that, so '7' / 2 divides as
    // integers and gives 3, while '7.0' / 2 gives 3.5. For an integer `d` is filled as well, since
    // the test for a zero divisor and the mixed case read it.
    auto asNumber = [](sqlite3_value *v, bool &integer, long long &i, double &d) {
        if (sqlite3_value_type(v) == SQLITE_TEXT) {
            if (const auto n = textToInteger(textOf(v))) {
                integer = true;
                i = *n;
                d = double(*n);
                return true;
            }
            const auto r = textToReal(textOf(v));
            integer = false;
            d = r.value_or(0);
            return r.has_value();
        }
        integer = sqlite3_value_type(v) == SQLITE_INTEGER;
        i = sqlite3_value_int64(v);
        d = sqlite3_value_double(v);
        return true;
    };
    bool ia = false, ib = false;
    long long a = 0, b = 0;
    double da = 0, db = 0;
    if (!asNumber(argv[0], ia, a, da) || !asNumber(argv[1], ib, b, db))
        return resultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
    // This one test serves both kinds, and it must come before the integer branch, where dividing
    // by zero is undefined.
    if (db == 0) return resultError(ctx, QStringLiteral("Divide by zero error encountered."));
    if (ia && ib) {
        if (b == -1) return sqlite3_result_int64(ctx, remainder ? 0 : -a);
        return sqlite3_result_int64(ctx, remainder ? a % b : a / b);
    }
    // One real operand is enough to make the result real. The remainder takes the sign of the
    // dividend, as it does for integers: -7.5 and 2 leave -1.5.
    sqlite3_result_double(ctx, remainder ? std::fmod(da, db) : da / db);
}

void divide(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    divideOrRemainder(ctx, argv, false);
}
void remainderOf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    divideOrRemainder(ctx, argv, true);
}

// tsql_to_text(value, maxLength, style): CONVERT(varchar(n), value, style).
// maxLength 0 for no limit, style -1 for the default.
void toText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(ctx);
    const long long maxLength = sqlite3_value_int64(argv[1]);
    const int style = sqlite3_value_int(argv[2]);
    std::string out;
    if (t == SQLITE_INTEGER) {
        out = std::to_string(sqlite3_value_int64(argv[0]));
    } else if (t == SQLITE_FLOAT) {
        out = realText(sqlite3_value_double(argv[0]));
    } else {
        const std::string_view s = textOf(argv[0]);
        // A text in the stored form is taken for a date-time and printed in the asked style, with
        // -1 standing for style 0. Any other text is copied unchanged, whatever the style.
        if (dates::isStorageForm(s)) {
            const auto d = dates::parse(s);
            const auto f = d ? dates::format(*d, style < 0 ? 0 : style) : std::nullopt;
            // An empty `f` has two causes: a date that was read but has no such style is an error,
            // while a text that only looks like a date is kept as it stands.
            if (!f && d)
                return resultError(
                    ctx,
                    QStringLiteral(
                        "%1 is not a valid style number when converting from datetime to a character string.")
                        .arg(style));
            out = f ? *f : std::string(s);
        } else {
            out = std::string(s);
        }
    }
    // The limit counts characters, not bytes, so the cut below goes through utf8Offset and never
    // splits a character in the middle of its bytes.
    if (maxLength > 0 && utf8Length(out) > std::size_t(maxLength)) {
        // Numbers too long for the text raise an error; texts are cut.
        if (t == SQLITE_INTEGER)
            return resultError(
                ctx, QStringLiteral("Arithmetic overflow error converting expression to data type varchar."));
        out.resize(utf8Offset(out, std::size_t(maxLength)));
    }
    resultText(ctx, out);
}

void toInteger(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    case SQLITE_FLOAT:
        // A real loses its fraction towards zero, so -2.7 becomes -2. A text with a fraction is
        // refused instead, since textToInteger takes digits only.
        return sqlite3_result_int64(ctx, (long long)std::trunc(sqlite3_value_double(argv[0])));
    default: {
        const std::string_view t = textOf(argv[0]);
        const auto v = textToInteger(t);
        if (!v) return resultError(ctx, conversionFailed(t, "int"));
        sqlite3_result_int64(ctx, *v);
    }
    }
}

// tsql_to_real(value, scale): float when scale < 0, else numeric(p, scale) or
// money (scale 4) rounded half away from zero.
void toReal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double v;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        v = sqlite3_value_double(argv[0]);
        break;
    default: {
        const auto r = textToReal(textOf(argv[0]));
        if (!r) return resultError(ctx, QStringLiteral("Error converting data type varchar to numeric."));
        v = *r;
    }
    }
    const int scale = sqlite3_value_int(argv[1]);
    if (scale >= 0) {
        const double p = std::pow(10.0, scale);
        // Rounding at six further decimals first removes the error of binary fractions. For 1.005
        // at scale 2, v * p is 100.49999999999999; this step makes it 100.5, and the next rounds
        // it to 101, giving 1.01 where a single rounding would give 1.00.
        const double scaled = std::round(v * p * 1e6) / 1e6;
        v = std::round(scaled) / p;
    }
    sqlite3_result_double(ctx, v);
}

// tsql_to_datetime(value, style, dateOnly)
void toDateTime(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int style = sqlite3_value_int(argv[1]);
    // Styles that differ by a hundred share their order of day and month: 103 and 3 both give 3
    // here and are read day first.
    const int s = style % 100;
    const bool dayFirst = style > 0 && (s == 3 || s == 4 || s == 5 || s == 6 || s == 13);
    // NULL has already returned, so an empty result can only mean a text that is no date, and the
    // `bad` flag is not needed.
    auto d = dateOf(argv[0], nullptr, dayFirst);
    if (!d) return resultError(ctx, dateConversionFailed());
    // A date alone keeps the full stored form with its time at midnight, so it still compares with
    // other stored date-times.
    if (sqlite3_value_int(argv[2])) d->hour = d->minute = d->second = d->msec = 0;
    resultText(ctx, dates::storage(*d));
}

void toBit(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Whatever is not zero becomes 1, so 0.5 gives 1 rather than being cut to 0 first. Texts
        // that hold a number follow the same rule below, and an empty text gives 0.
        return sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0);
    default: {
        const std::string_view t = trimmed(textOf(argv[0]));
        if (QString::fromUtf8(t.data(), qsizetype(t.size()))
                .compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return sqlite3_result_int(ctx, 1);
        if (QString::fromUtf8(t.data(), qsizetype(t.size()))
                .compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return sqlite3_result_int(ctx, 0);
        const auto v = textToReal(t);
        if (!v) return resultError(ctx, conversionFailed(textOf(argv[0]), "bit"));
        sqlite3_result_int(ctx, *v != 0);
    }
    }
}

void isNumeric(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_result_int(ctx, 1);
    case SQLITE_NULL:
        return sqlite3_result_int(ctx, 0);
    default: {
        // One leading dollar sign is allowed: '$12.50' is numeric. The test for an empty text is
        // needed because textToReal reads one as 0, which would make '' and '$' numeric.
        std::string_view t = trimmed(textOf(argv[0]));
        if (!t.empty() && (t.front() == '$')) t.remove_prefix(1);
        sqlite3_result_int(ctx, !t.empty() && textToReal(t).has_value());
    }
    }
}

void isDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Numbers answer 0 here, although dateOf would read them as days from day 0.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_int(ctx, 0);
    const std::string_view t = trimmed(textOf(argv[0]));
    sqlite3_result_int(ctx, !t.empty() && dates::parse(t).has_value());
}

// The value written into a DATETIME column, in its stored form.
void normaliseDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const int t = sqlite3_value_type(argv[0]);
    // NULL and blobs are handed back untouched. So is a text already in the stored form, on the
    // next line, which spares the parse and makes a second pass over a value harmless.
    if (t == SQLITE_NULL || t == SQLITE_BLOB) return sqlite3_result_value(ctx, argv[0]);
    if (t == SQLITE_TEXT && dates::isStorageForm(textOf(argv[0]))) return sqlite3_result_value(ctx, argv[0]);
    const auto d = dateOf(argv[0]);
    if (!d) {
        // With a second argument that is not zero, a value that cannot be read as a date is kept
        // as it came instead of raising the error.
        if (argc > 1 && sqlite3_value_int(argv[1])) return sqlite3_result_value(ctx, argv[0]);
        return resultError(ctx, dateConversionFailed());
    }
    resultText(ctx, dates::storage(*d));
}

} // namespace

// Reads a value as a date-time, a number being days from day 0: 1.5 is noon of the day after it.
// Both NULL and an unreadable text return nullopt, and `bad` tells them apart. It is set only for
// the text and never cleared, so a caller must start it at false.
std::optional<dates::DateTime> dateOf(sqlite3_value *v, bool *bad, bool dayFirst)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return addDays(dates::DateTime{}, sqlite3_value_double(v));
    default: {
        auto d = dates::parse(textOf(v), dayFirst);
        if (!d && bad) *bad = true;
        return d;
    }
    }
}

// Takes an optional sign and digits, with blanks around them; a blank text is 0. A sign alone, a
// decimal point or an exponent gives nullopt.
std::optional<long long> textToInteger(std::string_view text)
{
    text = trimmed(text);
    if (text.empty()) return 0;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // The digits are gathered without their sign, and a number too large for 64 bits is
        // reported as unreadable rather than wrapped.
        if (__builtin_mul_overflow(v, 10, &v) || __builtin_add_overflow(v, text[i] - '0', &v))
            return std::nullopt;
    }
    return negative ? -v : v;
}

std::optional<double> textToReal(std::string_view text)
{
    text = trimmed(text);
    if (text.empty()) return 0.0;
    // Digits, a point, a sign and an exponent only: never "inf", "nan" or
    // hexadecimal, and never the locale's decimal separator.
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    // from_chars takes a minus but no plus.
    std::string_view digits = text;
    // After a plus is dropped, a second sign must be refused here, or from_chars would read "+-5"
    // as -5.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // from_chars stops at the first character it cannot use, so "1.2.3" or "5-3" would pass as
    // their first part without this test.
    if (end != digits.data() + digits.size()) return std::nullopt;
    // from_chars leaves `v` unchanged when out of range, so the result is chosen by the exponent's
    // sign: "1e-400" gives 0, "1e400" gives nullopt.
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is nought; too large is no float the server keeps.
        const auto exponent = digits.find_first_of("eE");
        if (exponent != std::string_view::npos && exponent + 1 < digits.size() && digits[exponent + 1] == '-')
            return digits.front() == '-' ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (ec != std::errc()) return std::nullopt;
    return v;
}

// Writes up to `significant` digits in the manner of printf's %g but free of the locale: 0.5 stays
// "0.5" and 1e20 becomes "1e+20". The buffer has 64 bytes and the outcome is not checked, so
// `significant` must stay small; 15 and 17 are used here.
std::string realDigits(double v, int significant)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, significant);
    return std::string(buf, r.ptr);
}

std::string realFixed(double v, int decimals)
{
    // The widest double written fixed: 309 digits, the point and the decimals.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    // When the decimals asked for do not fit the buffer, the value is written with 17 significant
    // digits instead, enough to tell any two doubles apart.
    if (r.ec != std::errc()) return realDigits(v, 17);
    return std::string(buf, r.ptr);
}

QString conversionFailed(std::string_view text, const char *type)
{
    // Both values go into one call of arg, which fills the places in a single pass; with two
    // calls, a "%2" inside the user's text would be replaced as well.
    return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
        .arg(QString::fromUtf8(text.data(), qsizetype(text.size())), QLatin1String(type));
}

QString dateConversionFailed()
{
    return QStringLiteral("Conversion failed when converting date and/or time from character string.");
}

std::size_t utf8Length(std::string_view text)
{
    std::size_t n = 0;
    // Counts the bytes that begin a character, skipping continuation bytes (binary 10xxxxxx): "né"
    // has three bytes and counts 2.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The byte offset just after the first `chars` characters: for "né!" and 2 it is 3. A shorter text
// gives its whole size, so the result is always a valid length to cut at.
std::size_t utf8Offset(std::string_view text, std::size_t chars)
{
    std::size_t i = 0;
    while (i < text.size() && chars > 0) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        --chars;
    }
    return i;
}

void registerConversionFunctions(sqlite3 *db)
{
    // SQLITE_DETERMINISTIC promises SQLite the same result for the same arguments, so it may
    // compute a call with constant arguments once. A function added here must not depend on the
    // clock, the session or stored data.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "tsql_add", 2, det, nullptr, tsqlAdd, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_sub", 2, det, nullptr, tsqlSub, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_div", 2, det, nullptr, divide, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_mod", 2, det, nullptr, remainderOf, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_text", 3, det, nullptr, toText, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_int", 1, det, nullptr, toInteger, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_real", 2, det, nullptr, toReal, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_datetime", 3, det, nullptr, toDateTime, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_bit", 1, det, nullptr, toBit, nullptr, nullptr);
    sqlite3_create_function(db, "isnumeric", 1, det, nullptr, isNumeric, nullptr, nullptr);
    sqlite3_create_function(db, "isdate", 1, det, nullptr, isDate, nullptr, nullptr);
    // Registered once for each number of arguments; normaliseDate looks at argc before it reads
    // the second one.
    sqlite3_create_function(db, kNormaliseDateFunction, 1, det, nullptr, normaliseDate, nullptr, nullptr);
    sqlite3_create_function(db, kNormaliseDateFunction, 2, det, nullptr, normaliseDate, nullptr, nullptr);
}

} // namespace server::dialect::detail
