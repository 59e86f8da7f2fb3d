/*
 * Carries a connection's calls through to a session opened from the backend's server, and turns
 * the results into recordsets. Open must succeed before any work. A statement is noted, checked
 * for half characters, then passed to requireOpen, which refuses a closed connection and brings
 * the session's time-out up to date. OpenUpdatable adds a writer for the one table read, while
 * ReadForward reads on a session of its own that can outlast Close.
 */
#pragma once
// The members of SessionConnection (session_connection.h), for the .cpp file
// of each backend's connection, which instantiates the class where its
// server and session are complete:
//
//   template class server::SessionConnection<pg::DepartmentServer, pg::Session>;

#include "server/connection/session_connection.h"

namespace server {

// Calling it on an open connection keeps the present session, with any transaction it has. If
// openSession throws, session_ stays null, so State still reports closed and a later Open starts
// again with a new server.
template <typename ServerT, typename SessionT> void SessionConnection<ServerT, SessionT>::Open()
{
    guarded([&] {
        if (session_) return;
        server_ = openServer();
        session_ = server_->openSession();
        // The new session has not been given a time-out yet. A CommandTimeout of 30, say, differs
        // from -1, so the first requireOpen sends it even if the previous session had the same
        // value.
        appliedTimeout_ = -1;
    });
}

template <typename ServerT, typename SessionT> void SessionConnection<ServerT, SessionT>::Close()
{
    // The session is let go before the server it came from. A reader made by ReadForward holds its
    // own share of the server, so it can go on reading afterwards.
    session_.reset();
    server_.reset();
}

template <typename ServerT, typename SessionT> int SessionConnection<ServerT, SessionT>::State() const
{
    return session_ ? 1 : 0;
}

template <typename ServerT, typename SessionT>
std::vector<platform::Recordset> SessionConnection<ServerT, SessionT>::ExecuteAll(const QString &sql,
                                                                                  long *rowsAffected)
{
    // Noted before the checks, so a statement that is refused or fails has been noted too.
    NoteStatement(sql);
    return guarded([&] {
        connection_support::refuseHalfCharacters(sql);
        requireOpen();
        return recordsets(session_->execute(sql, rowsAffected));
    });
}

template <typename ServerT, typename SessionT>
platform::Recordset SessionConnection<ServerT, SessionT>::Execute(const QString &sql, long *rowsAffected)
{
    // The whole text runs, but the caller gets the first result set alone; a statement without one
    // gives an empty Recordset.
    auto sets = ExecuteAll(sql, rowsAffected);
    return sets.empty() ? platform::Recordset() : sets.front();
}

template <typename ServerT, typename SessionT>
platform::Recordset SessionConnection<ServerT, SessionT>::OpenUpdatable(const QString &sql)
{
    NoteStatement(sql);
    return guarded([&] {
        connection_support::refuseHalfCharacters(sql);
        requireOpen();
        auto results = session_->execute(sql);
        if (results.empty())
            throw platform::DbError(3251,
                                    QStringLiteral("Current Recordset does not support updating. This may be "
                                                   "a limitation of the provider, or of the selected "
                                                   "locktype."),
                                    sql);
        ResultSet &result = results.front();
        // Must come before the loop, which decides by each field's baseTable and baseDatabase.
        describeSources(sql, result);
        QString database, table;
        // The first column with a base table settles the table, and later ones must match it.
        // Computed columns have none and are passed over: for q.a, 1+1, v.b the first column sets
        // q, the second is skipped and the third raises 3251.
        for (const auto &f : result.fields) {
            if (f.baseTable.isEmpty()) continue;
            if (table.isEmpty()) {
                database = f.baseDatabase;
                table = f.baseTable;
            } else if (f.baseTable.compare(table, tableNames_) != 0 || f.baseDatabase != database) {
                throw platform::DbError(3251,
                                        QStringLiteral("Current Recordset does not support updating: it "
                                                       "reads more than one table."),
                                        sql);
            }
        }
        if (table.isEmpty())
            throw platform::DbError(
                3251, QStringLiteral("Current Recordset does not support updating: it reads no table."), sql);
        auto writer = writerFor(std::move(database), std::move(table));
        return connection_support::toRecordset(std::move(result), std::move(writer));
    });
}

template <typename ServerT, typename SessionT>
std::unique_ptr<platform::RowReader> SessionConnection<ServerT, SessionT>::ReadForward(const QString &sql)
{
    NoteStatement(sql);
    return guarded([&]() -> std::unique_ptr<platform::RowReader> {
        connection_support::refuseHalfCharacters(sql);
        // Needed although the read does not use session_: it makes sure that server_ is there to
        // open the second session.
        requireOpen();
        // This session's transaction (another window's save) and the read
        // go on side by side: the read has a session of its own.
        std::shared_ptr<SessionT> own = server_->openSession();
        // The new session does not pass through requireOpen, so its time-out is set here.
        own->setCommandTimeout(CommandTimeout);
        // A session does not outlive its server: the reader keeps it, should
        // the connection close first.
        class KeepsServer : public platform::RowReader {
        public:
            KeepsServer(std::shared_ptr<ServerT> server, std::unique_ptr<platform::RowReader> reader)
                : server_(std::move(server)), reader_(std::move(reader))
            {
            }
            bool ReadMore(std::vector<std::vector<QVariant>> &rows, int count) override
            {
                return reader_->ReadMore(rows, count);
            }

        private:
            // Members are destroyed in reverse order of declaration, so this must stay above
            // reader_ to outlive it.
            std::shared_ptr<ServerT> server_;
            std::unique_ptr<platform::RowReader> reader_; // goes first
        };
        return std::make_unique<KeepsServer>(server_, SessionT::readForward(std::move(own), sql));
    });
}

template <typename ServerT, typename SessionT> void SessionConnection<ServerT, SessionT>::BeginTrans()
{
    guarded([&] {
        requireOpen();
        session_->beginTransaction();
    });
}

template <typename ServerT, typename SessionT> void SessionConnection<ServerT, SessionT>::CommitTrans()
{
    guarded([&] {
        requireOpen();
        session_->commit();
    });
}

template <typename ServerT, typename SessionT> void SessionConnection<ServerT, SessionT>::RollbackTrans()
{
    guarded([&] {
        requireOpen();
        session_->rollback();
    });
}

template <typename ServerT, typename SessionT>
bool SessionConnection<ServerT, SessionT>::InTransaction() const
{
    // Answers false on a closed connection, where the transaction calls above raise 3704.
    return session_ && session_->inTransaction();
}

// This default leaves the fields as the session described them, so OpenUpdatable then depends on
// the base tables already being filled in.
template <typename ServerT, typename SessionT>
void SessionConnection<ServerT, SessionT>::describeSources(const QString &, ResultSet &)
{
}

template <typename ServerT, typename SessionT> void SessionConnection<ServerT, SessionT>::requireOpen()
{
    if (!session_)
        throw platform::DbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    // The time-out in force is the one set when the work is asked for; it
    // bounds the running of each command as well as its waits.
    if (appliedTimeout_ != CommandTimeout) {
        session_->setCommandTimeout(CommandTimeout);
        // Recorded after the call, so that if setting the time-out throws, the next statement
        // tries again.
        appliedTimeout_ = CommandTimeout;
    }
}

template <typename ServerT, typename SessionT>
std::vector<platform::Recordset>
SessionConnection<ServerT, SessionT>::recordsets(std::vector<ResultSet> results)
{
    std::vector<platform::Recordset> sets;
    sets.reserve(results.size());
    for (auto &r : results)
        sets.push_back(connection_support::toRecordset(std::move(r)));
    return sets;
}

} // namespace server
