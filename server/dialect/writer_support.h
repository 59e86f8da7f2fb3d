#pragma once
// Pieces shared by the parts of the SQL writer (expressions, function calls,
// queries): not for use outside the dialect.

#include "server/dialect/rewriter.h"

#include <QScopedValueRollback>

#include <optional>

namespace server::dialect::detail {

// An unquoted word among `words`, ignoring letter case.
bool inSet(const Token &t, std::initializer_list<const char *> words);
// Words that are never operands.
bool isKeyword(const Token &t);
// A name in double quotes.
QString quoted(const QString &s);
// A text as a quoted SQL literal.
QString literal(const QString &value);
// The pieces end to end in one allocation: a piece may hold a megabyte
// literal, which a chain of `+` would copy once per piece.
QString concat(std::initializer_list<QStringView> pieces);
// Splits at top-level commas.
std::vector<TokenSpan> splitCommas(TokenSpan s);
// A query: SELECT, or a parenthesised first part of a compound.
bool startsQuery(TokenSpan s);
// PostgreSQL text that reads the clock and no column of a row: function
// calls, literals, parameters and operators only (conservative: any other
// name, a column or SELECT, says no).
bool clockOnly(const QString &sql);

// One table, view, derived table or function of a FROM clause.
struct Source {
    std::size_t begin = 0, end = 0; // the table and its alias
    QString join;                   // "" for the first, else the join words
    bool inner = true;              // joined by a comma, CROSS or INNER join
    TokenSpan on;
    const Token *table = nullptr;
    QString alias;
};
// The sources of a FROM clause (the words after FROM), in order.
std::vector<Source> sourcesOf(TokenSpan s);
// The catalogue's table or view a FROM clause names; null for one it does
// not know.
const Catalogue::Table *knownTable(const Catalogue *catalogue, const Token &table);
// The alias of a select-list item and the expression it names (the server's
// forms: `alias = expr`, `expr AS alias`, `expr alias`, an alias in quotes).
std::pair<QString, TokenSpan> aliased(TokenSpan item);

// One level deeper while it lives.
struct Nested {
    explicit Nested(int &depth) : depth_(++depth) {}
    ~Nested() { --depth_; }
    Nested(const Nested &) = delete;
    Nested &operator=(const Nested &) = delete;

private:
    int &depth_;
};

} // namespace server::dialect::detail

namespace server::dialect {

struct SqlWriter::Item {
    QString text;
    ValueType type = ValueType::Unknown;
    bool operand = false;
    bool column = false;   // a bare column: its own collation decides comparisons
    bool collated = false; // a bare text column under the server's collation (indexable)
    bool compound = false; // needs parentheses inside a larger expression
    // A derived table's column worked out by an expression (of no table's).
    bool workedOut = false;
    // A column whose first three characters an index holds (PostgreSQL,
    // Catalogue::Column::startIndexed).
    bool startIndexed = false;
    const Token *token = nullptr;
    // A parenthesised list of values (an IN list): its tokens, to read again.
    const Token *list = nullptr;
    // A single string literal's value.
    std::optional<QString> literal;
    // A CASE whose every result is a text literal or NULL (PostgreSQL).
    bool textCase = false;
    // A call of a string function (RTRIM, UPPER, SUBSTRING...): text on
    // PostgreSQL whatever its arguments.
    bool textCall = false;
    // Text under the database's own collation, not the server's (a
    // date-time's text from PostgreSQL's to_char).
    bool plainText = false;
    // CONVERT(date, <column>): the column, so a comparison can stay on the index.
    QString dateOfColumn;
    // CONVERT(varchar, <date-time column>, style) in a style that keeps the
    // whole day: the date-time, for a function that reads the day back.
    QString dayOf;
    // A condition whose value the translation already knows ('1' = '0').
    std::optional<bool> truth;
    // ISNULL(column, 'text') of a text column under the server's collation
    // (PostgreSQL): the text it was written as, the column and the text
    // that replaces a NULL (replaced_nulls.cpp). Holds only while `text`
    // is still that text.
    struct NullReplaced {
        QString text;
        QString column;
        QString replacement;
    };
    std::optional<NullReplaced> nullReplaced;
    // A decimal of known precision and scale (a literal such as 1.50, a
    // CAST to numeric, arithmetic on those and money); scale -1 otherwise.
    int precision = 0;
    int scale = -1;

    static Item op(const Token &t, QString text)
    {
        Item i;
        i.text = std::move(text);
        i.token = &t;
        return i;
    }
    static Item value(QString text, ValueType type)
    {
        Item i;
        i.text = std::move(text);
        i.type = type;
        i.operand = true;
        return i;
    }
    QString wrapped() const { return compound ? QLatin1Char('(') + text + QLatin1Char(')') : text; }
};

// The tables of a FROM clause (and an UPDATE or DELETE target), known to
// the writer while the query's expressions are written.
struct SqlWriter::Scope {
    Scope(SqlWriter &writer, TokenSpan from, const Token *target = nullptr);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    SqlWriter &writer_;
};

} // namespace server::dialect
