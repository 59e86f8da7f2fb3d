/*
 * Turns the text of a batch into a tree of tokens in three passes: it reads a flat run of tokens,
 * joins dotted names into single tokens, then folds parenthesised runs into groups. The reading
 * pass shares one cursor, which every reader leaves just past what it consumed. Text that cannot
 * be read raises a DbError, so a caller gets a whole tree or none.
 */
#include "server/dialect/tokenizer.h"

#include "platform/database/database.h"

namespace server::dialect {

namespace {

// `@` is not accepted here but is accepted in identPart: at the start it marks a variable, while
// inside a name it is an ordinary character.
bool identStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#');
}
bool identPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('$') ||
           c == QLatin1Char('@');
}

class Lexer {
public:
    explicit Lexer(const QString &sql) : s_(sql) {}

    Tokens run()
    {
        Tokens flat;
        while (true) {
            skipBlanksAndComments();
            // Tested after the skipping, because next() reads the character at the cursor without
            // a check and a batch may end in blanks or a comment.
            if (i_ >= s_.size()) break;
            flat.push_back(next());
        }
        // Names are joined while the list is still flat: mergeNames does not look into children,
        // so names inside parentheses would stay in pieces if nesting came first.
        Tokens merged = mergeNames(std::move(flat));
        std::size_t at = 0;
        Tokens tree = nest(merged, at, 0);
        return tree;
    }

private:
    // A reference, not a copy: the text must outlive the Lexer.
    const QString &s_;
    qsizetype i_ = 0;

    // Past the end this gives a null character, which matches none of the characters tested for,
    // so looking ahead needs no bounds check.
    QChar at(qsizetype k) const { return k < s_.size() ? s_[k] : QChar(); }

    void skipBlanksAndComments()
    {
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c.isSpace()) {
                ++i_;
            } else if (c == QLatin1Char('-') && at(i_ + 1) == QLatin1Char('-')) {
                while (i_ < s_.size() && s_[i_] != QLatin1Char('\n'))
                    ++i_;
            } else if (c == QLatin1Char('/') && at(i_ + 1) == QLatin1Char('*')) {
                // Comments nest on the server.
                int depth = 0;
                do {
                    if (s_[i_] == QLatin1Char('/') && at(i_ + 1) == QLatin1Char('*')) {
                        ++depth;
                        i_ += 2;
                    } else if (s_[i_] == QLatin1Char('*') && at(i_ + 1) == QLatin1Char('/')) {
                        --depth;
                        i_ += 2;
                    } else {
                        ++i_;
                    }
                } while (depth > 0 && i_ < s_.size());
                if (depth > 0)
                    throw platform::DbError(113, QStringLiteral("Missing end comment mark '*/'."), s_);
            } else {
                break;
            }
        }
    }

    Token make(TokenType type, QString text, qsizetype start)
    {
        Token t;
        t.type = type;
        t.text = std::move(text);
        t.position = int(start);
        return t;
    }

    // Reads one token; the cursor must stand on a character that is neither blank nor the start of
    // a comment. The order of the tests matters: N'...' has to be tried before names, or its N
    // would be read as a name.
    Token next()
    {
        const qsizetype start = i_;
        const QChar c = s_[i_];
        if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && at(i_ + 1) == QLatin1Char('\'')) {
            // Moves onto the quote, where delimited() expects to begin; `start` stays on the N, so
            // the position includes the prefix.
            ++i_;
            Token t = quotedString(start);
            t.unicode = true;
            return t;
        }
        if (c == QLatin1Char('\'')) return quotedString(start);
        if (c == QLatin1Char('[')) return quotedName(delimited(QLatin1Char(']')), start);
        if (c == QLatin1Char('"')) return quotedName(delimited(QLatin1Char('"')), start);
        // A point begins a number only when a digit follows, as in `.5`; otherwise it falls
        // through to the operators, where mergeNames looks for it.
        if (c.isDigit() || (c == QLatin1Char('.') && at(i_ + 1).isDigit())) {
            if (c == QLatin1Char('0') && (at(i_ + 1) == QLatin1Char('x') || at(i_ + 1) == QLatin1Char('X'))) {
                i_ += 2;
                while (i_ < s_.size() &&
                       (s_[i_].isDigit() || QStringLiteral("abcdefABCDEF").contains(s_[i_])))
                    ++i_;
                return make(TokenType::Number, s_.mid(start, i_ - start), start);
            }
            while (i_ < s_.size() && s_[i_].isDigit())
                ++i_;
            if (at(i_) == QLatin1Char('.')) {
                ++i_;
                while (i_ < s_.size() && s_[i_].isDigit())
                    ++i_;
            }
            // The exponent is taken only if a digit follows, directly or after a sign. `1.5e-3` is
            // one number, but `1e` gives the number `1` and then the name `e`.
            if ((at(i_) == QLatin1Char('e') || at(i_) == QLatin1Char('E')) &&
                (at(i_ + 1).isDigit() ||
                 ((at(i_ + 1) == QLatin1Char('+') || at(i_ + 1) == QLatin1Char('-')) &&
                  at(i_ + 2).isDigit()))) {
                i_ += 2;
                while (i_ < s_.size() && s_[i_].isDigit())
                    ++i_;
            }
            return make(TokenType::Number, s_.mid(start, i_ - start), start);
        }
        if (c == QLatin1Char('@')) {
            ++i_;
            // identPart admits `@`, so `@@ROWCOUNT` is read as one variable.
            while (i_ < s_.size() && (identPart(s_[i_])))
                ++i_;
            return make(TokenType::Variable, s_.mid(start, i_ - start), start);
        }
        if (identStart(c)) {
            while (i_ < s_.size() && identPart(s_[i_]))
                ++i_;
            Token t = make(TokenType::Name, s_.mid(start, i_ - start), start);
            t.parts = QStringList{t.text};
            t.quoted = {false};
            return t;
        }
        // From here the cursor is past `c`, so at(i_) is the second character of a possible pair.
        ++i_;
        switch (c.unicode()) {
        case ',':
            return make(TokenType::Comma, QStringLiteral(","), start);
        case ';':
            return make(TokenType::Semicolon, QStringLiteral(";"), start);
        case '(':
            return make(TokenType::Operator, QStringLiteral("("), start);
        case ')':
            return make(TokenType::Operator, QStringLiteral(")"), start);
        default:
            break;
        }
        // Pairs are tried before single characters, or `<=` would come out as `<` and `=`.
        static const char *twoChar[] = {"<>", "!=", "<=", ">=", "!<", "!>", "||", "+=", "-=", "*=", "/="};
        for (const char *op : twoChar) {
            if (c == QLatin1Char(op[0]) && at(i_) == QLatin1Char(op[1])) {
                ++i_;
                return make(TokenType::Operator, QLatin1String(op), start);
            }
        }
        if (QStringLiteral("+-*/%=<>&|^~.!").contains(c)) return make(TokenType::Operator, QString(c), start);
        syntaxError(QString(c));
    }

    Token quotedString(qsizetype start)
    {
        return make(TokenType::String, delimited(QLatin1Char('\'')), start);
    }

    // The text from the opening delimiter at i_ to its closing one, a doubled
    // closing delimiter standing for itself. A saved result is a literal of a
    // megabyte: it is found with one search per run between doubled
    // delimiters and copied once, not grown a character at a time.
    QString delimited(QChar close)
    {
        ++i_; // opening delimiter
        QString value;
        while (true) {
            const qsizetype end = s_.indexOf(close, i_);
            if (end < 0) {
                value += QStringView(s_).mid(i_);
                i_ = s_.size();
                throw platform::DbError(
                    105,
                    QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(value),
                    s_);
            }
            // With no doubled delimiter the value is taken in a single copy. For 'it''s' the first
            // round appends `it` and one quote, and the second appends `s`.
            if (value.isEmpty() && at(end + 1) != close) {
                value = s_.mid(i_, end - i_);
            } else {
                if (value.isEmpty()) value.reserve(end - i_ + 1);
                value += QStringView(s_).mid(i_, end - i_);
            }
            if (at(end + 1) == close) {
                value += close;
                i_ = end + 2;
                continue;
            }
            i_ = end + 1;
            break;
        }
        return value;
    }

    Token quotedName(QString name, qsizetype start)
    {
        Token t = make(TokenType::Name, name, start);
        t.parts = QStringList{name};
        // Marked as quoted so that isWord() is false: [select] is never taken for a keyword.
        t.quoted = {true};
        return t;
    }

    // Joins `a . b`, `a..b`, `a.b.c` and `a.*` into one Name token.
    static Tokens mergeNames(Tokens flat)
    {
        Tokens out;
        out.reserve(flat.size());
        for (std::size_t k = 0; k < flat.size(); ++k) {
            Token &t = flat[k];
            if (t.type != TokenType::Name) {
                out.push_back(std::move(t));
                continue;
            }
            Token name = std::move(t);
            // Each round joins one more part, and `k` ends on the last token joined, so the next
            // round looks for a dot after it.
            while (k + 1 < flat.size() && flat[k + 1].isOp(".")) {
                std::size_t j = k + 1;
                // Omitted parts: DB..obj
                int dots = 0;
                while (j < flat.size() && flat[j].isOp(".")) {
                    ++dots;
                    ++j;
                }
                if (j >= flat.size()) break;
                if (flat[j].type == TokenType::Name && flat[j].parts.size() == 1) {
                    // Each dot beyond the first stands for an omitted part: `DB..obj` has two dots
                    // and gives the parts `DB`, empty and `obj`. `quoted` grows in step with
                    // `parts`.
                    for (int d = 1; d < dots; ++d) {
                        name.parts << QString();
                        name.quoted.push_back(false);
                    }
                    name.parts << flat[j].parts[0];
                    name.quoted.push_back(flat[j].quoted[0]);
                    k = j;
                } else if (flat[j].isOp("*") && dots == 1) {
                    name.parts << QStringLiteral("*");
                    name.quoted.push_back(false);
                    k = j;
                } else {
                    // Nothing is consumed here: `k` has not moved, so the dots go to the output as
                    // operators.
                    break;
                }
            }
            // The joined text is ambiguous when a quoted part itself holds a dot: [a.b].c and
            // a.b.c read alike here, and only `parts` tells them apart.
            name.text = name.parts.size() == 1 ? name.parts[0] : name.parts.join(QLatin1Char('.'));
            out.push_back(std::move(name));
        }
        return out;
    }

    // Builds one level of the tree. `k` is shared by reference: the inner call consumes up to and
    // including its `)`, and the outer one goes on after it. `f(a)` becomes `f` and a group
    // holding `a`, with neither parenthesis left as an operator.
    static Tokens nest(Tokens &flat, std::size_t &k, int depth)
    {
        // Checked before any token is read, which bounds the recursion: 200 levels pass and the
        // 201st is refused.
        if (depth > MaxNesting) tooDeeplyNested();
        const bool inside = depth > 0;
        Tokens out;
        while (k < flat.size()) {
            Token &t = flat[k++];
            if (t.isOp("(")) {
                Token g;
                g.type = TokenType::Group;
                g.text = QStringLiteral("(");
                g.position = t.position;
                g.children = nest(flat, k, depth + 1);
                out.push_back(std::move(g));
            } else if (t.isOp(")")) {
                if (!inside) syntaxError(QStringLiteral(")"));
                return out;
            } else {
                out.push_back(std::move(t));
            }
        }
        // The tokens ran out before the closing parenthesis. The error names the last token of
        // this level, or the parenthesis itself when nothing followed it.
        if (inside) syntaxError(out.empty() ? QStringLiteral("(") : out.back().text);
        return out;
    }
};

} // namespace

void syntaxError(const QString &near)
{
    throw platform::DbError(102, QStringLiteral("Incorrect syntax near '%1'.").arg(near));
}

void tooDeeplyNested()
{
    throw platform::DbError(191, QStringLiteral("Some part of your SQL statement is nested too deeply. "
                                                "Rewrite the query or break it up into smaller queries."));
}

Tokens tokenize(const QString &sql)
{
    return Lexer(sql).run();
}

} // namespace server::dialect
