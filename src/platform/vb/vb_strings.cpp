// Text functions of the language.

#include "platform/vb/vb.h"

#include <array>

namespace platform::vb {

namespace {
// Text compares without regard to case; any other Compare value is case-sensitive. The searches,
// Replace, Split and StrComp take their case rule from here.
Qt::CaseSensitivity sensitivity(Compare compare)
{
    return compare == Compare::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// Guards the counts handed to Qt, which accepts a negative one quietly: QString::left(-1) gives
// back the whole text instead of an error.
void requireNonNegative(int n)
{
    if (n < 0) throw VbError(VbError::InvalidCall);
}

// The workstation's code page: 128..159 are not the Latin-1 controls.
const std::array<char16_t, 32> cp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QString Trim(const QString &text)
{
    return LTrim(RTrim(text));
}

// Strips U+0020 only, so tabs, line breaks and no-break spaces stay, unlike QString::trimmed.
QString LTrim(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString RTrim(const QString &text)
{
    int n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString Left(const QString &text, int length)
{
    requireNonNegative(length);
    return text.left(length);
}

QString Right(const QString &text, int length)
{
    requireNonNegative(length);
    return length >= text.size() ? text : text.right(length);
}

// Positions count from 1, and a length of -1 means up to the end. Mid("banana", 3, 2) takes two
// characters from index 2, "na"; a start past the end gives an empty text, not an error.
QString Mid(const QString &text, int start, int length)
{
    if (start < 1 || length < -1) throw VbError(VbError::InvalidCall);
    if (start > text.size()) return {};
    return length == -1 ? text.mid(start - 1) : text.mid(start - 1, length);
}

int Len(const QString &text)
{
    return static_cast<int>(text.size());
}
QString UCase(const QString &text)
{
    return text.toUpper();
}
QString LCase(const QString &text)
{
    return text.toLower();
}

int InStr(const QString &text, const QString &find, Compare compare)
{
    return InStr(1, text, find, compare);
}

// The result counts from the beginning of the text, not from start: InStr(3, "banana", "a")
// searches from index 2, finds index 3 and returns 4. A miss is -1 from indexOf, which the added 1
// turns into 0. The start is tested before an empty find, so an empty text always gives 0.
int InStr(int start, const QString &text, const QString &find, Compare compare)
{
    if (start < 1) throw VbError(VbError::InvalidCall);
    if (start > text.size()) return 0;
    if (find.isEmpty()) return start;
    return static_cast<int>(text.indexOf(find, start - 1, sensitivity(compare))) + 1;
}

int InStrRev(const QString &text, const QString &find, int start, Compare compare)
{
    if (start == 0 || start < -1) throw VbError(VbError::InvalidCall);
    if (start == -1) start = static_cast<int>(text.size());
    if (start > text.size()) return 0;
    if (find.isEmpty()) return start;
    // Cutting the text at start means a match must end at or before it: for "banana", "an" and 4
    // the search sees "bana" and returns 2.
    return static_cast<int>(text.left(start).lastIndexOf(find, -1, sensitivity(compare))) + 1;
}

QString Replace(const QString &text, const QString &find, const QString &with, int start, int count,
                Compare compare)
{
    if (start < 1 || count < -1) throw VbError(VbError::InvalidCall);
    // What stands before start is dropped from the result: Replace("banana", "a", "o", 3, 1) works
    // on "nana" and returns "nona".
    QString rest = start > text.size() ? QString() : text.mid(start - 1);
    if (find.isEmpty() || count == 0) return rest;
    QString out;
    int from = 0, done = 0;
    while (count == -1 || done < count) {
        const auto at = rest.indexOf(find, from, sensitivity(compare));
        if (at < 0) break;
        out += rest.mid(from, at - from) + with;
        // Continues behind the match in the source, so inserted text is never searched again and a
        // replacement containing find cannot loop.
        from = static_cast<int>(at + find.size());
        ++done;
    }
    return out + rest.mid(from);
}

QString Space(int count)
{
    requireNonNegative(count);
    return QString(count, QLatin1Char(' '));
}

QString String(int count, QChar character)
{
    requireNonNegative(count);
    return QString(count, character);
}

QString String(int count, const QString &character)
{
    if (character.isEmpty()) throw VbError(VbError::InvalidCall);
    return String(count, character[0]);
}

QString StrReverse(const QString &text)
{
    QString r = text;
    std::reverse(r.begin(), r.end());
    return r;
}

QString Chr(int code)
{
    if (code < 0 || code > 0xFFFF) throw VbError(VbError::InvalidCall);
    // Chr(128) is the euro sign, U+20AC, from the table's first entry. Codes outside 128..159 are
    // taken as the UTF-16 unit itself.
    if (code >= 0x80 && code <= 0x9F) return QString(QChar(cp1252High[code - 0x80]));
    return QString(QChar(static_cast<char16_t>(code)));
}

int Asc(const QString &text)
{
    if (text.isEmpty()) throw VbError(VbError::InvalidCall);
    const char16_t c = text[0].unicode();
    // The table is searched backwards to undo Chr: U+20AC sits at index 0 and gives 128. A
    // character neither in it nor below 256 gives the code of '?', 63.
    for (int i = 0; i < 32; ++i)
        if (cp1252High[i] == c) return 0x80 + i;
    return c < 256 ? c : '?';
}

QStringList Split(const QString &text, const QString &delimiter, int limit, Compare compare)
{
    if (limit < -1) throw VbError(VbError::InvalidCall);
    // An empty text gives an empty list, not a list of one empty part.
    if (text.isEmpty() || limit == 0) return {};
    if (delimiter.isEmpty() || limit == 1) return {text};
    QStringList parts;
    int from = 0;
    // Stops one short of the limit because the remainder is added after the loop: "a,b,c" with
    // limit 2 gives "a" and "b,c". A text ending in the delimiter gets an empty last part.
    while (limit == -1 || parts.size() < limit - 1) {
        const auto at = text.indexOf(delimiter, from, sensitivity(compare));
        if (at < 0) break;
        parts << text.mid(from, at - from);
        from = static_cast<int>(at + delimiter.size());
    }
    parts << text.mid(from);
    return parts;
}

QString Join(const QStringList &parts, const QString &delimiter)
{
    return parts.join(delimiter);
}

int StrComp(const QString &a, const QString &b, Compare compare)
{
    const int c = QString::compare(a, b, sensitivity(compare));
    // QString::compare promises only the sign, so the result is reduced to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace platform::vb
