/*
 * Connects the shared session logic to the embedded server: it supplies the server for a data
 * folder and the writer for updatable recordsets. The base class keeps the server and session that
 * these methods use.
 */
#include "server/connection/embedded_connection.h"

#include "server/connection/embedded_writer.h"
#include "server/connection/session_connection_impl.h"

namespace server {

template class SessionConnection<server::Server, server::Session>;

using namespace platform;

EmbeddedConnection::EmbeddedConnection(QString dataFolder, server::ServerOptions options)
    : SessionConnection(Qt::CaseInsensitive),
      folder_(dataFolder.isEmpty() ? server::defaultDataFolder() : std::move(dataFolder)),
      options_(std::move(options))
{
}

EmbeddedConnection::~EmbeddedConnection() = default;

std::shared_ptr<server::Server> EmbeddedConnection::openServer()
{
    return server::Server::shared(folder_, options_);
}

std::shared_ptr<RecordsetWriter> EmbeddedConnection::writerFor(QString database, QString table)
{
    // The writer holds the session weakly, so a recordset left open does not keep it alive.
    return std::make_shared<EmbeddedWriter>(session_, std::move(database), std::move(table));
}

std::unique_ptr<Connection> OpenEmbeddedConnection(const QString &dataFolder)
{
    auto connection = std::make_unique<EmbeddedConnection>(dataFolder);
    connection->Open();
    return connection;
}

QStringList EmbeddedConnection::FolderNotes() const
{
    // The server is null while the connection is closed, which gives an empty list.
    return server_ ? server_->notes() : QStringList();
}

} // namespace server
