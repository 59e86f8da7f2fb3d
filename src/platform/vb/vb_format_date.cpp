// Date and time patterns of Format.

#include "platform/vb/vb.h"
#include "platform/vb/vb_internal.h"

#include <vector>

namespace platform::vb::detail {

namespace {
// Turns a date and a pattern such as "dd/mm/yyyy hh:nn" into text. tokenizeDate cuts the pattern
// into letter runs and literals and then settles which "m" runs mean minutes. hasDateTokens and
// formatDate both work from that list, so the test for a date pattern and the output follow the
// same reading. formatDate walks the tokens in order and appends a piece for each; the long forms
// call it again with a fixed pattern. Nothing is kept between calls.
struct DateToken {
    enum Kind { Literal, Day, Weekday, Month, Minute, Quarter, Year, Hour, Second, LongTime, General, AmPm };
    Kind kind;
    int count = 0; // length of the run ("dddd" is 4)
    QString text;  // literal text, or the AM/PM spelling ("AM/PM", "a/p", "AMPM")
};

// `c` has to be in lower case already, because the comparison folds just the pattern's side.
int runLength(const QString &s, int i, QChar c)
{
    int j = i;
    while (j < s.size() && s[j].toLower() == c)
        ++j;
    return j - i;
}

bool startsWithAt(const QString &s, int i, const char *word)
{
    return s.mid(i, static_cast<int>(qstrlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Letters match in either case, while literal text keeps the case it was written in. Quotes and
// escapes are handled first, so letters inside them cannot become tokens.
std::vector<DateToken> tokenizeDate(const QString &pattern)
{
    std::vector<DateToken> tokens;
    auto literal = [&](const QString &text) {
        if (!tokens.empty() && tokens.back().kind == DateToken::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({DateToken::Literal, 0, text});
    };
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar l = c.toLower();
        if (c == QLatin1Char('"')) {
            const auto end = pattern.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            const int stop = end < 0 ? static_cast<int>(pattern.size()) : static_cast<int>(end);
            literal(pattern.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            // A backslash at the very end has nothing to escape and is dropped.
            if (i + 1 < pattern.size()) literal(QString(pattern[i + 1]));
            i += 2;
            continue;
        }
        // The three AM/PM spellings are tried before the letter runs; otherwise the "m" of "am/pm"
        // would be taken for a month or minute.
        if (startsWithAt(pattern, i, "am/pm")) {
            tokens.push_back({DateToken::AmPm, 0, pattern.mid(i, 5)});
            i += 5;
            continue;
        }
        if (startsWithAt(pattern, i, "ampm")) {
            // This spelling has no slash, so it is stored in the form that amPm can split.
            tokens.push_back({DateToken::AmPm, 0, QStringLiteral("AM/PM")});
            i += 4;
            continue;
        }
        if (startsWithAt(pattern, i, "a/p")) {
            tokens.push_back({DateToken::AmPm, 0, pattern.mid(i, 3)});
            i += 3;
            continue;
        }
        const int n = runLength(pattern, i, l);
        DateToken::Kind kind = DateToken::Literal;
        int take = n;
        switch (l.unicode()) {
        case 'd':
            kind = DateToken::Day;
            // A run longer than the cap is split over several tokens: eight "d" give one token of
            // 6 and one of 2, the long date followed by the two-digit day.
            take = std::min(n, 6);
            break;
        case 'w':
            kind = DateToken::Weekday;
            take = std::min(n, 2);
            break;
        case 'm':
            kind = DateToken::Month;
            take = std::min(n, 4);
            break;
        case 'n':
            kind = DateToken::Minute;
            take = std::min(n, 2);
            break;
        case 'q':
            kind = DateToken::Quarter;
            take = 1;
            break;
        case 'y':
            kind = DateToken::Year;
            take = n >= 3 ? std::min(n, 4) : n;
            break;
        case 'h':
            kind = DateToken::Hour;
            take = std::min(n, 2);
            break;
        case 's':
            kind = DateToken::Second;
            take = std::min(n, 2);
            break;
        case 't':
            // A shorter run of "t" stays literal. It is then consumed one character at a time, as
            // are other unknown letters.
            if (n >= 5) {
                kind = DateToken::LongTime;
                take = 5;
            }
            break;
        case 'c':
            kind = DateToken::General;
            take = 1;
            break;
        default:
            break;
        }
        if (kind == DateToken::Literal) {
            literal(QString(c));
            ++i;
        } else {
            // "yyy" uses up three characters but is stored with count 4, so it prints the full
            // year.
            tokens.push_back({kind, kind == DateToken::Year && take == 3 ? 4 : take, {}});
            i += take;
        }
    }
    // "m" and "mm" are minutes right after an hour or right before seconds.
    for (size_t k = 0; k < tokens.size(); ++k) {
        // Three or four "m" name a month whatever stands next to them.
        if (tokens[k].kind != DateToken::Month || tokens[k].count > 2) continue;
        const DateToken *prev = nullptr;
        const DateToken *next = nullptr;
        for (size_t p = k; p-- > 0;)
            if (tokens[p].kind != DateToken::Literal) {
                prev = &tokens[p];
                break;
            }
        for (size_t q = k + 1; q < tokens.size(); ++q)
            if (tokens[q].kind != DateToken::Literal) {
                next = &tokens[q];
                break;
            }
        // Literals are skipped when looking for neighbours, so in "h:mm" the colon does not hide
        // the hour. In "m/d/yyyy h:m" the first "m" has no token before it and a day after it and
        // stays a month; the last one follows the hour and becomes minutes.
        if ((prev && prev->kind == DateToken::Hour) || (next && next->kind == DateToken::Second))
            tokens[k].kind = DateToken::Minute;
    }
    return tokens;
}

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// The spelling must contain a slash, which tokenizeDate ensures. The letters come from the
// pattern, so "a/p" gives "a" or "p" in the case the user typed.
QString amPm(const QString &spelling, bool pm)
{
    const auto slash = spelling.indexOf(QLatin1Char('/'));
    return pm ? spelling.mid(slash + 1) : spelling.left(slash);
}
} // namespace

// One token that is not literal is enough, so unquoted words count too: the "d" in "0 days" makes
// it a date pattern, while "#,##0.00" has no such letter.
bool hasDateTokens(const QString &pattern)
{
    for (const DateToken &t : tokenizeDate(pattern)) {
        switch (t.kind) {
        case DateToken::Literal:
            break;
        default:
            return true;
        }
    }
    return false;
}

QString formatDate(const QDateTime &value, const QString &pattern)
{
    const std::vector<DateToken> tokens = tokenizeDate(pattern);
    bool twelveHour = false;
    // This has to be known before the first token is written, because the AM/PM mark usually comes
    // after the hour it changes.
    for (const DateToken &t : tokens)
        twelveHour = twelveHour || t.kind == DateToken::AmPm;
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (const DateToken &tok : tokens) {
        switch (tok.kind) {
        case DateToken::Literal:
            out += tok.text;
            break;
        case DateToken::Day:
            switch (tok.count) {
            case 1:
                out += QString::number(d.day());
                break;
            case 2:
                out += two(d.day());
                break;
            case 3:
                // Qt counts Monday as 1 and Sunday as 7, while the numbers here start at Sunday: 7
                // % 7 + 1 is 1 and Monday becomes 2.
                out += WeekdayName(d.dayOfWeek() % 7 + 1, true);
                break;
            case 4:
                out += WeekdayName(d.dayOfWeek() % 7 + 1);
                break;
            case 5:
                // The nested patterns hold no run that leads to a further call, so the recursion
                // ends after one level.
                out += formatDate(value, QStringLiteral("m/d/yyyy"));
                break;
            default:
                out += formatDate(value, QStringLiteral("dddd, mmmm d, yyyy"));
                break;
            }
            break;
        case DateToken::Weekday:
            out += QString::number(tok.count == 1 ? d.dayOfWeek() % 7 + 1
                                                  : DatePart(QStringLiteral("ww"), QVariant(value)));
            break;
        case DateToken::Month:
            switch (tok.count) {
            case 1:
                out += QString::number(d.month());
                break;
            case 2:
                out += two(d.month());
                break;
            case 3:
                out += MonthName(d.month(), true);
                break;
            default:
                out += MonthName(d.month());
                break;
            }
            break;
        case DateToken::Minute:
            out += tok.count == 1 ? QString::number(t.minute()) : two(t.minute());
            break;
        case DateToken::Second:
            out += tok.count == 1 ? QString::number(t.second()) : two(t.second());
            break;
        case DateToken::Quarter:
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case DateToken::Year:
            // A single "y" is the day of the year, not a short year.
            if (tok.count == 1)
                out += QString::number(d.dayOfYear());
            else if (tok.count == 2)
                out += two(d.year() % 100);
            else
                out += QString::number(d.year());
            break;
        case DateToken::Hour: {
            int h = t.hour();
            if (twelveHour) {
                // Midnight and noon both leave 0 here and are shown as 12; 13 becomes 1.
                h %= 12;
                if (h == 0) h = 12;
            }
            out += tok.count == 1 ? QString::number(h) : two(h);
            break;
        }
        case DateToken::AmPm:
            // Tests the hour of the value itself, not the one reduced to twelve hours.
            out += amPm(tok.text, t.hour() >= 12);
            break;
        case DateToken::LongTime:
            // The nested call finds its own AM/PM mark, so an "h" elsewhere in the outer pattern
            // keeps its 24-hour form.
            out += formatDate(value, QStringLiteral("h:mm:ss AM/PM"));
            break;
        case DateToken::General:
            out += GeneralDate(value);
            break;
        }
    }
    return out;
}

} // namespace platform::vb::detail
