#pragma once
// The connection to the embedded server: the system's T-SQL runs against the
// SQLite databases of a data folder, in a session of its own.

#include "platform/database/database.h"
#include "server/engine/server.h"

#include <memory>

namespace server {

class EmbeddedConnection : public platform::Connection {
public:
    // An empty folder means the program's data folder.
    explicit EmbeddedConnection(QString dataFolder = {}, server::ServerOptions options = {});
    ~EmbeddedConnection() override;

    void Open() override;
    void Close() override;
    int State() const override;

    platform::Recordset Execute(const QString &sql, long *rowsAffected = nullptr) override;
    std::vector<platform::Recordset> ExecuteAll(const QString &sql, long *rowsAffected = nullptr) override;
    platform::Recordset OpenUpdatable(const QString &sql) override;

    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;
    bool InTransaction() const override;

    const QString &dataFolder() const { return folder_; }
    QString DataSource() const override { return folder_; }
    // The server behind the connection (null while closed), for registering
    // procedures and for tools.
    server::Server *embeddedServer() const { return server_.get(); }
    // What opening the server did to its data folder that the user should
    // know (files set aside, and where); empty before Open.
    QStringList FolderNotes() const;
    server::Session *session() const { return session_.get(); }

private:
    template <typename F> auto guarded(F &&body) -> decltype(body());
    void requireOpen();

    QString folder_;
    server::ServerOptions options_;
    std::shared_ptr<server::Server> server_;
    std::shared_ptr<server::Session> session_;
    int appliedTimeout_ = -1;
};

// Opens a connection on the embedded server of `dataFolder` (the program's
// data folder when empty). Raises DbError when the server cannot be opened.
std::unique_ptr<platform::Connection> OpenEmbeddedConnection(const QString &dataFolder = {});

} // namespace server
