#pragma once
// One workstation's session on the department's PostgreSQL server: the same
// T-SQL batches and procedure calls the embedded server's sessions run,
// translated for PostgreSQL, on a link of its own.
//
// A batch's statements run in order with their @variables bound as
// parameters; IF, WHILE, BEGIN...END, DECLARE, SET/SELECT @v =, PRINT and
// RETURN are run here as the embedded session runs them. Inside an open
// transaction each statement runs in a savepoint of its own, so that a
// statement that fails is undone alone and the transaction goes on, as on the
// hospital's server. A stored procedure (our code) runs in this session, in
// one transaction of its own, or in a savepoint of the caller's open one, and
// is undone whole when it raises. Its own transaction begins with its first
// statement that is not a plain SELECT: a procedure that only reads (a list,
// a look-up) runs its queries as they stand, each in one round trip, with no
// transaction or savepoint of its own. Unqualified names resolve through the
// search_path "RADIOLOGY", rad, public.
//
// A connection lost raises the statement's error (and ends the transaction
// that was open: nothing of it was kept); the next statement connects again.

#include "server/batch_runner.h"
#include "server/pg/link.h"
#include "server/procedure.h"

#include <QDateTime>
#include <QHash>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace server::pg {

class DepartmentServer;

class Session : BatchRunner<Session> {
public:
    // Connects; raises platform::DbError naming the server when it cannot.
    explicit Session(std::shared_ptr<DepartmentServer> server);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Runs a T-SQL batch; every result set in order; rows affected summed over
    // its statements and procedures. Raises platform::DbError (number,
    // description, the batch's text).
    std::vector<ResultSet> execute(const QString &tsql, long *rowsAffected = nullptr);

    // Reads one query's rows forward a slice at a time
    // (platform::Connection::ReadForward) on `session`, the workstation's
    // own, between its other statements and transactions: the query's
    // result is held on the server, outside any transaction, until the
    // reader is destroyed or has read every row (session.cpp, HeldRows).
    // The query runs whole before its first row, and no call waits for
    // that run but a moment: a slice comes back empty, more to come, while
    // the server still runs it. A reader whose connection was lost (or
    // closed) raises
    // platform::ErrConnectionLost: its rows are to be read again, from the
    // start, by a new reader on the connection made again. Raises
    // platform::DbError.
    static std::unique_ptr<platform::RowReader> readForward(std::shared_ptr<Session> session,
                                                            const QString &tsql);

    // Reads a window is about to run one after another
    // (platform::Connection::ReadAhead): of each batch, the statement it
    // sends first (its query, or its procedure's first) when that is one
    // SELECT without values to bind, found by running the batch with
    // nothing sent; these go to the server now in one round trip, each in a
    // sync of its own, and their answers are held. When execute() runs that
    // very batch text, its first statement is answered (or fails with its
    // error) from what was held, and the rest of the batch runs as ever. Any
    // other statement, a transaction begun, a write deferred, the time-out
    // changed drops the answers not yet taken. Nothing is read ahead inside
    // a transaction or a call, or while a clock is set for the process. A
    // connection lost meanwhile drops them too, and is the next statement's
    // to find.
    void readAhead(const QStringList &tsqls);
    // The server's catalogue read on a connection of its own, set up as
    // this session's link is, while the program goes on
    // (DepartmentServer::readCatalogueAhead).
    void readCatalogueAhead();

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Runs a T-SQL batch as the last of the open transaction and commits it
    // (platform::Connection::ExecuteAndCommit). A procedure of the batch that
    // runs its last statement through runLast() sends the commit with it, in
    // the same round trip; otherwise the commit follows the batch. A batch
    // that fails leaves the transaction open for its caller to roll back.
    std::vector<ResultSet> executeAndCommit(const QString &tsql);
    // PostgreSQL's own text, run by a procedure as the last statement of the
    // caller's transaction: inside executeAndCommit's batch, with the commit
    // in the same round trip (the transaction is then over); otherwise as
    // native() runs it.
    ResultSet runLast(const QString &sql, const QVariantList &params);

    // What PRINT statements said since the last call, oldest first.
    std::vector<QString> takeMessages();

    // The client's command time-out: a statement runs at most this long, and
    // a batch starts no statement after it (0: no limit). Fails with the
    // server's time-out error.
    void setCommandTimeout(int seconds);

    // Draws the next number of a server counter in the caller's transaction
    // (one upsert: never the same number twice across workstations).
    qlonglong nextNumber(const QString &counter, qlonglong first = 1);
    // Draws `count` numbers at once in one statement: the first of them.
    qlonglong nextNumbers(const QString &counter, qlonglong count, qlonglong first = 1);
    // The numbers the open transaction draws at its end; `start` keys them
    // by this connection's server process, which no other open
    // transaction shares (ProcedureContext::lateNumbers).
    LateNumbers *lateNumbers(bool start);
    // ProcedureContext::aliasKey: kept until the transaction ends.
    void aliasKey(const KeyAlias &alias)
    {
        if (txDepth_ > 0) keyAliases_.push_back(alias);
    }
    // ProcedureContext::takeTurns: a lock of the transaction per name, on
    // a key of 64 bits drawn from the name, taken in the order of those keys
    // in one statement (the call's transaction begun first).
    void takeTurns(const QStringList &names);
    // ProcedureContext::advanceCounter in one statement: the update gives
    // back the value it wrote.
    std::optional<QVariant> advanceCounter(const QString &table, const QString &column, const QString &where);

    // A look-up of reference rows inside a transaction (or a procedure call
    // whose transaction has not begun): read once and kept until the
    // transaction or the call ends, a statement fails or this session writes
    // to a table the look-up names (ProcedureContext::lookUp).
    ResultSet lookUp(const QString &tsql, const QHash<QString, QVariant> &values);
    // Whether a look-up made now is kept (inside a transaction or a call).
    bool keepsLookUps() const;

    // Runs PostgreSQL's own text on this session's link (in its transaction
    // when one is open), for the recordset writer and for tools.
    ResultSet native(const QString &sql, const QVariantList &params = {}, long *rowsAffected = nullptr);

    // Fills in where each field of the first result of `tsql` comes from:
    // the schema, table and column as PostgreSQL names them ("RADIOLOGY",
    // "tbfingerprint", "empnum"); an expression's stay empty.
    void describeSources(const QString &tsql, std::vector<platform::FieldInfo> &fields);

    Link &link() { return *link_; }
    DepartmentServer &server() { return *server_; }

    using Frame = BatchFrame;

private:
    class HeldRows;
    friend class CallContext;
    friend class BatchRunner<Session>;
    friend class BatchCallContext<Session>;
    std::vector<ResultSet> runText(const QString &tsql, long *rowsAffected,
                                   const QHash<QString, QVariant> *values = nullptr);
    // Each kind of a batch's statements, as BatchRunner runs them.
    void runQuery(const dialect::Statement &statement, Frame &frame);
    void runCommand(const dialect::Statement &statement, Frame &frame);
    bool holds(const dialect::Statement &statement, Frame &frame);
    void runAssign(const dialect::Statement &statement, Frame &frame);
    void runPrint(const dialect::Statement &statement, Frame &frame);
    void runTransactionControl(Kind kind);
    void callProcedure(const dialect::Statement &statement, Frame &frame);
    ResultSet run(const QString &sql, const QVariantList &params, long *rowsAffected = nullptr);
    void control(const QString &sql);
    ResultSet runBound(const QString &sql, const QVariantList &params, long *rowsAffected = nullptr);
    ResultSet runGuarded(const QString &sql, const QVariantList &params, long *rowsAffected);
    QVariantList bind(const dialect::Statement &statement, const Frame &frame) const;
    void prepareLink();
    void connectionLost();
    bool runsAgain(int attempt) const;
    template <typename Work> auto onLink(Work &&work) -> decltype(work());
    std::shared_ptr<const dialect::Catalogue> catalogue();
    void lostTransactionEnded();
    void checkDeadline(const QString &sql) const;
    void nameFields(ResultSet &result);
    bool connectedTo(int backend) const;
    void begin();
    void beginCallTransaction();
    void startAfresh();
    platform::DbError lostTransactionError() const;
    void forgetTransaction();
    void endRolledBackTransaction();
    platform::DbError rolledBackError(const QString &sql) const;
    void passClock();
    void forgetLookUps(const QString &written = {});
    bool sendsWithNext(const dialect::Statement &statement, const Frame &frame) const;
    bool sentWithNextAsAsked(const dialect::Statement &statement);
    void sendCallsWritesLeft(quint64 deferredBefore);

    std::optional<QString> firstRead(const QString &tsql);
    ResultSet endTransactionWith(const QString &sql, const QVariantList &params);
    void stopIfPlanning(const QString &sql, const QVariantList &params) const;
    std::optional<ResultSet> takeReadAhead(const QString &sql, const QVariantList &params);
    // What stops a batch run only to find its first statement (firstRead).
    struct FirstStatement {
        QString sql;
        QVariantList params;
    };

    std::shared_ptr<DepartmentServer> server_;
    std::unique_ptr<Link> link_;
    // Answers read ahead (readAhead) not taken yet: the batch's text, and
    // the statement it sends first.
    struct ReadAhead {
        QString tsql, sql;
        Link::Answer answer;
    };
    std::vector<ReadAhead> readAhead_;
    QString batchText_;     // execute()'s batch under way
    bool planning_ = false; // a batch run only to find its first statement
    std::vector<QString> messages_;
    int txDepth_ = 0;
    int callsInSavepoint_ = 0; // calls under way inside a savepoint of their own
    // The server's procedures under way: the texts translated meanwhile are
    // theirs.
    ProceduresRunning procedures;
    // Procedure calls under way that began outside a transaction: the
    // transaction they run in begins with the first statement that writes
    // (beginCallTransaction), and the outermost of them ends it.
    int callsBeforeTransaction_ = 0;
    // The transaction that was open when the connection was lost: its
    // rollback has nothing left to undo, its commit is refused.
    bool transactionLost_ = false;
    int transactionsLost_ = 0; // how many, for a batch to tell its own
    // The transaction the server rolled back to end a deadlock, or because
    // it could not serialize it with another's: the BEGINs still to be
    // matched by a rollback (or refused commit) of its caller, who meanwhile
    // may send nothing else.
    int endedByServer_ = 0;
    bool tablesChangedInTransaction_ = false;
    bool linkReady_ = false;
    bool clockPassed_ = false; // rad.clock may hold a clock set for the process
    // A clock set for the process as passed for the batch under way, and as
    // the open transaction took it at its start: every batch of a
    // transaction is passed the transaction's one moment.
    std::optional<QDateTime> clockOfBatch_, clockOfTransaction_;
    // Procedures' statements asked to go with the next one, under way
    // (CallContext::executeWithNext), and those deferred so far.
    int withNext_ = 0;
    quint64 withNextDeferred_ = 0;
    // GETDATE() as the open transaction read it (CallContext::now).
    std::optional<QDateTime> momentOfTransaction_;
    // The clock set for the process as this session's statements read it now.
    std::optional<QDateTime> setClockMoment() const;
    int commandTimeoutSeconds_ = 0;
    std::chrono::steady_clock::time_point deadline_{};
    bool hasDeadline_ = false;
    struct LookUp {
        QString text; // lower case, for the tables it names
        ResultSet result;
    };
    QHash<QString, LookUp> lookUps_;
    LateNumbers late_;
    std::vector<KeyAlias> keyAliases_; // the open transaction's (aliasKey)
    qlonglong lateSerial_ = 0;
    qlonglong reads_ = 0;           // cursors declared for reads, each named after its number
    bool committingWith_ = false;   // executeAndCommit's batch under way
    bool endedByLast_ = false;      // and runLast committed it
    bool soleQueryCommits_ = false; // executeAndCommit's batch is one query: the commit goes with it
};

// The session a procedure runs in on the department server (nullptr for a
// context of another server).
Session *sessionOf(ProcedureContext &context);

} // namespace server::pg
