#pragma once
// A throw-away cluster (scripts/pg-cluster) of a test's own: started when
// made, stopped and removed when it goes. For a test that restarts its
// server, or sets what the run's cluster is not set to (its connections'
// limit), without disturbing the tests running on the run's cluster
// meanwhile.

#include "server/pg/link.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

namespace pgtest {

class OwnCluster {
public:
    // `environment`: what scripts/pg-cluster reads at the start
    // (PG_CLUSTER_SYNCHRONOUS_COMMIT, PG_CLUSTER_MAX_CONNECTIONS). Throws
    // std::runtime_error (and adds a failure to the running test) when the
    // cluster does not start.
    explicit OwnCluster(QList<QPair<QString, QString>> environment = {});
    ~OwnCluster();
    OwnCluster(const OwnCluster &) = delete;
    OwnCluster &operator=(const OwnCluster &) = delete;

    // Its maintenance database.
    const server::pg::Settings &settings() const { return settings_; }
    // pg_ctl restart with the shutdown mode named ("fast", "immediate").
    void restart(const QString &mode = QStringLiteral("fast"));

private:
    void script(const QStringList &arguments);

    QList<QPair<QString, QString>> environment_;
    QTemporaryDir folder_;
    server::pg::Settings settings_;
};

} // namespace pgtest
