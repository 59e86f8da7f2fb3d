#pragma once
// The connection to the department's PostgreSQL server: the system's T-SQL
// runs in a session of the department server (server/pg), each connection on
// a libpq link of its own.

#include "platform/database/database.h"
#include "server/pg/link.h"

#include <memory>

namespace server::pg {
class DepartmentServer;
class Session;
} // namespace server::pg

namespace server {

class PgConnection : public platform::Connection {
public:
    // The program's connection; without `program` a bare server's, for tests
    // (pg_server.h).
    explicit PgConnection(pg::Settings settings, bool program = true);
    ~PgConnection() override;

    // Connects; raises DbError naming the server when it cannot be reached.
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
    // The commit goes with the batch's last statement where a procedure of
    // the batch sends it so (pg::Session::executeAndCommit).
    std::vector<platform::Recordset> ExecuteAndCommit(const QString &sql) override;

    // The server as report log-ons name it: "host:port/database" or the
    // service's name.
    QString DataSource() const override;

    const pg::Settings &settings() const { return settings_; }
    pg::Session *session() const { return session_.get(); }
    pg::DepartmentServer *departmentServer() const { return server_.get(); }

private:
    template <typename F> auto guarded(F &&body) -> decltype(body());
    void requireOpen();

    pg::Settings settings_;
    bool program_ = true;
    std::shared_ptr<pg::DepartmentServer> server_;
    std::shared_ptr<pg::Session> session_;
    int appliedTimeout_ = -1;
};

// The one department server of this process for `settings` (made on first
// use, kept while a connection uses it).
std::shared_ptr<pg::DepartmentServer> sharedDepartmentServer(const pg::Settings &settings,
                                                             bool program = true);

} // namespace server
