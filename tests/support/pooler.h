#pragma once
// A pgbouncer of a test's own in front of the run's cluster, as a hospital
// puts one in front of its department server: started when made, on a free
// loopback port, and ended when it goes. As root it runs as "nobody" (it
// refuses root), as the cluster does (scripts/pg-cluster).

#include "server/pg/link.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace pgtest {

class Pooler {
public:
    // `mode`: pgbouncer's pool_mode ("session", "transaction",
    // "statement"); `serverConnections`: its default_pool_size, the server
    // connections the workstations share. Fails the running test and
    // throws std::runtime_error when it does not start.
    Pooler(const server::pg::Settings &database, const QString &mode, int serverConnections);
    ~Pooler();
    Pooler(const Pooler &) = delete;
    Pooler &operator=(const Pooler &) = delete;

    // `database` reached through the pooler.
    const server::pg::Settings &settings() const { return settings_; }

private:
    QTemporaryDir folder_;
    QProcess process_;
    server::pg::Settings settings_;
};

} // namespace pgtest
