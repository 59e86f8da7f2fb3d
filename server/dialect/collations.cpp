// Collations of the server's columns and the exact SUM.
#include "server/dialect/dialect.h"
#include "server/dialect/sqlhelpers.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace server::dialect::detail {

namespace {

std::string_view withoutTrailingBlanks(const void *p, int n)
{
    std::string_view t(static_cast<const char *>(p), std::size_t(n));
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

// Where the run both texts share byte for byte in ASCII (within their first
// n bytes) ends, passed over eight bytes at a time; a comparison goes on
// from there.
std::size_t sharedAsciiRun(std::string_view a, std::string_view b, std::size_t n)
{
    constexpr std::uint64_t beyondAscii = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t wa, wb;
        std::memcpy(&wa, a.data() + i, 8);
        std::memcpy(&wb, b.data() + i, 8);
        if (wa != wb || (wa & beyondAscii) != 0) break;
    }
    return i;
}

// The order of files before step IcuTextOrderStep, whose indexes were
// built in it: ASCII letters as their lower case, anything else as Qt folds
// its decomposed form, an accent after the letter.
int compareBeyondAsciiBeforeIcu(std::string_view a, std::string_view b)
{
    const auto decomposed = [](std::string_view t) {
        return QString::fromUtf8(t.data(), qsizetype(t.size()))
            .normalized(QString::NormalizationForm_D)
            .toCaseFolded();
    };
    const QString da = decomposed(a);
    const QString db = decomposed(b);
    const auto base = [](const QString &t) {
        QString out;
        out.reserve(t.size());
        for (const QChar c : t)
            if (c.category() != QChar::Mark_NonSpacing) out += c;
        return out;
    };
    const int primary = base(da).compare(base(db));
    if (primary != 0) return primary < 0 ? -1 : 1;
    const int secondary = da.compare(db);
    return secondary < 0 ? -1 : (secondary > 0 ? 1 : 0);
}

int compareBeforeIcu(void *, int na, const void *pa, int nb, const void *pb)
{
    const std::string_view a = withoutTrailingBlanks(pa, na);
    const std::string_view b = withoutTrailingBlanks(pb, nb);
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = sharedAsciiRun(a, b, n);
    for (; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca == cb && ca < 0x80) continue;
        if (ca >= 0x80 || cb >= 0x80) return compareBeyondAsciiBeforeIcu(a.substr(i), b.substr(i));
        const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
        const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
        if (la != lb) return la < lb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// RADCI: the department server's collation rad.radci (server/pg/base.sql),
// ICU's root order at the strength that ignores letter case and width
// ('und-u-ks-level2'), through the ICU that PostgreSQL links, so that both
// servers sort and compare text alike; trailing blanks do not matter.
//
// Every index on a case-blind column compares through here, a seek some
// twenty times, so text in ASCII is compared without the collator: in ICU's
// root order no contraction starts with an ASCII character and each one
// printable, blank or a line's control has a single weight of its own (its
// letter case aside), so two such texts compare as their characters' places
// in that order, the first that differs deciding. The places are ICU's own,
// read from the collator at the first use. A text that holds anything else
// goes to the collator whole.
struct TextOrder {
    UCollator *collator = nullptr;
    // The place of each ASCII character in the collator's order, letters of
    // either case alike; -1 for those the collator ignores (controls), which
    // leave the text to the collator.
    std::array<int, 128> place{};
    // The characters by place, one of each place (the capital letter).
    std::vector<char> byPlace;

    TextOrder()
    {
        UErrorCode status = U_ZERO_ERROR;
        collator = ucol_open("und-u-ks-level2", &status);
        if (U_FAILURE(status))
            qFatal("The text order of the department server (ICU's collator und-u-ks-level2) cannot be "
                   "opened: %s",
                   u_errorName(status));
        place.fill(-1);
        std::vector<char> chars;
        for (int c = 1; c < 128; ++c) {
            const char text[1] = {char(c)};
            if (ucol_strcollUTF8(collator, text, 1, "", 0, &status) == UCOL_EQUAL)
                place[std::size_t(c)] = -1;
            else
                chars.push_back(char(c));
        }
        std::stable_sort(chars.begin(), chars.end(), [&](char x, char y) { return icu(&x, 1, &y, 1) < 0; });
        int at = -1;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (i == 0 || icu(&chars[i - 1], 1, &chars[i], 1) != 0) {
                ++at;
                byPlace.push_back(chars[i]);
            }
            place[std::size_t(static_cast<unsigned char>(chars[i]))] = at;
        }
    }

    int icu(const char *a, std::size_t na, const char *b, std::size_t nb) const
    {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(collator, a, int32_t(na), b, int32_t(nb), &status);
        return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
    }

    int placeOf(unsigned char c) const { return c < 0x80 ? place[c] : -1; }

    bool allPlaced(std::string_view t) const
    {
        return std::all_of(t.begin(), t.end(),
                           [&](char c) { return placeOf(static_cast<unsigned char>(c)) >= 0; });
    }

    int compare(std::string_view a, std::string_view b) const
    {
        const std::size_t n = std::min(a.size(), b.size());
        std::size_t i = sharedAsciiRun(a, b, n);
        for (; i < n; ++i) {
            const int pa = placeOf(static_cast<unsigned char>(a[i]));
            const int pb = placeOf(static_cast<unsigned char>(b[i]));
            if (pa < 0 || pb < 0) return icu(a.data(), a.size(), b.data(), b.size());
            if (pa != pb) return pa < pb ? -1 : 1;
        }
        // One text is the other with more after it: more that the collator
        // weighs makes it the greater; what it ignores leaves them equal.
        const std::string_view rest = a.size() > n ? a.substr(n) : b.substr(n);
        if (rest.empty()) return 0;
        if (!allPlaced(rest)) return icu(a.data(), a.size(), b.data(), b.size());
        return a.size() > n ? 1 : -1;
    }
};

const TextOrder &textOrder()
{
    static const TextOrder order;
    return order;
}

int compareCaseInsensitive(void *, int na, const void *pa, int nb, const void *pb)
{
    return textOrder().compare(withoutTrailingBlanks(pa, na), withoutTrailingBlanks(pb, nb));
}

// A range scan compares every row with the same bound literal: the last few
// texts read are kept so a literal is parsed once per statement, not per row.
std::optional<int64_t> millisOf(std::string_view text)
{
    if (dates::isStorageForm(text)) {
        const auto d = dates::parse(text);
        return d ? std::optional<int64_t>(dates::toMillis(*d)) : std::nullopt;
    }
    struct Entry {
        std::string text;
        std::optional<int64_t> millis;
        bool used = false;
    };
    thread_local Entry recent[2];
    thread_local int next = 0;
    for (const Entry &e : recent)
        if (e.used && e.text == text) return e.millis;
    const auto d = dates::parse(text);
    Entry &e = recent[next];
    next = 1 - next;
    e.text.assign(text);
    e.millis = d ? std::optional<int64_t>(dates::toMillis(*d)) : std::nullopt;
    e.used = true;
    return e.millis;
}

// RADDATE: both sides compare as date-times whatever accepted form they are
// written in; the stored form compares as bytes. Text that is no date sorts
// after every date, by its bytes, so the order stays total.
int compareDates(void *, int na, const void *pa, int nb, const void *pb)
{
    const std::string_view a(static_cast<const char *>(pa), std::size_t(na));
    const std::string_view b(static_cast<const char *>(pb), std::size_t(nb));
    if (dates::isStorageForm(a) && dates::isStorageForm(b)) return std::memcmp(a.data(), b.data(), 23);
    const auto da = millisOf(a);
    const auto db = millisOf(b);
    if (da && db) return *da < *db ? -1 : (*da > *db ? 1 : 0);
    if (da) return -1;
    if (db) return 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// SUM: integers stay integers; reals with up to four decimals (money) are
// added as whole ten-thousandths, so totals are exact.
struct SumState {
    long long integers = 0;
    long long tenThousandths = 0;
    double rest = 0;
    long long count = 0;
    bool anyReal = false;
};

void sumAdd(sqlite3_context *ctx, sqlite3_value *v, int sign)
{
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s) return sqlite3_result_error_nomem(ctx);
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) return;
    s->count += sign;
    if (type == SQLITE_INTEGER) {
        s->integers += sign * sqlite3_value_int64(v);
        return;
    }
    double d;
    if (type == SQLITE_FLOAT) {
        d = sqlite3_value_double(v);
    } else {
        const auto r = textToReal(textOf(v));
        if (!r)
            return resultError(ctx, QStringLiteral("Operand data type varchar is invalid for sum operator."));
        d = *r;
    }
    s->anyReal = true;
    const double scaled = d * 10000.0;
    const double whole = std::round(scaled);
    if (std::abs(scaled) < 9e14 && std::abs(scaled - whole) <= 1e-3)
        s->tenThousandths += sign * (long long)whole;
    else
        s->rest += sign * d;
}

// tsql_cmp(a, b): -1, 0 or 1 as the server compares two values of any kinds
// under its default collation (NULL when either is NULL). Used where neither
// side is a column, so no collation or affinity of SQLite's applies.
void compareValues(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
    auto sign = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    const bool nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (na && nb) {
        if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER)
            return sqlite3_result_int(ctx, sign(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1])));
        return sqlite3_result_int(ctx, sign(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1])));
    }
    if (na != nb) {
        // A number and a text: the text converts to a number.
        sqlite3_value *num = na ? argv[0] : argv[1];
        const auto v = textToReal(textOf(na ? argv[1] : argv[0]));
        if (v) {
            const int r = sign(sqlite3_value_double(num), *v);
            return sqlite3_result_int(ctx, na ? r : -r);
        }
    }
    const std::string_view a = textOf(argv[0]);
    const std::string_view b = textOf(argv[1]);
    if (dates::isStorageForm(a) || dates::isStorageForm(b)) {
        const auto da = millisOf(a);
        const auto db = millisOf(b);
        if (da && db) return sqlite3_result_int(ctx, sign(*da, *db));
    }
    const int r = compareCaseInsensitive(nullptr, int(a.size()), a.data(), int(b.size()), b.data());
    sqlite3_result_int(ctx, sign(r, 0));
}

void sumResult(sqlite3_context *ctx)
{
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0) return sqlite3_result_null(ctx);
    if (!s->anyReal) return sqlite3_result_int64(ctx, s->integers);
    // Amounts alone: the total is the double nearest to the exact sum, as
    // every other money result is.
    if (s->rest == 0)
        if (const auto total = exactMoneyTotal(s->integers, s->tenThousandths))
            return sqlite3_result_double(ctx, *total);
    const long double exact =
        (static_cast<long double>(s->integers) * 10000.0L + s->tenThousandths) / 10000.0L;
    sqlite3_result_double(ctx, double(exact + s->rest));
}

void sumValue(sqlite3_context *ctx)
{
    sumResult(ctx);
}
void sumFinal(sqlite3_context *ctx)
{
    sumResult(ctx);
}

} // namespace

int compareText(std::string_view a, std::string_view b)
{
    return compareCaseInsensitive(nullptr, int(a.size()), a.data(), int(b.size()), b.data());
}

} // namespace server::dialect::detail

namespace server::dialect {

// RADCI's equality on texts already decoded: trailing blanks aside, letter
// case aside (ASCII letters fold as above, any other as Qt folds it there).
bool sameText(QStringView a, QStringView b)
{
    const auto untrailed = [](QStringView s) {
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
            --n;
        return s.left(n);
    };
    const QByteArray ua = untrailed(a).toUtf8();
    const QByteArray ub = untrailed(b).toUtf8();
    return detail::textOrder().compare({ua.constData(), std::size_t(ua.size())},
                                       {ub.constData(), std::size_t(ub.size())}) == 0;
}

} // namespace server::dialect

namespace server::dialect::detail {

std::optional<QString> textAboveEveryStartingWith(const QString &prefix)
{
    const TextOrder &order = textOrder();
    for (qsizetype i = prefix.size() - 1; i >= 0; --i) {
        const char16_t c = prefix.at(i).unicode();
        const int at = c < 0x80 ? order.placeOf(static_cast<unsigned char>(c)) : -1;
        if (at < 0) return std::nullopt;
        if (std::size_t(at) + 1 < order.byPlace.size())
            return prefix.left(i) + QLatin1Char(order.byPlace[std::size_t(at) + 1]);
    }
    return std::nullopt;
}

} // namespace server::dialect::detail

namespace server::dialect {

void useTextOrderOf(sqlite3 *db, qlonglong radiologyVersion)
{
    const int rc = sqlite3_create_collation(
        db, "RADCI", SQLITE_UTF8, nullptr,
        radiologyVersion < IcuTextOrderStep ? detail::compareBeforeIcu : detail::compareCaseInsensitive);
    if (rc != SQLITE_OK)
        throw platform::DbError(rc, QStringLiteral("The text order of the data file could not be set: %1")
                                        .arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace server::dialect

namespace server::dialect::detail {

void registerCollations(sqlite3 *db)
{
    sqlite3_create_collation(db, "RADCI", SQLITE_UTF8, nullptr, compareCaseInsensitive);
    sqlite3_create_collation(db, "RADDATE", SQLITE_UTF8, nullptr, compareDates);
}

void registerAggregates(sqlite3 *db)
{
    sqlite3_create_function(db, "tsql_cmp", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, compareValues,
                            nullptr, nullptr);
    sqlite3_create_window_function(db, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   aggregateStep<sumAdd>, sumFinal, sumValue, aggregateInverse<sumAdd>,
                                   nullptr);
}

} // namespace server::dialect::detail
