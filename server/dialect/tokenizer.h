#pragma once
// Lexical reading of T-SQL text: the tokens of a batch and their nesting in
// parentheses.

#include <QString>
#include <QStringList>

#include <vector>

namespace server::dialect {

enum class TokenType { Name, String, Number, Variable, Operator, Comma, Semicolon, Group };

struct Token {
    TokenType type = TokenType::Name;
    // Name: the parts of a dotted name as written ("" for an omitted owner in
    // DB..obj); `quoted` tells which were [bracketed] or "quoted".
    // String: the value with doubled quotes undone. Number, Variable,
    // Operator: the text.
    QString text;
    QStringList parts;
    std::vector<bool> quoted;
    bool unicode = false; // N'...'
    int position = 0;     // offset in the batch, for messages
    // Group: the tokens between a pair of parentheses.
    std::vector<Token> children;

    bool isWord() const { return type == TokenType::Name && parts.size() == 1 && !quoted[0]; }
    // An unquoted single word equal to `keyword`, ignoring letter case.
    bool is(const char *keyword) const
    {
        return isWord() && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char *op) const { return type == TokenType::Operator && text == QLatin1String(op); }
    // The last part of a name (the object or column).
    const QString &last() const { return parts.back(); }
};

using Tokens = std::vector<Token>;

// A one-part name token.
inline Token nameToken(const QString &part, bool quoted)
{
    Token t;
    t.text = part;
    t.parts = QStringList{part};
    t.quoted = {quoted};
    return t;
}

// Reads a batch; comments are dropped, parenthesised runs become Group
// tokens. Raises platform::DbError (102, 105) on text it cannot read.
Tokens tokenize(const QString &sql);

// The text near a token, for "Incorrect syntax near '...'.".
[[noreturn]] void syntaxError(const QString &near);

// How deeply a batch may nest: parentheses, CASE ... END, BEGIN ... END,
// IF and WHILE. The server refuses past its own limit in its own words
// (191); the limit also bounds the recursion that reads and writes the
// batch, so that no text ends the process by running out of stack.
constexpr int MaxNesting = 200;
[[noreturn]] void tooDeeplyNested();

// One level of nesting, held while the level is read: counts `depth` up
// and refuses the batch past MaxNesting; counts it down again at its end.
class Nesting {
public:
    explicit Nesting(int &depth) : depth_(depth)
    {
        if (depth_ >= MaxNesting) tooDeeplyNested();
        ++depth_;
    }
    ~Nesting() { --depth_; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;

private:
    int &depth_;
};

} // namespace server::dialect
