#include "server/dialect/rewriter.h"

#include "server/dialect/dates.h"
#include "server/dialect/dialect.h"

#include <QSet>

namespace server::dialect {

namespace {

bool inSet(const Token &t, std::initializer_list<const char *> words)
{
    if (!t.isWord()) return false;
    for (const char *w : words)
        if (t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Words that are never operands.
bool isKeyword(const Token &t)
{
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char *w :
             {"SELECT",    "FROM",       "WHERE",      "AND",       "OR",          "NOT",      "AS",
              "ON",        "JOIN",       "INNER",      "LEFT",      "RIGHT",       "OUTER",    "FULL",
              "CROSS",     "GROUP",      "BY",         "ORDER",     "HAVING",      "UNION",    "ALL",
              "DISTINCT",  "IN",         "IS",         "LIKE",      "BETWEEN",     "WHEN",     "THEN",
              "ELSE",      "END",        "CASE",       "ASC",       "DESC",        "INTO",     "VALUES",
              "SET",       "UPDATE",     "DELETE",     "INSERT",    "TOP",         "EXISTS",   "ESCAPE",
              "COLLATE",   "WITH",       "OVER",       "PARTITION", "ANY",         "SOME",     "EXCEPT",
              "INTERSECT", "APPLY",      "PERCENT",    "TIES",      "TABLE",       "DEFAULT",  "PRIMARY",
              "KEY",       "CONSTRAINT", "REFERENCES", "CREATE",    "DROP",        "ALTER",    "INDEX",
              "UNIQUE",    "IF",         "BEGIN",      "WHILE",     "RETURN",      "EXEC",     "EXECUTE",
              "DECLARE",   "PRINT",      "USING",      "TRAN",      "TRANSACTION", "COMMIT",   "ROLLBACK",
              "OPTION",    "FOR",        "ADD",        "COLUMN",    "TRUNCATE",    "VIEW",     "PROCEDURE",
              "PROC",      "FUNCTION",   "TRIGGER",    "CHECK",     "FOREIGN",     "IDENTITY", "NOCHECK"})
            s.insert(QLatin1String(w));
        return s;
    }();
    return t.isWord() && words.contains(t.text.toUpper());
}

// Words SQLite reserves that the server lets stand as plain names.
bool sqliteOnlyKeyword(const QString &word)
{
    static const QSet<QString> words{
        QStringLiteral("LIMIT"),     QStringLiteral("OFFSET"),        QStringLiteral("ISNULL"),
        QStringLiteral("NOTNULL"),   QStringLiteral("NOTHING"),       QStringLiteral("RETURNING"),
        QStringLiteral("INDEXED"),   QStringLiteral("GLOB"),          QStringLiteral("REGEXP"),
        QStringLiteral("MATCH"),     QStringLiteral("AUTOINCREMENT"), QStringLiteral("ABORT"),
        QStringLiteral("WINDOW"),    QStringLiteral("FILTER"),        QStringLiteral("TEMP"),
        QStringLiteral("TEMPORARY"), QStringLiteral("VACUUM"),        QStringLiteral("PRAGMA"),
        QStringLiteral("ATTACH"),    QStringLiteral("DETACH"),        QStringLiteral("ANALYZE"),
        QStringLiteral("REINDEX"),   QStringLiteral("RAISE"),         QStringLiteral("CONFLICT"),
        QStringLiteral("REPLACE"),   QStringLiteral("IGNORE"),        QStringLiteral("GENERATED")};
    return words.contains(word.toUpper());
}

bool plainIdentifier(const QString &s)
{
    if (s.isEmpty() || !(s[0].isLetter() || s[0] == QLatin1Char('_'))) return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127) return false;
    return true;
}

QString quoted(const QString &s)
{
    QString r = s;
    r.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

QString identifier(const QString &s, bool wasQuoted)
{
    if (s == QLatin1String("*")) return s;
    if (wasQuoted || !plainIdentifier(s) || sqliteOnlyKeyword(s)) return quoted(s);
    return s;
}

QString literal(const QString &value)
{
    QString r = value;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

bool isHintWord(const Token &t)
{
    return inSet(t, {"NOLOCK",    "READUNCOMMITTED", "UPDLOCK",        "ROWLOCK",       "HOLDLOCK",
                     "NOWAIT",    "TABLOCK",         "TABLOCKX",       "PAGLOCK",       "READPAST",
                     "XLOCK",     "SERIALIZABLE",    "REPEATABLEREAD", "READCOMMITTED", "READCOMMITTEDLOCK",
                     "FORCESEEK", "FORCESCAN",       "NOEXPAND",       "INDEX",         "FASTFIRSTROW"});
}

bool isHintGroup(const Token &g)
{
    if (g.type != TokenType::Group || g.children.empty()) return false;
    for (std::size_t i = 0; i < g.children.size(); ++i) {
        const Token &c = g.children[i];
        if (c.type == TokenType::Comma) continue;
        if (isHintWord(c)) {
            if (c.is("INDEX")) {
                // INDEX(name) or INDEX = name
                if (i + 1 < g.children.size() && g.children[i + 1].type == TokenType::Group)
                    ++i;
                else if (i + 2 < g.children.size() && g.children[i + 1].isOp("="))
                    i += 2;
                else
                    return false; // a column named Index
            }
            continue;
        }
        return false;
    }
    return true;
}

// Splits at top-level commas.
std::vector<TokenSpan> splitCommas(TokenSpan s)
{
    std::vector<TokenSpan> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].type == TokenType::Comma) {
            out.push_back(s.subspan(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(s.subspan(start));
    return out;
}

bool startsQuery(TokenSpan s)
{
    if (s.empty()) return false;
    if (s[0].is("SELECT") || s[0].is("WITH")) return true;
    // (SELECT ...) UNION ...: a parenthesised first part.
    return s[0].type == TokenType::Group && startsQuery(s[0].children) &&
           (s.size() == 1 || s[1].is("UNION") || s[1].is("EXCEPT") || s[1].is("INTERSECT"));
}

std::size_t matchingEnd(TokenSpan s, std::size_t caseAt)
{
    int depth = 0;
    for (std::size_t i = caseAt; i < s.size(); ++i) {
        if (s[i].is("CASE"))
            ++depth;
        else if (s[i].is("END") && --depth == 0)
            return i;
    }
    syntaxError(QStringLiteral("CASE"));
}

bool isComparison(const QString &op)
{
    return op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("!=") ||
           op == QLatin1String("<") || op == QLatin1String(">") || op == QLatin1String("<=") ||
           op == QLatin1String(">=") || op == QLatin1String("!<") || op == QLatin1String("!>");
}

} // namespace

struct SqlWriter::Item {
    QString text;
    ValueType type = ValueType::Unknown;
    bool operand = false;
    bool column = false;   // a bare column: its own collation decides comparisons
    bool compound = false; // needs parentheses inside a larger expression
    const Token *token = nullptr;
    // A single string literal's value.
    std::optional<QString> literal;
    // CONVERT(date, <column>): the column, so a comparison can stay on the index.
    QString dateOfColumn;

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

void stripTableHints(Tokens &tokens)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token &t = tokens[i];
        if (t.is("WITH") && i + 1 < tokens.size() && isHintGroup(tokens[i + 1])) {
            tokens.erase(tokens.begin() + qsizetype(i), tokens.begin() + qsizetype(i) + 2);
            --i;
            continue;
        }
        if (isHintGroup(t) && i > 0 && tokens[i - 1].type == TokenType::Name && !isKeyword(tokens[i - 1])) {
            tokens.erase(tokens.begin() + qsizetype(i));
            --i;
            continue;
        }
        if (t.type == TokenType::Group) stripTableHints(t.children);
    }
}

bool isStatementKeyword(const Token &t)
{
    return inSet(t, {"SELECT",   "INSERT",   "UPDATE", "DELETE", "IF",     "BEGIN",    "EXEC",
                     "EXECUTE",  "DECLARE",  "SET",    "PRINT",  "RETURN", "WHILE",    "COMMIT",
                     "ROLLBACK", "TRUNCATE", "CREATE", "DROP",   "ALTER",  "RAISERROR"});
}

QString SqlWriter::name(const Token &t, bool function)
{
    const QStringList &p = t.parts;
    const auto n = p.size();
    if (n >= 3) {
        const QString &db = p[n - 3];
        const QString &obj = p[n - 1];
        const bool objQuoted = t.quoted[std::size_t(n - 1)];
        if (function) return identifier(obj, objQuoted);
        const QString canon = canonicalDatabase(db);
        if (!canon.isEmpty()) {
            ctx_.addDatabase(canon);
            return canon + QLatin1Char('.') + identifier(obj, objQuoted);
        }
        return identifier(db, t.quoted[std::size_t(n - 3)]) + QLatin1Char('.') + identifier(obj, objQuoted);
    }
    if (n == 2) {
        if (p[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
            return identifier(p[1], t.quoted[1]);
        return identifier(p[0], t.quoted[0]) + QLatin1Char('.') + identifier(p[1], t.quoted[1]);
    }
    if (function) return t.quoted[0] ? quoted(p[0]) : p[0];
    return identifier(p[0], t.quoted[0]);
}

std::vector<SqlWriter::Item> SqlWriter::items(TokenSpan s)
{
    std::vector<Item> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const Token &t = s[i];
        switch (t.type) {
        case TokenType::Name: {
            const bool callable = i + 1 < s.size() && s[i + 1].type == TokenType::Group &&
                                  (!isKeyword(t) || inSet(t, {"LEFT", "RIGHT"}));
            if (callable) {
                out.push_back(call(t, s[i + 1]));
                ++i;
            } else if (t.is("CASE")) {
                const std::size_t end = matchingEnd(s, i);
                Item inner = sequence(s.subspan(i + 1, end - i - 1));
                out.push_back(Item::value(QStringLiteral("CASE ") + inner.text + QStringLiteral(" END"),
                                          ValueType::Unknown));
                i = end;
            } else if (t.is("NULL")) {
                out.push_back(Item::value(QStringLiteral("NULL"), ValueType::Null));
            } else if (t.is("CURRENT_TIMESTAMP")) {
                out.push_back(Item::value(QStringLiteral("getdate()"), ValueType::DateTime));
            } else if (isKeyword(t)) {
                out.push_back(Item::op(t, t.text));
            } else {
                Item v = Item::value(name(t), ValueType::Unknown);
                v.column = true;
                out.push_back(std::move(v));
            }
            break;
        }
        case TokenType::String: {
            Item v = Item::value(literal(t.text), ValueType::String);
            v.literal = t.text;
            out.push_back(std::move(v));
            break;
        }
        case TokenType::Number:
            if (t.text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
                out.push_back(Item::value(QStringLiteral("X'") + t.text.mid(2) + QLatin1Char('\''),
                                          ValueType::Unknown));
            else
                out.push_back(Item::value(t.text, ValueType::Number));
            break;
        case TokenType::Variable: {
            if (t.text.compare(QLatin1String("@@identity"), Qt::CaseInsensitive) == 0)
                out.push_back(Item::value(QStringLiteral("last_insert_rowid()"), ValueType::Number));
            else if (t.text.compare(QLatin1String("@@rowcount"), Qt::CaseInsensitive) == 0)
                out.push_back(Item::value(QStringLiteral("changes()"), ValueType::Number));
            else if (t.text.compare(QLatin1String("@@error"), Qt::CaseInsensitive) == 0)
                out.push_back(Item::value(QStringLiteral("0"), ValueType::Number));
            else {
                // Variable names ignore letter case; SQLite's parameters do not.
                const QString v = t.text.toLower();
                ctx_.addParameter(v);
                out.push_back(Item::value(v, ValueType::Unknown));
            }
            break;
        }
        case TokenType::Group: {
            if (startsQuery(t.children)) {
                out.push_back(Item::value(QLatin1Char('(') + select(t.children).sql + QLatin1Char(')'),
                                          ValueType::Unknown));
            } else {
                Item inner = sequence(t.children);
                Item v = Item::value(QLatin1Char('(') + inner.text + QLatin1Char(')'), inner.type);
                v.dateOfColumn = inner.dateOfColumn.isEmpty() ? QString() : inner.dateOfColumn;
                out.push_back(std::move(v));
            }
            break;
        }
        case TokenType::Comma:
            out.push_back(Item::op(t, QStringLiteral(",")));
            break;
        case TokenType::Semicolon:
            break;
        case TokenType::Operator: {
            QString op = t.text;
            if (op == QLatin1String("!<")) op = QStringLiteral(">=");
            if (op == QLatin1String("!>")) op = QStringLiteral("<=");
            out.push_back(Item::op(t, op));
            break;
        }
        }
    }
    return out;
}

SqlWriter::Item SqlWriter::sequence(TokenSpan s)
{
    std::vector<Item> in = items(s);

    // Arithmetic: runs of operands joined by + - * / %, with the server's
    // rules for `+` on texts, numbers and date-times.
    auto isArith = [](const Item &i) {
        return !i.operand && i.token && i.token->type == TokenType::Operator &&
               (i.text == QLatin1String("+") || i.text == QLatin1String("-") ||
                i.text == QLatin1String("*") || i.text == QLatin1String("/") || i.text == QLatin1String("%"));
    };
    auto isSign = [](const Item &i) {
        return !i.operand && i.token && i.token->type == TokenType::Operator &&
               (i.text == QLatin1String("+") || i.text == QLatin1String("-") || i.text == QLatin1String("~"));
    };
    // Reads an operand at k, with unary signs before it.
    auto readOperand = [&](std::size_t &k, Item &result) {
        std::size_t j = k;
        QString signs;
        while (j < in.size() && isSign(in[j]))
            signs += in[j++].text;
        if (j >= in.size() || !in[j].operand) return false;
        result = std::move(in[j]);
        if (!signs.isEmpty()) {
            result.text = signs + result.wrapped();
            result.compound = true;
            result.column = false;
            result.literal.reset();
            result.dateOfColumn.clear();
            if (result.type != ValueType::Number) result.type = ValueType::Unknown;
        }
        k = j + 1;
        return true;
    };

    std::vector<Item> out;
    std::size_t k = 0;
    while (k < in.size()) {
        const bool afterOperand = !out.empty() && out.back().operand;
        Item first;
        std::size_t next = k;
        if (afterOperand || !readOperand(next, first)) {
            out.push_back(std::move(in[k++]));
            continue;
        }
        std::vector<Item> terms;
        terms.push_back(std::move(first));
        std::vector<QString> ops;
        while (next < in.size() && isArith(in[next])) {
            std::size_t after = next + 1;
            Item operand;
            if (!readOperand(after, operand)) break;
            ops.push_back(in[next].text);
            terms.push_back(operand);
            next = after;
        }
        k = next;
        if (terms.size() == 1) {
            out.push_back(std::move(terms[0]));
            continue;
        }
        // * / % bind first.
        std::vector<Item> sums{terms[0]};
        std::vector<QString> sumOps;
        for (std::size_t t = 0; t < ops.size(); ++t) {
            if (ops[t] == QLatin1String("+") || ops[t] == QLatin1String("-")) {
                sums.push_back(terms[t + 1]);
                sumOps.push_back(ops[t]);
            } else {
                Item &acc = sums.back();
                const Item &rhs = terms[t + 1];
                bool literalDivisor = false;
                if (rhs.token == nullptr && !rhs.compound && rhs.type == ValueType::Number)
                    literalDivisor = rhs.text.toDouble(&literalDivisor) != 0 && literalDivisor;
                if (ops[t] == QLatin1String("*") || literalDivisor) {
                    acc.text = acc.wrapped() + QLatin1Char(' ') + ops[t] + QLatin1Char(' ') + rhs.wrapped();
                } else {
                    // A division by zero is an error on the server, not NULL.
                    acc.text = QStringLiteral("%1(%2, %3)")
                                   .arg(ops[t] == QLatin1String("/") ? QLatin1String("tsql_div")
                                                                     : QLatin1String("tsql_mod"),
                                        acc.text, rhs.text);
                }
                acc.type = ValueType::Number;
                acc.compound = true;
                acc.column = false;
                acc.literal.reset();
                acc.dateOfColumn.clear();
            }
        }
        Item acc = sums[0];
        for (std::size_t t = 0; t < sumOps.size(); ++t) {
            const Item &rhs = sums[t + 1];
            Item r;
            r.operand = true;
            if (sumOps[t] == QLatin1String("+")) {
                if (acc.type == ValueType::Null || rhs.type == ValueType::Null) {
                    r = Item::value(QStringLiteral("NULL"), ValueType::Null);
                } else if (acc.type == ValueType::String && rhs.type == ValueType::String) {
                    r = Item::value(acc.wrapped() + QStringLiteral(" || ") + rhs.wrapped(),
                                    ValueType::String);
                    r.compound = true;
                } else if (acc.type == ValueType::Number && rhs.type == ValueType::Number) {
                    r = Item::value(acc.wrapped() + QStringLiteral(" + ") + rhs.wrapped(), ValueType::Number);
                    r.compound = true;
                } else {
                    ValueType type = ValueType::Unknown;
                    if ((acc.type == ValueType::DateTime && rhs.type != ValueType::String) ||
                        (rhs.type == ValueType::DateTime && acc.type != ValueType::String))
                        type = ValueType::DateTime;
                    r = Item::value(QStringLiteral("tsql_add(%1, %2)").arg(acc.text, rhs.text), type);
                }
            } else if (acc.type == ValueType::Null || rhs.type == ValueType::Null) {
                r = Item::value(QStringLiteral("NULL"), ValueType::Null);
            } else if (acc.type == ValueType::Number && rhs.type == ValueType::Number) {
                r = Item::value(acc.wrapped() + QStringLiteral(" - ") + rhs.wrapped(), ValueType::Number);
                r.compound = true;
            } else {
                // A stored date-time less days stays a date-time.
                const ValueType type = acc.type == ValueType::DateTime && rhs.type != ValueType::DateTime
                                           ? ValueType::DateTime
                                           : ValueType::Unknown;
                r = Item::value(QStringLiteral("tsql_sub(%1, %2)").arg(acc.text, rhs.text), type);
            }
            acc = r;
        }
        out.push_back(acc);
    }

    // Comparisons follow the server's collation: texts compare without regard
    // to case or trailing blanks, dates as dates. A bare column brings its own
    // collation; other expressions get one here.
    for (std::size_t i = 0; i < out.size(); ++i) {
        Item &o = out[i];
        if (o.operand || !o.token) continue;
        const bool comparison = o.token->type == TokenType::Operator && isComparison(o.text);
        const bool inOrBetween = o.token->is("IN") || o.token->is("BETWEEN");
        if (!comparison && !inOrBetween) continue;
        std::size_t leftAt = i;
        if (leftAt > 0 && out[leftAt - 1].token && out[leftAt - 1].token->is("NOT")) --leftAt;
        if (leftAt == 0 || !out[leftAt - 1].operand) continue;
        Item &left = out[leftAt - 1];
        Item *right = (i + 1 < out.size() && out[i + 1].operand) ? &out[i + 1] : nullptr;
        if (comparison && right && !left.dateOfColumn.isEmpty() && right->literal) {
            // CONVERT(date, col) <op> 'literal' as a range on the column itself.
            const QByteArray lit = right->literal->toUtf8();
            if (auto d = dates::parse(std::string_view(lit.constData(), std::size_t(lit.size())))) {
                d->hour = d->minute = d->second = d->msec = 0;
                const QString day = literal(QString::fromStdString(dates::storage(*d)));
                const QString next = literal(QString::fromStdString(
                    dates::storage(dates::fromMillis(dates::toMillis(*d) + 86400000LL))));
                const QString &col = left.dateOfColumn;
                QString cond;
                if (o.text == QLatin1String(">="))
                    cond = col + QStringLiteral(" >= ") + day;
                else if (o.text == QLatin1String(">"))
                    cond = col + QStringLiteral(" >= ") + next;
                else if (o.text == QLatin1String("<="))
                    cond = col + QStringLiteral(" < ") + next;
                else if (o.text == QLatin1String("<"))
                    cond = col + QStringLiteral(" < ") + day;
                else if (o.text == QLatin1String("="))
                    cond = QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(col, day, next);
                if (!cond.isEmpty()) {
                    left = Item::value(cond, ValueType::Number);
                    left.compound = true;
                    out.erase(out.begin() + qsizetype(i), out.begin() + qsizetype(i) + 2);
                    --i;
                    continue;
                }
            }
        }
        if (o.token->is("BETWEEN") && leftAt == i && !left.dateOfColumn.isEmpty() && i + 3 < out.size() &&
            out[i + 1].literal && out[i + 2].token && out[i + 2].token->is("AND") && out[i + 3].literal) {
            // CONVERT(date, col) BETWEEN 'a' AND 'b' as a range on the column.
            const auto day = [](const QString &text, int plusDays) -> std::optional<QString> {
                const QByteArray lit = text.toUtf8();
                auto d = dates::parse(std::string_view(lit.constData(), std::size_t(lit.size())));
                if (!d) return std::nullopt;
                d->hour = d->minute = d->second = d->msec = 0;
                return literal(QString::fromStdString(
                    dates::storage(dates::fromMillis(dates::toMillis(*d) + plusDays * 86400000LL))));
            };
            const auto from = day(*out[i + 1].literal, 0);
            const auto to = day(*out[i + 3].literal, 1);
            if (from && to) {
                left =
                    Item::value(QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(left.dateOfColumn, *from, *to),
                                ValueType::Number);
                out.erase(out.begin() + qsizetype(i), out.begin() + qsizetype(i) + 4);
                --i;
                continue;
            }
        }
        if (left.column || (right && right->column && comparison)) continue;
        if (comparison && right && !(left.type == ValueType::Number && right->type == ValueType::Number) &&
            left.type != ValueType::Null && right->type != ValueType::Null) {
            // Neither side brings a column's collation or type: compare as the
            // server would, whatever kinds of value come.
            left = Item::value(QStringLiteral("tsql_cmp(%1, %2) %3 0").arg(left.text, right->text, o.text),
                               ValueType::Number);
            left.compound = true;
            out.erase(out.begin() + qsizetype(i), out.begin() + qsizetype(i) + 2);
            --i;
            continue;
        }
        const bool dates = left.type == ValueType::DateTime || (right && right->type == ValueType::DateTime);
        if (dates) {
            left.text = left.wrapped() + QStringLiteral(" COLLATE RADDATE");
        } else if (left.type != ValueType::Number && left.type != ValueType::Null &&
                   !(right && (right->type == ValueType::Number || right->type == ValueType::Null))) {
            left.text = left.wrapped() + QStringLiteral(" COLLATE RADCI");
        } else {
            continue;
        }
        left.compound = true;
    }

    Item result;
    if (out.size() == 1 && out[0].operand) return out[0];
    QString text;
    for (const Item &o : out) {
        if (!text.isEmpty() && o.text != QLatin1String(",")) text += QLatin1Char(' ');
        text += o.text;
    }
    result.text = text;
    result.operand = true;
    result.compound = true;
    return result;
}

QString SqlWriter::expression(TokenSpan tokens)
{
    return sequence(tokens).text;
}

SqlWriter::Item SqlWriter::call(const Token &fn, const Token &group)
{
    const QString upper = fn.last().toUpper();
    const std::vector<TokenSpan> args = splitCommas(group.children);
    const bool noArgs = group.children.empty();
    auto arg = [&](std::size_t k) { return k < args.size() ? sequence(args[k]) : Item(); };
    auto argList = [&](std::size_t from) {
        QStringList l;
        for (std::size_t k = from; k < args.size(); ++k)
            l << sequence(args[k]).text;
        return l.join(QStringLiteral(", "));
    };
    auto need = [&](std::size_t count) {
        if (noArgs ? count != 0 : args.size() != count)
            throw platform::DbError(174, QStringLiteral("The %1 function requires %2 argument(s).")
                                             .arg(fn.last().toLower())
                                             .arg(count));
    };
    auto partName = [&](const TokenSpan &s) {
        if (s.size() != 1 || (s[0].type != TokenType::Name && s[0].type != TokenType::String))
            syntaxError(fn.last());
        return literal(s[0].type == TokenType::Name ? s[0].last() : s[0].text);
    };
    if (fn.parts.size() == 1 || fn.parts.size() == 2) {
        if (upper == QLatin1String("ISNULL")) {
            need(2);
            const Item a = arg(0), b = arg(1);
            return Item::value(QStringLiteral("ifnull(%1, %2)").arg(a.text, b.text),
                               a.type != ValueType::Unknown && a.type != ValueType::Null ? a.type : b.type);
        }
        if (upper == QLatin1String("SCOPE_IDENTITY")) {
            need(0);
            return Item::value(QStringLiteral("last_insert_rowid()"), ValueType::Number);
        }
        if (upper == QLatin1String("GETDATE") || upper == QLatin1String("SYSDATETIME") ||
            upper == QLatin1String("CURRENT_TIMESTAMP")) {
            need(0);
            return Item::value(QStringLiteral("getdate()"), ValueType::DateTime);
        }
        if (upper == QLatin1String("CONVERT")) {
            if (args.size() < 2 || args.size() > 3) need(2);
            return convert(args[0], arg(1), args.size() > 2 ? arg(2).text : QStringLiteral("-1"));
        }
        if (upper == QLatin1String("CAST")) {
            const TokenSpan all = group.children;
            std::size_t as = all.size();
            for (std::size_t k = 0; k < all.size(); ++k)
                if (all[k].is("AS")) as = k;
            if (as == all.size()) syntaxError(QStringLiteral("CAST"));
            return convert(all.subspan(as + 1), sequence(all.subspan(0, as)), QStringLiteral("-1"));
        }
        if (upper == QLatin1String("DATEDIFF")) {
            need(3);
            return Item::value(
                QStringLiteral("datediff(%1, %2, %3)").arg(partName(args[0]), arg(1).text, arg(2).text),
                ValueType::Number);
        }
        if (upper == QLatin1String("DATEADD")) {
            need(3);
            return Item::value(
                QStringLiteral("dateadd(%1, %2, %3)").arg(partName(args[0]), arg(1).text, arg(2).text),
                ValueType::DateTime);
        }
        if (upper == QLatin1String("DATEPART")) {
            need(2);
            return Item::value(QStringLiteral("datepart(%1, %2)").arg(partName(args[0]), arg(1).text),
                               ValueType::Number);
        }
        static const QSet<QString> numeric{
            QStringLiteral("YEAR"),      QStringLiteral("MONTH"),     QStringLiteral("DAY"),
            QStringLiteral("LEN"),       QStringLiteral("CHARINDEX"), QStringLiteral("COUNT"),
            QStringLiteral("ISNUMERIC"), QStringLiteral("ISDATE"),    QStringLiteral("ABS"),
            QStringLiteral("SUM"),       QStringLiteral("AVG"),       QStringLiteral("FLOOR"),
            QStringLiteral("SQRT"),      QStringLiteral("SIGN")};
        static const QSet<QString> textual{QStringLiteral("SUBSTRING"), QStringLiteral("REPLACE"),
                                           QStringLiteral("UPPER"),     QStringLiteral("LOWER"),
                                           QStringLiteral("LTRIM"),     QStringLiteral("RTRIM"),
                                           QStringLiteral("SPACE"),     QStringLiteral("STR"),
                                           QStringLiteral("CHAR"),      QStringLiteral("NCHAR")};
        QString target = fn.last();
        ValueType type = ValueType::Unknown;
        if (upper == QLatin1String("LEFT") || upper == QLatin1String("RIGHT")) {
            target = QStringLiteral("tsql_") + upper.toLower();
            type = ValueType::String;
        } else if (upper == QLatin1String("CEILING")) {
            target = QStringLiteral("ceil");
            type = ValueType::Number;
        } else if (upper == QLatin1String("POWER")) {
            target = QStringLiteral("pow");
            type = ValueType::Number;
        } else if (upper == QLatin1String("ASCII") || upper == QLatin1String("UNICODE")) {
            target = QStringLiteral("unicode");
            type = ValueType::Number;
        } else if (upper == QLatin1String("NCHAR")) {
            target = QStringLiteral("char");
            type = ValueType::String;
        } else if (numeric.contains(upper)) {
            type = ValueType::Number;
        } else if (textual.contains(upper)) {
            type = ValueType::String;
        } else if (upper == QLatin1String("ROUND") || upper == QLatin1String("MIN") ||
                   upper == QLatin1String("MAX") || upper == QLatin1String("COALESCE") ||
                   upper == QLatin1String("NULLIF")) {
            type = arg(0).type == ValueType::Null ? ValueType::Unknown : arg(0).type;
        }
        if (fn.parts.size() == 2 && fn.parts[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
            target = name(fn, true);
        return Item::value(target + QLatin1Char('(') + argList(0) + QLatin1Char(')'), type);
    }
    // Radiology.dbo.fn_X(...): the registered function of that name.
    return Item::value(name(fn, true) + QLatin1Char('(') + argList(0) + QLatin1Char(')'), ValueType::Unknown);
}

SqlWriter::Item SqlWriter::convert(TokenSpan type, const Item &value, const QString &style)
{
    if (type.empty() || type[0].type != TokenType::Name) syntaxError(QStringLiteral("CONVERT"));
    const QString t = type[0].last().toLower();
    QStringList size;
    if (type.size() > 1 && type[1].type == TokenType::Group)
        for (const Token &c : type[1].children)
            if (c.type == TokenType::Number || c.isWord()) size << c.text;
    const QString &v = value.text;
    if (t == QLatin1String("varchar") || t == QLatin1String("nvarchar") || t == QLatin1String("char") ||
        t == QLatin1String("nchar") || t == QLatin1String("text") || t == QLatin1String("ntext") ||
        t == QLatin1String("sysname")) {
        QString length = size.isEmpty() ? QStringLiteral("30") : size[0];
        if (length.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0 ||
            t.endsWith(QLatin1String("text")))
            length = QStringLiteral("0");
        return Item::value(QStringLiteral("tsql_to_text(%1, %2, %3)").arg(v, length, style),
                           ValueType::String);
    }
    if (t == QLatin1String("int") || t == QLatin1String("integer") || t == QLatin1String("bigint") ||
        t == QLatin1String("smallint") || t == QLatin1String("tinyint"))
        return Item::value(QStringLiteral("tsql_to_int(%1)").arg(v), ValueType::Number);
    if (t == QLatin1String("decimal") || t == QLatin1String("numeric"))
        return Item::value(
            QStringLiteral("tsql_to_real(%1, %2)").arg(v, size.size() > 1 ? size[1] : QStringLiteral("0")),
            ValueType::Number);
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney"))
        return Item::value(QStringLiteral("tsql_to_real(%1, 4)").arg(v), ValueType::Number);
    if (t == QLatin1String("float") || t == QLatin1String("real"))
        return Item::value(QStringLiteral("tsql_to_real(%1, -1)").arg(v), ValueType::Number);
    if (t == QLatin1String("bit"))
        return Item::value(QStringLiteral("tsql_to_bit(%1)").arg(v), ValueType::Number);
    if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") ||
        t == QLatin1String("datetime2") || t == QLatin1String("date")) {
        const bool dateOnly = t == QLatin1String("date");
        Item r = Item::value(QStringLiteral("tsql_to_datetime(%1, %2, %3)")
                                 .arg(v, style, dateOnly ? QStringLiteral("1") : QStringLiteral("0")),
                             ValueType::DateTime);
        if (dateOnly && value.column) r.dateOfColumn = value.text;
        return r;
    }
    if (t == QLatin1String("time"))
        return Item::value(QStringLiteral("tsql_to_text(%1, 0, 108)").arg(v), ValueType::String);
    throw platform::DbError(243, QStringLiteral("Type %1 is not a defined system type.").arg(type[0].last()));
}

// ---------------------------------------------------------------- queries

QString SqlWriter::selectPart(TokenSpan s, Select &result, bool &hasTop, QString &orderBy, bool splitOrder)
{
    if (s.size() == 1 && s[0].type == TokenType::Group && startsQuery(s[0].children))
        return QStringLiteral("SELECT * FROM (") + select(s[0].children).sql + QLatin1Char(')');
    if (s.empty() || !s[0].is("SELECT")) syntaxError(s.empty() ? QString() : s[0].text);
    std::size_t i = 1;
    QString head = QStringLiteral("SELECT");
    if (i < s.size() && (s[i].is("DISTINCT") || s[i].is("ALL")))
        head += QLatin1Char(' ') + s[i++].text.toUpper();
    QString limit;
    bool percent = false;
    if (i < s.size() && s[i].is("TOP")) {
        ++i;
        if (i >= s.size()) syntaxError(QStringLiteral("TOP"));
        if (s[i].type == TokenType::Number)
            limit = s[i].text;
        else if (s[i].type == TokenType::Group)
            limit = QLatin1Char('(') + expression(s[i].children) + QLatin1Char(')');
        else
            syntaxError(s[i].text);
        ++i;
        if (i < s.size() && s[i].is("PERCENT")) {
            percent = true;
            ++i;
        }
        if (i + 1 < s.size() && s[i].is("WITH") && s[i + 1].is("TIES")) i += 2;
        hasTop = true;
    }
    // Clause boundaries at this level.
    enum Clause { Into, From, Where, GroupBy, Having, OrderBy, Option, Count };
    std::size_t at[Count];
    std::fill(std::begin(at), std::end(at), s.size());
    for (std::size_t k = i; k < s.size(); ++k) {
        const Token &t = s[k];
        if (t.is("INTO") && at[Into] == s.size() && at[From] == s.size())
            at[Into] = k;
        else if (t.is("FROM") && at[From] == s.size())
            at[From] = k;
        else if (t.is("WHERE") && at[Where] == s.size())
            at[Where] = k;
        else if (t.is("GROUP") && k + 1 < s.size() && s[k + 1].is("BY"))
            at[GroupBy] = k;
        else if (t.is("HAVING"))
            at[Having] = k;
        else if (t.is("ORDER") && k + 1 < s.size() && s[k + 1].is("BY"))
            at[OrderBy] = k;
        else if (t.is("OPTION"))
            at[Option] = k;
    }
    auto clauseEnd = [&](std::size_t from) {
        std::size_t e = s.size();
        for (std::size_t b : at)
            if (b > from && b < e) e = b;
        return e;
    };
    const std::size_t listEnd = clauseEnd(i - 1);
    QStringList columns;
    for (TokenSpan item : splitCommas(s.subspan(i, std::min(listEnd, s.size()) - i))) {
        if (item.empty()) syntaxError(QStringLiteral(","));
        if (item.size() >= 3 && item[0].type == TokenType::Variable && item[1].isOp("=")) {
            result.assigned << item[0].text;
            columns << expression(item.subspan(2));
        } else if (item.size() >= 3 && item[1].isOp("=") &&
                   ((item[0].type == TokenType::Name && item[0].parts.size() == 1 && !isKeyword(item[0])) ||
                    item[0].type == TokenType::String)) {
            const QString alias = item[0].type == TokenType::String ? item[0].text : item[0].parts[0];
            columns << expression(item.subspan(2)) + QStringLiteral(" AS ") + quoted(alias);
        } else {
            columns << expression(item);
        }
    }
    QString core = head + QLatin1Char(' ') + columns.join(QStringLiteral(", "));
    if (at[Into] < s.size()) {
        const std::size_t e = clauseEnd(at[Into]);
        if (e != at[Into] + 2 || s[at[Into] + 1].type != TokenType::Name) syntaxError(QStringLiteral("INTO"));
        result.intoTable = name(s[at[Into] + 1]);
    }
    auto clause = [&](Clause c, const char *keyword, std::size_t skip) {
        if (at[c] >= s.size()) return QString();
        const std::size_t b = at[c] + skip;
        const std::size_t e = clauseEnd(at[c]);
        if (b >= e) syntaxError(QLatin1String(keyword));
        return QLatin1Char(' ') + QLatin1String(keyword) + QLatin1Char(' ') + expression(s.subspan(b, e - b));
    };
    core += clause(From, "FROM", 1);
    core += clause(Where, "WHERE", 1);
    core += clause(GroupBy, "GROUP BY", 2);
    core += clause(Having, "HAVING", 1);
    if (at[OrderBy] < s.size()) {
        const bool fromDerived = at[From] + 1 < s.size() && s[at[From] + 1].type == TokenType::Group;
        const std::size_t b = at[OrderBy] + 2;
        const std::size_t e = clauseEnd(at[OrderBy]);
        if (b >= e) syntaxError(QStringLiteral("BY"));
        QStringList terms;
        for (TokenSpan term : splitCommas(s.subspan(b, e - b))) {
            if (term.empty()) syntaxError(QStringLiteral(","));
            QString direction;
            if (term.size() > 1 && (term.back().is("ASC") || term.back().is("DESC"))) {
                direction = QLatin1Char(' ') + term.back().text;
                term = term.subspan(0, term.size() - 1);
            }
            QString text = expression(term);
            // Columns of a derived table carry no collation: names sort as
            // the server sorts them, without regard to case.
            if (fromDerived && term.size() == 1 && term[0].type == TokenType::Name && !isKeyword(term[0]))
                text += QStringLiteral(" COLLATE RADCI");
            terms << text + direction;
        }
        orderBy = terms.join(QStringLiteral(", "));
    }
    QString text = core;
    if (!orderBy.isEmpty() && !splitOrder) text += QStringLiteral(" ORDER BY ") + orderBy;
    if (hasTop) {
        if (percent) limit = QStringLiteral("(SELECT (COUNT(*) * %1 + 99) / 100 FROM (%2))").arg(limit, core);
        text += QStringLiteral(" LIMIT ") + limit;
    }
    return text;
}

SqlWriter::Select SqlWriter::select(TokenSpan s)
{
    Select result;
    // Compound parts.
    std::vector<TokenSpan> parts;
    QStringList joins;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].is("UNION") || s[i].is("EXCEPT") || s[i].is("INTERSECT")) {
            parts.push_back(s.subspan(start, i - start));
            QString j = s[i].text.toUpper();
            if (i + 1 < s.size() && s[i + 1].is("ALL")) {
                j += QStringLiteral(" ALL");
                ++i;
            }
            joins << j;
            start = i + 1;
        }
    }
    parts.push_back(s.subspan(start));
    if (parts.size() == 1) {
        bool hasTop = false;
        QString orderBy;
        result.sql = selectPart(parts[0], result, hasTop, orderBy, false);
        return result;
    }
    QString sql;
    QString finalOrder;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const bool last = p + 1 == parts.size();
        bool hasTop = false;
        QString orderBy;
        QString text = selectPart(parts[p], result, hasTop, orderBy, last);
        // SQLite applies LIMIT and ORDER BY to the whole compound: a part with
        // its own TOP becomes a derived table.
        if (hasTop || (!last && !orderBy.isEmpty()))
            text = QStringLiteral("SELECT * FROM (") + text + QLatin1Char(')');
        if (last) finalOrder = orderBy;
        if (p > 0) sql += QLatin1Char(' ') + joins[qsizetype(p - 1)] + QLatin1Char(' ');
        sql += text;
    }
    if (!finalOrder.isEmpty()) sql += QStringLiteral(" ORDER BY ") + finalOrder;
    result.sql = sql;
    return result;
}

} // namespace server::dialect
