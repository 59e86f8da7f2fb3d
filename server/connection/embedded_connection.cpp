#include "server/connection/embedded_connection.h"

#include "server/connection/connection_support.h"
#include "server/connection/embedded_writer.h"

namespace server {

using namespace platform;
using namespace connection_support;

EmbeddedConnection::EmbeddedConnection(QString dataFolder, server::ServerOptions options)
    : folder_(dataFolder.isEmpty() ? server::defaultDataFolder() : std::move(dataFolder)),
      options_(std::move(options))
{
}

EmbeddedConnection::~EmbeddedConnection() = default;

template <typename F> auto EmbeddedConnection::guarded(F &&body) -> decltype(body())
{
    return connection_support::guarded(errors_, std::forward<F>(body));
}

void EmbeddedConnection::requireOpen()
{
    if (!session_) throw DbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    // The time-out in force is the one set when the work is asked for; it
    // bounds the running of each command as well as its waits.
    if (appliedTimeout_ != CommandTimeout) {
        session_->setCommandTimeout(CommandTimeout);
        appliedTimeout_ = CommandTimeout;
    }
}

void EmbeddedConnection::Open()
{
    guarded([&] {
        if (session_) return;
        server_ = server::Server::shared(folder_, options_);
        session_ = server_->openSession();
        appliedTimeout_ = -1;
    });
}

void EmbeddedConnection::Close()
{
    session_.reset();
    server_.reset();
}

int EmbeddedConnection::State() const
{
    return session_ ? 1 : 0;
}

std::vector<Recordset> EmbeddedConnection::ExecuteAll(const QString &sql, long *rowsAffected)
{
    NoteStatement(sql);
    return guarded([&] {
        requireOpen();
        auto results = session_->execute(sql, rowsAffected);
        std::vector<Recordset> sets;
        sets.reserve(results.size());
        for (auto &r : results)
            sets.push_back(toRecordset(std::move(r)));
        return sets;
    });
}

Recordset EmbeddedConnection::Execute(const QString &sql, long *rowsAffected)
{
    auto sets = ExecuteAll(sql, rowsAffected);
    return sets.empty() ? Recordset() : sets.front();
}

Recordset EmbeddedConnection::OpenUpdatable(const QString &sql)
{
    NoteStatement(sql);
    return guarded([&] {
        requireOpen();
        auto results = session_->execute(sql);
        if (results.empty())
            throw DbError(3251,
                          QStringLiteral("Current Recordset does not support updating. This may be a "
                                         "limitation of the provider, or of the selected locktype."),
                          sql);
        server::ResultSet &result = results.front();
        QString database, table;
        for (const auto &f : result.fields) {
            if (f.baseTable.isEmpty()) continue;
            if (table.isEmpty()) {
                database = f.baseDatabase;
                table = f.baseTable;
            } else if (f.baseTable.compare(table, Qt::CaseInsensitive) != 0 || f.baseDatabase != database) {
                throw DbError(3251,
                              QStringLiteral("Current Recordset does not support updating: it reads more "
                                             "than one table."),
                              sql);
            }
        }
        if (table.isEmpty())
            throw DbError(
                3251, QStringLiteral("Current Recordset does not support updating: it reads no table."), sql);
        auto writer = std::make_shared<EmbeddedWriter>(session_, database, table);
        return toRecordset(std::move(result), std::move(writer));
    });
}

void EmbeddedConnection::BeginTrans()
{
    guarded([&] {
        requireOpen();
        session_->beginTransaction();
    });
}

void EmbeddedConnection::CommitTrans()
{
    guarded([&] {
        requireOpen();
        session_->commit();
    });
}

void EmbeddedConnection::RollbackTrans()
{
    guarded([&] {
        requireOpen();
        session_->rollback();
    });
}

bool EmbeddedConnection::InTransaction() const
{
    return session_ && session_->inTransaction();
}

std::unique_ptr<Connection> OpenEmbeddedConnection(const QString &dataFolder)
{
    auto connection = std::make_unique<EmbeddedConnection>(dataFolder);
    connection->Open();
    return connection;
}

QStringList EmbeddedConnection::FolderNotes() const
{
    return server_ ? server_->notes() : QStringList();
}

} // namespace server
