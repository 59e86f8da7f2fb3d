// Number patterns of Format: 0 # . , % E+ E- and literals, up to three
// sections (positive; negative; zero).

#include "platform/vb/vb.h"
#include "platform/vb/vb_internal.h"

#include <vector>

namespace platform::vb::detail {

namespace {
// Writes a decimal number through a pattern such as "#,##0.00;(0.00)". formatNumber picks the
// section by the sign of the value, and formatSection tokenizes it, scales the number, rounds it
// to the digits the section has room for and hands those digits out to the placeholders. Text is
// first collected per placeholder and joined at the end in token order, so literals may stand
// between digits. The work is done on decimal digits rather than on a double, so no binary
// rounding error enters here.
struct NumberToken {
    enum Kind { Digit, Point, Comma, Percent, Exponent, Literal };
    Kind kind;
    QString text; // the placeholder ('0' or '#'), literal text, or "E+"/"E-"/"e+"/"e-"
};

std::vector<NumberToken> tokenizeNumber(const QString &section)
{
    std::vector<NumberToken> tokens;
    bool point = false, exponent = false;
    auto literal = [&](const QString &text) {
        if (!tokens.empty() && tokens.back().kind == NumberToken::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({NumberToken::Literal, text});
    };
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            const auto end = section.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? static_cast<int>(section.size()) : static_cast<int>(end);
            literal(section.mid(i + 1, stop - i - 1));
            // Stops on the closing quote; the loop's own step moves past it.
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size()) literal(QString(section[++i]));
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            tokens.push_back({NumberToken::Digit, QString(c)});
        } else if (c == QLatin1Char('.') && !point && !exponent) {
            // A further point, or one after the exponent, falls through to the last branch and is
            // printed as literal text. The same holds for a comma after the point.
            point = true;
            tokens.push_back({NumberToken::Point, {}});
        } else if (c == QLatin1Char(',') && !point && !exponent) {
            tokens.push_back({NumberToken::Comma, {}});
        } else if (c == QLatin1Char('%')) {
            tokens.push_back({NumberToken::Percent, {}});
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !exponent && i + 1 < section.size() &&
                   (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            // An "E" counts as an exponent just when a sign follows it; otherwise it is a letter
            // to print.
            exponent = true;
            tokens.push_back({NumberToken::Exponent, section.mid(i, 2)});
            ++i;
        } else {
            literal(QString(c));
        }
    }
    return tokens;
}

// `minus` asks for a minus sign in front. The sign inside `value` is dropped below, so the caller
// decides alone whether one may be shown.
QString formatSection(Decimal value, const QString &section, bool minus)
{
    std::vector<NumberToken> tokens = tokenizeNumber(section);
    // Where the parts of the pattern are.
    size_t pointAt = tokens.size(), exponentAt = tokens.size();
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == NumberToken::Point && pointAt == tokens.size()) pointAt = k;
        if (tokens[k].kind == NumberToken::Exponent) exponentAt = k;
    }
    // Without a point the whole part runs up to the exponent, or to the end of the section.
    const size_t wholeEnd = std::min(pointAt, exponentAt);
    std::vector<size_t> wholeSlots, fractionSlots, exponentSlots;
    bool grouping = false;
    int scaleCommas = 0, percents = 0;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const NumberToken &t = tokens[k];
        if (t.kind == NumberToken::Percent) ++percents;
        if (t.kind == NumberToken::Digit) {
            if (k < wholeEnd)
                wholeSlots.push_back(k);
            else if (k < exponentAt)
                fractionSlots.push_back(k);
            else
                exponentSlots.push_back(k);
        }
        if (t.kind == NumberToken::Comma && k < wholeEnd) {
            bool digitAfter = false;
            for (size_t q = k + 1; q < wholeEnd; ++q)
                digitAfter = digitAfter || tokens[q].kind == NumberToken::Digit;
            bool digitBefore = false;
            for (size_t q = 0; q < k; ++q)
                digitBefore = digitBefore || tokens[q].kind == NumberToken::Digit;
            // A comma between digit places turns on grouping; one after the last digit place
            // divides by a thousand instead. "#,##0," has one of each, so 1234567 is shown as
            // 1,235. A comma before the first digit place has no effect.
            if (digitAfter && digitBefore)
                grouping = true;
            else if (!digitAfter && digitBefore)
                ++scaleCommas;
        }
    }
    // Scaling just moves the decimal exponent, so it is exact: 0.5 with one "%" is 5 x 10^-1 and
    // becomes 5 x 10^1, shown as 50.
    if (!value.isZero()) value.exponent += 2 * percents - 3 * scaleCommas;
    value.negative = false;

    const int fractionDigits = static_cast<int>(fractionSlots.size());
    QString whole, fraction;
    int exponent = 0;
    if (exponentAt < tokens.size()) {
        const int wholeDigits = std::max<int>(1, static_cast<int>(wholeSlots.size()));
        if (!value.isZero()) {
            // The power of ten of the first digit. 12345 gives 4, so "0.00E+00" shifts it to
            // 1.2345 and prints 1.23E+04; with three whole places the exponent would be 2.
            const int leading = static_cast<int>(value.digits.size()) + value.exponent - 1;
            exponent = leading - (wholeDigits - 1);
            for (int attempt = 0; attempt < 2; ++attempt) {
                // Each attempt starts again from the unrounded value, so the number is not rounded
                // twice.
                Decimal m = value;
                m.exponent -= exponent;
                roundDecimal(m, fractionDigits, false, &whole, &fraction);
                if (whole.size() <= wholeDigits) break;
                ++exponent; // 9.99 rounded up to 10.0
            }
        } else {
            roundDecimal(value, fractionDigits, false, &whole, &fraction);
        }
    } else {
        roundDecimal(value, fractionDigits, false, &whole, &fraction);
    }
    // Finds out whether a digit other than zero is left after rounding, which decides on the minus
    // sign.
    bool anyDigit = !whole.isEmpty();
    for (QChar c : fraction)
        anyDigit = anyDigit || c != QLatin1Char('0');

    // The whole part: digits right-aligned on the placeholders, the surplus
    // on the leftmost one.
    std::vector<QString> slotText(tokens.size());
    const int slotCount = static_cast<int>(wholeSlots.size());
    for (int p = 0; p < slotCount; ++p) {
        const int fromRight = slotCount - 1 - p;
        QString text;
        // 1234 through a single "0" puts "123" and then "4" on that one place. With "000-0000"
        // there is no surplus and 5551234 comes out as 555-1234.
        if (p == 0 && whole.size() > slotCount) text = whole.left(whole.size() - slotCount);
        if (fromRight < whole.size())
            text += whole[whole.size() - 1 - fromRight];
        else if (tokens[wholeSlots[p]].text == QLatin1String("0"))
            text += QLatin1Char('0');
        slotText[wholeSlots[p]] = text;
    }
    QString bareWhole; // digits with no placeholder to take them (".00")
    if (slotCount == 0 && !whole.isEmpty()) bareWhole = whole;
    if (grouping) {
        int total = 0;
        // Counts the digits after padding, so zeros added by "0" places are grouped as well: 5
        // through "0,000" is 0,005.
        for (size_t k : wholeSlots)
            total += static_cast<int>(slotText[k].size());
        int seen = 0;
        for (size_t k : wholeSlots) {
            QString grouped;
            for (QChar c : slotText[k]) {
                grouped += c;
                ++seen;
                // A separator follows a digit when a multiple of three digits is still to come,
                // even if they lie in later places.
                const int remaining = total - seen;
                if (remaining > 0 && remaining % 3 == 0) grouped += QLatin1Char(',');
            }
            slotText[k] = grouped;
        }
    }
    // The fraction: "#" places drop trailing zeros, "0" places keep them.
    int keep = fractionDigits;
    // roundDecimal returned exactly `fractionDigits` digits, so the index is valid. 1.5 through
    // "0.0##" has the fraction "500" and keeps just the "5".
    while (keep > 0 && tokens[fractionSlots[keep - 1]].text == QLatin1String("#") &&
           fraction[keep - 1] == QLatin1Char('0'))
        --keep;
    for (int p = 0; p < fractionDigits; ++p)
        slotText[fractionSlots[p]] = p < keep ? QString(fraction[p]) : QString();
    if (!exponentSlots.empty()) {
        int zeros = 0;
        for (size_t k : exponentSlots)
            zeros += tokens[k].text == QLatin1String("0") ? 1 : 0;
        // The "0" places set the least width: exponent 4 through "E+00" is 04. The whole text goes
        // on the last exponent place, so a longer exponent is not cut.
        const QString digits = QString::number(std::abs(exponent)).rightJustified(zeros, QLatin1Char('0'));
        for (size_t k : exponentSlots)
            slotText[k].clear();
        slotText[exponentSlots.back()] = digits;
    }

    QString out;
    // -0.001 through "0.00" prints 0.00 without a minus. The sign goes ahead of leading literals,
    // so -5 through "$0" is -$5.
    if (minus && anyDigit) out += QLatin1Char('-');
    for (size_t k = 0; k < tokens.size(); ++k) {
        const NumberToken &t = tokens[k];
        switch (t.kind) {
        case NumberToken::Digit:
            out += slotText[k];
            break;
        case NumberToken::Point:
            out += bareWhole;
            // The point is printed even when the "#" places after it are empty: 2 through "0.##"
            // is "2.".
            out += QLatin1Char('.');
            break;
        case NumberToken::Comma:
            break;
        case NumberToken::Percent:
            out += QLatin1Char('%');
            break;
        case NumberToken::Exponent: {
            out += t.text[0];
            // "E-" shows a sign for negative exponents alone, "E+" for both.
            if (exponent < 0)
                out += QLatin1Char('-');
            else if (t.text[1] == QLatin1Char('+'))
                out += QLatin1Char('+');
            if (exponentSlots.empty()) out += QString::number(std::abs(exponent));
            break;
        }
        case NumberToken::Literal:
            out += t.text;
            break;
        }
        // With no point to print them in front of, digits without a placeholder follow the last
        // token of the whole part.
        if (pointAt == tokens.size() && k + 1 == wholeEnd) out += bareWhole;
    }
    return out;
}
} // namespace

// The section is chosen by the value before rounding, so 0.001 uses the first section even if it
// then prints as 0.00.
QString formatNumber(const Decimal &value, const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    if (value.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(value, sections[2], false);
    // The negative section supplies its own sign, for example "(0)", so no minus is added. An
    // empty one falls back to the first section with a minus.
    if (value.negative && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(value, sections[1], false);
    return formatSection(value, sections.value(0), value.negative);
}

} // namespace platform::vb::detail
