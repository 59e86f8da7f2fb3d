/*
 * Turns the expressions of a server statement, already read into tokens, into SQL text for SQLite
 * or PostgreSQL. items makes operands and operators out of a span of tokens, each operand with its
 * text and what is known of it (type, column, literal, collation). sequence then settles
 * arithmetic, comparisons and constant logic, in that order, and gives back one Item. The two call
 * each other for parentheses and CASE bodies, and items calls select for a query in parentheses.
 * condition_, negated_ and the nesting count say where an expression stands, and so which rewrites
 * apply to it. The naming helpers settle quoting, and note in ctx_ the databases and parameters
 * met on the way.
 */
#include "server/dialect/writer_support.h"

#include "server/dialect/dates.h"
#include "server/dialect/dialect.h"

#include <QSet>

namespace server::dialect {

namespace detail {

// Matches without regard to letter case. A token that is no word (a text, a number, a group)
// matches nothing, whatever its text says.
bool inSet(const Token &t, std::initializer_list<const char *> words)
{
    if (!t.isWord()) return false;
    for (const char *w : words)
        if (t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The set is built on the first call and holds upper-case words, so the token's text is raised
// before the lookup. A word added here stops being read as an alias by isAlias, and items then
// passes it through as an operator instead of a column.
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

// Doubles each quote mark inside the name, so that it cannot end the name early: a"b becomes
// "a""b".
QString quoted(const QString &s)
{
    QString r = s;
    r.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// Writes a text as an SQL literal, its single quotes doubled: O'Brien becomes 'O''Brien'.
QString literal(const QString &value)
{
    // Written in one allocation: a saved result's text is a megabyte.
    const QChar quote = QLatin1Char('\'');
    QString r;
    // The exact length: the text, one more character for each quote in it, and the two around it.
    // O'Brien takes 7 + 1 + 2 = 10.
    r.reserve(value.size() + value.count(quote) + 2);
    r += quote;
    qsizetype from = 0;
    for (qsizetype at = value.indexOf(quote); at >= 0; at = value.indexOf(quote, from)) {
        // Copies up to and including the quote found; the line after adds its double. The next
        // search starts behind the original quote, so a quote is doubled once.
        r += QStringView(value).mid(from, at - from + 1);
        r += quote;
        from = at + 1;
    }
    r += QStringView(value).mid(from);
    r += quote;
    return r;
}

// Adds up the lengths first and then appends, so that joining long pieces takes one allocation.
// The pieces are views and must outlive the call.
QString concat(std::initializer_list<QStringView> pieces)
{
    qsizetype size = 0;
    for (QStringView p : pieces)
        size += p.size();
    QString r;
    r.reserve(size);
    for (QStringView p : pieces)
        r += p;
    return r;
}

// Splits at the commas of this level; those inside parentheses lie in a group's children and are
// not seen. The result has one span more than there are commas, so an empty input gives one empty
// span and `a,,b` an empty one in the middle, which callers must expect. The spans are views of
// the caller's tokens.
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

// Looks through leading parentheses by calling itself on the group's children. What follows the
// group decides: `(SELECT 1) UNION ...` is a query, `(SELECT 1) + 2` is an expression that begins
// with one. An empty span is no query.
bool startsQuery(TokenSpan s)
{
    if (s.empty()) return false;
    if (s[0].is("SELECT") || s[0].is("WITH")) return true;
    // (SELECT ...) UNION ...: a parenthesised first part.
    return s[0].type == TokenType::Group && startsQuery(s[0].children) &&
           (s.size() == 1 || s[1].is("UNION") || s[1].is("EXCEPT") || s[1].is("INTERSECT"));
}

} // namespace detail

namespace {

using namespace detail;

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
    // The set holds upper-case words, so a column written limit is found too and gets its quotes.
    return words.contains(word.toUpper());
}

// Whether a name can stand without quotes in either database: ASCII letters, digits and
// underscores, with no digit first. An accented first letter passes isLetter but is turned down by
// the limit of 127 in the loop. An empty name is not plain.
bool plainIdentifier(const QString &s)
{
    if (s.isEmpty() || !(s[0].isLetter() || s[0] == QLatin1Char('_'))) return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127) return false;
    return true;
}

// A name on SQLite. The star stays bare, since in quotes it would name a column called *. A name
// quoted in the statement stays quoted, and a plain one gets quotes where SQLite would read it as
// a keyword.
QString identifier(const QString &s, bool wasQuoted)
{
    if (s == QLatin1String("*")) return s;
    if (wasQuoted || !plainIdentifier(s) || sqliteOnlyKeyword(s)) return quoted(s);
    return s;
}

// Words PostgreSQL reserves that the server lets stand as plain names.
bool postgresOnlyKeyword(const QString &word)
{
    // PostgreSQL 15's reserved words and those that cannot name a column
    // (pg_get_keywords(), categories R and T) which the server lets stand.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        const QString list = QStringLiteral(
            "LIMIT OFFSET ISNULL NOTNULL RETURNING ANALYSE ANALYZE ARRAY ASYMMETRIC BOTH DO FREEZE "
            "ILIKE LATERAL LEADING LOCALTIME LOCALTIMESTAMP ONLY PLACING SIMILAR SYMMETRIC TRAILING "
            "VARIADIC VERBOSE WINDOW CURRENT_ROLE CURRENT_CATALOG CURRENT_SCHEMA OVERLAPS TABLESAMPLE "
            "CONCURRENTLY COLLATION FETCH DEFERRABLE INITIALLY TRUE FALSE BINARY NATURAL AUTHORIZATION");
        // The pieces of the list are joined into one string before the split: the blank that ends
        // each piece but the last keeps its final word apart from the next piece's first.
        for (const QString &w : list.split(QLatin1Char(' ')))
            set.insert(w);
        return set;
    }();
    return words.contains(word.toUpper());
}

// A name on PostgreSQL: tables and columns are made with unquoted names, so
// a plain word stays unquoted (any letter case finds it) and a bracketed or
// quoted one, or one PostgreSQL reserves, is the lower-case name quoted.
QString postgresIdentifier(const QString &s, bool wasQuoted)
{
    if (s == QLatin1String("*")) return s;
    // Lower case matters inside the quotes: PostgreSQL folds unquoted names to lower case as
    // tables are made, and compares a quoted name letter for letter.
    if (wasQuoted || !plainIdentifier(s) || postgresOnlyKeyword(s)) return quoted(s.toLower());
    return s;
}

// INDEX is in this list though it can also be a column's name, so isHintGroup asks more of it
// before it takes the word for a hint.
bool isHintWord(const Token &t)
{
    return inSet(t, {"NOLOCK",    "READUNCOMMITTED", "UPDLOCK",        "ROWLOCK",       "HOLDLOCK",
                     "NOWAIT",    "TABLOCK",         "TABLOCKX",       "PAGLOCK",       "READPAST",
                     "XLOCK",     "SERIALIZABLE",    "REPEATABLEREAD", "READCOMMITTED", "READCOMMITTEDLOCK",
                     "FORCESEEK", "FORCESCAN",       "NOEXPAND",       "INDEX",         "FASTFIRSTROW"});
}

// A group counts as hints when everything in it is one: `(NOLOCK, INDEX(ix))` does, `(NOLOCK, 5)`
// does not, and neither does an empty group. One foreign token is enough to keep the group in the
// statement.
bool isHintGroup(const Token &g)
{
    if (g.type != TokenType::Group || g.children.empty()) return false;
    for (std::size_t i = 0; i < g.children.size(); ++i) {
        const Token &c = g.children[i];
        if (c.type == TokenType::Comma) continue;
        if (isHintWord(c)) {
            // INDEX needs its argument here, and the argument is stepped over so that the loop
            // does not meet the index's name as a foreign token.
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

// Gives the index of the END that closes the CASE at caseAt, which must be a CASE for the count to
// start at one. Each inner CASE adds one and each END takes one away, so in `CASE WHEN a THEN CASE
// WHEN b THEN 1 END END` the second END is found. Without a match it ends in a syntax error.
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

// A CASE body (the tokens between CASE and END) whose every result is a
// text literal or NULL, or such a CASE, in parentheses or not; with at least
// one text among them.
bool textResultsOnly(TokenSpan body)
{
    // Set by the first text found. A CASE whose results are all NULL therefore answers false,
    // since nothing in it says that it is a text.
    bool text = false;
    std::size_t i = 0;
    // One result: the tokens after a THEN or ELSE, up to the next WHEN or ELSE.
    const auto result = [&](TokenSpan r) -> bool {
        // Peels parentheses, so that `(('A'))` counts as the text inside.
        while (r.size() == 1 && r[0].type == TokenType::Group && !r[0].children.empty())
            r = TokenSpan(r[0].children);
        if (r.size() == 1 && r[0].type == TokenType::String) return text = true;
        if (r.size() == 1 && r[0].is("NULL")) return true;
        // Starting with CASE and ending with END is not enough: two CASEs joined by + do so too.
        // The first CASE's own END must be the last token.
        if (r.size() >= 2 && r[0].is("CASE") && r.back().is("END") && matchingEnd(r, 0) == r.size() - 1)
            return textResultsOnly(r.subspan(1, r.size() - 2)) && (text = true);
        return false;
    };
    while (i < body.size()) {
        if (!body[i].is("THEN") && !body[i].is("ELSE")) {
            // A CASE within a WHEN condition is jumped whole, or its THEN would be taken for one
            // of this body's results.
            if (body[i].is("CASE")) i = matchingEnd(body, i);
            ++i;
            continue;
        }
        const std::size_t from = ++i;
        while (i < body.size() && !body[i].is("WHEN") && !body[i].is("ELSE")) {
            // Jumps to the inner CASE's END, and the next line steps past it, so that the inner
            // WHEN and ELSE do not cut this result short.
            if (body[i].is("CASE")) i = matchingEnd(body, i);
            ++i;
        }
        if (!result(body.subspan(from, i - from))) return false;
    }
    return text;
}

// Takes the operators that compare two operands; LIKE, IN and BETWEEN are words and are tested
// apart in sequence. By the time sequence asks, items has already turned !< and !> into >= and <=.
bool isComparison(const QString &op)
{
    return op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("!=") ||
           op == QLatin1String("<") || op == QLatin1String(">") || op == QLatin1String("<=") ||
           op == QLatin1String(">=") || op == QLatin1String("!<") || op == QLatin1String("!>");
}

} // namespace

// Removes the server's lock and index hints from the tokens in place, at every depth of
// parentheses. It changes the vector, so spans taken of these tokens before the call no longer
// hold.
void stripTableHints(Tokens &tokens)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        Token &t = tokens[i];
        if (t.is("WITH") && i + 1 < tokens.size() && isHintGroup(tokens[i + 1])) {
            tokens.erase(tokens.begin() + qsizetype(i), tokens.begin() + qsizetype(i) + 2);
            // Steps back so that the loop's ++i lands on the token that moved into the gap. At
            // index 0 the unsigned value wraps round and ++i brings it back to 0. The reference t
            // is stale after the erase, hence the continue.
            --i;
            continue;
        }
        // The older form without WITH, as in `FROM t (NOLOCK)`. The name before it must be no
        // keyword, so a group after a word such as IN or VALUES is left alone.
        if (isHintGroup(t) && i > 0 && tokens[i - 1].type == TokenType::Name && !isKeyword(tokens[i - 1])) {
            tokens.erase(tokens.begin() + qsizetype(i));
            --i;
            continue;
        }
        // Goes down into subqueries and derived tables, whose FROM clauses can carry hints of
        // their own.
        if (t.type == TokenType::Group) stripTableHints(t.children);
    }
}

// RAISERROR is the one word here that isKeyword does not hold, so isKeyword cannot stand in for
// this test.
bool isStatementKeyword(const Token &t)
{
    return inSet(t, {"SELECT",   "INSERT",   "UPDATE", "DELETE", "IF",     "BEGIN",    "EXEC",
                     "EXECUTE",  "DECLARE",  "SET",    "PRINT",  "RETURN", "WHILE",    "COMMIT",
                     "ROLLBACK", "TRUNCATE", "CREATE", "DROP",   "ALTER",  "RAISERROR"});
}

// Writes a table, column or function name for the database in use. Parts are counted from the end,
// so in `Db.dbo.T` the database is part n - 3 and the object part n - 1; the schema between them,
// and anything in front, is dropped. A database that canonicalDatabase knows is noted in ctx_ as a
// side effect, though not for a function's name.
QString SqlWriter::name(const Token &t, bool function)
{
    const QStringList &p = t.parts;
    const auto n = p.size();
    if (postgres()) {
        // quoted runs alongside parts, one flag for each, and tells a bracketed or quoted part
        // from a plain one.
        const auto part = [&](qsizetype k) { return postgresIdentifier(p[k], t.quoted[std::size_t(k)]); };
        if (n >= 3) {
            // One schema per server database, always named in upper case.
            const QString canon = canonicalDatabase(p[n - 3]);
            if (!canon.isEmpty()) {
                if (!function) ctx_.addDatabase(canon);
                return quoted(canon) + QLatin1Char('.') + part(n - 1);
            }
            return part(n - 3) + QLatin1Char('.') + part(n - 1);
        }
        if (n == 2) {
            // The dbo schema has no counterpart here and is dropped: `dbo.T` becomes T. Any other
            // first part is kept, as it can be the alias or table a column belongs to
            // (`o.Status`).
            if (p[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) return part(1);
            return part(0) + QLatin1Char('.') + part(1);
        }
        // A function's plain name skips the reserved-word test, since quotes would turn a built-in
        // such as LEFT into a name to be looked up letter for letter.
        if (function) return t.quoted[0] ? quoted(p[0].toLower()) : p[0];
        return part(0);
    }
    if (n >= 3) {
        const QString &db = p[n - 3];
        const QString &obj = p[n - 1];
        const bool objQuoted = t.quoted[std::size_t(n - 1)];
        // A function on SQLite has no database or schema, so its last part alone is written.
        if (function) return identifier(obj, objQuoted);
        const QString canon = canonicalDatabase(db);
        if (!canon.isEmpty()) {
            ctx_.addDatabase(canon);
            // The first database's tables keep their own names; those of the others go by the name
            // storedNameSql gives them. storesUnderLongerName repeats this choice and has to agree
            // with it.
            if (canon == databaseNames().front()) return identifier(obj, objQuoted);
            return storedNameSql(canon, obj);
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

// True just where name writes a name other than the table's own: on SQLite, for a table of a known
// database that is not the first. items and exposedName rely on it to give the table its own name
// back.
bool SqlWriter::storesUnderLongerName(const Token &t) const
{
    // PostgreSQL keeps each database's objects in its schema under their own names.
    if (postgres()) return false;
    const QStringList &p = t.parts;
    if (p.size() < 3) return false;
    const QString canon = canonicalDatabase(p[p.size() - 3]);
    return !canon.isEmpty() && canon != databaseNames().front();
}

// Tells `FROM T o`, where o is an alias, from `FROM T WHERE`, where the next word starts a clause.
bool SqlWriter::isAlias(const Token &t)
{
    return t.type == TokenType::Name && t.parts.size() == 1 && !isKeyword(t);
}

// The name by which the rest of the statement refers to a table that has no alias. For a table
// stored under a longer name it is the quoted last part, the same text items writes after AS.
QString SqlWriter::exposedName(const Token &table)
{
    return storesUnderLongerName(table) ? identifier(table.last(), true) : name(table);
}

QString SqlWriter::variable(const QString &name)
{
    // Variable names ignore letter case; SQLite's parameters do not.
    const QString v = name.toLower();
    // The variable is registered on both databases, under its lower-case name, so @Id and @ID are
    // one parameter. PostgreSQL's text uses the number that comes back ($1), SQLite's the name
    // itself.
    const qsizetype k = ctx_.addParameter(v);
    return postgres() ? QLatin1Char('$') + QString::number(k) : v;
}

// The server's functions that PostgreSQL lacks live in its schema rad; on SQLite they are called
// by their bare names.
QString SqlWriter::fn(const char *name) const
{
    return postgres() ? QLatin1String("rad.") + QLatin1String(name) : QString(QLatin1String(name));
}

// PostgreSQL does not take a number where a condition stands, so a known outcome has to be written
// as a boolean there.
QString SqlWriter::truth(bool value) const
{
    if (postgres()) return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Makes one pass over the tokens without joining anything: the result is a flat list of operands
// and operators in the order written, which sequence combines. A function call, a CASE and a group
// each become a single operand, already written out inside.
std::vector<SqlWriter::Item> SqlWriter::items(TokenSpan s)
{
    std::vector<Item> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const Token &t = s[i];
        switch (t.type) {
        case TokenType::Name: {
            // LEFT and RIGHT are keywords because of joins, but before parentheses they are
            // functions: `LEFT(x, 3)` is a call, `LEFT JOIN` is not. Other keywords followed by a
            // group, such as IN, stay operators.
            const bool callable = i + 1 < s.size() && s[i + 1].type == TokenType::Group &&
                                  (!isKeyword(t) || inSet(t, {"LEFT", "RIGHT"}));
            if (callable) {
                out.push_back(call(t, s[i + 1]));
                ++i;
            } else if (t.is("CASE")) {
                // Parentheses are bounded as the batch is read; a CASE
                // inside a CASE is bounded here.
                const Nesting level(ctx_.nesting);
                // The level held here also keeps ctx_.nesting from being 0, which sequence
                // requires for its rewrites of WHERE conditions, so those leave the inside of a
                // CASE alone.
                const std::size_t end = matchingEnd(s, i);
                Item inner = sequence(s.subspan(i + 1, end - i - 1));
                // On PostgreSQL a CASE of texts is known as one, so that a
                // comparison with it is written as the text comparison it is.
                const bool texts = postgres() && textResultsOnly(s.subspan(i + 1, end - i - 1));
                Item v = Item::value(QStringLiteral("CASE ") + inner.text + QStringLiteral(" END"),
                                     texts ? ValueType::String : ValueType::Unknown);
                // Lets sequence write a comparison with this CASE as a collated text comparison.
                // On SQLite it is false.
                v.textCase = texts;
                out.push_back(std::move(v));
                // Stops on the END; the loop's own step moves past it.
                i = end;
            } else if (t.is("NULL")) {
                // A NULL written in the statement has a type of its own, by which sequence can
                // settle arithmetic with it while writing.
                out.push_back(Item::value(QStringLiteral("NULL"), ValueType::Null));
            } else if (t.is("CURRENT_TIMESTAMP")) {
                out.push_back(Item::value(fn("getdate") + QStringLiteral("()"), ValueType::DateTime));
            } else if (isKeyword(t)) {
                // Keywords are no operands, so an AND or a THEN ends a run of arithmetic in
                // sequence.
                out.push_back(Item::op(t, t.text));
            } else {
                // The catalogue gives the column's kind when its table is in scope. Without a
                // table, or for a column it does not hold, the kind stays Unknown, and sequence
                // then falls back on comparisons that work out the values' kinds as they run.
                const Catalogue::Table *table = tableOf(t);
                const ColumnKind kind =
                    table ? table->kind(t.last()).value_or(ColumnKind::Unknown) : ColumnKind::Unknown;
                ValueType type = ValueType::Unknown;
                if (kind == ColumnKind::DateTime)
                    type = ValueType::DateTime;
                else if (kind == ColumnKind::Money)
                    type = ValueType::Money;
                else if (kind == ColumnKind::Collated || kind == ColumnKind::Text)
                    type = ValueType::String;
                // partView_ is compared by address, so the view's query replaces that one mention
                // of the name and no other token with the same text.
                Item v = Item::value(&t == partView_ ? partSql_ : name(t), type);
                // Another database's table is stored under a longer name,
                // and a view's query written in its place has none: either
                // is known by its own name in the statement, as on the
                // server, unless the statement gives it an alias (and not
                // where it is made, dropped or altered).
                const bool made =
                    i > 0 && inSet(s[i - 1], {"TABLE", "INDEX", "ON", "INTO", "VIEW", "EXISTS"});
                // `JOIN Db.dbo.T ON ...` becomes `JOIN <stored name> AS "T" ON ...`, as ON is a
                // keyword and so no alias. In `JOIN Db.dbo.T x` the x serves already, and a second
                // name would be a syntax error.
                if ((storesUnderLongerName(t) || &t == partView_) && !made &&
                    !(i + 1 < s.size() && (s[i + 1].is("AS") || isAlias(s[i + 1]))))
                    v.text += QStringLiteral(" AS ") + identifier(t.last(), storesUnderLongerName(t));
                // These marks steer the comparisons in sequence: a column is compared under its
                // own collation, without one added, while workedOut marks a text column that has
                // no collation of the server's and whose IN list is written in a special form on
                // PostgreSQL.
                v.column = true;
                v.collated = kind == ColumnKind::Collated;
                v.workedOut = kind == ColumnKind::Text;
                v.startIndexed = postgres() && table && table->startIndexed(t.last());
                out.push_back(std::move(v));
            }
            break;
        }
        case TokenType::String: {
            Item v = Item::value(literal(t.text), ValueType::String);
            // The text as it was, without quotes or doubling. sequence reads it to parse a date or
            // cut trailing blanks, which the SQL form in v.text would not allow directly.
            v.literal = t.text;
            out.push_back(std::move(v));
            break;
        }
        case TokenType::Number:
            // A hexadecimal number is a string of bytes: 0xFF becomes X'FF' on SQLite and
            // '\xFF'::bytea on PostgreSQL. The first two characters are cut by mid(2).
            if (t.text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
                out.push_back(Item::value(
                    postgres() ? QStringLiteral("'\\x") + t.text.mid(2) + QStringLiteral("'::bytea")
                               : QStringLiteral("X'") + t.text.mid(2) + QLatin1Char('\''),
                    ValueType::Unknown));
            else
                out.push_back(numberLiteral(t.text));
            break;
        case TokenType::Variable: {
            // The server's @@ names are no parameters and must be caught before variable registers
            // them. The new row's identity comes from last_insert_rowid() or scope_identity(), and
            // @@error is written as the constant 0.
            if (t.text.compare(QLatin1String("@@identity"), Qt::CaseInsensitive) == 0)
                out.push_back(Item::value(postgres() ? fn("scope_identity") + QStringLiteral("()")
                                                     : QStringLiteral("last_insert_rowid()"),
                                          ValueType::Number));
            else if (t.text.compare(QLatin1String("@@rowcount"), Qt::CaseInsensitive) == 0) {
                // PostgreSQL has no count of the last statement's rows inside SQL.
                if (postgres())
                    throw platform::DbError(
                        kNotOnPostgreSQL,
                        QStringLiteral("@@ROWCOUNT is not supported on the PostgreSQL server."));
                // SQLite's changes() counts the rows of the last completed INSERT, UPDATE or
                // DELETE on the connection.
                out.push_back(Item::value(QStringLiteral("changes()"), ValueType::Number));
            } else if (t.text.compare(QLatin1String("@@error"), Qt::CaseInsensitive) == 0)
                out.push_back(Item::value(QStringLiteral("0"), ValueType::Number));
            else {
                // The types declared in the batch are kept under lower-case names. Without that
                // map the type is Unknown, and comparisons with the variable are settled as they
                // run.
                const auto declared =
                    ctx_.variableTypes ? ctx_.variableTypes->value(t.text.toLower()) : ValueType::Unknown;
                out.push_back(Item::value(variable(t.text), declared));
            }
            break;
        }
        case TokenType::Group: {
            // Parentheses hold either a query, written by select, or an expression or list,
            // written by sequence.
            if (startsQuery(t.children)) {
                // A derived table already rendered when its query's scope was read.
                const auto known = derived_.find(&t);
                ValueType type = ValueType::Unknown;
                QString sql;
                // The same tokens can come out differently depending on the condition, the NOTs
                // around them, the depth, the scopes and whether a derived table is being written.
                // All of these are in the key; new state that changes how a query is written has
                // to join them, or a text made for another place would be reused.
                const ScalarKey key{&t, condition_, negated_, queryDepth_, scopes_.size(), derivedTable_};
                if (known != derived_.end()) {
                    sql = known->second.sql;
                } else if (const auto written = scalars_.find(key); written != scalars_.end()) {
                    // Written already where it stands: a select list's item is
                    // read for its type and again for its text, and without
                    // this each subquery inside another doubled the work.
                    sql = written->second.first;
                    type = written->second.second;
                } else {
                    // A scalar subquery of one money column gives money, and
                    // its sums stay exact.
                    wantColumns_ = true;
                    // select takes the request for columns and clears it at once, so it covers
                    // this query and none nested in it.
                    const Select inner = select(t.children);
                    sql = inner.sql;
                    // inner.columns is empty when the query's columns could not be described, and
                    // the type then stays Unknown.
                    if (inner.columns && inner.columns->columns().size() == 1 &&
                        inner.columns->columns().front().kind == ColumnKind::Money)
                        type = ValueType::Money;
                    // Kept without the outer parentheses, which are added below whichever way the
                    // text was found.
                    scalars_.emplace(key, std::pair{sql, type});
                }
                out.push_back(Item::value(QLatin1Char('(') + sql + QLatin1Char(')'), type));
            } else {
                // A NOT right before the parentheses counts for everything inside and is taken
                // back at the end of this block. Levels are counted, not cancelled: inside `NOT
                // (NOT (x))` the count is 2, and sequence still treats x as negated.
                const QScopedValueRollback<int> negation(negated_,
                                                         negated_ + (i > 0 && s[i - 1].is("NOT") ? 1 : 0));
                Item inner = sequence(t.children);
                Item v = Item::value(concat({u"(", inner.text, u")"}), inner.type);
                // What is known of the inner expression passes through the parentheses, but
                // column, collated and literal do not: `(o.Name)` is compared as an expression,
                // without the shortcuts for a bare column.
                v.dateOfColumn = inner.dateOfColumn.isEmpty() ? QString() : inner.dateOfColumn;
                v.truth = inner.truth;
                v.textCase = inner.textCase;
                v.textCall = inner.textCall;
                v.precision = inner.precision;
                v.scale = inner.scale;
                // Keeps the group itself, so that after an IN the list's members can still be read
                // one by one.
                v.list = &t;
                out.push_back(std::move(v));
            }
            break;
        }
        case TokenType::Comma:
            out.push_back(Item::op(t, QStringLiteral(",")));
            break;
        // A semicolon has no place inside an expression and is dropped.
        case TokenType::Semicolon:
            break;
        case TokenType::Operator: {
            QString op = t.text;
            // The server's "not less than" and "not greater than" have no such spelling in either
            // database.
            if (op == QLatin1String("!<")) op = QStringLiteral(">=");
            if (op == QLatin1String("!>")) op = QStringLiteral("<=");
            out.push_back(Item::op(t, op));
            break;
        }
        }
    }
    return out;
}

// Works on the list from items in stages: arithmetic is joined into single operands, then each
// comparison is rewritten in place, then constant truths are folded, and what is left is joined
// with blanks. The order matters, as a comparison needs its whole operand: in `a + 1 = b` the left
// side is a + 1.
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
        // k moves only on success, and the item is moved out of the list only then, so after a
        // failure the caller can still pass in[k] on untouched.
        std::size_t j = k;
        QString signs;
        while (j < in.size() && isSign(in[j]))
            signs += in[j++].text;
        if (j >= in.size() || !in[j].operand) return false;
        result = std::move(in[j]);
        if (!signs.isEmpty()) {
            // The operand is wrapped so that the sign covers all of it: minus a sum is -(a + b),
            // not -a + b.
            result.text = signs + result.wrapped();
            result.compound = true;
            // A signed column is an expression: it no longer brings the column's collation, and
            // its known literal, truth or date column would be those of the unsigned value.
            result.column = false;
            result.collated = false;
            result.truth.reset();
            result.literal.reset();
            result.dateOfColumn.clear();
            if (result.type != ValueType::Number && result.type != ValueType::Money)
                result.type = ValueType::Unknown;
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
        // An item right behind an operand, such as the o in `Orders o`, or one that starts no
        // operand passes through as it is. Reading on from it would take two neighbours for one
        // sum.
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
            // With no operand after the operator the run ends before it, and the outer loop passes
            // the operator on by itself.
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
        // Products gather in sums, with the + and - between them in sumOps: `a + b * c - d` gives
        // the sums a, b * c, d and the operators + and -.
        std::vector<QString> sumOps;
        for (std::size_t t = 0; t < ops.size(); ++t) {
            if (ops[t] == QLatin1String("+") || ops[t] == QLatin1String("-")) {
                sums.push_back(terms[t + 1]);
                sumOps.push_back(ops[t]);
            } else {
                Item &acc = sums.back();
                const Item &rhs = terms[t + 1];
                // When exactArithmetic has an answer, it replaces the operand with its type and
                // marks; without one, the general rules below apply.
                if (auto exact = exactArithmetic(acc, ops[t], rhs)) {
                    acc = std::move(*exact);
                    continue;
                }
                bool literalDivisor = false;
                if (rhs.token == nullptr && !rhs.compound && rhs.type == ValueType::Number)
                    literalDivisor = rhs.text.toDouble(&literalDivisor) != 0 && literalDivisor;
                if (ops[t] == QLatin1String("*") || literalDivisor) {
                    acc.text = acc.wrapped() + QLatin1Char(' ') + ops[t] + QLatin1Char(' ') + rhs.wrapped();
                } else {
                    // A division by zero is an error on the server, not NULL.
                    acc.text = QStringLiteral("%1(%2, %3)")
                                   .arg(fn(ops[t] == QLatin1String("/") ? "tsql_div" : "tsql_mod"), acc.text,
                                        rhs.text);
                }
                // acc now holds the result, so the left factor's marks have to go. Left as a
                // column, `Qty * 2` would later be compared as if it were the bare column Qty.
                acc.type = ValueType::Number;
                acc.scale = -1;
                acc.compound = true;
                acc.column = false;
                acc.collated = false;
                acc.literal.reset();
                acc.dateOfColumn.clear();
            }
        }
        // Sums are folded from the left: `a - b + c` is (a - b) + c. The type found at each step
        // decides how the next one is written.
        Item acc = sums[0];
        for (std::size_t t = 0; t < sumOps.size(); ++t) {
            const Item &rhs = sums[t + 1];
            Item r;
            r.operand = true;
            if (auto exact = exactArithmetic(acc, sumOps[t], rhs)) {
                r = std::move(*exact);
            } else if (sumOps[t] == QLatin1String("+")) {
                // Settles a NULL written in the statement. A column that merely holds NULL in some
                // row is left to the database.
                if (acc.type == ValueType::Null || rhs.type == ValueType::Null) {
                    r = Item::value(QStringLiteral("NULL"), ValueType::Null);
                } else if (acc.type == ValueType::String && rhs.type == ValueType::String) {
                    // Two known texts are joined, not added: the server's + is || here, and that
                    // too gives NULL when either side is NULL.
                    r = Item::value(acc.wrapped() + QStringLiteral(" || ") + rhs.wrapped(),
                                    ValueType::String);
                    r.compound = true;
                } else if (acc.type == ValueType::Number && rhs.type == ValueType::Number) {
                    r = Item::value(acc.wrapped() + QStringLiteral(" + ") + rhs.wrapped(), ValueType::Number);
                    r.compound = true;
                } else {
                    // With kinds that differ or are unknown, tsql_add decides as it runs whether
                    // to add or join. A date-time with anything but a text stays a date-time, so
                    // `getdate() + 1` can still be compared as one.
                    ValueType type = ValueType::Unknown;
                    if ((acc.type == ValueType::DateTime && rhs.type != ValueType::String) ||
                        (rhs.type == ValueType::DateTime && acc.type != ValueType::String))
                        type = ValueType::DateTime;
                    r = Item::value(QStringLiteral("%1(%2, %3)").arg(fn("tsql_add"), acc.text, rhs.text),
                                    type);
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
                // Two date-times give a difference and no date-time, hence Unknown for that pair.
                r = Item::value(QStringLiteral("%1(%2, %3)").arg(fn("tsql_sub"), acc.text, rhs.text), type);
            }
            acc = r;
        }
        out.push_back(acc);
    }

    // Comparisons follow the server's collation: texts compare without regard
    // to case or trailing blanks, dates as dates. A bare column brings its own
    // collation; other expressions get one here.
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A rewritten comparison takes its left operand's place, and the operator and right
        // operand are erased. In `a = b AND c` the = is at 1: the result goes to 0, items 1 and 2
        // are erased, and --i followed by ++i lands on AND, now at 1. A new branch that erases has
        // to step back likewise.
        Item &o = out[i];
        if (o.operand || !o.token) continue;
        if (o.token->is("LIKE") && postgres()) {
            i = postgresLike(out, i);
            continue;
        }
        // SQLite's LIKE: when likeRange reports a rewrite, the list has changed, and the step back
        // takes up the loop at the right place.
        if (o.token->is("LIKE") && likeRange(out, i)) {
            --i;
            continue;
        }
        const bool comparison = o.token->type == TokenType::Operator && isComparison(o.text);
        const bool inOrBetween = o.token->is("IN") || o.token->is("BETWEEN");
        if (!comparison && !inOrBetween) continue;
        std::size_t leftAt = i;
        // For `x NOT IN (...)` the operand lies before the NOT. Below, leftAt == i means that no
        // NOT stands between the two.
        if (leftAt > 0 && out[leftAt - 1].token && out[leftAt - 1].token->is("NOT")) --leftAt;
        if (leftAt == 0 || !out[leftAt - 1].operand) continue;
        Item &left = out[leftAt - 1];
        Item *right = (i + 1 < out.size() && out[i + 1].operand) ? &out[i + 1] : nullptr;
        if (comparison && right && !left.dateOfColumn.isEmpty() && right->literal) {
            // CONVERT(date, col) <op> 'literal' as a range on the column itself.
            const QByteArray lit = right->literal->toUtf8();
            if (auto d = dates::parse(std::string_view(lit.constData(), std::size_t(lit.size())))) {
                // The time of day is cut, as CONVERT(date, ...) compares whole days. A text that
                // parses as no date skips this branch.
                d->hour = d->minute = d->second = d->msec = 0;
                const QString day = literal(QString::fromStdString(dates::storage(*d)));
                // 86400000 milliseconds are one day, so next is the following midnight. `<=` the
                // 5th thus becomes `<` the 6th, which takes in all of the 5th, and the bare column
                // lets an index on it serve.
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
                // Still empty for <>, which is no single range; that comparison goes on to the
                // general rules.
                if (!cond.isEmpty()) {
                    left = Item::value(cond, ValueType::Number);
                    left.compound = true;
                    out.erase(out.begin() + qsizetype(i), out.begin() + qsizetype(i) + 2);
                    --i;
                    continue;
                }
            }
        }
        // The four items after the column are BETWEEN, the first text, AND and the second. A NOT
        // BETWEEN has leftAt below i and is not handled here.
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
            // The last day counts in full, so the bound is the midnight after it, compared with <.
            // If either text is no date, both stay as written.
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
        if (comparison && right && leftAt == i && postgres() && condition_ && ctx_.nesting == 0) {
            // A NOT directly before the comparison counts like one around parentheses, since under
            // either a NULL must not come out as false. The left operand is at leftAt - 1, so the
            // word before it is at leftAt - 2.
            const bool notBefore = leftAt >= 2 && !out[leftAt - 2].operand && out[leftAt - 2].token &&
                                   out[leftAt - 2].token->is("NOT");
            if (auto written = nullReplacedComparison(left, o.text, *right, negated_ > 0 || notBefore)) {
                left = Item::value(std::move(*written), ValueType::Number);
                out.erase(out.begin() + qsizetype(i), out.begin() + qsizetype(i) + 2);
                --i;
                continue;
            }
        }
        if (comparison && right && leftAt == i) {
            // A comparison whose outcome is known while writing becomes a constant. Its truth is
            // kept beside the text for foldConstantLogic, which runs once all comparisons are
            // done.
            if (const auto known = constantComparison(left, o.text, *right)) {
                left = Item::value(truth(*known), ValueType::Number);
                left.truth = known;
                out.erase(out.begin() + qsizetype(i), out.begin() + qsizetype(i) + 2);
                --i;
                continue;
            }
        }
        if (comparison && right) {
            // Both directions are tried, since the server's statements put the column on either
            // side: `col = 'x'` and `'x' = col`.
            compareAsDate(left, *right);
            compareAsDate(*right, left);
            compareAsNumber(left, *right);
            compareAsNumber(*right, left);
        } else if (o.token->is("BETWEEN") && i + 3 < out.size() && out[i + 2].token &&
                   out[i + 2].token->is("AND")) {
            // In a BETWEEN the tested value sets the kind, and both bounds are fitted to it.
            compareAsDate(left, out[i + 1]);
            compareAsDate(left, out[i + 3]);
        } else if (o.token->is("IN") && right && right->list) {
            listAsDates(left, *right);
        }
        if (postgres() && right &&
            (o.token->is("IN") || o.text == QLatin1String("=") || o.text == QLatin1String("<>") ||
             o.text == QLatin1String("!="))) {
            // The collation rad.radci counts trailing blanks and the server does not, so the
            // blanks of a literal are dealt with here, for equality and for lists.
            trimmedLiterals(left, *right, o.token->is("IN"));
            if (!o.token->is("IN")) trimmedLiterals(*right, left, false);
        }
        if (postgres() && condition_ && ctx_.nesting == 0 && o.token->is("IN") && right && right->list &&
            left.column && left.workedOut) {
            // A column a derived table works out (a list's status from its
            // request and result) has no statistics: the server counts each
            // value of the list as one row in two hundred, a list of seven
            // as one in thirty, where a list's status choice passes a
            // quarter of the requests or more; a list of the newest rows
            // of a name then looks to need every row of the name, and is
            // read whole and sorted. Written as a truth of its own, it is
            // counted as one row in two, as the server counts any truth it
            // knows nothing of; the rows it passes are the same.
            QString written;
            // Gathers everything from the column to the list, with a NOT between them if there is
            // one, so that the CASE holds the whole test.
            for (std::size_t k = leftAt - 1; k <= i + 1; ++k)
                written += (written.isEmpty() ? QString() : QStringLiteral(" ")) + out[k].text;
            // There is no ELSE, so a test that gives NULL stays NULL, which a NOT further out must
            // see.
            left = Item::value(
                QStringLiteral("CASE %1 WHEN true THEN true WHEN false THEN false END").arg(written),
                ValueType::Number);
            left.compound = true;
            out.erase(out.begin() + qsizetype(leftAt), out.begin() + qsizetype(i) + 2);
            i = leftAt - 1;
            continue;
        }
        // A column brings its own collation to the comparison, so nothing is added. For IN and
        // BETWEEN it is the left operand that counts.
        if (left.column || (right && right->column && comparison)) continue;
        if (comparison && right && !(left.type == ValueType::Number && right->type == ValueType::Number) &&
            left.type != ValueType::Null && right->type != ValueType::Null) {
            // Neither side brings a column's collation or type: compare as the
            // server would, whatever kinds of value come. A CASE of texts
            // against a text on PostgreSQL: the comparison the function
            // would make, written out, where the planner sees it (a call of
            // the function costs each row more than the comparison).
            const auto known = [](const Item &v) { return v.textCase || v.textCall; };
            const auto text = [&](const Item &v) { return v.literal || known(v); };
            // One side at least must be a CASE or call known to give texts; the other may be a
            // literal. Two plain literals do not come this way.
            if (postgres() && text(left) && text(*right) && (known(left) || known(*right))) {
                const auto side = [](const Item &v) {
                    if (!v.literal) return QStringLiteral("rtrim(%1, ' ')").arg(v.text);
                    // A literal loses its trailing blanks now, while any other side is trimmed by
                    // rtrim for each row.
                    QString t = *v.literal;
                    while (t.endsWith(QLatin1Char(' ')))
                        t.chop(1);
                    return literal(t);
                };
                const QString op = o.text == QLatin1String("!=") ? QStringLiteral("<>") : o.text;
                left = Item::value(
                    QStringLiteral("%1 COLLATE rad.radci %2 %3").arg(side(left), op, side(*right)),
                    ValueType::Number);
                left.compound = true;
                out.erase(out.begin() + qsizetype(i), out.begin() + qsizetype(i) + 2);
                --i;
                continue;
            }
            // tsql_cmp gives the order of the two values as a number below, at or above 0, so the
            // operator moves to a test against 0: `f(x) >= 'B'` becomes `tsql_cmp(f(x), 'B') >=
            // 0`.
            left = Item::value(
                QStringLiteral("%1(%2, %3) %4 0").arg(fn("tsql_cmp"), left.text, right->text, o.text),
                ValueType::Number);
            left.compound = true;
            out.erase(out.begin() + qsizetype(i), out.begin() + qsizetype(i) + 2);
            --i;
            continue;
        }
        // What comes this far is an IN, a BETWEEN, or a comparison the function did not take, such
        // as one with NULL. A collation on the left operand governs the whole test.
        const bool dates = left.type == ValueType::DateTime || (right && right->type == ValueType::DateTime);
        if (postgres()) {
            // Dates are timestamps there, and a text brings its collation
            // through any expression: only a text the writer knows as one
            // is given the server's collation here.
            if (dates || left.type != ValueType::String) continue;
            left.text = left.wrapped() + QStringLiteral(" COLLATE rad.radci");
        } else if (dates) {
            left.text = left.wrapped() + QStringLiteral(" COLLATE RADDATE");
        } else if (left.type != ValueType::Number && left.type != ValueType::Null &&
                   !(right && (right->type == ValueType::Number || right->type == ValueType::Null))) {
            // Numbers and NULL need no collation and are left as they are.
            left.text = left.wrapped() + QStringLiteral(" COLLATE RADCI");
        } else {
            continue;
        }
        // The operand now ends in a COLLATE, so later uses must wrap it.
        left.compound = true;
    }

    // Has to follow the loop above, which sets the truths it folds.
    foldConstantLogic(out);

    Item result;
    // A single operand is returned with its type and marks, which a caller needs to compare or add
    // it further. Several items joined into a text keep none of that.
    if (out.size() == 1 && out[0].operand) return out[0];
    QString text;
    qsizetype size = 0;
    for (const Item &o : out)
        size += o.text.size() + 1;
    text.reserve(size);
    for (const Item &o : out) {
        // Items are set apart by one blank, with none before a comma: `a, b`.
        if (!text.isEmpty() && o.text != QLatin1String(",")) text += QLatin1Char(' ');
        text += o.text;
    }
    result.text = text;
    result.operand = true;
    result.compound = true;
    return result;
}

// Leaves condition_ as it stands. select clears it at the start of a query, so a select list is
// written as values.
QString SqlWriter::expression(TokenSpan tokens)
{
    return sequence(tokens).text;
}

// Marks the tokens as a WHERE, ON or HAVING condition, where a NULL counts as false, which allows
// the rewrites that rest on this. The old value comes back on return, and also when an error is
// thrown.
QString SqlWriter::condition(TokenSpan tokens)
{
    const QScopedValueRollback<bool> rows(condition_, true);
    return sequence(tokens).text;
}

} // namespace server::dialect
