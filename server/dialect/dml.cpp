// INSERT, UPDATE and DELETE, including the server's UPDATE ... FROM and
// DELETE ... FROM joins, which SQLite writes differently.
#include "server/dialect/writer_support.h"

namespace server::dialect {

using detail::Source;
using detail::sourcesOf;

namespace {

// The source a T-SQL UPDATE/DELETE target names: by alias, else by table.
int findTarget(const std::vector<Source> &sources, const Token &target)
{
    // Every alias is tried before any table name, and only for a one-part target: in `UPDATE a ...
    // FROM b a JOIN a x` the target is source 0, by its alias, although source 1's table is named
    // a.
    if (target.parts.size() == 1)
        for (std::size_t k = 0; k < sources.size(); ++k)
            if (sources[k].alias.compare(target.last(), Qt::CaseInsensitive) == 0) return int(k);
    // Only last name parts are compared, so a target matches with or without its database and
    // owner. A parenthesised query has no table name and is passed over; of two equal tables the
    // first wins.
    for (std::size_t k = 0; k < sources.size(); ++k)
        if (sources[k].table->type == TokenType::Name &&
            sources[k].table->last().compare(target.last(), Qt::CaseInsensitive) == 0)
            return int(k);
    return -1;
}

// Sees only the span's own tokens: a FROM or WHERE in parentheses sits in a group's children and
// is not found. A missing word gives s.size(), which callers use both as "no such clause" and as
// an end bound.
std::size_t findWord(TokenSpan s, std::size_t from, const char *word)
{
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i].is(word)) return i;
    return s.size();
}

} // namespace

// A table stored under a longer name, such as "BUILD_FILE.tbCoDoctor", takes its exposed name as
// alias, so that columns qualified by the table's own name still resolve.
QString SqlWriter::targetName(const Token &table)
{
    if (!storesUnderLongerName(table)) return name(table);
    return name(table) + QStringLiteral(" AS ") + exposedName(table);
}

QString SqlWriter::insert(TokenSpan s)
{
    std::size_t i = 0;
    if (i < s.size() && s[i].is("INTO")) ++i;
    if (i >= s.size() || s[i].type != TokenType::Name)
        syntaxError(i < s.size() ? s[i].text : QStringLiteral("INSERT"));
    QString sql = QStringLiteral("INSERT INTO ") + name(s[i++]);
    // A group opening with a name is a column list; one opening with SELECT is the query that
    // supplies the rows and is left for the end of the method.
    if (i < s.size() && s[i].type == TokenType::Group && !s[i].children.empty() &&
        s[i].children[0].type == TokenType::Name && !s[i].children[0].is("SELECT")) {
        QStringList columns;
        // Splits at the commas: `(a, b)` gives tokens [0,1) and [2,3). A doubled or trailing comma
        // leaves an empty part, which the size check below refuses.
        for (TokenSpan c : [&] {
                 std::vector<TokenSpan> parts;
                 std::size_t start = 0;
                 const TokenSpan all = s[i].children;
                 for (std::size_t k = 0; k < all.size(); ++k)
                     if (all[k].type == TokenType::Comma) {
                         parts.push_back(all.subspan(start, k - start));
                         start = k + 1;
                     }
                 parts.push_back(all.subspan(start));
                 return parts;
             }()) {
            if (c.size() != 1 || c[0].type != TokenType::Name) syntaxError(QStringLiteral(","));
            columns << name(nameToken(c[0].last(), c[0].quoted.back()));
        }
        sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
        ++i;
    }
    if (i >= s.size()) syntaxError(s.back().text);
    const TokenSpan rest = s.subspan(i);
    if (rest[0].is("VALUES")) return detail::concat({sql, u" VALUES ", expression(rest.subspan(1))});
    if (rest[0].is("DEFAULT")) return sql + QStringLiteral(" DEFAULT VALUES");
    if (rest[0].is("SELECT") || rest[0].type == TokenType::Group)
        return sql + QLatin1Char(' ') + select(rest).sql;
    // syntaxError raises and does not come back, so no return value is needed here.
    syntaxError(rest[0].text);
}

// The clauses are cut apart first, then assignments and condition are written once, and the FROM
// decides the form: none, target not among the sources, all joins inner, or some outer join.
QString SqlWriter::update(TokenSpan s)
{
    if (s.empty() || s[0].type != TokenType::Name || s[0].is("TOP"))
        syntaxError(s.empty() ? QStringLiteral("UPDATE") : s[0].text);
    const Token &target = s[0];
    // Queries inside name their columns as a query inside a query does.
    const detail::Nested nested(queryDepth_);
    std::size_t setAt = 1;
    if (setAt >= s.size() || !s[setAt].is("SET")) syntaxError(setAt < s.size() ? s[setAt].text : target.text);
    const std::size_t fromAt = findWord(s, setAt, "FROM");
    // For `t SET a = 1 FROM t WHERE b = 2`, fromAt is 5 and whereAt 7, so assignments end at 5 and
    // the FROM clause is token 6 alone. With either clause missing its index is s.size(), and the
    // minimum below still holds.
    const std::size_t whereAt = findWord(s, fromAt < s.size() ? fromAt : setAt, "WHERE");
    const std::size_t assignEnd = std::min(fromAt, whereAt);
    const TokenSpan fromTokens =
        fromAt < s.size() ? s.subspan(fromAt + 1, whereAt - fromAt - 1) : TokenSpan();
    const bool targetInFrom = fromAt < s.size() && findTarget(sourcesOf(fromTokens), target) >= 0;
    // Must stand before any expression is written. The target is handed over separately only when
    // the FROM does not already list it.
    const Scope scope(*this, fromTokens, targetInFrom ? nullptr : &target);
    QStringList assigns;
    std::size_t start = setAt + 1;
    // Runs up to and including assignEnd, because the last assignment has no comma after it to
    // close it.
    for (std::size_t k = start; k <= assignEnd; ++k) {
        if (k < assignEnd && s[k].type != TokenType::Comma) continue;
        const TokenSpan a = s.subspan(start, k - start);
        if (a.size() < 3 || a[0].type != TokenType::Name || a[1].type != TokenType::Operator)
            syntaxError(a.empty() ? QStringLiteral(",") : a[0].text);
        // SET takes a bare column name, so `d.Name` is cut to its last part, keeping whether it
        // was quoted.
        const QString column = name(nameToken(a[0].last(), a[0].quoted.back()));
        const QString op = a[1].text;
        const QString value = expression(a.subspan(2));
        if (op == QLatin1String("="))
            assigns << detail::concat({column, u" = ", value});
        else if (op == QLatin1String("+="))
            assigns << QStringLiteral("%1 = %2(%1, (%3))").arg(column, fn("tsql_add"), value);
        else if (op == QLatin1String("-=") || op == QLatin1String("*=") || op == QLatin1String("/="))
            assigns << QStringLiteral("%1 = %1 %2 (%3)").arg(column, op.left(1), value);
        else
            syntaxError(op);
        start = k + 1;
    }
    const QString where = whereAt < s.size() ? condition(s.subspan(whereAt + 1)) : QString();
    if (fromAt >= s.size()) {
        // Written in one allocation: a saved result's text is a megabyte.
        QString sql = QStringLiteral("UPDATE ") + targetName(target) + QStringLiteral(" SET ");
        // 7 is the length of " WHERE " and 2 that of ", ".
        qsizetype size = sql.size() + where.size() + 7;
        for (const QString &a : assigns)
            size += a.size() + 2;
        sql.reserve(size);
        for (qsizetype k = 0; k < assigns.size(); ++k) {
            if (k > 0) sql += QStringLiteral(", ");
            sql += assigns[k];
        }
        if (!where.isEmpty()) {
            sql += QStringLiteral(" WHERE ");
            sql += where;
        }
        return sql;
    }
    const TokenSpan from = s.subspan(fromAt + 1, whereAt - fromAt - 1);
    const std::vector<Source> sources = sourcesOf(from);
    const int t = findTarget(sources, target);
    if (t < 0) {
        return QStringLiteral("UPDATE ") + targetName(target) + QStringLiteral(" SET ") +
               assigns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + condition(from) +
               (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    }
    const Source &tgt = sources[std::size_t(t)];
    // The alias may belong to a parenthesised query, which has no table to write to.
    if (tgt.table->type != TokenType::Name) syntaxError(target.text);
    const QString table = name(*tgt.table);
    bool allInner = true;
    for (const Source &src : sources)
        allInner = allInner && src.inner;
    QString sql = QStringLiteral("UPDATE ") + table;
    if (allInner) {
        // SQLite joins the target through WHERE: the other sources stay in
        // FROM and every ON condition joins the WHERE.
        if (!tgt.alias.isEmpty())
            sql += QStringLiteral(" AS ") + name(nameToken(tgt.alias, true));
        else if (storesUnderLongerName(*tgt.table))
            sql += QStringLiteral(" AS ") + exposedName(*tgt.table);
        sql += QStringLiteral(" SET ") + assigns.join(QStringLiteral(", "));
        QStringList others, conditions;
        // In outline, `UPDATE d SET x = 1 FROM tbA d JOIN tbB b ON b.id = d.id WHERE b.k = 2`
        // becomes `UPDATE tbA AS d SET x = 1 FROM tbB b WHERE (b.id = d.id) AND (b.k = 2)`. Moving
        // an ON this way is right for inner joins only: under an outer join it would drop the
        // unmatched rows.
        for (std::size_t k = 0; k < sources.size(); ++k) {
            if (!sources[k].on.empty())
                conditions << QLatin1Char('(') + condition(sources[k].on) + QLatin1Char(')');
            if (int(k) != t)
                others << expression(from.subspan(sources[k].begin, sources[k].end - sources[k].begin));
        }
        if (!where.isEmpty()) conditions << QLatin1Char('(') + where + QLatin1Char(')');
        if (!others.isEmpty()) sql += QStringLiteral(" FROM ") + others.join(QStringLiteral(", "));
        if (!conditions.isEmpty())
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        return sql;
    }
    // Outer joins: the target's rows come through the FROM under their alias
    // and are matched back by rowid.
    const QString alias = tgt.alias.isEmpty() ? tgt.table->last() : tgt.alias;
    const QString aliasName = name(nameToken(alias, true));
    QString fromText;
    // Only the target's own tokens are replaced; join words and ON conditions around it keep their
    // places.
    if (tgt.begin > 0) fromText += condition(from.subspan(0, tgt.begin)) + QLatin1Char(' ');
    // (PostgreSQL's row address is ctid.)
    const QString rowid = postgres() ? QStringLiteral("ctid") : QStringLiteral("rowid");
    fromText += QStringLiteral("(SELECT %1 AS rad_rowid, * FROM %2) AS %3").arg(rowid, table, aliasName);
    if (tgt.end < from.size()) fromText += QLatin1Char(' ') + condition(from.subspan(tgt.end));
    // Where the outer join found no target row, rad_rowid is NULL and equals nothing, so that
    // joined row updates nothing.
    sql += QStringLiteral(" AS rad_target SET ") + assigns.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM ") + fromText +
           QStringLiteral(" WHERE rad_target.%1 = %2.rad_rowid").arg(rowid, aliasName);
    // Without the parentheses an OR in the condition would escape the rowid match.
    if (!where.isEmpty()) sql += QStringLiteral(" AND (") + where + QLatin1Char(')');
    return sql;
}

// The first FROM is optional and only introduces the target; a second one, directly after the
// target, opens the join.
QString SqlWriter::remove(TokenSpan s)
{
    std::size_t i = 0;
    if (i < s.size() && s[i].is("FROM")) ++i;
    if (i >= s.size() || s[i].type != TokenType::Name)
        syntaxError(i < s.size() ? s[i].text : QStringLiteral("DELETE"));
    const Token &target = s[i++];
    const detail::Nested nested(queryDepth_);
    const std::size_t fromAt = (i < s.size() && s[i].is("FROM")) ? i : s.size();
    const std::size_t whereAt = findWord(s, i, "WHERE");
    // Without a join, only WHERE or the end may follow the target.
    if (fromAt == s.size() && whereAt != i && i < s.size()) syntaxError(s[i].text);
    const TokenSpan fromTokens =
        fromAt < s.size() ? s.subspan(fromAt + 1, whereAt - fromAt - 1) : TokenSpan();
    const Scope scope(*this, fromTokens, fromAt < s.size() ? nullptr : &target);
    const QString where = whereAt < s.size() ? condition(s.subspan(whereAt + 1)) : QString();
    if (fromAt == s.size())
        return QStringLiteral("DELETE FROM ") + targetName(target) +
               (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    const TokenSpan from = s.subspan(fromAt + 1, whereAt - fromAt - 1);
    const std::vector<Source> sources = sourcesOf(from);
    const int t = findTarget(sources, target);
    if (t < 0 || sources[std::size_t(t)].table->type != TokenType::Name) syntaxError(target.text);
    const Source &tgt = sources[std::size_t(t)];
    const QString table = name(*tgt.table);
    // Each joined table has its own rowid, so the one selected must be qualified.
    const QString ref = tgt.alias.isEmpty() ? exposedName(*tgt.table) : name(nameToken(tgt.alias, true));
    const QString rowid = postgres() ? QStringLiteral("ctid") : QStringLiteral("rowid");
    // The join stays whole in the subquery, so inner and outer joins share this form. IN deletes a
    // row once however many joined rows it matches.
    return QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %3.%2 FROM %4%5)")
        .arg(table, rowid, ref, condition(from),
             where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
}

} // namespace server::dialect
