#include "resultprint/word_codes.h"

#include <algorithm>
#include <vector>

namespace resultprint::modSpellCheck {

namespace {

// The digit of a letter's group, 0 for every other character. Only A to Z
// count: an accented letter upper-cased is still no group's.
char groupDigit(QChar c)
{
    switch (c.unicode()) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
        return '1';
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
        return '2';
    case 'D':
    case 'T':
        return '3';
    case 'L':
        return '4';
    case 'M':
    case 'N':
        return '5';
    case 'R':
        return '8';
    default:
        return 0;
    }
}

} // namespace

QString GetSoundex(const QString &word)
{
    if (word.isEmpty()) return QString();
    const QString upper = word.toUpper();
    QString code(upper.at(0));
    // A group once used stays used for the whole word (unlike the published
    // Soundex, which only drops a repeat of the previous digit).
    bool used[10] = {};
    for (qsizetype i = 1; i < upper.size(); ++i) {
        const char digit = groupDigit(upper.at(i));
        if (!digit || used[digit - '0']) continue;
        used[digit - '0'] = true;
        code += QLatin1Char(digit);
    }
    if (code.size() > 4) code.truncate(4);
    while (code.size() < 4)
        code += QLatin1Char(' ');
    return code;
}

int GetEditDistance(const QString &first, const QString &second)
{
    const qsizetype m = first.size();
    const qsizetype n = second.size();
    if (m == 0) return static_cast<int>(n);
    if (n == 0) return static_cast<int>(m);
    // Two rows of the table are enough for the result.
    std::vector<int> previous(n + 1), current(n + 1);
    for (qsizetype j = 0; j <= n; ++j)
        previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= m; ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= n; ++j) {
            const int cost = first.at(i - 1) == second.at(j - 1) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
        }
        std::swap(previous, current);
    }
    return previous[n];
}

} // namespace resultprint::modSpellCheck
