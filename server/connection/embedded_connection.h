#pragma once
// The connection to the embedded server: the system's T-SQL runs against the
// SQLite databases of a data folder, in a session of its own.

#include "server/connection/session_connection.h"
#include "server/engine/server.h"

#include <memory>

namespace server {

extern template class SessionConnection<server::Server, server::Session>;

class EmbeddedConnection : public SessionConnection<server::Server, server::Session> {
public:
    // An empty folder means the program's data folder.
    explicit EmbeddedConnection(QString dataFolder = {}, server::ServerOptions options = {});
    ~EmbeddedConnection() override;

    const QString &dataFolder() const { return folder_; }
    QString DataSource() const override { return folder_; }
    // The server behind the connection (null while closed), for registering
    // procedures and for tools.
    server::Server *embeddedServer() const { return server_.get(); }
    // What opening the server did to its data folder that the user should
    // know (files set aside, and where); empty before Open.
    QStringList FolderNotes() const;

private:
    std::shared_ptr<server::Server> openServer() override;
    std::shared_ptr<platform::RecordsetWriter> writerFor(QString database, QString table) override;

    QString folder_;
    server::ServerOptions options_;
};

// Opens a connection on the embedded server of `dataFolder` (the program's
// data folder when empty). Raises DbError when the server cannot be opened.
std::unique_ptr<platform::Connection> OpenEmbeddedConnection(const QString &dataFolder = {});

} // namespace server
