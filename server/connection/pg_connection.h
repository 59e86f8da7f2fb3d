#pragma once
// The connection to the department's PostgreSQL server: the system's T-SQL
// runs in a session of the department server (server/pg), each connection on
// a libpq link of its own.

#include "server/connection/session_connection.h"
#include "server/pg/link.h"
#include "server/schema/upgrade.h"

#include <memory>

namespace server::pg {
class DepartmentServer;
class Session;
} // namespace server::pg

namespace server {

extern template class SessionConnection<pg::DepartmentServer, pg::Session>;

class PgConnection : public SessionConnection<pg::DepartmentServer, pg::Session> {
public:
    // The program's connection; without `program` a bare server's, for tests
    // (pg_server.h). Open() connects, raising DbError naming the server when
    // it cannot be reached. The first connection of the process brings the
    // department's database up to the program's schema, telling its steps
    // and waits through `upgrade` (schema/upgrade.h).
    explicit PgConnection(pg::Settings settings, bool program = true, schema::UpgradeOptions upgrade = {});
    ~PgConnection() override;

    // The rows a slice at a time on this connection's own session: the
    // server keeps the query's result, outside any transaction, while the
    // reader reads (pg::Session::readForward).
    std::unique_ptr<platform::RowReader> ReadForward(const QString &sql) override;

    // The commit goes with the batch's last statement where a procedure of
    // the batch sends it so (pg::Session::executeAndCommit).
    std::vector<platform::Recordset> ExecuteAndCommit(const QString &sql) override;
    // Sent together on this connection's session (pg::Session::readAhead).
    void ReadAhead(const QStringList &statements) override;
    // The server's catalogue read on a connection of its own while the
    // program goes on (the user typing at the log-in dialog), so that the
    // first statement does not wait for it (pg::DepartmentServer::
    // readCatalogueAhead). Asked once the connection is open; nothing when
    // it is not.
    void ReadCatalogueAhead();

    // The server as report log-ons name it: "host:port/database" or the
    // service's name.
    QString DataSource() const override;

    const pg::Settings &settings() const { return settings_; }
    pg::DepartmentServer *departmentServer() const { return server_.get(); }

private:
    std::shared_ptr<pg::DepartmentServer> openServer() override;
    void describeSources(const QString &sql, ResultSet &result) override;
    std::shared_ptr<platform::RecordsetWriter> writerFor(QString schema, QString table) override;

    pg::Settings settings_;
    bool program_ = true;
    schema::UpgradeOptions upgrade_;
};

// The one department server of this process for `settings` (made on first
// use, kept while a connection uses it).
std::shared_ptr<pg::DepartmentServer> sharedDepartmentServer(const pg::Settings &settings,
                                                             bool program = true,
                                                             const schema::UpgradeOptions &upgrade = {});

} // namespace server
