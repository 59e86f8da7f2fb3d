#pragma once
// Rewrites T-SQL clauses, expressions and queries into SQLite text.

#include "server/dialect/catalogue.h"
#include "server/dialect/tokenizer.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace server::dialect {

using TokenSpan = std::span<const Token>;

// What a statement's SQL refers to: the server databases to attach and the
// @variables to bind; and what is known of the tables it names.
struct RewriteContext {
    explicit RewriteContext(const Catalogue *known = nullptr) : catalogue(known) {}
    const Catalogue *catalogue;
    QStringList databases;
    QStringList parameters;
    void addDatabase(const QString &name)
    {
        if (!databases.contains(name)) databases << name;
    }
    void addParameter(const QString &name)
    {
        if (!parameters.contains(name, Qt::CaseInsensitive)) parameters << name;
    }
};

enum class ValueType { Unknown, String, Number, DateTime, Null, Money };

class SqlWriter {
public:
    explicit SqlWriter(RewriteContext &context) : ctx_(context) {}

    // A run of clauses and expressions (a WHERE condition, a VALUES list...).
    QString expression(TokenSpan tokens);

    struct Select {
        QString sql;
        QStringList assigned; // SELECT @a = x, @b = y: the variables, in order
        QString intoTable;    // SELECT ... INTO t: the rendered table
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

    // The tables of each query being written, innermost last: what the
    // catalogue knows of a column comes from the table it belongs to.
    struct ScopeTable {
        QString alias; // as written, or empty
        QString name;  // the table's own name
        const Catalogue::Table *known = nullptr;
    };
    std::vector<std::vector<ScopeTable>> scopes_;
    struct Scope; // pushes the tables of a FROM clause while it lives
    ValueType columnType(const Token &column) const;

    // `other`, compared with the date-time `date`, as a stored date-time.
    static void compareAsDate(const Item &date, Item &other);
    // Arithmetic where one side is money, by the server's rules for money.
    static std::optional<Item> moneyArithmetic(const Item &left, const QString &op, const Item &right);

    std::vector<Item> items(TokenSpan tokens);
    Item sequence(TokenSpan tokens);
    Item call(const Token &name, const Token &group);
    Item convert(TokenSpan type, const Item &value, const QString &style);
    QString selectPart(TokenSpan tokens, Select &result, bool &hasTop, QString &orderBy, bool splitOrder);
    QString fromClause(TokenSpan tokens);
};

// Drops table hints (WITH (NOLOCK), (NOLOCK)) throughout, in place.
void stripTableHints(Tokens &tokens);

// True for words that start a statement of their own.
bool isStatementKeyword(const Token &token);

} // namespace server::dialect
