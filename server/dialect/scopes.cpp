// The tables a query names, so that a column written in it can be placed in
// its table and given the catalogue's kind: a date or money column follows
// the rules of its type, a text column under the server's collation can be
// searched through its index and joined as a text. Whatever cannot be placed
// for certain (a temporary table, a column of a table the catalogue does not
// know, a derived column built by an expression) stays unknown, and its
// translation takes the general path.
#include "server/dialect/writer_support.h"

#include "server/dialect/dialect.h"

namespace server::dialect {

using namespace detail;

const Catalogue::Table *detail::knownTable(const Catalogue *catalogue, const Token &table)
{
    if (!catalogue) return nullptr;
    const QStringList &p = table.parts;
    if (p.back().startsWith(QLatin1Char('#'))) return nullptr;
    QString database;
    if (p.size() >= 3) {
        database = canonicalDatabase(p[p.size() - 3]);
        if (database.isEmpty()) return nullptr;
    } else if (p.size() == 2 && p[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0) {
        return nullptr; // a schema SQLite would read as a database
    }
    return catalogue->table(database, p.back());
}

SqlWriter::Scope::Scope(SqlWriter &writer, TokenSpan from, const Token *target) : writer_(writer)
{
    std::vector<ScopeTable> tables;
    const Catalogue *catalogue = writer.ctx_.catalogue;
    auto add = [&](const Token &table, const QString &alias, bool isFunction) {
        ScopeTable t;
        t.alias = alias;
        if (table.type == TokenType::Group && startsQuery(table.children)) {
            // A derived table, rendered here where only the outer queries
            // are in scope, and kept for the FROM clause's own rendering.
            const bool wanted = std::exchange(writer.wantColumns_, true);
            writer.derivedTable_ = true;
            Select inner = writer.select(table.children);
            writer.wantColumns_ = wanted;
            Select &kept = writer.derived_[&table];
            kept = std::move(inner);
            t.known = kept.columns ? &*kept.columns : nullptr;
        } else if (table.type == TokenType::Name) {
            t.name = table.last();
            if (!isFunction) t.known = knownTable(catalogue, table);
        }
        tables.push_back(std::move(t));
    };
    if (target) add(*target, QString(), false);
    for (const Source &src : sourcesOf(from)) {
        const bool isFunction = src.end > src.begin + 1 && from[src.begin + 1].type == TokenType::Group;
        add(*src.table, src.alias, isFunction);
    }
    writer_.scopes_.push_back(std::move(tables));
}

SqlWriter::Scope::~Scope()
{
    writer_.scopes_.pop_back();
}

const Catalogue::Table *SqlWriter::tableOf(const Token &column) const
{
    if (column.type != TokenType::Name) return nullptr;
    const auto having = [&](const ScopeTable &t) -> const Catalogue::Table * {
        return t.known && t.known->kind(column.last()) ? t.known : nullptr;
    };
    const auto n = column.parts.size();
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        if (n >= 2) {
            // A.Column or Table.Column: the table of that alias or name.
            const QString &qualifier = column.parts[n - 2];
            for (const ScopeTable &t : *scope) {
                const bool named = t.alias.isEmpty() ? t.name.compare(qualifier, Qt::CaseInsensitive) == 0
                                                     : t.alias.compare(qualifier, Qt::CaseInsensitive) == 0;
                if (named) return having(t);
            }
            continue;
        }
        // An unqualified column belongs to the one table of the nearest query
        // that has it (two having it: not placed); a table of unknown columns
        // there may be the one.
        const Catalogue::Table *found = nullptr;
        bool unknownTable = false;
        for (const ScopeTable &t : *scope) {
            if (!t.known) {
                unknownTable = true;
                continue;
            }
            if (const Catalogue::Table *table = having(t)) {
                if (found) return nullptr;
                found = table;
            }
        }
        if (found) return found;
        if (unknownTable) return nullptr;
    }
    return nullptr;
}

ColumnKind SqlWriter::columnKind(const Token &column) const
{
    const Catalogue::Table *table = tableOf(column);
    return table ? table->kind(column.last()).value_or(ColumnKind::Unknown) : ColumnKind::Unknown;
}

bool SqlWriter::keyNeverNull(const Token &column, TokenSpan from) const
{
    if (column.type != TokenType::Name || isKeyword(column) || scopes_.empty()) return false;
    const std::vector<Source> sources = sourcesOf(from);
    const std::vector<ScopeTable> &tables = scopes_.back();
    if (sources.empty() || sources.size() != tables.size()) return false;
    for (const Source &src : sources)
        if (src.join.contains(QLatin1String("RIGHT")) || src.join.contains(QLatin1String("FULL")))
            return false;
    const auto n = column.parts.size();
    std::optional<std::size_t> at;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const ScopeTable &t = tables[k];
        if (n >= 2) {
            const QString &qualifier = column.parts[n - 2];
            if ((t.alias.isEmpty() ? t.name : t.alias).compare(qualifier, Qt::CaseInsensitive) == 0) {
                at = k;
                break;
            }
        } else if (!t.known) {
            return false; // a table of unknown columns may be the one
        } else if (t.known->kind(column.last())) {
            if (at) return false; // two tables have it
            at = k;
        }
    }
    if (!at || !tables[*at].known || !tables[*at].known->leadsKey(column.last())) return false;
    const Source &src = sources[*at];
    return *at == 0 || (src.inner && !src.join.contains(QLatin1String("OUTER")));
}

void SqlWriter::describeColumn(TokenSpan item, std::optional<Catalogue::Table> &columns)
{
    if (!columns) return;
    // SELECT *, t.*: every column of the tables named.
    const bool all = item.size() == 1 && item[0].isOp("*");
    const bool allOf = item.size() == 1 && item[0].type == TokenType::Name && item[0].parts.size() == 2 &&
                       item[0].parts[1] == QLatin1String("*");
    if (all || allOf) {
        for (const ScopeTable &t : scopes_.back()) {
            const QString &name = t.alias.isEmpty() ? t.name : t.alias;
            if (allOf && name.compare(item[0].parts[0], Qt::CaseInsensitive) != 0) continue;
            if (!t.known) {
                columns.reset();
                return;
            }
            for (const Catalogue::Column &c : t.known->columns())
                columns->add(c.name, c.kind);
        }
        return;
    }
    QString alias;
    TokenSpan value = item;
    const auto aliasOf = [](const Token &t) { return t.type == TokenType::String ? t.text : t.last(); };
    if (item.size() >= 3 && item[1].isOp("=") &&
        (item[0].type == TokenType::String || (item[0].type == TokenType::Name && !isKeyword(item[0])))) {
        alias = aliasOf(item[0]);
        value = item.subspan(2);
    } else if (item.size() >= 3 && item[item.size() - 2].is("AS")) {
        alias = aliasOf(item.back());
        value = item.subspan(0, item.size() - 2);
    } else if (item.size() >= 2 &&
               (item.back().type == TokenType::String ||
                (item.back().type == TokenType::Name && !isKeyword(item.back()))) &&
               item[item.size() - 2].type != TokenType::Operator) {
        alias = aliasOf(item.back());
        value = item.subspan(0, item.size() - 1);
    }
    ColumnKind kind = ColumnKind::Unknown;
    if (value.size() == 1 && value[0].type == TokenType::Name && !isKeyword(value[0])) {
        if (alias.isEmpty()) alias = value[0].last();
        kind = columnKind(value[0]);
    } else {
        // A computed column: a text, a date-time or an amount by what it makes.
        switch (sequence(value).type) {
        case ValueType::String:
            kind = ColumnKind::Text;
            break;
        case ValueType::DateTime:
            kind = ColumnKind::DateTime;
            break;
        case ValueType::Money:
            kind = ColumnKind::Money;
            break;
        default:
            break;
        }
    }
    columns->add(alias, kind);
}

void SqlWriter::mergeColumns(std::optional<Catalogue::Table> &into,
                             const std::optional<Catalogue::Table> &part)
{
    // A compound's columns are named by its first part; a kind holds only
    // where every part agrees.
    if (!into) return;
    if (!part || part->columns().size() != into->columns().size()) {
        into.reset();
        return;
    }
    Catalogue::Table merged;
    for (std::size_t k = 0; k < part->columns().size(); ++k) {
        const Catalogue::Column &mine = into->columns()[k];
        merged.add(mine.name, part->columns()[k].kind == mine.kind ? mine.kind : ColumnKind::Unknown);
    }
    into = std::move(merged);
}

} // namespace server::dialect
