#pragma once
// Stored procedures and functions of the embedded server: our own code,
// registered by name, standing in for the hospital server's objects.
//
// A procedure is called from T-SQL text as its three-part name followed by its
// values ("RADIOLOGY..Sp_RadioSetup '1', 'XR'", optionally after EXEC). It
// receives the values in order, runs in the caller's session (inside the
// caller's transaction when one is open) and returns result sets and a count
// of rows affected.

#include "platform/database/database.h"
#include "server/engine/key_aliases.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace server {

struct ResultSet {
    std::vector<platform::FieldInfo> fields;
    std::vector<std::vector<QVariant>> rows;
};

// Numbers a transaction draws at its end instead of as it writes. Its rows
// are written under provisional numbers ("~" and a key no other open
// transaction has: never a number the counters issue), and the real ones are
// drawn and stamped on them just before it commits, so that the counters'
// rows are held for those few statements rather than for the whole
// transaction. Kept by the session for its open transaction.
struct LateNumbers {
    QString key;          // empty: numbers are drawn as rows are written
    qlonglong issued = 0; // provisional values issued under the key
    QStringList requests; // provisional request numbers, in the order issued
    // Tables (as the procedures name them) written with provisional values:
    // the columns that hold them.
    QMap<QString, QStringList> tables;
    QStringList slips; // provisional values written other than request numbers
    // Texts that name a provisional slip among other words (a log-in row's
    // remarks): the column of the rows of `table` whose `keyColumn` holds
    // `key`, the slip replaced where it stands.
    struct Text {
        QString table, column, keyColumn, key;
        bool operator==(const Text &) const = default;
    };
    QList<Text> texts;

    bool active() const { return !key.isEmpty(); }
    // Provisional values written and not yet stamped.
    bool pending() const
    {
        return !requests.isEmpty() || !tables.isEmpty() || !slips.isEmpty() || !texts.isEmpty();
    }
    QString issue() { return QStringLiteral("~%1.%2").arg(key).arg(++issued); }
    static bool isProvisional(const QString &value) { return value.startsWith(QLatin1Char('~')); }
    // Whether `text` names a provisional value of this transaction.
    bool named(const QString &text) const
    {
        return active() && text.contains(QLatin1Char('~') + key + QLatin1Char('.'));
    }
    void note(const QString &table, const QString &column, const QString &value)
    {
        QStringList &columns = tables[table];
        if (!columns.contains(column)) columns << column;
        if (!requests.contains(value) && !slips.contains(value)) slips << value;
    }
    void noteText(const Text &text)
    {
        if (!texts.contains(text)) texts << text;
    }
    void clear() { *this = LateNumbers(); }
};

class ProcedureContext {
public:
    virtual ~ProcedureContext() = default;
    // Runs T-SQL (the same dialect clients send) in the caller's session.
    virtual std::vector<ResultSet> query(const QString &tsql, long *rowsAffected = nullptr) = 0;
    // Runs T-SQL whose @names (keys in lower case, "@slip") stand for the
    // values given rather than literals written into the text: the text is the
    // same on every call, so a server translates and plans it once.
    virtual std::vector<ResultSet> query(const QString &tsql, const QHash<QString, QVariant> &values,
                                         long *rowsAffected = nullptr) = 0;
    // Runs T-SQL of one statement whose answer the call does not wait for:
    // a row inserted, rows updated or deleted, their count unread (nor
    // added to the caller's) and no error of it caught. A server a network
    // away may send it with the session's next statement, or with the
    // commit that ends the call's transaction, in the same round trip: a
    // failure of it is then that statement's error (the commit's: the
    // transaction is not kept).
    virtual void executeWithNext(const QString &tsql) { query(tsql); }
    // First result set of a query (empty when it returns none).
    ResultSet queryOne(const QString &tsql)
    {
        auto sets = query(tsql);
        return sets.empty() ? ResultSet{} : std::move(sets.front());
    }
    ResultSet queryOne(const QString &tsql, const QHash<QString, QVariant> &values)
    {
        auto sets = query(tsql, values);
        return sets.empty() ? ResultSet{} : std::move(sets.front());
    }
    // A look-up of reference rows (a section, a doctor, a patient's stay or
    // name) that the calls of one transaction ask again and again. A server
    // may answer a repeated look-up from what it read earlier in the same
    // transaction, unless this session wrote since to a table the look-up
    // names; outside a transaction it is read every time.
    virtual ResultSet lookUp(const QString &tsql, const QHash<QString, QVariant> &values)
    {
        return queryOne(tsql, values);
    }
    // Whether a look-up made now is kept for the rest of the transaction:
    // a call may then read a wider set once for the calls after it, where
    // without it it reads just the row it needs each time.
    virtual bool keepsLookUps() const { return false; }
    // Whether the server plans a statement from what it knows of the
    // tables' values (how many requests a name has among a section's), so
    // that a search given as written is read the cheaper way without being
    // told which.
    virtual bool plansFromStatistics() const { return false; }
    // Whether a list ordered by an index the parts of a view of the
    // sections' tables share, and cut at its rows, is read part by part in
    // that order, each row joined (to its result) as it is read, and
    // stops at the list's last row: the embedded server's fixed plans do.
    // A server that plans from statistics may join or sort a whole
    // section's part first, and is asked for the rows such a list picked
    // by their numbers instead.
    virtual bool readsListsInIndexOrder() const { return !plansFromStatistics(); }
    // A result set that the caller receives, in order of calls.
    virtual void returnResult(ResultSet result) = 0;
    virtual void addRowsAffected(long count) = 0;
    // The server's clock.
    virtual QDateTime now() const = 0;
    // Raises an error to the caller as the server would (number 50000 for
    // RAISERROR-style messages). Not virtual: the compiler takes a call to
    // it as the end of its caller's path only when it knows the one body.
    [[noreturn]] void raise(const QString &message, long number = 50000)
    {
        throw platform::DbError(number, message);
    }
    // Sets an OUTPUT argument (0-based position among the call's values):
    // the caller's @variable written after it receives the value.
    virtual void setOutput(int position, const QVariant &value)
    {
        (void)position;
        (void)value;
    }
    // Draws the next number of a server-owned counter (request numbers,
    // accession numbers): atomic across sessions and processes. A new counter
    // starts at `first`.
    virtual qlonglong nextNumber(const QString &counter, qlonglong first = 1)
    {
        (void)first;
        throw platform::DbError(50000, QStringLiteral("Counter '%1' is not available here.").arg(counter));
    }
    // Draws `count` numbers of a counter at once: the first of them (the
    // rest follow it).
    virtual qlonglong nextNumbers(const QString &counter, qlonglong count, qlonglong first = 1)
    {
        const qlonglong drawn = nextNumber(counter, first);
        for (qlonglong i = 1; i < count; ++i)
            nextNumber(counter, first);
        return drawn;
    }
    // Advances the counter `column` of the rows of `table` (T-SQL names)
    // that `where` selects (every row when empty) by one, NULL counting as
    // 1, and gives the value the first of them held after it: nullopt when
    // no row is there. The row stays held until the transaction ends.
    virtual std::optional<QVariant> advanceCounter(const QString &table, const QString &column,
                                                   const QString &where)
    {
        const QString condition = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
        long changed = 0;
        query(QStringLiteral("UPDATE %1 SET %2 = ISNULL(%2, 1) + 1%3").arg(table, column, condition),
              &changed);
        if (changed == 0) return std::nullopt;
        const ResultSet rs =
            queryOne(QStringLiteral("SELECT TOP 1 %1 AS v FROM %2%3").arg(column, table, condition));
        return rs.rows.empty() ? QVariant() : rs.rows.front().front();
    }
    // The session's numbers drawn at the end of its transaction (nullptr: a
    // session that draws them as rows are written). `start` gives them a
    // key unique among the server's open transactions.
    virtual LateNumbers *lateNumbers(bool start = false)
    {
        (void)start;
        return nullptr;
    }
    // For the rest of the caller's transaction the statements its client
    // sends read the alias as the code the call issued (KeyAlias); outside a
    // transaction nothing follows the call, and nothing is kept.
    virtual void aliasKey(const KeyAlias &alias) { (void)alias; }
    // Takes the turns named (procs::takeKeyTurn's names: a table and one of
    // its keys) for the rest of the caller's transaction: a call of another
    // session that names one of them waits until this transaction ends.
    // Every session takes the turns of one call in one order, whatever order
    // they are named in, so two calls of several turns never wait for each
    // other in a circle; a turn held already is not waited for again. No
    // two distinct names share a turn. Each server keeps them its own way:
    // the department server as locks of the transaction that no row holds,
    // the embedded one as its one writer's lock of the whole file.
    virtual void takeTurns(const QStringList &names) = 0;
};

using Procedure = std::function<void(ProcedureContext &context, const QVariantList &args)>;
// fn_… functions callable inside SQL text. They may read through the context.
using ScalarFunction = std::function<QVariant(ProcedureContext &context, const QVariantList &args)>;
// Table-valued fn_… functions, selected from and joined like tables
// ("FROM LABORATORY.dbo.fn_LabSplit('a,b', ',')"): the rows for the values
// given, in the columns of the registration, in order.
using TableFunction = std::function<ResultSet(ProcedureContext &context, const QVariantList &args)>;

class ProcedureRegistry {
public:
    virtual ~ProcedureRegistry() = default;
    // name as the system writes it: "RADIOLOGY..spRadio_SaveResult" or
    // "RADIOLOGY.dbo.spRadio_SaveResult"; matched without regard to letter
    // case or to the owner part.
    virtual void addProcedure(const QString &name, Procedure procedure) = 0;
    // argCount -1 for any number of arguments.
    virtual void addFunction(const QString &name, int argCount, ScalarFunction function) = 0;
    // With the parameters as the server declares them ("@IDNum varchar(15)"):
    // a call with too few or too many values fails with the server's errors.
    virtual void addFunction(const QString &name, const QStringList &parameters, ScalarFunction function) = 0;
    // A table-valued function; `columns` names the columns of its rows.
    virtual void addTableFunction(const QString &name, const QStringList &parameters,
                                  const QStringList &columns, TableFunction function) = 0;
};

} // namespace server
