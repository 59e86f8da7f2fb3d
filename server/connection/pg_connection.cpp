#include "server/connection/pg_connection.h"

#include "server/connection/connection_support.h"
#include "server/connection/pg_writer.h"
#include "server/pg/pg_server.h"
#include "server/pg/session.h"

#include <QHash>

#include <mutex>

namespace server {

using namespace platform;
using namespace connection_support;

std::shared_ptr<pg::DepartmentServer> sharedDepartmentServer(const pg::Settings &settings, bool program)
{
    static std::mutex mutex;
    static QHash<QString, std::weak_ptr<pg::DepartmentServer>> servers;
    const QString key = settings.conninfo() + (program ? QStringLiteral("|p") : QStringLiteral("|"));
    std::lock_guard lock(mutex);
    if (auto server = servers.value(key).lock()) return server;
    auto server = std::make_shared<pg::DepartmentServer>(settings, program);
    servers.insert(key, server);
    return server;
}

PgConnection::PgConnection(pg::Settings settings, bool program)
    : settings_(std::move(settings)), program_(program)
{
}

PgConnection::~PgConnection() = default;

template <typename F> auto PgConnection::guarded(F &&body) -> decltype(body())
{
    return connection_support::guarded(errors_, std::forward<F>(body));
}

void PgConnection::requireOpen()
{
    if (!session_) throw DbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    if (appliedTimeout_ != CommandTimeout) {
        session_->setCommandTimeout(CommandTimeout);
        appliedTimeout_ = CommandTimeout;
    }
}

void PgConnection::Open()
{
    guarded([&] {
        if (session_) return;
        server_ = sharedDepartmentServer(settings_, program_);
        session_ = server_->openSession();
        appliedTimeout_ = -1;
    });
}

void PgConnection::Close()
{
    session_.reset();
    server_.reset();
}

int PgConnection::State() const
{
    return session_ ? 1 : 0;
}

QString PgConnection::DataSource() const
{
    return settings_.describe();
}

std::vector<Recordset> PgConnection::ExecuteAll(const QString &sql, long *rowsAffected)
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

Recordset PgConnection::Execute(const QString &sql, long *rowsAffected)
{
    auto sets = ExecuteAll(sql, rowsAffected);
    return sets.empty() ? Recordset() : sets.front();
}

Recordset PgConnection::OpenUpdatable(const QString &sql)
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
        session_->describeSources(sql, result.fields);
        QString schema, table;
        for (const auto &f : result.fields) {
            if (f.baseTable.isEmpty()) continue;
            if (table.isEmpty()) {
                schema = f.baseDatabase;
                table = f.baseTable;
            } else if (f.baseTable != table || f.baseDatabase != schema) {
                throw DbError(3251,
                              QStringLiteral("Current Recordset does not support updating: it reads more "
                                             "than one table."),
                              sql);
            }
        }
        if (table.isEmpty())
            throw DbError(
                3251, QStringLiteral("Current Recordset does not support updating: it reads no table."), sql);
        auto writer = std::make_shared<PgWriter>(session_, schema, table);
        return toRecordset(std::move(result), std::move(writer));
    });
}

void PgConnection::BeginTrans()
{
    guarded([&] {
        requireOpen();
        session_->beginTransaction();
    });
}

void PgConnection::CommitTrans()
{
    guarded([&] {
        requireOpen();
        session_->commit();
    });
}

void PgConnection::RollbackTrans()
{
    guarded([&] {
        requireOpen();
        session_->rollback();
    });
}

std::vector<Recordset> PgConnection::ExecuteAndCommit(const QString &sql)
{
    NoteStatement(sql);
    return guarded([&] {
        requireOpen();
        auto results = session_->executeAndCommit(sql);
        std::vector<Recordset> sets;
        sets.reserve(results.size());
        for (auto &r : results)
            sets.push_back(toRecordset(std::move(r)));
        return sets;
    });
}

bool PgConnection::InTransaction() const
{
    return session_ && session_->inTransaction();
}

} // namespace server
