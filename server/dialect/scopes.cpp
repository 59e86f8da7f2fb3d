// The tables a query names, and the catalogue's kind of each column it reads.
#include "server/dialect/writer_support.h"

#include "server/dialect/dialect.h"

namespace server::dialect {

using namespace detail;

SqlWriter::Scope::Scope(SqlWriter &writer, TokenSpan from, const Token *target) : writer_(writer)
{
    std::vector<ScopeTable> tables;
    const Catalogue *catalogue = writer.ctx_.catalogue;
    auto add = [&](const Token &table, const QString &alias, bool isFunction) {
        ScopeTable t;
        t.alias = alias;
        if (table.type == TokenType::Name) {
            t.name = table.last();
            if (catalogue && !isFunction) {
                const auto n = table.parts.size();
                QString database;
                bool ours = true;
                if (n >= 3) {
                    database = canonicalDatabase(table.parts[n - 3]);
                    ours = !database.isEmpty();
                }
                if (ours) t.known = catalogue->table(database, t.name);
            }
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

ValueType SqlWriter::columnType(const Token &column) const
{
    if (!ctx_.catalogue || column.type != TokenType::Name) return ValueType::Unknown;
    const auto typeOf = [&](const ScopeTable &t) -> std::optional<ColumnKind> {
        if (!t.known) return std::nullopt;
        auto it = t.known->columns.constFind(column.last().toLower());
        if (it == t.known->columns.constEnd()) return std::nullopt;
        return *it;
    };
    const auto valueType = [](ColumnKind kind) {
        switch (kind) {
        case ColumnKind::DateTime:
            return ValueType::DateTime;
        case ColumnKind::Money:
            return ValueType::Money;
        case ColumnKind::Other:
            break;
        }
        return ValueType::Unknown;
    };
    const auto n = column.parts.size();
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        if (n >= 2) {
            // A.Column or Table.Column: the table of that alias or name.
            const QString &qualifier = column.parts[n - 2];
            for (const ScopeTable &t : *scope) {
                const bool named = t.alias.isEmpty() ? t.name.compare(qualifier, Qt::CaseInsensitive) == 0
                                                     : t.alias.compare(qualifier, Qt::CaseInsensitive) == 0;
                if (named) return valueType(typeOf(t).value_or(ColumnKind::Other));
            }
            continue;
        }
        // An unqualified column belongs to the one table of the nearest query
        // that has it; a table of unknown columns there may be the one.
        std::optional<ColumnKind> found;
        bool unknownTable = false;
        for (const ScopeTable &t : *scope) {
            if (!t.known) {
                unknownTable = true;
                continue;
            }
            if (const auto kind = typeOf(t)) {
                if (found && *found != *kind) return ValueType::Unknown;
                found = kind;
            }
        }
        if (found) return valueType(*found);
        if (unknownTable) return ValueType::Unknown;
    }
    return ValueType::Unknown;
}

} // namespace server::dialect
