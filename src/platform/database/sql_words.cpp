/*
 * Scans an SQL text once from left to right and collects the words that stand outside quotes,
 * comments and parentheses, with their positions. Each turn of the main loop consumes one whole
 * piece (a blank, a comment, a quoted name, a number, a word, a single mark), and the helpers
 * return the index just past theirs. No helper goes beyond the end of the text, so the scan ends
 * even on an unclosed quote.
 */
#include "platform/database/sql_words.h"

namespace platform {

namespace {

bool startsSqlWord(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#');
}

bool inSqlWord(QChar c)
{
    return startsSqlWord(c) || c.isDigit() || c == QLatin1Char('$');
}

// Past the quote or bracket opened at `at` and closed by `close`, a doubled
// `close` inside standing for itself.
qsizetype pastQuoted(const QString &sql, qsizetype at, QChar close)
{
    // For 'it''s' opened at 0, the pair at 3 and 4 is stepped over and the quote at 6 closes, so 7
    // is returned.
    const qsizetype n = sql.size();
    for (qsizetype i = at + 1; i < n; ++i) {
        if (sql[i] != close) continue;
        if (i + 1 < n && sql[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return n;
}

// Past the comment opened at `at` by "/*", the comments inside it closed
// first.
qsizetype pastBlockComment(const QString &sql, qsizetype at)
{
    const qsizetype n = sql.size();
    // The scan begins on the opening mark itself, so depth is 1 before a closing mark can lower
    // it.
    int depth = 0;
    qsizetype i = at;
    while (i < n) {
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (sql[i] == QLatin1Char('/') && next == QLatin1Char('*')) {
            ++depth;
            i += 2;
        } else if (sql[i] == QLatin1Char('*') && next == QLatin1Char('/')) {
            i += 2;
            if (--depth == 0) return i;
        } else {
            ++i;
        }
    }
    return n;
}

} // namespace

SqlOuterWordsResult SqlOuterWords(const QString &sql)
{
    SqlOuterWordsResult out;
    const qsizetype n = sql.size();
    int depth = 0;
    bool afterSemicolon = false;
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            i = pastBlockComment(sql, i);
            continue;
        }
        // Tested only after blanks and comments have been skipped, so a text ending in "; -- done"
        // does not count as two statements.
        if (afterSemicolon) out.moreStatements = true;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = pastQuoted(sql, i, c);
        } else if (c == QLatin1Char('[')) {
            i = pastQuoted(sql, i, QLatin1Char(']'));
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (c == QLatin1Char(';')) {
            afterSemicolon = true;
            ++i;
        } else if (startsSqlWord(c)) {
            qsizetype end = i + 1;
            while (end < n && inSqlWord(sql[end]))
                ++end;
            // In "(SELECT b) t" only T is kept, with start 11 and end 12.
            if (depth == 0) out.words.push_back({sql.mid(i, end - i).toUpper(), i, end});
            i = end;
        } else if (c.isDigit()) {
            // Takes the letters of 1e5 along with its digits; otherwise "e5" would come out as a
            // word.
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('.')))
                ++i;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace platform
