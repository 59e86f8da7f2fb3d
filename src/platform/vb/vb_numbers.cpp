// Number reading, conversions and rounding of the language.

#include "platform/database/database.h"
#include "platform/vb/vb.h"
#include "platform/vb/vb_internal.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
// Reads numbers from text and converts values of mixed kinds to double, money, whole numbers, bool
// and text, reporting failures as VbError. parseNumberText yields both a double and a plain
// decimal text; CDbl uses the double, while CCur prefers the text so that money keeps its exact
// decimals. CInt, CLng, CSng and CBool rest on CDbl for kinds they do not treat themselves.
// Rounding goes through Decimal: decimalOf takes the digits of a number, roundDecimal rounds them
// as text, and both Round and the number patterns of Format use the result.
QString defaultDescription(int number)
{
    switch (number) {
    case VbError::InvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case VbError::Overflow:
        return QStringLiteral("Overflow");
    case VbError::TypeMismatch:
        return QStringLiteral("Type mismatch");
    case VbError::InvalidUseOfNull:
        return QStringLiteral("Invalid use of Null");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}
} // namespace

// An empty description is replaced by the standard text for the number, both in the runtime_error
// message and in the stored description, so the two agree.
VbError::VbError(int number, const QString &description)
    : std::runtime_error((description.isEmpty() ? defaultDescription(number) : description).toStdString()),
      number_(number), description_(description.isEmpty() ? defaultDescription(number) : description)
{
}

namespace vb {
namespace detail {

namespace {
// Line breaks do not count as blanks, so parseNumberText turns down a number with one after it,
// while Val removes them.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// "&H" / "&O" numbers: up to 16 bits they are the language's Integer, up to
// 32 bits its Long, so "&HFFFF" is -1.
std::optional<std::int64_t> radixValue(const QString &digits, int radix)
{
    // An empty result stands for a missing digit, a digit outside the radix such as 8 in octal, or
    // a value beyond 32 bits.
    if (digits.isEmpty()) return std::nullopt;
    std::uint64_t v = 0;
    for (QChar c : digits) {
        int d = c.isDigit() ? c.digitValue() : (c.toUpper().unicode() - 'A' + 10);
        if (d < 0 || d >= radix) return std::nullopt;
        v = v * radix + d;
        // Checked after every digit, so `v` stays far below the 64-bit limit however long the text
        // is.
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    // The size of the value decides, not the number of digits written: "&H0000FFFF" is -1 as well,
    // while "&H10000" is 65536.
    if (v <= 0xFFFF) return static_cast<std::int16_t>(v);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}
} // namespace

// Reads blanks, sign, "(" and "$" first, then the digits and exponent, then what may trail them.
// An empty result means the text is not a number; text that has the form of a number but does not
// fit a double raises Overflow, so a caller that just wants to test must catch it.
std::optional<ParsedNumber> parseNumberText(const QString &input)
{
    QString s = input;
    int b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    s = s.mid(b, e - b);
    if (s.isEmpty()) return std::nullopt;

    if (s.size() > 2 && s[0] == QLatin1Char('&')) {
        const QChar kind = s[1].toUpper();
        if (kind == QLatin1Char('H') || kind == QLatin1Char('O')) {
            auto v = radixValue(s.mid(2), kind == QLatin1Char('H') ? 16 : 8);
            if (!v) return std::nullopt;
            return ParsedNumber{static_cast<double>(*v), QString::number(*v)};
        }
    }

    int i = 0;
    const int n = s.size();
    bool negative = false, paren = false, sign = false, dollar = false;
    // Leading sign, "(" and "$" in any order, blanks between them.
    for (; i < n; ++i) {
        const QChar c = s[i];
        // A leading sign and a parenthesis exclude each other: in "(-5)" the loop stops at the
        // "-", no digit is found there and the text is rejected.
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && !sign && !paren) {
            sign = true;
            negative = c == QLatin1Char('-');
        } else if (c == QLatin1Char('(') && !sign && !paren) {
            paren = true;
            negative = true;
        } else if (c == QLatin1Char('$') && !dollar) {
            dollar = true;
        } else if (!isBlank(c)) {
            break;
        }
    }
    QString whole, fraction;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        // The limit to ASCII keeps digits of other scripts, which isDigit also accepts, out of the
        // canonical text.
        if (c.isDigit() && c.unicode() < 128) {
            (point ? fraction : whole) += c;
        } else if (c == QLatin1Char(',') && !point && !whole.isEmpty()) {
            // Commas are dropped wherever they stand after the first whole digit; group lengths
            // are not checked, so "1,2,3" reads as 123.
            continue;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    // ".5" and "5." are numbers, a lone "." or "$" is not.
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    QString exponent;
    // "d" is accepted as an exponent letter too, but the canonical text uses "e", so "1d3" becomes
    // "1e3".
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        int j = i + 1;
        QString exp;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) exp += s[j++];
        const int digitsAt = j;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128)
            exp += s[j++];
        // An exponent letter without digits makes the whole text invalid; Val ignores it instead.
        if (j == digitsAt) return std::nullopt;
        exponent = exp;
        i = j;
    }
    // Trailing "$", sign or ")".
    for (; i < n; ++i) {
        const QChar c = s[i];
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && !sign && !paren) {
            sign = true;
            negative = c == QLatin1Char('-');
        } else if (c == QLatin1Char(')') && paren) {
            paren = false;
        } else if (c == QLatin1Char('$') && !dollar) {
            dollar = true;
        } else if (!isBlank(c)) {
            return std::nullopt;
        }
    }
    // The "(" was not closed.
    if (paren) return std::nullopt;
    QString canonical =
        (negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!fraction.isEmpty()) canonical += QLatin1Char('.') + fraction;
    if (!exponent.isEmpty()) canonical += QLatin1Char('e') + exponent;
    bool ok = false;
    const double value = canonical.toDouble(&ok);
    if (!ok || !std::isfinite(value)) throw VbError(VbError::Overflow);
    return ParsedNumber{value, canonical};
}

bool isCurrencyValue(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Currency>();
}

// Bool counts as a number here, and so does Currency, so callers that treat these two differently
// must test for them first.
bool isNumberValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return isCurrencyValue(value);
    }
}

// Taking 15 significant digits removes the tail of binary fractions: 0.1 + 0.2 becomes the digit
// "3" with exponent -1. Infinity and NaN come back as zero, so a caller that cares must test for
// them first.
Decimal decimalOf(double number)
{
    Decimal d;
    if (number == 0 || !std::isfinite(number)) return d;
    d.negative = number < 0;
    // "d.dddddddddddddde+XX": the 15 digits a person reads.
    const QString e = QString::number(std::fabs(number), 'e', 14);
    const int at = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(at);
    digits.remove(QLatin1Char('.'));
    // Dropping the point moves it 14 places to the right. 1234.5 is written with e+03, so the
    // exponent is -11; removing ten trailing zeros leaves "12345" and -1.
    int exponent = e.mid(at + 1).toInt() - 14;
    while (digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
        ++exponent;
    }
    d.digits = digits;
    d.exponent = exponent;
    return d;
}

Decimal decimalOf(std::int64_t number)
{
    Decimal d;
    // Returns before any digit is written, because zero is marked by empty digits and not by "0".
    if (number == 0) return d;
    d.negative = number < 0;
    // The negation is done unsigned, since the smallest 64-bit number has no positive counterpart
    // in the signed type.
    const std::uint64_t a =
        number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    d.digits = QString::number(a);
    while (d.digits.endsWith(QLatin1Char('0'))) {
        d.digits.chop(1);
        ++d.exponent;
    }
    return d;
}

Decimal decimalOf(Currency money)
{
    // The raw amount counts ten-thousandths: 1.25 is 12500, which becomes "125" with exponent 2
    // and, after the shift, -2.
    Decimal d = decimalOf(money.raw());
    if (!d.isZero()) d.exponent -= 4;
    return d;
}

// Keeps every digit of the text, where a trip through double would stop at 15.
Decimal decimalOfText(const QString &canonical)
{
    Decimal d;
    QString text = canonical;
    if (text.startsWith(QLatin1Char('-'))) {
        d.negative = true;
        text.remove(0, 1);
    }
    int exponent = 0;
    const auto e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        exponent = text.mid(e + 1).toInt();
        text.truncate(e);
    }
    const auto point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        // Each digit after the point lowers the exponent by one: "1.5e3" becomes "15" with
        // exponent 3 - 1 = 2.
        exponent -= static_cast<int>(text.size() - point - 1);
        text.remove(point, 1);
    }
    int lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char('0'))
        ++lead;
    text = text.mid(lead);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
        ++exponent;
    }
    d.digits = text;
    d.exponent = text.isEmpty() ? 0 : exponent;
    // "-0.00" comes out as plain zero without a sign.
    if (text.isEmpty()) d.negative = false;
    return d;
}

// Works on the digit text: it splits the digits at the point, pads or cuts the fraction, and
// carries by hand when the part cut off rounds up. `fractionDigits` must not be negative. The sign
// of `d` plays no part, so halves move away from zero for negative numbers too.
void roundDecimal(const Decimal &d, int fractionDigits, bool halfEven, QString *wholeOut,
                  QString *fractionOut)
{
    QString whole, fraction;
    if (d.exponent >= 0) {
        whole = d.digits + QString(d.exponent, QLatin1Char('0'));
    } else {
        const int k = -d.exponent;
        // "12345" with exponent -2 splits into "123" and "45". When the digits do not reach the
        // point, zeros fill the gap: "5" with exponent -3 gives the fraction "005".
        if (d.digits.size() > k) {
            whole = d.digits.left(d.digits.size() - k);
            fraction = d.digits.right(k);
        } else {
            fraction = QString(k - d.digits.size(), QLatin1Char('0')) + d.digits;
        }
    }
    if (d.isZero()) whole.clear();
    if (fraction.size() <= fractionDigits) {
        fraction += QString(fractionDigits - fraction.size(), QLatin1Char('0'));
    } else {
        const QString rest = fraction.mid(fractionDigits);
        fraction.truncate(fractionDigits);
        bool up = rest[0] > QLatin1Char('5');
        if (rest[0] == QLatin1Char('5')) {
            // A 5 is a true half just when nothing but zeros follows it; otherwise the number lies
            // above the half and goes up in both modes.
            bool beyond = false;
            for (int i = 1; i < rest.size(); ++i)
                beyond = beyond || rest[i] != QLatin1Char('0');
            if (beyond || !halfEven) {
                up = true;
            } else {
                const QString kept = whole + fraction;
                // With no digit kept, as for 0.5 rounded to a whole number, the digit counts as an
                // even 0 and the result is 0. 2.5 stays at 2 and 3.5 goes to 4.
                const int last = kept.isEmpty() ? 0 : kept.back().digitValue();
                up = last % 2 == 1;
            }
        }
        if (up) {
            // Whole and fraction are joined so that a carry can cross the point: 9.99 to one place
            // is "99", which turns into "00", gets a "1" in front and is split again into "10" and
            // "0".
            QString all = whole + fraction;
            int i = all.size() - 1;
            for (; i >= 0; --i) {
                if (all[i] == QLatin1Char('9')) {
                    all[i] = QLatin1Char('0');
                } else {
                    all[i] = QChar(all[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0) all.prepend(QLatin1Char('1'));
            whole = all.left(all.size() - fractionDigits);
            fraction = all.right(fractionDigits);
        }
    }
    int lead = 0;
    while (lead < whole.size() && whole[lead] == QLatin1Char('0'))
        ++lead;
    whole = whole.mid(lead);
    *wholeOut = whole;
    *fractionOut = fraction;
}

// 2.675 is stored as a little less than that, yet its 15 digits show an exact half, so two
// decimals give 2.68. Digits past the fifteenth are lost even when `decimals` asks for more.
// `decimals` must not be negative; Round checks this for its callers.
double roundHalfEven(double number, int decimals)
{
    if (!std::isfinite(number)) return number;
    const Decimal d = decimalOf(number);
    QString whole, fraction;
    roundDecimal(d, decimals, true, &whole, &fraction);
    QString text =
        (d.negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!fraction.isEmpty()) text += QLatin1Char('.') + fraction;
    return text.toDouble();
}

} // namespace detail

using namespace detail;

bool IsNull(const QVariant &value)
{
    return valueIsNull(value);
}

bool IsNumeric(const QVariant &value)
{
    if (IsNull(value)) return false;
    if (isNumberValue(value)) return true;
    if (value.typeId() == QMetaType::QString) {
        try {
            return parseNumberText(value.toString()).has_value();
        } catch (const VbError &) {
            // A number too large for a double counts as not numeric here instead of raising
            // Overflow.
            return false;
        }
    }
    return false;
}

// Reads as much of the front of the text as forms a number and ignores the rest, so "12abc" is 12
// and text without a leading number is 0. Blanks are removed throughout first: "1 2 3" is 123. A
// comma ends the number, so "1,234" is 1.
double Val(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            s += c;
    if (s.size() > 1 && s[0] == QLatin1Char('&')) {
        const QChar kind = s[1].toUpper();
        if (kind == QLatin1Char('H') || kind == QLatin1Char('O')) {
            const int radix = kind == QLatin1Char('H') ? 16 : 8;
            auto isRadixDigit = [radix](QChar c) {
                // The start value is larger than both radixes, so a character that is no digit
                // fails the test.
                int d = 99;
                if (c.isDigit() && c.unicode() < 128)
                    d = c.digitValue();
                else if (QStringLiteral("abcdefABCDEF").contains(c))
                    d = c.toUpper().unicode() - 'A' + 10;
                return d < radix;
            };
            int i = 2;
            while (i < s.size() && isRadixDigit(s[i]))
                ++i;
            if (i == 2) return 0;
            auto v = radixValue(s.mid(2, i - 2), radix);
            // The digits were checked above and there is at least one, so an empty result can just
            // mean more than 32 bits.
            if (!v) throw VbError(VbError::Overflow);
            return static_cast<double>(*v);
        }
    }
    int i = 0;
    QString number;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) number += s[i++];
    bool point = false, digits = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+'))) exp += s[j++];
        const int at = j;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
            exp += s[j++];
        // The exponent is added once a digit has been found in it. In "3 days" the "d" looks like
        // an exponent letter, but no digit follows and the result is 3.
        if (j > at) number += exp;
    }
    if (number.endsWith(QLatin1Char('.'))) number.chop(1);
    const double v = number.toDouble();
    if (!std::isfinite(v)) throw VbError(VbError::Overflow);
    return v;
}

// The base of most other conversions. Currency and Bool come before the general number test, which
// would accept them too; for Bool that matters because true is -1 in the language, not 1.
double CDbl(const QVariant &value)
{
    if (IsNull(value)) throw VbError(VbError::InvalidUseOfNull);
    if (isCurrencyValue(value)) return value.value<Currency>().toDouble();
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? -1 : 0;
    if (isNumberValue(value)) return value.toDouble();
    if (isDateValue(value)) return ToSerial(dateOf(value));
    if (value.typeId() == QMetaType::QString) {
        // Number text is tried before date text. If the number overflows, the exception leaves
        // here and the date reading is not tried.
        if (auto n = parseNumberText(value.toString())) return n->value;
        if (auto d = parseDateText(value.toString())) return ToSerial(*d);
    }
    throw VbError(VbError::TypeMismatch);
}

namespace {
// The largest double not beyond the money type's range.
constexpr double currencyLimit = 922337203685477.5;

Currency currencyOfDouble(double v)
{
    // The range is tested before the conversion to money; NaN is caught by the finite test, since
    // comparing it would not.
    if (!std::isfinite(v) || std::fabs(v) > currencyLimit) throw VbError(VbError::Overflow);
    return Currency::fromDouble(v);
}
} // namespace

// Whole numbers and text take their own paths so that they need not pass through a double, which
// cannot hold every amount of the money type exactly. Doubles, floats and dates go through
// currencyOfDouble.
Currency CCur(const QVariant &value)
{
    if (IsNull(value)) throw VbError(VbError::InvalidUseOfNull);
    if (isCurrencyValue(value)) return value.value<Currency>();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Currency::fromUnits(value.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong: {
        const qlonglong v = value.toLongLong();
        // The limits are divided rather than the value multiplied, so the test itself cannot
        // overflow.
        if (v > INT64_MAX / Currency::Scale || v < INT64_MIN / Currency::Scale)
            throw VbError(VbError::Overflow);
        return Currency::fromUnits(v);
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        if (auto n = parseNumberText(text)) {
            // Works from the decimal text to keep exact money. If that yields nothing, a plain
            // form is treated as out of range, while one with an exponent is tried again through
            // its double value.
            if (auto c = Currency::parse(n->canonical)) return *c;
            if (!n->canonical.contains(QLatin1Char('e'))) throw VbError(VbError::Overflow);
            return currencyOfDouble(n->value);
        }
        if (auto d = parseDateText(text)) return currencyOfDouble(ToSerial(*d));
        throw VbError(VbError::TypeMismatch);
    }
    default:
        break;
    }
    if (isNumberValue(value)) return currencyOfDouble(value.toDouble());
    if (isDateValue(value)) return currencyOfDouble(ToSerial(dateOf(value)));
    throw VbError(VbError::TypeMismatch);
}

namespace {
// Rounds to a whole number, halves to even, and checks the range.
std::int64_t wholeNumber(const QVariant &value, std::int64_t low, std::int64_t high)
{
    std::int64_t result = 0;
    if (isCurrencyValue(value)) {
        // Money is rounded in whole units, without a double. The division cuts toward zero, and
        // comparing twice the remainder with the scale finds the half: 2.5 stays at 2, 3.5 becomes
        // 4. The direction comes from `raw` because the quotient of -0.7 is 0 and has lost the
        // sign.
        const std::int64_t raw = value.value<Currency>().raw();
        std::int64_t q = raw / Currency::Scale;
        const std::int64_t r = raw % Currency::Scale;
        const std::int64_t twice = 2 * (r < 0 ? -r : r);
        if (twice > Currency::Scale || (twice == Currency::Scale && q % 2 != 0)) q += raw < 0 ? -1 : 1;
        result = q;
    } else {
        const double d = CDbl(value);
        // The default rounding mode of the machine sends halves to even.
        const double r = std::nearbyint(d);
        // Tested before the cast, because casting a double that does not fit a 64-bit integer is
        // undefined. The exact limits are checked once more below, which also covers the money
        // branch.
        if (!std::isfinite(r) || r < static_cast<double>(low) - 0.5 || r > static_cast<double>(high) + 0.5)
            throw VbError(VbError::Overflow);
        result = static_cast<std::int64_t>(r);
    }
    if (result < low || result > high) throw VbError(VbError::Overflow);
    return result;
}
} // namespace

// The language's Integer has 16 bits, whatever the size of int. Rounding comes before the range
// check: 32767.4 gives 32767, but 32767.5 goes to 32768 and raises Overflow.
int CInt(const QVariant &value)
{
    return static_cast<int>(wholeNumber(value, -32768, 32767));
}

std::int32_t CLng(const QVariant &value)
{
    return static_cast<std::int32_t>(wholeNumber(value, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

float CSng(const QVariant &value)
{
    const double d = CDbl(value);
    // Converting a double beyond the range of float is undefined, so it is refused first. Infinity
    // and NaN pass through.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        throw VbError(VbError::Overflow);
    return static_cast<float>(d);
}

bool CBool(const QVariant &value)
{
    if (IsNull(value)) throw VbError(VbError::InvalidUseOfNull);
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        // The two words are tried before the text is read as a number. Other text goes to CDbl, so
        // "0" is false, "2" is true and "abc" raises a type mismatch.
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    }
    if (isCurrencyValue(value)) return !value.value<Currency>().isZero();
    return CDbl(value) != 0;
}

QString CStr(const QVariant &value)
{
    if (IsNull(value)) throw VbError(VbError::InvalidUseOfNull);
    if (isDateValue(value)) {
        const QDateTime date = dateOf(value);
        // An invalid date becomes empty text instead of raising an error.
        return date.isValid() ? GeneralDate(date) : QString();
    }
    return valueText(value);
}

// Cuts toward zero, so -2.5 gives -2; Int goes down to -3.
double Fix(double number)
{
    return std::trunc(number);
}
double Int(double number)
{
    return std::floor(number);
}
// Halves go to the even neighbour, unlike in the patterns of Format: 2.5 rounds to 2 here but is
// shown as 3 through "0".
double Round(double number, int decimals)
{
    if (decimals < 0) throw VbError(VbError::InvalidCall);
    return roundHalfEven(number, decimals);
}
double Abs(double number)
{
    return std::fabs(number);
}
int Sgn(double number)
{
    return number > 0 ? 1 : (number < 0 ? -1 : 0);
}

// Negative numbers are written as their low 32 bits, so -1 is FFFFFFFF, which radixValue reads
// back as -1. Positive numbers keep their full 64-bit width.
QString Hex(std::int64_t number)
{
    if (number < 0) return QString::number(static_cast<std::uint32_t>(number), 16).toUpper();
    return QString::number(number, 16).toUpper();
}

// Follows the same 32-bit rule for negative numbers: -1 is 37777777777.
QString Oct(std::int64_t number)
{
    if (number < 0) return QString::number(static_cast<std::uint32_t>(number), 8);
    return QString::number(number, 8);
}

} // namespace vb
} // namespace platform
