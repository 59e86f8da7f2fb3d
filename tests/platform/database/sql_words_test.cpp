// The one scanner of SQL text both the servers' catalogue (a view's queries
// put together by UNION ALL) and the report engine (a query's own order of
// its rows) read a statement's shape with.
#include "platform/database/sql_words.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Feeds short statements to the scanner and compares the words it reports at the outermost level,
// their positions, and whether a second statement follows. Comments, quoted texts, bracketed names
// and anything in parentheses must yield no words, so a UNION or ORDER BY hidden there cannot be
// mistaken for the statement's own. The cases sit in tables, and each is named in the failure
// message.
QStringList upperWords(const QString &sql)
{
    QStringList words;
    // The loop binds to a data member of a temporary, which keeps the whole temporary alive until
    // the loop ends. Through an accessor returning a reference it would not.
    for (const platform::SqlWord &w : platform::SqlOuterWords(sql).words)
        words << w.upper;
    return words;
}

TEST(SqlOuterWords, SkipCommentsQuotesBracketsAndParentheses)
{
    // Words are expected in upper case whatever the input. Unclosed comments and texts run to the
    // end of the statement, and a doubled closing mark stays inside its name or text: in [a]]
    // UNION] the name ends at the last bracket. A number with letters in it, such as 1e5 or 0x1F,
    // must not leave E5 or X1F behind as a word.
    const struct {
        const char *name;
        const char *sql;
        QStringList words;
    } cases[] = {
        {"a line comment to its line's end", "SELECT a -- UNION ALL b\nFROM t", {"SELECT", "A", "FROM", "T"}},
        {"a line comment at the text's end", "SELECT a -- ORDER BY a", {"SELECT", "A"}},
        {"a block comment", "SELECT a /* UNION ALL\nSELECT b */ FROM t", {"SELECT", "A", "FROM", "T"}},
        {"block comments nest", "SELECT a /* x /* y */ ORDER BY a */ FROM t", {"SELECT", "A", "FROM", "T"}},
        {"a block comment never closed", "SELECT a /* ORDER BY a", {"SELECT", "A"}},
        {"-- inside a block comment", "SELECT a /* -- */ FROM t", {"SELECT", "A", "FROM", "T"}},
        {"/* inside a line comment", "SELECT a -- /*\nFROM t", {"SELECT", "A", "FROM", "T"}},
        {"a text", "SELECT 'UNION ALL' FROM t", {"SELECT", "FROM", "T"}},
        {"a text with a doubled quote",
         "SELECT 'it''s ORDER BY' AS x FROM t",
         {"SELECT", "AS", "X", "FROM", "T"}},
        {"comment marks inside a text", "SELECT '--', '/*' FROM t", {"SELECT", "FROM", "T"}},
        {"a text never closed", "SELECT 'ORDER BY a", {"SELECT"}},
        {"a quoted name with a doubled quote", "SELECT \"a \"\" UNION\" FROM t", {"SELECT", "FROM", "T"}},
        {"a bracketed name", "SELECT [ORDER BY] FROM t", {"SELECT", "FROM", "T"}},
        {"a bracketed name with a doubled bracket", "SELECT [a]] UNION] FROM t", {"SELECT", "FROM", "T"}},
        {"a quote inside brackets",
         "SELECT [it's] FROM t ORDER BY a",
         {"SELECT", "FROM", "T", "ORDER", "BY", "A"}},
        {"parentheses",
         "SELECT a FROM (SELECT b UNION SELECT c) t WHERE k IN (1, (2))",
         {"SELECT", "A", "FROM", "T", "WHERE", "K", "IN"}},
        {"numbers are no words", "SELECT 1e5, 0x1F, 2.5 FROM t", {"SELECT", "FROM", "T"}},
        {"variables, temporary tables and $",
         "SELECT @n FROM #work, a$b",
         {"SELECT", "@N", "FROM", "#WORK", "A$B"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(upperWords(QString::fromUtf8(c.sql)), c.words);
    }
}

TEST(SqlOuterWords, TellWhereEachWordStartsAndEnds)
{
    const QString sql = QStringLiteral("SELECT a UNION ALL SELECT b");
    const std::vector<platform::SqlWord> words = platform::SqlOuterWords(sql).words;
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(words.size(), 6u);
    // Positions count from 0 and the end is one past the last character: UNION fills 9 to 13, so
    // its end is 14, and ALL starts at 15 after the blank. The length is therefore end minus
    // start.
    EXPECT_EQ(words[2].start, 9);
    EXPECT_EQ(words[2].end, 14);
    EXPECT_EQ(words[3].start, 15);
    EXPECT_EQ(words[3].end, 18);
}

TEST(SqlOuterWords, TellASecondStatementButNotAClosingSemicolon)
{
    // A semicolon counts only outside texts and comments, and only when something other than
    // blanks or comments follows it. DELETE after the semicolon makes the fourth case the one that
    // reports more.
    const struct {
        const char *name;
        const char *sql;
        bool more;
    } cases[] = {
        {"one statement", "SELECT a FROM t", false},
        {"a closing semicolon", "SELECT a FROM t;  \n", false},
        {"a comment after the closing semicolon", "SELECT a FROM t; -- the end\n/* really */", false},
        {"a second statement", "SELECT a FROM t; DELETE FROM t", true},
        {"a semicolon inside a text", "SELECT 'a;b' FROM t", false},
        {"a semicolon inside a comment", "SELECT a -- a; b\nFROM t", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::SqlOuterWords(QString::fromUtf8(c.sql)).moreStatements, c.more);
    }
}

} // namespace
