#pragma once
// Rewrites T-SQL clauses, expressions and queries into SQLite text.

#include "server/dialect/catalog.h"
#include "server/dialect/tokenizer.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <span>
#include <unordered_map>

namespace server::dialect {

using TokenSpan = std::span<const Token>;

// What a statement's SQL refers to: the server databases to attach and the
// @variables to bind.
struct RewriteContext {
    QStringList databases;
    QStringList parameters;
    // The server's tables, when the translation knows them (CatalogInUse).
    const Catalog *catalog = CatalogInUse::current();
    void addDatabase(const QString &name)
    {
        if (!databases.contains(name)) databases << name;
    }
    void addParameter(const QString &name)
    {
        if (!parameters.contains(name, Qt::CaseInsensitive)) parameters << name;
    }
};

enum class ValueType { Unknown, String, Number, DateTime, Null };

class SqlWriter {
public:
    explicit SqlWriter(RewriteContext &context) : ctx_(context) {}

    // A run of clauses and expressions (a WHERE condition, a VALUES list...).
    QString expression(TokenSpan tokens);

    struct Select {
        QString sql;
        QStringList assigned; // SELECT @a = x, @b = y: the variables, in order
        QString intoTable;    // SELECT ... INTO t: the rendered table
        // Of a derived table: its columns' names and kinds, when all are known.
        std::optional<Catalog::Columns> columns;
    };
    // A query, possibly compound (UNION), with TOP, aliases and hints.
    Select select(TokenSpan tokens);

    QString insert(TokenSpan tokens); // from INSERT
    QString update(TokenSpan tokens); // from UPDATE
    QString remove(TokenSpan tokens); // from DELETE

    // A name as SQLite reads it: DB..obj as CANONICAL.obj, dbo.obj as obj,
    // [x] and "x" quoted.
    QString name(const Token &token, bool function = false);

private:
    struct Item;
    RewriteContext &ctx_;

    std::vector<Item> items(TokenSpan tokens);
    Item sequence(TokenSpan tokens);
    Item call(const Token &name, const Token &group);
    Item convert(TokenSpan type, const Item &value, const QString &style);
    QString selectPart(TokenSpan tokens, Select &result, bool &hasTop, QString &orderBy, bool splitOrder);
    QString fromClause(TokenSpan tokens);

    // The tables each query level names (innermost last), so that a column
    // can be placed and typed; derived tables are rendered once, when their
    // query's scope is read.
    struct Named {
        QString name;                              // the alias, else the table's own name
        const Catalog::Columns *columns = nullptr; // nullptr: not known
    };
    class Scope;
    std::vector<std::vector<Named>> scopes_;
    std::unordered_map<const Token *, Select> derived_;
    bool wantColumns_ = false;
    ColumnKind columnKind(const Token &column) const;
    void describeColumn(TokenSpan item, std::optional<Catalog::Columns> &columns);
    static void mergeColumns(std::optional<Catalog::Columns> &into,
                             const std::optional<Catalog::Columns> &part);
    // Searches written so that a column's index serves them (searches.cpp).
    static bool likeRange(std::vector<Item> &items, std::size_t likeAt);
    static std::optional<bool> constantComparison(const Item &left, const QString &op, const Item &right);
    static void foldConstantLogic(std::vector<Item> &items);
};

// Drops table hints (WITH (NOLOCK), (NOLOCK)) throughout, in place.
void stripTableHints(Tokens &tokens);

// True for words that start a statement of their own.
bool isStatementKeyword(const Token &token);

} // namespace server::dialect
