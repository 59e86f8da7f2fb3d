// Queries: select lists with the server's alias forms, TOP as LIMIT, and
// compound queries whose parts keep their own TOP.
#include "server/dialect/writer_support.h"

#include "server/dialect/dates.h"
#include "server/dialect/dialect.h"

#include <QSet>

namespace server::dialect {

using namespace detail;

std::pair<QString, TokenSpan> detail::aliased(TokenSpan item)
{
    const auto aliasOf = [](const Token &t) { return t.type == TokenType::String ? t.text : t.last(); };
    if (item.size() >= 3 && item[1].isOp("=") &&
        (item[0].type == TokenType::String ||
         (item[0].type == TokenType::Name && item[0].parts.size() == 1 && !isKeyword(item[0]))))
        return {aliasOf(item[0]), item.subspan(2)};
    if (item.size() >= 3 && item[item.size() - 2].is("AS") &&
        (item.back().type == TokenType::String ||
         (item.back().type == TokenType::Name && item.back().parts.size() == 1)))
        return {aliasOf(item.back()), item.subspan(0, item.size() - 2)};
    if (item.size() >= 2 &&
        (item.back().type == TokenType::String ||
         (item.back().type == TokenType::Name && item.back().parts.size() == 1 && !isKeyword(item.back()))) &&
        item[item.size() - 2].type != TokenType::Operator && !item[item.size() - 2].is("CASE"))
        return {aliasOf(item.back()), item.subspan(0, item.size() - 1)};
    return {QString(), item};
}

QString SqlWriter::selectPart(TokenSpan s, Select &result, bool &hasTop, QString &orderBy, bool splitOrder)
{
    // Whether this part's columns are wanted (a derived table's), taken
    // before anything nested is rendered.
    const bool describe = std::exchange(wantColumns_, false);
    if (s.size() == 1 && s[0].type == TokenType::Group && startsQuery(s[0].children)) {
        wantColumns_ = describe;
        Select inner = select(s[0].children);
        result.columns = std::move(inner.columns);
        return QStringLiteral("SELECT * FROM (") + inner.sql +
               (postgres() ? QStringLiteral(") AS rad_part") : QStringLiteral(")"));
    }
    if (s.empty() || !s[0].is("SELECT")) syntaxError(s.empty() ? QString() : s[0].text);
    std::size_t i = 1;
    QString head = QStringLiteral("SELECT");
    if (i < s.size() && (s[i].is("DISTINCT") || s[i].is("ALL")))
        head += QLatin1Char(' ') + s[i++].text.toUpper();
    QString limit;
    bool percent = false;
    bool ties = false;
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
        if (i + 1 < s.size() && s[i].is("WITH") && s[i + 1].is("TIES")) {
            i += 2;
            ties = true;
        }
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
    // The tables named in FROM are in scope for every clause of this part.
    const std::size_t fromEnd = at[From] < s.size() ? clauseEnd(at[From]) : s.size();
    const Scope scope(*this,
                      at[From] < s.size() ? s.subspan(at[From] + 1, fromEnd - at[From] - 1) : TokenSpan());
    std::optional<Catalogue::Table> described;
    if (describe) described.emplace();
    QStringList columns;
    QStringList outputNames;                  // PostgreSQL: the names the select list gives its columns
    std::vector<const Token *> outputColumns; // the column each names when it is one as it stands
    // The statement's own fields keep the names as written; a query inside
    // another, or one making a table (SELECT ... INTO), names its columns in
    // lower case, as unquoted names elsewhere find them.
    const bool asWritten = queryDepth_ == 1 && at[Into] >= s.size();
    for (TokenSpan item : splitCommas(s.subspan(i, std::min(listEnd, s.size()) - i))) {
        if (item.empty()) syntaxError(QStringLiteral(","));
        if (describe) describeColumn(item, described);
        if (item.size() >= 3 && item[0].type == TokenType::Variable && item[1].isOp("=")) {
            result.assigned << item[0].text;
            columns << expression(item.subspan(2));
        } else if (!postgres() && item.size() >= 3 && item[1].isOp("=") &&
                   ((item[0].type == TokenType::Name && item[0].parts.size() == 1 && !isKeyword(item[0])) ||
                    item[0].type == TokenType::String)) {
            const QString alias = item[0].type == TokenType::String ? item[0].text : item[0].parts[0];
            columns << expression(item.subspan(2)) + QStringLiteral(" AS ") + quoted(alias);
        } else if (postgres()) {
            // Field names as the program reads them: the statement's own
            // columns named as written; a query inside it names its columns
            // in lower case, as its outer query's unquoted names find them.
            auto [alias, value] = aliased(item);
            const bool plain = value.size() == 1 && value[0].type == TokenType::Name &&
                               !isKeyword(value[0]) && value[0].last() != QLatin1String("*");
            if (alias.isEmpty() && plain) alias = value[0].last();
            QString text = expression(value);
            // A column worked out from the clock alone (today's date as
            // text on every row of a list) is worked out once for the
            // statement: PostgreSQL folds no call of the clock.
            if (at[From] < s.size() && detail::clockOnly(text))
                text = QStringLiteral("(SELECT %1)").arg(text);
            if (!alias.isEmpty()) {
                text += QStringLiteral(" AS ") + quoted(asWritten ? alias : alias.toLower());
                outputNames << alias;
                outputColumns.push_back(plain ? &value[0] : nullptr);
            }
            columns << text;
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
        const TokenSpan tokens = s.subspan(b, e - b);
        // FROM's only comparisons are its joins' ON conditions.
        const bool rows = c == From || c == Where || c == Having;
        return QLatin1Char(' ') + QLatin1String(keyword) + QLatin1Char(' ') +
               (rows ? condition(tokens) : expression(tokens));
    };
    const auto aggregateOfOneSource = [&] {
        if (postgres() || queryDepth_ < 2 || hasTop || at[From] >= s.size() || at[Where] >= s.size() ||
            at[GroupBy] < s.size() || at[Having] < s.size() || at[Into] < s.size())
            return false;
        const TokenSpan from = s.subspan(at[From] + 1, fromEnd - at[From] - 1);
        const std::vector<Source> sources = sourcesOf(from);
        if (sources.size() != 1 || sources.front().table->type != TokenType::Name ||
            (sources.front().begin + 1 < from.size() &&
             from[sources.front().begin + 1].type == TokenType::Group))
            return false; // a join, a derived table or a function's rows
        // A table's rows, or a view's of one query, SQLite aggregates
        // through their indexes as they are.
        const Catalogue::Table *known = scopes_.back().front().known;
        if (!known || !known->compound()) return false;
        for (TokenSpan item : splitCommas(s.subspan(i, std::min(listEnd, s.size()) - i))) {
            const TokenSpan value = aliased(item).second;
            if (value.size() != 2 || value[0].type != TokenType::Name || value[0].parts.size() != 1 ||
                value[1].type != TokenType::Group)
                return false;
            const QString name = value[0].last().toUpper();
            if (name != QLatin1String("MAX") && name != QLatin1String("MIN") &&
                name != QLatin1String("COUNT") && name != QLatin1String("SUM") &&
                name != QLatin1String("AVG"))
                return false;
        }
        return true;
    };
    if (aggregateOfOneSource()) {
        // An aggregate of a compound view's rows inside another query (a
        // request's latest verification, read for each request listed):
        // the rows are chosen first and aggregated after. SQLite aggregates
        // a view of several sections' tables by reading it whole, since it
        // takes a condition on the outer query's row into no part of it;
        // chosen in a query of their own, each part reads its rows by the
        // condition through its own indexes. The rows aggregated, and so the
        // answer, are the same.
        const TokenSpan from = s.subspan(at[From] + 1, fromEnd - at[From] - 1);
        const Source source = sourcesOf(from).front();
        const QString alias = source.alias.isEmpty() ? source.table->last() : source.alias;
        core += QStringLiteral(" FROM (SELECT *") + clause(From, "FROM", 1) + clause(Where, "WHERE", 1) +
                QStringLiteral(" LIMIT -1) ") + quoted(alias);
    } else {
        core += clause(From, "FROM", 1);
        core += clause(Where, "WHERE", 1);
    }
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
            bool descending = false;
            if (term.size() > 1 && (term.back().is("ASC") || term.back().is("DESC"))) {
                direction = QLatin1Char(' ') + term.back().text;
                descending = term.back().is("DESC");
                term = term.subspan(0, term.size() - 1);
            }
            QString text;
            const bool bare = term.size() == 1 && term[0].type == TokenType::Name &&
                              term[0].parts.size() == 1 && !isKeyword(term[0]);
            qsizetype named = -1;
            if (postgres() && bare)
                for (qsizetype k = 0; k < outputNames.size() && named < 0; ++k)
                    if (outputNames[k].compare(term[0].last(), Qt::CaseInsensitive) == 0) named = k;
            // NULL sorts first on the server and last on PostgreSQL, and
            // the indexes the schema makes keep the server's order. A
            // table's key holds no NULL, but its index keeps PostgreSQL's
            // own order of them: written the server's way, a list in the
            // key's order could not be read through it, and the whole table
            // was sorted for the list's first rows. So the key, as the first
            // order of a query's own rows, is written PostgreSQL's way; an
            // order after another stays the server's, as the indexes that
            // hold the key after other columns keep it.
            const Token *column = named >= 0                                            ? outputColumns[named]
                                  : term.size() == 1 && term[0].type == TokenType::Name ? &term[0]
                                                                                        : nullptr;
            const bool key = postgres() && terms.isEmpty() && !splitOrder && column && at[From] < s.size() &&
                             keyNeverNull(*column, s.subspan(at[From] + 1, fromEnd - at[From] - 1));
            if (postgres() && !key)
                direction += descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
            if (named >= 0) {
                // A column of the select list, by the name it was given there.
                const QString &n = outputNames[named];
                text = quoted(asWritten ? n : n.toLower());
            } else {
                text = expression(term);
            }
            // Columns a derived table computes carry no collation: names sort
            // as the server sorts them, without regard to case. A table's own
            // text column keeps its collation through it, and a bare column
            // lets SQLite take a compound's order from its parts' indexes. So
            // does a date-time, whose one stored form sorts alike either way:
            // under the collation, the newest requests of a section were
            // sorted from all of them rather than read newest first.
            // (PostgreSQL keeps a text's collation through a derived table.)
            if (!postgres() && fromDerived && term.size() == 1 && term[0].type == TokenType::Name &&
                !isKeyword(term[0])) {
                const ColumnKind kind = columnKind(term[0]);
                if (kind != ColumnKind::Collated && kind != ColumnKind::DateTime)
                    text += QStringLiteral(" COLLATE RADCI");
            }
            terms << text + direction;
        }
        orderBy = terms.join(QStringLiteral(", "));
    }
    if (describe) result.columns = std::move(described);
    QString text = core;
    if (!orderBy.isEmpty() && !splitOrder) text += QStringLiteral(" ORDER BY ") + orderBy;
    if (hasTop) {
        if (percent)
            limit = QStringLiteral("(SELECT (COUNT(*) * %1 + 99) / 100 FROM (%2)%3)")
                        .arg(limit, core, postgres() ? QStringLiteral(" AS rad_all") : QString());
        if (postgres() && ties) {
            // Rows tied with the last one come too, as on the server.
            if (orderBy.isEmpty() || splitOrder)
                throw platform::DbError(kNotOnPostgreSQL,
                                        QStringLiteral("TOP WITH TIES without its own ORDER BY is not "
                                                       "supported on the PostgreSQL server."));
            text += QStringLiteral(" FETCH FIRST (%1) ROWS WITH TIES").arg(limit);
        } else {
            text += QStringLiteral(" LIMIT ") + limit;
        }
    }
    return text;
}

SqlWriter::Select SqlWriter::select(TokenSpan s)
{
    const bool describe = std::exchange(wantColumns_, false);
    const bool derivedTable = std::exchange(derivedTable_, false);
    const Nested depth(queryDepth_);
    // A query's own columns are values; its conditions say so themselves,
    // and a NOT around the query is none of theirs.
    const QScopedValueRollback<bool> values(condition_, false);
    const QScopedValueRollback<int> negation(negated_, 0);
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
    // The statement's own rows, or a table of its FROM clause (not a query
    // a condition or a column of each row runs).
    if (parts.size() == 1 && postgres() && ((queryDepth_ == 1 && !describe) || derivedTable)) {
        if (std::optional<QString> each = topOfEachPart(parts[0], result, describe, queryDepth_ == 1)) {
            result.sql = std::move(*each);
            return result;
        }
    }
    if (parts.size() == 1) {
        bool hasTop = false;
        QString orderBy;
        wantColumns_ = describe;
        result.sql = selectPart(parts[0], result, hasTop, orderBy, false);
        return result;
    }
    QString sql;
    QString finalOrder;
    std::optional<Catalogue::Table> columns;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const bool last = p + 1 == parts.size();
        bool hasTop = false;
        QString orderBy;
        wantColumns_ = describe;
        QString text = selectPart(parts[p], result, hasTop, orderBy, last);
        if (describe) {
            if (p == 0)
                columns = result.columns;
            else
                mergeColumns(columns, result.columns);
        }
        // SQLite applies LIMIT and ORDER BY to the whole compound: a part with
        // its own TOP becomes a derived table.
        if (hasTop || (!last && !orderBy.isEmpty()))
            text = QStringLiteral("SELECT * FROM (") + text +
                   (postgres() ? QStringLiteral(") AS rad_part") : QStringLiteral(")"));
        if (last) finalOrder = orderBy;
        if (p > 0) sql += QLatin1Char(' ') + joins[qsizetype(p - 1)] + QLatin1Char(' ');
        sql += text;
    }
    if (!finalOrder.isEmpty()) sql += QStringLiteral(" ORDER BY ") + finalOrder;
    result.sql = sql;
    result.columns = std::move(columns);
    return result;
}

} // namespace server::dialect
