// The tables a query names, so that a column written in it can be placed in
// its table and typed from the catalog: a text column under the server's
// collation can be searched through its index, and texts joined as texts.
// Whatever cannot be placed for certain (a temporary table, a column two
// tables share, a derived column built by an expression) stays unknown, and
// its translation takes the general path.
#include "server/dialect/writer_support.h"

#include "server/dialect/dialect.h"

namespace server::dialect {

using namespace detail;

namespace {

const Catalog::Columns *tableColumns(const Catalog *catalog, const Token &t)
{
    if (!catalog) return nullptr;
    const QStringList &p = t.parts;
    const QString &table = p.back();
    if (table.startsWith(QLatin1Char('#'))) return nullptr;
    QString database;
    if (p.size() >= 3) {
        database = canonicalDatabase(p[p.size() - 3]);
        if (database.isEmpty()) return nullptr;
    } else if (p.size() == 2 && p[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0) {
        return nullptr; // a schema SQLite would read as a database
    }
    return catalog->table(database, table);
}

std::optional<ColumnKind> find(const Catalog::Columns &columns, const QString &name)
{
    for (const auto &[column, kind] : columns)
        if (column.compare(name, Qt::CaseInsensitive) == 0) return kind;
    return std::nullopt;
}

} // namespace

SqlWriter::Scope::Scope(SqlWriter &writer, TokenSpan from) : writer_(writer)
{
    std::vector<Named> level;
    for (const Source &source : sourcesOf(from)) {
        const Token &t = *source.table;
        Named named;
        named.name = source.alias;
        if (t.type == TokenType::Group && startsQuery(t.children)) {
            // Rendered here, where only the outer queries are in scope, and
            // kept for the FROM clause's own rendering.
            const bool wanted = std::exchange(writer.wantColumns_, true);
            Select inner = writer.select(t.children);
            writer.wantColumns_ = wanted;
            auto &kept = writer.derived_[&t];
            kept = std::move(inner);
            named.columns = kept.columns ? &*kept.columns : nullptr;
        } else if (t.type == TokenType::Name) {
            const bool function =
                source.end > source.begin + 1 && from[source.begin + 1].type == TokenType::Group;
            if (named.name.isEmpty()) named.name = t.last();
            named.columns = function ? nullptr : tableColumns(writer.ctx_.catalog, t);
        }
        level.push_back(std::move(named));
    }
    writer.scopes_.push_back(std::move(level));
}

ColumnKind SqlWriter::columnKind(const Token &t) const
{
    if (scopes_.empty() || t.type != TokenType::Name) return ColumnKind::Unknown;
    const QStringList &p = t.parts;
    if (p.size() == 2) {
        for (auto level = scopes_.rbegin(); level != scopes_.rend(); ++level)
            for (const Named &named : *level)
                if (named.name.compare(p[0], Qt::CaseInsensitive) == 0)
                    return named.columns ? find(*named.columns, p[1]).value_or(ColumnKind::Unknown)
                                         : ColumnKind::Unknown;
        return ColumnKind::Unknown;
    }
    if (p.size() != 1) return ColumnKind::Unknown;
    // An unqualified column: the one table of the innermost query having it.
    for (auto level = scopes_.rbegin(); level != scopes_.rend(); ++level) {
        std::optional<ColumnKind> found;
        for (const Named &named : *level) {
            if (!named.columns) return ColumnKind::Unknown;
            if (const auto kind = find(*named.columns, p[0])) {
                if (found) return ColumnKind::Unknown; // two tables have it
                found = kind;
            }
        }
        if (found) return *found;
    }
    return ColumnKind::Unknown;
}

void SqlWriter::describeColumn(TokenSpan item, std::optional<Catalog::Columns> &columns)
{
    if (!columns) return;
    // SELECT *, t.*: every column of the tables named.
    const bool all = item.size() == 1 && item[0].isOp("*");
    const bool allOf = item.size() == 1 && item[0].type == TokenType::Name && item[0].parts.size() == 2 &&
                       item[0].parts[1] == QLatin1String("*");
    if (all || allOf) {
        for (const Named &named : scopes_.back()) {
            if (allOf && named.name.compare(item[0].parts[0], Qt::CaseInsensitive) != 0) continue;
            if (!named.columns) {
                columns.reset();
                return;
            }
            columns->insert(columns->end(), named.columns->begin(), named.columns->end());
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
    } else if (sequence(value).type == ValueType::String) {
        kind = ColumnKind::Text;
    }
    columns->emplace_back(alias, kind);
}

void SqlWriter::mergeColumns(std::optional<Catalog::Columns> &into,
                             const std::optional<Catalog::Columns> &part)
{
    // A compound's columns are named by its first part; a kind holds only
    // where every part agrees.
    if (!into) return;
    if (!part || part->size() != into->size()) {
        into.reset();
        return;
    }
    for (std::size_t k = 0; k < part->size(); ++k)
        if ((*part)[k].second != (*into)[k].second) (*into)[k].second = ColumnKind::Unknown;
}

} // namespace server::dialect
