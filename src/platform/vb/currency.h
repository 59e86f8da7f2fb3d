#pragma once
// Exact money: a 64-bit count of ten-thousandths, as the server's money type
// and the language's Currency type hold it. Never a double.

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths)
    {
        Currency c;
        c.raw_ = tenThousandths;
        return c;
    }
    static constexpr Currency fromUnits(std::int64_t units)
    {
        std::int64_t raw = 0;
        if (__builtin_mul_overflow(units, Scale, &raw)) overflow();
        return fromRaw(raw);
    }
    // Rounds to four decimals, halves to even (as the language's CCur does).
    static Currency fromDouble(double value);
    // Parses "1234", "-12.5", "1,234.56", " 7.12345 " (rounded half to even at
    // the fifth decimal). Returns nothing for text that is not a number.
    static std::optional<Currency> parse(const QString &text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / Scale; }
    // Shortest text: "150", "150.5", "-0.1234" (the language's CStr form).
    QString toString() const;
    // Always four decimals: "150.0000".
    QString toFixed4() const;

    // Sums and differences past the range of money are the language's
    // overflow (error 6), never a wrapped figure of the other sign.
    constexpr Currency operator+(Currency o) const
    {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(raw_, o.raw_, &sum)) overflow();
        return fromRaw(sum);
    }
    constexpr Currency operator-(Currency o) const
    {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(raw_, o.raw_, &difference)) overflow();
        return fromRaw(difference);
    }
    constexpr Currency operator-() const { return Currency() - *this; }
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    // Multiplication and division by a plain number round the result to four
    // decimals, halves to even.
    Currency operator*(double factor) const;
    Currency operator/(double divisor) const;
    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool isZero() const { return raw_ == 0; }

private:
    // Raises the language's overflow (VbError 6).
    [[noreturn]] static void overflow();
    std::int64_t raw_ = 0;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Currency)
