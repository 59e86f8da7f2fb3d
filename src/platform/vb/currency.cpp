#include "platform/vb/currency.h"

#include "platform/vb/vb.h"

#include <cmath>

namespace platform {

namespace {
// Whether a count of ten-thousandths is one the money type holds: beyond it
// a conversion would wrap to another figure, a negative one among them.
bool fitsRaw(long double x)
{
    return std::isfinite(x) && x >= -9223372036854775808.0L && x < 9223372036854775807.5L;
}

// Rounds to a whole count of ten-thousandths, halves to even; a value beyond
// the range of money is the language's overflow, never a wrapped figure.
std::int64_t roundHalfEven(long double x)
{
    if (!fitsRaw(x)) throw VbError(VbError::Overflow);
    long double fl = std::floor(x);
    long double diff = x - fl;
    if (diff > 0.5L) return static_cast<std::int64_t>(fl) + 1;
    if (diff < 0.5L) return static_cast<std::int64_t>(fl);
    auto f = static_cast<std::int64_t>(fl);
    return (f % 2 == 0) ? f : f + 1;
}
} // namespace

void Currency::overflow()
{
    throw VbError(VbError::Overflow);
}

Currency Currency::fromDouble(double value)
{
    // Go through the shortest decimal text so that 0.1 becomes 1000 exactly.
    auto parsed = parse(QString::number(value, 'g', 17));
    if (!parsed) {
        if (std::isnan(value) || fitsRaw(static_cast<long double>(value) * Scale)) return {};
        throw VbError(VbError::Overflow);
    }
    // Re-round from the double's own 15-digit form to avoid 0.30000000000000004.
    auto p15 = parse(QString::number(value, 'g', 15));
    return p15 ? *p15 : *parsed;
}

std::optional<Currency> Currency::parse(const QString &input)
{
    QString text = input.trimmed();
    text.remove(QLatin1Char(','));
    if (text.isEmpty()) return std::nullopt;
    bool negative = false;
    int i = 0;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        i = 1;
    }
    // Scientific notation goes through long double.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool ok = false;
        double d = text.toDouble(&ok);
        if (!ok || !fitsRaw(static_cast<long double>(d) * Scale)) return std::nullopt;
        return fromRaw(roundHalfEven(static_cast<long double>(d) * Scale));
    }
    std::int64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool inFrac = false;
    int roundDigit = -1;
    bool sticky = false;
    for (; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == QLatin1Char('.')) {
            if (inFrac) return std::nullopt;
            inFrac = true;
            continue;
        }
        if (!c.isDigit()) return std::nullopt;
        anyDigit = true;
        int d = c.digitValue();
        if (!inFrac) {
            if (whole > (INT64_MAX / Scale - d) / 10) return std::nullopt;
            whole = whole * 10 + d;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (roundDigit < 0) {
            roundDigit = d;
        } else if (d != 0) {
            sticky = true;
        }
    }
    if (!anyDigit) return std::nullopt;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    // The negative end is one ten-thousandth further than the positive one:
    // -922,337,203,685,477.5808 is money's own minimum.
    const std::uint64_t limit = negative ? std::uint64_t(INT64_MAX) + 1 : std::uint64_t(INT64_MAX);
    std::uint64_t magnitude = std::uint64_t(whole) * Scale + std::uint64_t(frac);
    if (magnitude > limit) return std::nullopt;
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || (magnitude % 2) == 1))) {
        if (magnitude == limit) return std::nullopt;
        ++magnitude;
    }
    return fromRaw(negative ? static_cast<std::int64_t>(0 - magnitude)
                            : static_cast<std::int64_t>(magnitude));
}

QString Currency::toFixed4() const
{
    // Unsigned: the minimum's magnitude is one past the largest int64.
    const std::uint64_t a = raw_ < 0 ? 0 - std::uint64_t(raw_) : std::uint64_t(raw_);
    QString s = QString::number(a / Scale) + QLatin1Char('.') +
                QString::number(a % Scale).rightJustified(4, QLatin1Char('0'));
    return raw_ < 0 ? QLatin1Char('-') + s : s;
}

QString Currency::toString() const
{
    QString s = toFixed4();
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

Currency Currency::operator*(double factor) const
{
    return fromRaw(roundHalfEven(static_cast<long double>(raw_) * factor));
}

Currency Currency::operator/(double divisor) const
{
    return fromRaw(roundHalfEven(static_cast<long double>(raw_) / divisor));
}

} // namespace platform
