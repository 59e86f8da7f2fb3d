#pragma once
// Rewrites T-SQL clauses, expressions and queries into SQLite text, or
// PostgreSQL text (Target::PostgreSQL) from the same tokens.

#include "server/dialect/catalogue.h"
#include "server/dialect/dialect.h"
#include "server/dialect/tokenizer.h"

#include <QHash>

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>

namespace server::dialect {

using TokenSpan = std::span<const Token>;

enum class ValueType { Unknown, String, Number, DateTime, Null, Money };

// What a statement's SQL refers to: the server databases to attach and the
// @variables to bind; and what is known of the tables it names and of the
// batch's variables.
struct RewriteContext {
    explicit RewriteContext(const Catalogue *known = nullptr, Target engine = Target::SQLite)
        : catalogue(known), target(engine)
    {
    }
    const Catalogue *catalogue;
    Target target;
    Author author = Author::Client;
    // The batch's variables declared of a type whose rules the writer
    // follows (money), by lower-case name.
    const QHash<QString, ValueType> *variableTypes = nullptr;
    QStringList databases;
    QStringList parameters;
    // How deeply the writer is inside CASE ... END runs of the statement.
    int nesting = 0;
    void addDatabase(const QString &name)
    {
        if (!databases.contains(name)) databases << name;
    }
    // The parameter's 1-based position in `parameters`.
    qsizetype addParameter(const QString &name)
    {
        for (qsizetype k = 0; k < parameters.size(); ++k)
            if (parameters[k].compare(name, Qt::CaseInsensitive) == 0) return k + 1;
        parameters << name;
        return parameters.size();
    }
};

class SqlWriter {
public:
    explicit SqlWriter(RewriteContext &context) : ctx_(context) {}

    // A run of clauses and expressions (a WHERE condition, a VALUES list...).
    QString expression(TokenSpan tokens);
    // The same, where the run decides which rows count (WHERE, ON, HAVING,
    // IF): a NULL there counts as false, which lets the writer choose forms
    // the server estimates better (replaced_nulls.cpp).
    QString condition(TokenSpan tokens);

    struct Select {
        QString sql;
        QStringList assigned; // SELECT @a = x, @b = y: the variables, in order
        QString intoTable;    // SELECT ... INTO t: the rendered table
        // Of a derived table: its columns' names and kinds, when all are known.
        std::optional<Catalogue::Table> columns;
    };
    // A query, possibly compound (UNION), with TOP, aliases and hints.
    Select select(TokenSpan tokens);

    QString insert(TokenSpan tokens); // from INSERT
    QString update(TokenSpan tokens); // from UPDATE
    QString remove(TokenSpan tokens); // from DELETE
    // CREATE TABLE name (columns) on PostgreSQL, the server's types as
    // PostgreSQL holds them.
    QString createTable(const Token &table, const Token &columns);

    // A name as SQLite reads it: DB..obj as CANONICAL.obj, dbo.obj as obj,
    // [x] and "x" quoted. On PostgreSQL DB..obj is "DB".obj, plain words stay
    // unquoted (folded to lower case there) and [x] is "x" in lower case.
    QString name(const Token &token, bool function = false);
    // A @variable as the engine binds it: "@name" (SQLite) or $k.
    QString variable(const QString &name);
    bool postgres() const { return ctx_.target == Target::PostgreSQL; }
    // True for DB.dbo.obj of a database whose objects are stored under a
    // longer name than their own (dialect.h, storedName): on SQLite only.
    bool storesUnderLongerName(const Token &token) const;
    static bool isAlias(const Token &token);
    // How a statement refers to a table it names without an alias.
    QString exposedName(const Token &table);
    // The table an UPDATE or DELETE writes, known by its own name.
    QString targetName(const Token &table);

private:
    struct Item;
    RewriteContext &ctx_;

    // The tables of each query being written, innermost last: what the
    // catalogue knows of a column comes from the table it belongs to. A
    // derived table is rendered once, when its query's scope is read, and
    // its columns described from its select list.
    struct ScopeTable {
        QString alias; // as written, or empty
        QString name;  // the table's own name
        const Catalogue::Table *known = nullptr;
    };
    std::vector<std::vector<ScopeTable>> scopes_;
    struct Scope; // pushes the tables of a FROM clause while it lives
    std::unordered_map<const Token *, Select> derived_;
    // Each scalar subquery as written where it stands (its group, and the
    // condition, negation, depth, scopes and kind of table it was written in).
    using ScalarKey = std::tuple<const Token *, bool, int, int, std::size_t, bool>;
    std::map<ScalarKey, std::pair<QString, ValueType>> scalars_;
    bool wantColumns_ = false;  // the query being written is a derived table's
    bool derivedTable_ = false; // the query being written is a table of a FROM clause
    int queryDepth_ = 0;        // 1 while the statement's own select list is written
    // While a condition of the query being written is (not a value, nor a
    // function's argument), and how many NOTs enclose the run being written.
    bool condition_ = false;
    int negated_ = 0;
    // A function the SQL functions of the target install, by its name there
    // ("tsql_add" or "rad.tsql_add").
    QString fn(const char *name) const;
    // A condition the translation settled, as the target writes truth.
    QString truth(bool value) const;
    // PostgreSQL: the comparisons and searches written as the server means them.
    // LIKE at `likeAt` on the folded texts; the index to go on from.
    std::size_t postgresLike(std::vector<Item> &items, std::size_t likeAt);
    std::optional<QString> prefixRange(const Item &column, const Item &pattern) const;
    std::optional<QString> nameStart(const Item &column, const Item &pattern) const;
    void trimmedLiterals(const Item &text, Item &other, bool list);
    // The catalogue's entry of the table a column written in the query is
    // placed in; null where it cannot be placed for certain.
    const Catalogue::Table *tableOf(const Token &column) const;
    ColumnKind columnKind(const Token &column) const;
    // Whether `column`, written in the query whose FROM clause is `from`, is
    // the first column of its table's primary key (Catalogue::Column) and
    // never NULL in the query's rows: of a table no outer join makes up a
    // row of NULLs for.
    bool keyNeverNull(const Token &column, TokenSpan from) const;
    void describeColumn(TokenSpan item, std::optional<Catalogue::Table> &columns);
    static void mergeColumns(std::optional<Catalogue::Table> &into,
                             const std::optional<Catalogue::Table> &part);

    // `other`, compared with the date-time `date`, as a stored date-time.
    void compareAsDate(const Item &date, Item &other);
    void compareAsNumber(const Item &number, Item &text);
    // Each value of the IN list `list`, tested against the date-time `date`,
    // as a stored date-time.
    void listAsDates(const Item &date, Item &list);
    // A number as written: 1.50 is a decimal(3, 2), 12 an int, 1e3 a float.
    static Item numberLiteral(const QString &text);
    // Arithmetic on money and decimals, exact, typed by the server's rules.
    std::optional<Item> exactArithmetic(const Item &left, const QString &op, const Item &right);

    std::vector<Item> items(TokenSpan tokens);
    Item sequence(TokenSpan tokens);
    Item call(const Token &name, const Token &group);
    Item convert(TokenSpan type, const Item &value, const QString &style);
    QString selectPart(TokenSpan tokens, Select &result, bool &hasTop, QString &orderBy, bool splitOrder);

    // PostgreSQL: a statement's first rows in an order, read from a view of
    // queries put together by UNION ALL, written as the same statement over
    // each of those queries, whose first rows are put together and ordered
    // again (top_of_parts.cpp). Empty when the statement is not of that
    // form.
    // `result` gets the columns of a derived table (`describe`), and the
    // names of the rows are those the writer gives a derived table's when
    // not `asWritten`.
    std::optional<QString> topOfEachPart(TokenSpan tokens, Select &result, bool describe, bool asWritten);
    // While one of those statements is written: the view's name in its FROM
    // clause, and the query written in its place.
    const Token *partView_ = nullptr;
    QString partSql_;
    QString fromClause(TokenSpan tokens);

    // Searches written so that a column's index serves them (searches.cpp).
    bool likeRange(std::vector<Item> &items, std::size_t likeAt);
    static std::optional<bool> constantComparison(const Item &left, const QString &op, const Item &right);
    // PostgreSQL: ISNULL(column, 'text') = or <> 'text' in a condition,
    // written on the column itself (replaced_nulls.cpp); empty where it is not
    // of that form. `negated` when a NOT may turn its NULL into a truth.
    std::optional<QString> nullReplacedComparison(const Item &left, const QString &op, const Item &right,
                                                  bool negated) const;
    void foldConstantLogic(std::vector<Item> &items);
};

// Drops table hints (WITH (NOLOCK), (NOLOCK)) throughout, in place.
void stripTableHints(Tokens &tokens);

// True for words that start a statement of their own.
bool isStatementKeyword(const Token &token);

} // namespace server::dialect
