#pragma once
// Shared pieces of the language conversions (vb_*.cpp); not for callers.

#include "platform/vb/vb.h"

#include <QDate>

#include <optional>

namespace platform::vb::detail {

// The zero day of the language's dates.
inline QDate zeroDay()
{
    return QDate(1899, 12, 30);
}

// A whole text read as a US English number. `canonical` is a plain form
// ("-1234.5", "1.5e3") that keeps every decimal for exact money.
struct ParsedNumber {
    double value = 0;
    QString canonical;
};
std::optional<ParsedNumber> parseNumberText(const QString &text);

// A whole text read as a US English date and/or time.
std::optional<QDateTime> parseDateText(const QString &text);

// Value kinds.
bool isDateValue(const QVariant &value);   // QDateTime, QDate or QTime
bool isNumberValue(const QVariant &value); // numbers, Currency, bool
bool isCurrencyValue(const QVariant &value);
QDateTime dateOf(const QVariant &value); // date kinds only, as a QDateTime

// A value as a date for the date functions: dates, date text, numbers as day
// numbers. Null raises 94, anything else 13.
QDateTime toDate(const QVariant &value);

// An exact decimal: digits x 10^exponent, digits without leading zeros
// (empty for zero).
struct Decimal {
    bool negative = false;
    QString digits;
    int exponent = 0;
    bool isZero() const { return digits.isEmpty(); }
};
Decimal decimalOf(double number); // its 15 significant digits
Decimal decimalOf(Currency money);
Decimal decimalOf(std::int64_t number);
Decimal decimalOfText(const QString &canonical); // a ParsedNumber's canonical form
// The whole and fraction digits of |d| with exactly `fractionDigits`
// fraction digits; halves go up (away from zero) or to even. The whole part
// has no leading zeros (empty for zero).
void roundDecimal(const Decimal &d, int fractionDigits, bool halfEven, QString *whole, QString *fraction);

// Pattern sections split at ";" outside quotes and escapes.
QStringList splitSections(const QString &pattern);
// Whether a pattern names parts of a date or time (d, m, y, h, n, s, w, q,
// AM/PM) outside quotes and escapes.
bool hasDateTokens(const QString &pattern);
QString formatDate(const QDateTime &value, const QString &pattern);
// A number through a number pattern (all its sections).
QString formatNumber(const Decimal &value, const QString &pattern);

// Rounds half to even on the 15-significant-digit decimal form of `number`,
// which is what a person reading the number sees.
double roundHalfEven(double number, int decimals);

} // namespace platform::vb::detail
