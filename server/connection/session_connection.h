#pragma once
// A program's connection over the session a backend gives: opening and
// closing it, its batches and transactions, an updatable recordset over the
// one table a query reads, and the connection's errors, the same for either
// backend. A backend's connection says how it opens its server, how an
// updatable result's fields learn their table, and which writer writes its
// rows back; its .cpp file includes session_connection_impl.h and
// instantiates the class for its server and session.
//
// `ServerT` opens sessions (`std::shared_ptr<SessionT> openSession()`);
// `SessionT` runs T-SQL (`execute(sql, rowsAffected)`, `beginTransaction()`,
// `commit()`, `rollback()`, `inTransaction()`, `setCommandTimeout(seconds)`).

#include "server/connection/connection_support.h"

#include <memory>
#include <utility>
#include <vector>

namespace server {

template <typename ServerT, typename SessionT> class SessionConnection : public platform::Connection {
public:
    void Open() override;
    void Close() override;
    int State() const override;

    platform::Recordset Execute(const QString &sql, long *rowsAffected = nullptr) override;
    std::vector<platform::Recordset> ExecuteAll(const QString &sql, long *rowsAffected = nullptr) override;
    platform::Recordset OpenUpdatable(const QString &sql) override;
    // On a session of its own, opened for the read and closed with it (the
    // embedded server's, in this process; PgConnection reads on its one
    // session instead).
    std::unique_ptr<platform::RowReader> ReadForward(const QString &sql) override;

    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;
    bool InTransaction() const override;

    SessionT *session() const { return session_.get(); }

protected:
    // `tableNames`: how two names of the tables an updatable query reads are
    // told apart (the embedded server's ignore letter case).
    explicit SessionConnection(Qt::CaseSensitivity tableNames) : tableNames_(tableNames) {}

    // The server the session is opened on (kept while the connection is open).
    virtual std::shared_ptr<ServerT> openServer() = 0;
    // Fills in the table each field of an updatable query's result comes from,
    // where the result does not carry it.
    virtual void describeSources(const QString &sql, ResultSet &result);
    // What writes the rows of an updatable recordset over `table` back.
    virtual std::shared_ptr<platform::RecordsetWriter> writerFor(QString database, QString table) = 0;

    // The connection's work: its errors cleared when it succeeds, holding its
    // error when it fails; any failure leaves as a DbError.
    template <typename F> auto guarded(F &&body) -> decltype(body())
    {
        return connection_support::guarded(errors_, std::forward<F>(body));
    }
    // Refuses work while closed; applies the time-out in force.
    void requireOpen();
    static std::vector<platform::Recordset> recordsets(std::vector<ResultSet> results);

    std::shared_ptr<ServerT> server_;
    std::shared_ptr<SessionT> session_;

private:
    Qt::CaseSensitivity tableNames_;
    int appliedTimeout_ = -1;
};

} // namespace server
