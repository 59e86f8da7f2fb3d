// A statement's first rows in an order, read from a view of several queries
// put together by UNION ALL (the requests of every section), on PostgreSQL.
//
// PostgreSQL plans each query of such a view that joins two tables (a
// section's requests and their results) as a query of its own, with no
// order asked of its rows: it plans to read every row of it, and the
// statement's ORDER BY ... LIMIT then sorts the whole section for a page of
// a hundred. Written in the view's place, each query is planned with the
// statement's filters, order and limit at the level of its join: the newest
// requests of a section are read newest first through its index, and the
// reading stops once the page holds its rows. The statement's first rows
// are the first rows of the statement over each query, put together and
// ordered again:
//
//     SELECT TOP 100 * FROM (SELECT ... FROM View A WHERE f) x WHERE g ORDER BY k DESC
//  -> SELECT * FROM ((SELECT * FROM (SELECT ... FROM (query 1) A WHERE f) x WHERE g
//                     ORDER BY k DESC LIMIT 100) UNION ALL (... query 2 ...) ...) AS rad_top
//     ORDER BY k DESC LIMIT 100
//
// That holds when each row of the statement comes of one row of the view,
// and no more: the view is the first table of the FROM clause, the others
// joined to it by inner or left joins (the view known by an alias or by its
// own name), or of a derived table there that only filters rows and works
// out columns, with nothing aggregated, grouped or made distinct on the way
// and no TOP but the statement's own. The order must name columns of the
// statement's rows, which the rows put together are ordered by again. Rows
// alike in the order may come in another order among themselves: the
// server promises no order of them either.
#include "server/dialect/writer_support.h"

namespace server::dialect {

using namespace detail;

namespace {

// The clauses of one query (not a compound one), at its own level.
struct QueryShape {
    TokenSpan list, from, orderBy;
    const Token *top = nullptr; // the number after TOP
    bool other = false;         // DISTINCT, PERCENT, WITH TIES, INTO, GROUP BY, HAVING, OPTION
};

QueryShape shapeOf(TokenSpan s)
{
    QueryShape q;
    if (s.empty() || !s[0].is("SELECT")) {
        q.other = true;
        return q;
    }
    std::size_t i = 1;
    if (i < s.size() && s[i].is("DISTINCT")) q.other = true;
    if (i < s.size() && s[i].is("ALL")) ++i;
    if (i + 1 < s.size() && s[i].is("TOP")) {
        q.top = &s[i + 1];
        i += 2;
        if (q.top->type != TokenType::Number) q.other = true;
        if (i < s.size() && (s[i].is("PERCENT") || s[i].is("WITH"))) q.other = true;
    }
    std::size_t from = s.size(), where = s.size(), order = s.size();
    for (std::size_t k = i; k < s.size(); ++k) {
        const Token &t = s[k];
        if (t.is("INTO") || t.is("HAVING") || t.is("OPTION") || t.is("UNION") || t.is("EXCEPT") ||
            t.is("INTERSECT") || (t.is("GROUP") && k + 1 < s.size() && s[k + 1].is("BY")))
            q.other = true;
        else if (t.is("FROM") && from == s.size())
            from = k;
        else if (t.is("WHERE") && where == s.size())
            where = k;
        else if (t.is("ORDER") && k + 1 < s.size() && s[k + 1].is("BY"))
            order = k;
    }
    if (from == s.size() || where < from || order < from) {
        q.other = true;
        return q;
    }
    q.list = s.subspan(i, from - i);
    const std::size_t fromEnd = std::min(where, order);
    q.from = s.subspan(from + 1, fromEnd - from - 1);
    if (order < s.size()) q.orderBy = s.subspan(order + 2);
    return q;
}

bool isAggregate(const Token &t)
{
    return inSet(t, {"COUNT", "COUNT_BIG", "SUM", "AVG", "MIN", "MAX", "STDEV", "STDEVP", "VAR", "VARP",
                     "STRING_AGG", "CHECKSUM_AGG", "GROUPING"});
}

// Whether an expression aggregates rows or reads a window of them (outside
// queries of its own).
bool aggregates(TokenSpan s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const Token &t = s[i];
        if (t.is("OVER")) return true;
        if (isAggregate(t) && i + 1 < s.size() && s[i + 1].type == TokenType::Group) return true;
        if (t.type == TokenType::Group && !startsQuery(t.children) && aggregates(t.children)) return true;
    }
    return false;
}

// The view of several queries each row of the query `s` comes of one row
// of, and that view's catalogue entry; null when there is none.
const Token *viewOfRows(const Catalogue *catalogue, TokenSpan s, const Catalogue::Table *&view,
                        bool outermost)
{
    const QueryShape q = shapeOf(s);
    if (q.other || (!outermost && (q.top || !q.orderBy.empty())) || aggregates(q.list)) return nullptr;
    const std::vector<Source> sources = sourcesOf(q.from);
    if (sources.empty()) return nullptr;
    for (const Source &src : sources)
        if (src.join.contains(QLatin1String("RIGHT")) || src.join.contains(QLatin1String("FULL")))
            return nullptr;
    const Source &first = sources.front();
    if (first.end != first.begin + 1 + (first.alias.isEmpty() ? 0 : 1) &&
        !(first.end == first.begin + 3 && q.from[first.begin + 1].is("AS")))
        return nullptr; // a function's rows
    if (first.table->type == TokenType::Group && startsQuery(first.table->children))
        return viewOfRows(catalogue, first.table->children, view, false);
    if (first.table->type != TokenType::Name) return nullptr;
    view = knownTable(catalogue, *first.table);
    return view && !view->parts().empty() ? first.table : nullptr;
}

} // namespace

std::optional<QString> SqlWriter::topOfEachPart(TokenSpan s, Select &result, bool describe, bool asWritten)
{
    const QueryShape q = shapeOf(s);
    if (!q.top || q.orderBy.empty()) return std::nullopt;
    const Catalogue::Table *view = nullptr;
    const Token *viewName = viewOfRows(ctx_.catalogue, s, view, true);
    if (!viewName) return std::nullopt;

    // The order again, by the names the statement's rows have: those of
    // its select list, or, for every column of its one table, the table's
    // own (in lower case, as a derived table and a view name theirs here).
    const std::vector<TokenSpan> items = splitCommas(q.list);
    for (TokenSpan item : items)
        if (item.empty() || item[0].type == TokenType::Variable) return std::nullopt; // SELECT @v = ...
    const bool everyColumn =
        items.size() == 1 && items[0].size() == 1 && items[0][0].isOp("*") && sourcesOf(q.from).size() == 1;
    QStringList terms;
    for (TokenSpan term : splitCommas(q.orderBy)) {
        QString direction = QStringLiteral(" NULLS FIRST");
        if (term.size() == 2 && (term[1].is("ASC") || term[1].is("DESC"))) {
            if (term[1].is("DESC")) direction = QStringLiteral(" DESC NULLS LAST");
            term = term.subspan(0, 1);
        }
        if (term.size() != 1 || term[0].type != TokenType::Name || term[0].parts.size() > 2 ||
            isKeyword(term[0]))
            return std::nullopt;
        const Token &key = term[0];
        QString named;
        if (everyColumn) {
            named = key.last().toLower();
        } else {
            for (TokenSpan item : items) {
                auto [alias, value] = aliased(item);
                const bool plain =
                    value.size() == 1 && value[0].type == TokenType::Name && !isKeyword(value[0]);
                if (alias.isEmpty() && plain) alias = value[0].last();
                const bool same =
                    alias.compare(key.last(), Qt::CaseInsensitive) == 0 &&
                    (key.parts.size() == 1 ||
                     (plain && value[0].parts.join(QLatin1Char('.'))
                                       .compare(key.parts.join(QLatin1Char('.')), Qt::CaseInsensitive) == 0));
                if (!same) continue;
                if (!named.isEmpty()) return std::nullopt; // two columns of the name
                named = alias;
            }
        }
        if (named.isEmpty()) return std::nullopt;
        terms << quoted(asWritten ? named : named.toLower()) + direction;
    }

    QStringList columns;
    for (const Catalogue::Column &c : view->columns())
        columns << quoted(c.name.toLower());
    // A table of the FROM clause written so meanwhile (a section's first
    // rows joined to these) puts back the view of the statement around it.
    struct InPlace {
        SqlWriter &w;
        const Token *view;
        QString sql;
        ~InPlace()
        {
            w.partView_ = view;
            w.partSql_ = sql;
        }
    } outer{*this, partView_, partSql_};
    QStringList each;
    for (const QString &part : view->parts()) {
        partView_ = viewName;
        partSql_ = QStringLiteral("(SELECT * FROM (%1) AS rad_part(%2))")
                       .arg(part, columns.join(QStringLiteral(", ")));
        Select written;
        bool hasTop = false;
        QString orderBy;
        // The columns of the first, as the rows put together have them.
        wantColumns_ = describe && each.isEmpty();
        each << QLatin1Char('(') + selectPart(s, written, hasTop, orderBy, false) + QLatin1Char(')');
        if (describe && each.size() == 1) result.columns = std::move(written.columns);
    }
    return QStringLiteral("SELECT * FROM (%1) AS rad_top ORDER BY %2 LIMIT %3")
        .arg(each.join(QStringLiteral(" UNION ALL ")), terms.join(QStringLiteral(", ")), q.top->text);
}

} // namespace server::dialect
