#pragma once
// Shared helpers of the SQL functions installed on each connection.

#include "server/dialect/dates.h"

#include <sqlite3.h>

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace server::dialect::detail {

// The most digits a decimal value holds, as on the server.
inline constexpr int kMaxPrecision = 38;

inline std::string_view textOf(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? std::string_view(p, std::size_t(sqlite3_value_bytes(v))) : std::string_view();
}

inline QString qtextOf(sqlite3_value *v)
{
    const std::string_view t = textOf(v);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

inline void resultText(sqlite3_context *ctx, std::string_view text)
{
    sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

inline void resultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Raises an error with the server's message; errorNumber() (dialect.h) maps
// it back to the server's number.
inline void resultError(sqlite3_context *ctx, const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

// The step and the inverse of a window aggregate, from the one function
// that adds a value (sign 1) or takes it back out (sign -1).
template <void (*Add)(sqlite3_context *, sqlite3_value *, int)>
void aggregateStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Add(ctx, argv[0], 1);
}
template <void (*Add)(sqlite3_context *, sqlite3_value *, int)>
void aggregateInverse(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Add(ctx, argv[0], -1);
}

// The value as a date-time: text in any accepted form, or a number of days
// from 1900-01-01. nullopt for NULL and for unreadable text (bad set true).
std::optional<dates::DateTime> dateOf(sqlite3_value *v, bool *bad = nullptr, bool dayFirst = false);

// Strict number reading of text, as the server converts varchar to a number.
// T-SQL writes a number with a point whatever the workstation's locale (the
// C library's, which the program's start sets from the environment): these,
// and the texts below, never consult it.
std::optional<long long> textToInteger(std::string_view text);
std::optional<double> textToReal(std::string_view text);
// A real's text: its `significant` digits, fixed or with an exponent as the
// C library's %g writes it ("%.15g"), or always fixed with `decimals` digits
// after the point ("%.2f"); a point, never the locale's separator.
std::string realDigits(double v, int significant);
std::string realFixed(double v, int decimals);

QString conversionFailed(std::string_view text, const char *type);
QString dateConversionFailed();

// Number of characters of UTF-8 text, and the byte offset of a character.
std::size_t utf8Length(std::string_view text);
std::size_t utf8Offset(std::string_view text, std::size_t chars);

// SUM's exact part (whole numbers and ten-thousandths) as the double nearest
// to it; nullopt beyond the range of money.
std::optional<double> exactMoneyTotal(long long integers, long long tenThousandths);

void registerMoneyFunctions(sqlite3 *db);
// Two texts compared as the collation RADCI compares them (<0, 0, >0).
int compareText(std::string_view a, std::string_view b);
// The shortest text RADCI sorts after every text that starts with `prefix`
// (printable ASCII), in any letter case, with anything after it; none when
// the prefix holds another character or only texts starting otherwise are
// greater (a prefix all of the last character in the order).
std::optional<QString> textAboveEveryStartingWith(const QString &prefix);

void registerStringFunctions(sqlite3 *db);
void registerDateFunctions(sqlite3 *db);
void registerConversionFunctions(sqlite3 *db);
void registerCollations(sqlite3 *db);
void registerAggregates(sqlite3 *db);

} // namespace server::dialect::detail
