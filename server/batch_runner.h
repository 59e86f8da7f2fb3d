#pragma once
// How a translated batch runs, on either server: its statements in order,
// IF, WHILE, BEGIN...END, DECLARE and RETURN, the @variables its statements
// bind and set, the values a procedure call passes and gets back, and the
// context a stored procedure runs in. Each server's session runs the SQL of
// each kind of statement its own way (SQLite's prepared statements; the
// department server's link, its savepoints and the statements it sends with
// the next):
//
//   class MySession : BatchRunner<MySession> {
//       friend class BatchRunner<MySession>;
//       void checkDeadline(const QString &sql) const;             // the command time-out
//       void runQuery(const dialect::Statement &, BatchFrame &);   // its result to frame.results
//       void runCommand(const dialect::Statement &, BatchFrame &); // its rows to frame.rowsAffected
//       bool holds(const dialect::Statement &, BatchFrame &);      // an IF's or a WHILE's condition
//       void runAssign(const dialect::Statement &, BatchFrame &);  // SET / SELECT @v = ...
//       void runPrint(const dialect::Statement &, BatchFrame &);
//       void runTransactionControl(dialect::Statement::Kind);      // BEGIN TRANSACTION, COMMIT, ROLLBACK
//       void callProcedure(const dialect::Statement &, BatchFrame &);
//   };

#include "server/dialect/dialect.h"
#include "server/engine/registry.h"
#include "server/procedure.h"

#include <QHash>
#include <QVariant>

#include <memory>
#include <vector>

namespace server {

// Where each statement's values and results go while a batch runs.
struct BatchFrame {
    QHash<QString, QVariant> variables; // "@name" in lower case
    std::vector<ResultSet> *results = nullptr;
    long rowsAffected = 0;
    bool returned = false;
    bool countsWanted = true; // the caller reads the rows affected
};

template <typename Session> class BatchRunner {
protected:
    using Kind = dialect::Statement::Kind;

    void runBlock(const std::vector<dialect::Statement> &statements, BatchFrame &frame)
    {
        for (const auto &statement : statements) {
            runStatement(statement, frame);
            if (frame.returned) return;
        }
    }

    void runStatement(const dialect::Statement &statement, BatchFrame &frame)
    {
        Session &session = static_cast<Session &>(*this);
        session.checkDeadline(statement.sql);
        switch (statement.kind) {
        case Kind::Query:
            session.runQuery(statement, frame);
            return;
        case Kind::Command:
            session.runCommand(statement, frame);
            return;
        case Kind::Call:
            session.callProcedure(statement, frame);
            return;
        case Kind::If:
            runBlock(session.holds(statement, frame) ? statement.body : statement.elseBody, frame);
            return;
        case Kind::While:
            for (long guard = 0; session.holds(statement, frame); ++guard) {
                if (guard > 10'000'000)
                    throw platform::DbError(50000, QStringLiteral("A WHILE loop did not end."));
                session.checkDeadline(statement.sql);
                runBlock(statement.body, frame);
                if (frame.returned) return;
            }
            return;
        case Kind::Block:
            runBlock(statement.body, frame);
            return;
        case Kind::BeginTransaction:
        case Kind::Commit:
        case Kind::Rollback:
            session.runTransactionControl(statement.kind);
            return;
        case Kind::Declare:
            for (const QString &v : statement.variables)
                frame.variables.insert(v.toLower(), QVariant());
            return;
        case Kind::Assign:
            session.runAssign(statement, frame);
            return;
        case Kind::Print:
            session.runPrint(statement, frame);
            return;
        case Kind::Return:
            frame.returned = true;
            return;
        }
    }

    // The procedure a call names, or the server's error for a name it does
    // not know.
    static std::shared_ptr<const Procedure> procedureOf(const engine::Registry &registry,
                                                        const dialect::Statement &call)
    {
        auto procedure = registry.findProcedure(call.procedureDatabase, call.procedure);
        if (!procedure)
            throw platform::DbError(2812, QStringLiteral("Could not find stored procedure '%1'.")
                                              .arg(call.name.isEmpty() ? call.procedure : call.name));
        return procedure;
    }

    // The values a call passes: each @variable's as it stands.
    static QVariantList argumentsOf(const dialect::Statement &call, const BatchFrame &frame)
    {
        QVariantList args;
        args.reserve(qsizetype(call.arguments.size()));
        for (const auto &a : call.arguments) {
            if (a.variable.isEmpty()) {
                args << a.value;
                continue;
            }
            auto it = frame.variables.constFind(a.variable.toLower());
            if (it == frame.variables.constEnd())
                throw platform::DbError(
                    137, QStringLiteral("Must declare the scalar variable \"%1\".").arg(a.variable));
            args << *it;
        }
        return args;
    }

    // The values the procedure set for the call's OUTPUT arguments, into
    // their @variables.
    static void keepOutputs(const dialect::Statement &call, const QHash<int, QVariant> &outputs,
                            BatchFrame &frame)
    {
        for (auto it = outputs.cbegin(); it != outputs.cend(); ++it) {
            if (it.key() < 0 || size_t(it.key()) >= call.arguments.size()) continue;
            const auto &argument = call.arguments[size_t(it.key())];
            if (argument.output && !argument.variable.isEmpty())
                frame.variables.insert(argument.variable.toLower(), it.value());
        }
    }

    // An IF's or a WHILE's value as the server takes it: NULL is false, a
    // text is its number.
    static bool truthy(const QVariant &value)
    {
        if (platform::valueIsNull(value)) return false;
        if (value.typeId() == QMetaType::Bool) return value.toBool();
        if (value.typeId() == QMetaType::QString) return value.toString().toDouble() != 0;
        return value.toDouble() != 0;
    }
};

// The server's procedures (and functions) running on a session, each
// counted by its call's context (BatchCallContext): while one runs, the
// texts the session translates are the procedure's, written as a procedure
// asks (dialect.h, Author).
class ProceduresRunning {
public:
    dialect::Author author() const
    {
        return count_ > 0 ? dialect::Author::Procedure : dialect::Author::Client;
    }

private:
    template <typename> friend class BatchCallContext;
    int count_ = 0;
};

// The context a stored procedure runs in: the caller's session, which runs
// its T-SQL (`runText`) and draws its numbers, and the caller's frame, which
// receives its results, its rows affected and its OUTPUT values. While it
// lives, the session's texts are the procedure's (`procedures`).
template <typename Session> class BatchCallContext : public ProcedureContext {
public:
    BatchCallContext(Session &session, BatchFrame *caller) : session_(session), caller_(caller)
    {
        ++session_.procedures.count_;
    }
    ~BatchCallContext() override { --session_.procedures.count_; }
    BatchCallContext(const BatchCallContext &) = delete;
    BatchCallContext &operator=(const BatchCallContext &) = delete;

    std::vector<ResultSet> query(const QString &tsql, long *rowsAffected) override
    {
        return session_.runText(tsql, rowsAffected);
    }
    std::vector<ResultSet> query(const QString &tsql, const QHash<QString, QVariant> &values,
                                 long *rowsAffected) override
    {
        return session_.runText(tsql, rowsAffected, &values);
    }
    void returnResult(ResultSet result) override
    {
        if (caller_ && caller_->results) caller_->results->push_back(std::move(result));
    }
    void addRowsAffected(long count) override
    {
        if (caller_) caller_->rowsAffected += count;
    }
    qlonglong nextNumber(const QString &counter, qlonglong first) override
    {
        return session_.nextNumber(counter, first);
    }
    qlonglong nextNumbers(const QString &counter, qlonglong count, qlonglong first) override
    {
        return session_.nextNumbers(counter, count, first);
    }
    LateNumbers *lateNumbers(bool start) override { return session_.lateNumbers(start); }
    void aliasKey(const KeyAlias &alias) override { session_.aliasKey(alias); }
    void takeTurns(const QStringList &names) override { session_.takeTurns(names); }
    void setOutput(int position, const QVariant &value) override { outputs[position] = value; }

    QHash<int, QVariant> outputs;

protected:
    Session &session_;
    BatchFrame *caller_;
};

} // namespace server
