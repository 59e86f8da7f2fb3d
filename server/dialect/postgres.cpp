// The points where the PostgreSQL text differs from the SQLite text beyond a
// function's name: LIKE through rad.fold, trailing blanks of literals
// compared with text, and the column types of a table made by a statement.
//
// Texts on PostgreSQL are under the collation rad.radci, which ignores letter
// case but not trailing blanks, and which PostgreSQL does not let LIKE use.
// So a search is written on the folded text, which the expression index
// (rad.fold(col) COLLATE "C" text_pattern_ops) serves for a constant prefix:
//
//     m.LastName LIKE 'San%'  ->  rad.fold(m.LastName) COLLATE "C" LIKE rad.fold('San%')
//
// and a literal (or a variable) compared with a text by =, <> or IN loses
// its trailing blanks, as the server ignores them ('H1   ' finds 'H1'). A stored text
// that itself ends in blanks still differs from the same text without them
// there; the program never stores one (its windows trim what is typed).
#include "server/dialect/writer_support.h"

#include "platform/database/name_search.h"
#include "server/dialect/dialect.h"

#include <QRegularExpression>

#include <algorithm>

namespace server::dialect {

using namespace detail;

namespace {

[[noreturn]] void refuse(const QString &construct)
{
    throw platform::DbError(kNotOnPostgreSQL,
                            QStringLiteral("%1 is not supported on the PostgreSQL server.").arg(construct));
}

// A pattern with a [class] (an unclosed bracket stands for itself).
bool hasClass(const QString &pattern)
{
    const qsizetype open = pattern.indexOf(QLatin1Char('['));
    return open >= 0 && pattern.indexOf(QLatin1Char(']'), open + 2) > 0;
}

// The server's LIKE pattern as an anchored POSIX expression on the folded
// text: % any run, _ one character, [abc] [a-z] [^abc] classes.
QString likeToRegex(const QString &pattern)
{
    const QString folded = pattern.toCaseFolded();
    QString re = QStringLiteral("^");
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded[i];
        if (c == QLatin1Char('%')) {
            re += QStringLiteral(".*");
        } else if (c == QLatin1Char('_')) {
            re += QLatin1Char('.');
        } else if (c == QLatin1Char('[') && folded.indexOf(QLatin1Char(']'), i + 2) > 0) {
            const qsizetype close = folded.indexOf(QLatin1Char(']'), i + 2);
            QString body = folded.mid(i + 1, close - i - 1);
            QString set = QStringLiteral("[");
            if (body.startsWith(QLatin1Char('^')) && body.size() > 1) {
                set += QLatin1Char('^');
                body.remove(0, 1);
            }
            for (const QChar b : body) {
                if (b == QLatin1Char('\\') || b == QLatin1Char(']') || b == QLatin1Char('^') ||
                    b == QLatin1Char('['))
                    set += QLatin1Char('\\');
                set += b;
            }
            re += set + QLatin1Char(']');
            i = close;
        } else {
            if (QStringLiteral("\\.^$|?*+()[]{}").contains(c)) re += QLatin1Char('\\');
            re += c;
        }
    }
    return re + QLatin1Char('$');
}

QString typeName(TokenSpan type)
{
    QString t = type.empty() ? QString() : type[0].text;
    if (type.size() > 1 && type[1].type == TokenType::Group) {
        QStringList size;
        for (const Token &c : type[1].children)
            if (c.type != TokenType::Comma) size << c.text;
        t += QLatin1Char('(') + size.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return t;
}

// A column type of the server as PostgreSQL holds it (the department
// database's own tables use the same).
QString postgresType(TokenSpan type)
{
    if (type.empty() || type[0].type != TokenType::Name) refuse(QStringLiteral("A column without a type"));
    const QString t = type[0].last().toLower();
    QStringList size;
    if (type.size() > 1 && type[1].type == TokenType::Group)
        for (const Token &c : type[1].children)
            if (c.type == TokenType::Number) size << c.text;
    if (t == QLatin1String("varchar") || t == QLatin1String("nvarchar") || t == QLatin1String("char") ||
        t == QLatin1String("nchar") || t == QLatin1String("text") || t == QLatin1String("ntext") ||
        t == QLatin1String("sysname"))
        return QStringLiteral("text COLLATE rad.radci");
    if (t == QLatin1String("int") || t == QLatin1String("integer") || t == QLatin1String("bigint") ||
        t == QLatin1String("smallint") || t == QLatin1String("tinyint"))
        return QStringLiteral("bigint");
    if (t == QLatin1String("float") || t == QLatin1String("real")) return QStringLiteral("double precision");
    // A procedure's own table keeps money as the database's columns do,
    // refusing what money cannot hold.
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney")) return QStringLiteral("rad.money");
    if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") ||
        t == QLatin1String("datetime2") || t == QLatin1String("date"))
        return QStringLiteral("timestamp(3) without time zone");
    if (t == QLatin1String("bit")) return QStringLiteral("smallint");
    if (t == QLatin1String("image") || t == QLatin1String("varbinary") || t == QLatin1String("binary") ||
        t == QLatin1String("blob"))
        return QStringLiteral("bytea");
    if (t == QLatin1String("numeric") || t == QLatin1String("decimal"))
        return size.isEmpty() ? QStringLiteral("numeric(18,0)")
                              : QStringLiteral("numeric(%1,%2)")
                                    .arg(size[0], size.size() > 1 ? size[1] : QStringLiteral("0"));
    refuse(QStringLiteral("The column type %1").arg(typeName(type)));
}

} // namespace

// `column LIKE 'San%'` on a text column under the server's collation
// (rad.radci, ICU at the second level: letters compare without regard to
// case, in alphabetical order; digits in numerical order): every text
// starting with the prefix in any letter case lies between the prefix and
// the prefix in lower case with its last letter or digit raised by one.
// Only prefixes of ASCII letters, digits and blanks, ending in a letter
// before z or a digit before 9, whose next character sorts right after them
// there. A pattern whose start holds another character (the apostrophe of
// O'B, a wildcard) is the range of its plain start before that character:
// every text the pattern matches starts with it, and the match itself
// tests the rest (a name with an apostrophe was searched through the whole
// name index, a million patients, for its few rows). A pattern with no
// plain start keeps the plain search.
std::optional<QString> SqlWriter::prefixRange(const Item &column, const Item &pattern) const
{
    if (!column.column || !column.collated || column.type != ValueType::String || !pattern.literal)
        return std::nullopt;
    if (!pattern.literal->endsWith(QLatin1Char('%'))) return std::nullopt;
    QString prefix = pattern.literal->chopped(1);
    const auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ';
    };
    prefix.truncate(std::find_if_not(prefix.begin(), prefix.end(), plain) - prefix.begin());
    if (prefix.isEmpty()) return std::nullopt;
    QString upper = prefix.toLower();
    const char16_t last = upper.back().unicode();
    if (!((last >= 'a' && last < 'z') || (last >= '0' && last < '9'))) return std::nullopt;
    upper.back() = QChar(char16_t(last + 1));
    return QStringLiteral("%1 >= %2 AND %1 < %3").arg(column.text, literal(prefix), literal(upper));
}

std::size_t SqlWriter::postgresLike(std::vector<Item> &out, std::size_t at)
{
    std::size_t leftAt = at;
    const bool negated =
        leftAt > 0 && !out[leftAt - 1].operand && out[leftAt - 1].token && out[leftAt - 1].token->is("NOT");
    if (negated) --leftAt;
    if (leftAt == 0 || !out[leftAt - 1].operand || at + 1 >= out.size() || !out[at + 1].operand) return at;
    Item &left = out[leftAt - 1];
    Item &right = out[at + 1];
    const bool escaped =
        at + 2 < out.size() && !out[at + 2].operand && out[at + 2].token && out[at + 2].token->is("ESCAPE");
    if (right.literal && !right.literal->isEmpty() && !negated && !escaped &&
        std::all_of(right.literal->begin(), right.literal->end(),
                    [](QChar c) { return c == QLatin1Char('%'); })) {
        // A search with nothing typed ('%'): any text matches, NULL gives
        // NULL. Folding each row the list passes over costs a microsecond
        // apiece, for the whole name order the list walks. The OR NULL keeps
        // NULL (not false) for a missing text, so that a NOT around the
        // search still leaves that row out.
        left = Item::value(QStringLiteral("((%1) IS NOT NULL OR NULL)").arg(left.text), ValueType::Number);
        left.compound = true;
        out.erase(out.begin() + qsizetype(leftAt), out.begin() + qsizetype(at) + 2);
        return leftAt - 1;
    }
    // A name joined to nothing ("LastName + ''") is how a statement keeps
    // the embedded server from searching the name through its index, so
    // that a common start of a name is tested on each request read in the
    // list's order instead. Here the name itself is folded: the same test,
    // which an index holding the folded name (a section's requests newest
    // first) answers from its own pages, without folding a copy of each
    // name passed over.
    static const QRegularExpression joinedToNothing(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?) \\|\\| ''$"));
    if (const auto m = joinedToNothing.match(left.text); m.hasMatch() && left.type == ValueType::String)
        left.text = m.captured(1);
    // The folded text takes the column's collation unless told otherwise,
    // and PostgreSQL's LIKE wants a deterministic one.
    const QString text = left.type == ValueType::String
                             ? QStringLiteral("rad.fold(%1) COLLATE \"C\"").arg(left.text)
                             : QStringLiteral("rad.fold((%1)::text) COLLATE \"C\"").arg(left.text);
    if (right.literal && hasClass(*right.literal)) {
        // PostgreSQL's LIKE has no classes: the same match as an expression.
        if (escaped) refuse(QStringLiteral("LIKE with both a [class] and ESCAPE"));
        left = Item::value(QStringLiteral("%1 %2 %3")
                               .arg(text, negated ? QStringLiteral("!~") : QStringLiteral("~"),
                                    literal(likeToRegex(*right.literal))),
                           ValueType::Number);
        left.compound = true;
        out.erase(out.begin() + qsizetype(leftAt), out.begin() + qsizetype(at) + 2);
        return leftAt - 1;
    }
    QStringList narrowing;
    if (const auto range = prefixRange(left, right); range && !negated && !escaped) narrowing << *range;
    if (const auto start = nameStart(left, right); start && !negated && !escaped) narrowing << *start;
    if (!narrowing.isEmpty()) {
        // A name searched by its start on a column under the server's
        // collation: also a range of the column itself, so that the column's
        // own index (in the order a list is sorted by) serves it. The match
        // itself is written so that the planner does not count it as a
        // second narrowing on top of the range (which it only confirms):
        // counted twice, a common start looks rare, and a sorted list is
        // read whole and sorted rather than from the index to its first rows.
        left = Item::value(QStringLiteral("(%1 AND CASE %2 %3 rad.fold(%4) WHEN true THEN true WHEN false "
                                          "THEN false END)")
                               .arg(narrowing.join(QStringLiteral(" AND ")), text, out[at].text, right.text),
                           ValueType::Number);
        left.compound = true;
        out.erase(out.begin() + qsizetype(leftAt), out.begin() + qsizetype(at) + 2);
        return leftAt - 1;
    }
    if (!right.literal && !escaped) {
        // A pattern the statement does not fix (a typed name) may hold a
        // class: matched as an expression then, by LIKE otherwise; a plan
        // made for the typed text keeps only the branch it takes.
        left = Item::value(QStringLiteral("(%1CASE WHEN rad.like_has_class(%3) THEN %2 ~ rad.like_regex(%3) "
                                          "ELSE %2 LIKE rad.fold(%3) END)")
                               .arg(negated ? QStringLiteral("NOT ") : QString(), text, right.text),
                           ValueType::Number);
        left.compound = true;
        out.erase(out.begin() + qsizetype(leftAt), out.begin() + qsizetype(at) + 2);
        return leftAt - 1;
    }
    left.text = text;
    left.type = ValueType::Unknown;
    left.column = left.collated = false;
    // A pattern given with ESCAPE may hold a class, which the function
    // refuses by name.
    right.text = right.literal ? QStringLiteral("rad.fold(%1)").arg(right.text)
                               : QStringLiteral("rad.like_pattern(%1)").arg(right.text);
    return at + 1;
}

// `column LIKE 'Santos%'` in a window's statement, on a column whose first
// three characters an index holds with the section's code before them and
// the date after (a section's requests, newest first: indexes.sql): also
// the three, so that the list of a section's newest requests of the name
// walks the requests of its start in the list's order there and stops at
// its last row (the worklist's search of every date by "SANTOS" at a
// million patients: 4.1-5.9 ms against 312-493, where it read every
// request of the name and hashed the section's every result to join
// them). The server's statistics count the three with the range of the
// name (an extended statistic of the two), so that a name of few requests
// is still read through its range. Only three plain characters of a name
// (platform::IsPlainNameStart), which compare alike under the column's
// collation and under the folded LIKE, so that every name the LIKE finds
// starts with them there; and none with an apostrophe: a window searches
// such a name in each form it is stored in, whose requests no one walk of
// the index gives in the list's order, and the server counts the three of
// each form apart from the name's range there (the extended statistic
// counts no choice between two), so that the name looked rare and its
// requests were read whole and sorted (the worklist's by "O'B": 121 ms,
// where the section's newest requests read as before take 7-13). The
// procedures choose their own reading on this server (indexes.sql): their
// texts are left as they are.
std::optional<QString> SqlWriter::nameStart(const Item &column, const Item &pattern) const
{
    if (!column.column || !column.startIndexed || !pattern.literal || ctx_.author != Author::Client)
        return std::nullopt;
    const QString start = pattern.literal->left(3);
    if (!platform::IsPlainNameStart(start) || start.contains(QLatin1Char('\'')) ||
        start.contains(QLatin1Char('`')))
        return std::nullopt;
    return QStringLiteral("SUBSTRING(%1, 1, 3) = %2").arg(column.text, literal(start.toUpper()));
}

void SqlWriter::trimmedLiterals(const Item &text, Item &other, bool list)
{
    if (text.type != ValueType::String) return;
    const auto trimmed = [](const Item &v) -> std::optional<QString> {
        if (!v.literal || !v.literal->endsWith(QLatin1Char(' '))) return std::nullopt;
        QString t = *v.literal;
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return literal(t);
    };
    if (!list) {
        if (const auto t = trimmed(other)) {
            other.text = *t;
        } else if (other.text.size() > 1 && other.text.startsWith(QLatin1Char('$')) &&
                   std::all_of(other.text.begin() + 1, other.text.end(),
                               [](QChar c) { return c.isDigit(); })) {
            // A variable's text loses its trailing blanks too (a number
            // passes through as it is).
            other.text = QStringLiteral("rad.trimmed(%1)").arg(other.text);
        }
        return;
    }
    if (!other.list) return;
    QStringList values;
    bool changed = false;
    for (const TokenSpan value : splitCommas(other.list->children)) {
        const Item v = sequence(value);
        const auto t = trimmed(v);
        changed = changed || t.has_value();
        values << t.value_or(v.text);
    }
    if (changed) other.text = QLatin1Char('(') + values.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString SqlWriter::createTable(const Token &table, const Token &columns)
{
    QStringList defs;
    for (const TokenSpan def : splitCommas(columns.children)) {
        if (def.empty()) syntaxError(QStringLiteral(","));
        if (inSet(def[0], {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"}) ||
            def[0].type != TokenType::Name) {
            defs << expression(def);
            continue;
        }
        std::size_t k = 1;
        const std::size_t typeBegin = k;
        if (k < def.size() && def[k].type == TokenType::Name && !isKeyword(def[k])) ++k;
        if (k < def.size() && def[k].type == TokenType::Group && k > typeBegin) ++k;
        QString column = name(nameToken(def[0].last(), def[0].quoted.back())) + QLatin1Char(' ') +
                         postgresType(def.subspan(typeBegin, k - typeBegin));
        if (k < def.size() && def[k].is("IDENTITY")) {
            column += QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
            ++k;
            if (k < def.size() && def[k].type == TokenType::Group) ++k;
        }
        if (k < def.size()) column += QLatin1Char(' ') + expression(def.subspan(k));
        defs << column;
    }
    const bool temporary = table.last().startsWith(QLatin1Char('#'));
    return QStringLiteral("CREATE %1TABLE %2 (%3)")
        .arg(temporary ? QStringLiteral("TEMPORARY ") : QString(), name(table),
             defs.join(QStringLiteral(", ")));
}

} // namespace server::dialect
