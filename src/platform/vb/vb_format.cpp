// Format: choosing between named, date, number and text patterns, and the
// text patterns themselves.

#include "platform/database/database.h"
#include "platform/vb/vb.h"
#include "platform/vb/vb_internal.h"

namespace platform::vb {

namespace detail {

// Quotes and backslashes stay in the sections, because the formatting code reads them again. The
// result has at least one entry, an empty one for an empty pattern, so callers may use the first
// without a check.
QStringList splitSections(const QString &pattern)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        // An escaped character is copied together with its backslash: "\;" does not split and an
        // escaped quote does not open a quoted run. Inside quotes a backslash is an ordinary
        // character.
        if (c == QLatin1Char('\\') && !quoted && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

} // namespace detail

using namespace detail;

namespace {
// Named formats whose result depends on the value in a way no pattern string can express; None
// means that the pattern text is used.
enum class Named { None, GeneralDate, GeneralNumber, YesNo, TrueFalse, OnOff };

// Names are in lower case because Format lowers the key before comparing. Where `special` is set,
// `pattern` stays empty.
struct NamedPattern {
    const char *name;
    const char *pattern;
    Named special;
};

// The US English meaning of the named patterns.
const NamedPattern namedPatterns[] = {
    {"general date", "", Named::GeneralDate},
    {"long date", "dddd, mmmm d, yyyy", Named::None},
    {"medium date", "dd-mmm-yy", Named::None},
    {"short date", "m/d/yyyy", Named::None},
    {"long time", "h:mm:ss AM/PM", Named::None},
    {"medium time", "hh:mm AM/PM", Named::None},
    {"short time", "hh:mm", Named::None},
    {"general number", "", Named::GeneralNumber},
    {"currency", "$#,##0.00;($#,##0.00)", Named::None},
    {"fixed", "0.00", Named::None},
    {"standard", "#,##0.00", Named::None},
    {"percent", "0.00%", Named::None},
    {"scientific", "0.00E+00", Named::None},
    {"yes/no", "", Named::YesNo},
    {"true/false", "", Named::TrueFalse},
    {"on/off", "", Named::OnOff},
};

// True when the first section holds an unquoted @ or &, or consists of nothing but < > and !.
// Other characters rule out the second case but do not end the search, so "(@@@) @@@" is still
// found.
bool isTextPattern(const QString &pattern)
{
    bool quoted = false, onlyCase = !pattern.isEmpty();
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            onlyCase = false;
            continue;
        }
        if (quoted) continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            onlyCase = false;
            continue;
        }
        if (c == QLatin1Char('@') || c == QLatin1Char('&')) return true;
        if (c == QLatin1Char(';')) break;
        if (c != QLatin1Char('<') && c != QLatin1Char('>') && c != QLatin1Char('!')) onlyCase = false;
    }
    return onlyCase;
}

// Two passes: the section is first split into literals and placeholders, because the number of
// placeholders must be known before the text can be aligned. "5551234" through "@@@-@@@@" gives
// "555-1234"; "51234" leaves the first two places blank and gives "  5-1234".
QString formatText(const QString &text, const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    const QString section = text.isEmpty() && sections.size() >= 2 ? sections[1] : sections[0];
    struct Part {
        bool slot;
        QChar placeholder;
        QString literal;
    };
    std::vector<Part> parts;
    // Case marks apply to the whole text wherever they stand in the section, and the last one
    // wins. Literals keep their own case.
    int lowerUpper = 0; // -1 lower, 1 upper
    bool leftToRight = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            const auto end = section.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is not closed runs to the end of the section.
            const int stop = end < 0 ? static_cast<int>(section.size()) : static_cast<int>(end);
            parts.push_back({false, {}, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < section.size()) parts.push_back({false, {}, QString(section[++i])});
        } else if (c == QLatin1Char('@') || c == QLatin1Char('&')) {
            parts.push_back({true, c, {}});
        } else if (c == QLatin1Char('<')) {
            lowerUpper = -1;
        } else if (c == QLatin1Char('>')) {
            lowerUpper = 1;
        } else if (c == QLatin1Char('!')) {
            leftToRight = true;
        } else {
            parts.push_back({false, {}, QString(c)});
        }
    }
    QString value = lowerUpper < 0 ? text.toLower() : lowerUpper > 0 ? text.toUpper() : text;
    int slotCount = 0;
    for (const Part &p : parts)
        slotCount += p.slot ? 1 : 0;
    // With no placeholder the text comes first and the literals follow. This serves patterns such
    // as ">", and a second section for empty text such as "none", where the literals are the whole
    // result.
    if (slotCount == 0) {
        QString out = value;
        for (const Part &p : parts)
            out += p.literal;
        return out;
    }
    // Characters fill the placeholders from the right (from the left with
    // "!"); a surplus goes in front (behind with "!").
    const int surplus = std::max(0, static_cast<int>(value.size()) - slotCount);
    QString out;
    int slot = 0;
    for (const Part &p : parts) {
        if (!p.slot) {
            out += p.literal;
            continue;
        }
        QChar ch;
        bool has = false;
        if (leftToRight) {
            has = slot < value.size();
            if (has) ch = value[slot];
        } else {
            // Aligns the last character with the last placeholder; a negative index marks a
            // placeholder left of the text. With 5 characters and 7 placeholders the first two get
            // -2 and -1.
            const int index = static_cast<int>(value.size()) - slotCount + slot;
            has = index >= 0;
            if (has) {
                // The surplus is written at the first placeholder and not at the start of the
                // output, so leading literals stay in front: "123" through "(@@)" gives "(123)".
                if (slot == 0) out += value.left(surplus);
                ch = value[index];
            }
        }
        // A placeholder without a character leaves a blank for @ and nothing for &.
        if (has)
            out += ch;
        else if (p.placeholder == QLatin1Char('@'))
            out += QLatin1Char(' ');
        ++slot;
        // When filling from the left, the surplus follows the last placeholder, ahead of any
        // closing literals.
        if (leftToRight && slot == slotCount) out += value.mid(slotCount);
    }
    return out;
}

// Looks for 0 or # outside quotes and escapes. Format uses it to decide whether a date should be
// shown as its day number.
bool hasDigitPlaceholders(const QString &pattern)
{
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char('\\'))
            ++i;
        else if (!quoted && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            return true;
    }
    return false;
}

// Currency is tested first because it has its own text form. Booleans give their words here,
// though number patterns see them as -1 and 0.
QString generalNumber(const QVariant &number)
{
    if (isCurrencyValue(number)) return number.value<Currency>().toString();
    if (number.typeId() == QMetaType::Bool)
        return number.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return valueText(number);
}

// Currency is converted directly instead of by way of a double. True is -1, as the language stores
// it; types other than those listed are read as 64-bit integers.
Decimal decimalOfValue(const QVariant &number)
{
    if (isCurrencyValue(number)) return decimalOf(number.value<Currency>());
    switch (number.typeId()) {
    case QMetaType::Bool:
        return decimalOf(static_cast<std::int64_t>(number.toBool() ? -1 : 0));
    case QMetaType::Double:
    case QMetaType::Float:
        return decimalOf(number.toDouble());
    default:
        return decimalOf(static_cast<std::int64_t>(number.toLongLong()));
    }
}
} // namespace

QString GeneralDate(const QDateTime &dateTime)
{
    // Must come before the midnight test: midnight on the zero day is a time and is shown as one,
    // not as 12/30/1899.
    if (IsTimeOnly(dateTime)) return formatDate(dateTime, QStringLiteral("h:mm:ss AM/PM"));
    // Less than a second past midnight would show as 12:00:00 AM, so it counts as having no time.
    if (dateTime.time().msecsSinceStartOfDay() < 1000)
        return formatDate(dateTime, QStringLiteral("m/d/yyyy"));
    return formatDate(dateTime, QStringLiteral("m/d/yyyy h:mm:ss AM/PM"));
}

// Decides in a fixed order: Null, named pattern, text pattern, then what the value is, and last
// whether the pattern wants a date or a number. Text that is neither number nor date leaves early,
// unchanged, so after that point either `date` or `number` is set.
QString Format(const QVariant &value, const QString &pattern)
{
    // A date that is no date (an unset QDateTime) counts as Null.
    if (IsNull(value) || (isDateValue(value) && !dateOf(value).isValid())) {
        // Only a fourth number section or a second text section speaks for Null.
        const QStringList sections = splitSections(pattern);
        if (isTextPattern(pattern) && sections.size() >= 2) return formatText(QString(), pattern);
        // Null is formatted as zero, with the fourth section placed as both the first and the zero
        // section of a new pattern.
        if (sections.size() >= 4)
            return formatNumber(Decimal{}, sections[3] + QStringLiteral(";;") + sections[3]);
        return {};
    }

    QString effective = pattern;
    Named special = Named::None;
    const QString key = pattern.trimmed().toLower();
    for (const NamedPattern &n : namedPatterns) {
        if (key == QLatin1String(n.name)) {
            effective = QString::fromLatin1(n.pattern);
            special = n.special;
            break;
        }
    }

    // Comes before the text is read as a number or date, so its characters are kept as given:
    // "007" through "@@@@" gives " 007" and does not lose its zeros.
    if (special == Named::None && isTextPattern(effective)) {
        const QString text = isDateValue(value)                     ? GeneralDate(dateOf(value))
                             : value.typeId() == QMetaType::QString ? value.toString()
                                                                    : generalNumber(value);
        return formatText(text, effective);
    }

    // What the value is: a date, a number, or text that is neither.
    std::optional<QDateTime> date;
    std::optional<Decimal> number;
    QVariant numberValue;
    if (isDateValue(value)) {
        date = dateOf(value);
    } else if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        std::optional<ParsedNumber> parsed;
        // An error while reading the number means only that the text is not a usable number; it
        // may still be a date or pass through unchanged. Numbers are tried before dates here, the
        // reverse of toDate.
        try {
            parsed = parseNumberText(text);
        } catch (const VbError &) {
        }
        if (parsed) {
            // `number` is built from the digits of the text for the number patterns, while
            // `numberValue` keeps the parsed value for the general form and for use as a day
            // number.
            number = decimalOfText(parsed->canonical);
            numberValue = parsed->value;
        } else if (auto d = parseDateText(text)) {
            date = *d;
        } else {
            return text;
        }
        // Without a pattern, text comes back exactly as it was given, even if it reads as a number
        // or a date.
        if (effective.isEmpty() && special == Named::None) return text;
    } else if (isNumberValue(value)) {
        number = decimalOfValue(value);
        numberValue = value;
    } else {
        return value.toString();
    }

    switch (special) {
    case Named::GeneralDate:
        // A number is taken as a day number: 45657.5 is noon on 12/31/2024. Numbers outside the
        // supported years raise 6 in FromSerial.
        return GeneralDate(date ? *date : FromSerial(CDbl(numberValue)));
    case Named::GeneralNumber:
        return date ? valueText(ToSerial(*date)) : generalNumber(numberValue);
    case Named::YesNo:
    case Named::TrueFalse:
    case Named::OnOff: {
        // A date counts as on, even the zero day whose day number is 0.
        const bool on = date ? true : !number->isZero();
        if (special == Named::YesNo) return on ? QStringLiteral("Yes") : QStringLiteral("No");
        if (special == Named::TrueFalse) return on ? QStringLiteral("True") : QStringLiteral("False");
        return on ? QStringLiteral("On") : QStringLiteral("Off");
    }
    case Named::None:
        break;
    }

    if (effective.isEmpty()) return date ? GeneralDate(*date) : generalNumber(numberValue);
    const bool datePattern = hasDateTokens(effective);
    // A date meets a number pattern as its day number: 12/31/2024 through "0" gives 45657. In
    // other cases a date, or a date pattern, leads to formatDate, which gets the first section
    // alone.
    if (date && !datePattern && hasDigitPlaceholders(effective))
        number = decimalOf(ToSerial(*date));
    else if (date || datePattern)
        return formatDate(date ? *date : FromSerial(CDbl(numberValue)), splitSections(effective).value(0));
    // `number` is set here: a value without a date filled it above, and a date that gets this far
    // was just converted.
    return formatNumber(*number, effective);
}

namespace {
// Builds a pattern from the options and leaves the rest to Format. For money with the defaults the
// pattern is "$#,##0.00;($#,##0.00)", so -1234.5 gives "($1,234.50)".
QString regionalNumber(const QVariant &value, const QString &prefix, const QString &suffix, int digits,
                       Tristate leadingDigit, bool parensByDefault, Tristate parens, Tristate group)
{
    if (IsNull(value)) return {};
    // IsNumeric is false for dates, so they are let through separately; the digit placeholders
    // built below make Format show their day number.
    if (!IsNumeric(value) && !isDateValue(value)) throw VbError(VbError::TypeMismatch);
    if (digits < -1 || digits > 99) throw VbError(VbError::InvalidCall);
    if (digits == -1) digits = 2;
    // "#" shows no digit for a zero whole part, so 0.5 becomes ".50" instead of "0.50".
    const QString lead = leadingDigit == Tristate::False ? QStringLiteral("#") : QStringLiteral("0");
    QString body = group == Tristate::False ? lead : QStringLiteral("#,##") + lead;
    if (digits > 0) body += QLatin1Char('.') + QString(digits, QLatin1Char('0'));
    body = prefix + body + suffix;
    const bool useParens = parens == Tristate::UseDefault ? parensByDefault : parens == Tristate::True;
    // The second section is used for negative values and brings its own parentheses. Without it
    // the single section also serves negatives.
    const QString pattern = useParens ? body + QStringLiteral(";(") + body + QLatin1Char(')') : body;
    // A text value is formatted as the number it reads as.
    return Format(value.typeId() == QMetaType::QString ? QVariant(CDbl(value)) : value, pattern);
}
} // namespace

QString FormatNumber(const QVariant &value, int digits, Tristate leadingDigit, Tristate parensForNegative,
                     Tristate groupDigits)
{
    return regionalNumber(value, {}, {}, digits, leadingDigit, false, parensForNegative, groupDigits);
}

QString FormatCurrency(const QVariant &value, int digits, Tristate leadingDigit, Tristate parensForNegative,
                       Tristate groupDigits)
{
    return regionalNumber(value, QStringLiteral("$"), {}, digits, leadingDigit, true, parensForNegative,
                          groupDigits);
}

QString FormatPercent(const QVariant &value, int digits, Tristate leadingDigit, Tristate parensForNegative,
                      Tristate groupDigits)
{
    return regionalNumber(value, {}, QStringLiteral("%"), digits, leadingDigit, false, parensForNegative,
                          groupDigits);
}

// Reads the value through toDate, so text that is no date raises 13, where Format would return it
// unchanged. Null is caught first because toDate would raise 94.
QString FormatDateTime(const QVariant &value, int namedFormat)
{
    if (IsNull(value)) return {};
    const QDateTime date = toDate(value);
    switch (namedFormat) {
    case vbGeneralDate:
        return GeneralDate(date);
    case vbLongDate:
        return formatDate(date, QStringLiteral("dddd, mmmm d, yyyy"));
    case vbShortDate:
        return formatDate(date, QStringLiteral("m/d/yyyy"));
    case vbLongTime:
        return formatDate(date, QStringLiteral("h:mm:ss AM/PM"));
    case vbShortTime:
        return formatDate(date, QStringLiteral("hh:mm"));
    default:
        throw VbError(VbError::InvalidCall);
    }
}

} // namespace platform::vb
