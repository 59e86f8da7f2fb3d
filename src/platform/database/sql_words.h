#pragma once
// The words at the top level of an SQL text, for the few places that look at
// a statement's shape without translating it (whether a view's queries are
// put together by UNION ALL, whether a report's query puts its rows in an
// order of its own). One scanner, so that each reads a text as the servers
// do:
//
// - 'text' and "name" end at their closing quote, a doubled quote inside
//   standing for itself; a [name] at its "]", "]]" inside standing for "]";
// - "--" runs to the end of its line, "/* ... */" to its closing mark, and
//   such comments nest, as on both servers ("/* a /* b */ c */" is one);
// - an opening quote, bracket or comment that is never closed runs to the
//   end of the text;
// - words inside parentheses are not at the top level; a number, letters of
//   its own included (1e5, 0x1F), is no word.
//
//   SqlOuterWords("SELECT a FROM (SELECT b UNION SELECT c) t -- UNION\n")
//     -> SELECT, A, FROM, T

#include <QString>

#include <vector>

namespace platform {

struct SqlWord {
    QString upper;   // the word in upper case
    qsizetype start; // where it starts in the text
    qsizetype end;   // where it ends (one past its last character)
};

struct SqlOuterWordsResult {
    std::vector<SqlWord> words;
    // A ";" (outside quotes and comments) is followed by more than blanks
    // and comments: the text holds a second statement.
    bool moreStatements = false;
};

// A word starts with a letter, "_", "@" or "#" and goes on with letters,
// digits and those marks and "$".
SqlOuterWordsResult SqlOuterWords(const QString &sql);

} // namespace platform
