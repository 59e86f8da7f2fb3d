#include "server/connection/pg_connection.h"

#include "server/connection/pg_writer.h"
#include "server/connection/session_connection_impl.h"
#include "server/pg/pg_server.h"
#include "server/pg/session.h"

#include <QHash>

#include <mutex>

namespace server {

template class SessionConnection<pg::DepartmentServer, pg::Session>;

using namespace platform;

std::shared_ptr<pg::DepartmentServer> sharedDepartmentServer(const pg::Settings &settings, bool program,
                                                             const schema::UpgradeOptions &upgrade)
{
    static std::mutex mutex;
    static QHash<QString, std::weak_ptr<pg::DepartmentServer>> servers;
    const QString key = settings.conninfo() + (program ? QStringLiteral("|p") : QStringLiteral("|"));
    std::lock_guard lock(mutex);
    if (auto server = servers.value(key).lock()) return server;
    auto server = std::make_shared<pg::DepartmentServer>(settings, program, upgrade);
    servers.insert(key, server);
    return server;
}

// PostgreSQL names its tables exactly as they are: two names that differ in
// letter case are two tables.
PgConnection::PgConnection(pg::Settings settings, bool program, schema::UpgradeOptions upgrade)
    : SessionConnection(Qt::CaseSensitive), settings_(std::move(settings)), program_(program),
      upgrade_(std::move(upgrade))
{
}

PgConnection::~PgConnection() = default;

std::shared_ptr<pg::DepartmentServer> PgConnection::openServer()
{
    return sharedDepartmentServer(settings_, program_, upgrade_);
}

QString PgConnection::DataSource() const
{
    return settings_.describe();
}

// The server names each field's table and column when asked to describe the
// query; a result it sent does not carry them.
void PgConnection::describeSources(const QString &sql, ResultSet &result)
{
    session_->describeSources(sql, result.fields);
}

std::shared_ptr<RecordsetWriter> PgConnection::writerFor(QString schema, QString table)
{
    return std::make_shared<PgWriter>(session_, std::move(schema), std::move(table));
}

// On this connection's own session, between its other statements: one
// connection per running copy of the program, whatever it reads
// (pg::Session::readForward).
std::unique_ptr<RowReader> PgConnection::ReadForward(const QString &sql)
{
    NoteStatement(sql);
    return guarded([&] {
        connection_support::refuseHalfCharacters(sql);
        requireOpen();
        return pg::Session::readForward(session_, sql);
    });
}

void PgConnection::ReadAhead(const QStringList &statements)
{
    if (!session_) return;
    try {
        requireOpen();
        session_->readAhead(statements);
    } catch (const DbError &) {
        // Each runs, and says what failed, when the caller runs it.
    }
}

void PgConnection::ReadCatalogueAhead()
{
    if (session_) session_->readCatalogueAhead();
}

std::vector<Recordset> PgConnection::ExecuteAndCommit(const QString &sql)
{
    NoteStatement(sql);
    return guarded([&] {
        connection_support::refuseHalfCharacters(sql);
        requireOpen();
        return recordsets(session_->executeAndCommit(sql));
    });
}

} // namespace server
