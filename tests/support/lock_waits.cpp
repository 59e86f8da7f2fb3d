#include "support/lock_waits.h"

#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"
#include "server/engine/server.h"
#include "server/pg/link.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

namespace testwait {

struct LockWaits::Impl {
    // The embedded server's connection: its session's handle, whose busy
    // handler is ours while watched.
    server::EmbeddedConnection *embedded = nullptr;
    std::atomic<bool> waited{false};
    std::chrono::milliseconds limit{0};
    std::chrono::steady_clock::time_point since;
    // The department server's: a look at its sessions, on a link of the
    // watcher's own (one thread at a time).
    std::optional<server::pg::Link> watcher;
    mutable std::mutex looking;

    // SQLite's busy handler: the write lock is held by another connection.
    // It tries again for as long as the connection's command time-out
    // allows, as the busy time-out it stands in for would.
    static int busy(void *self, int tries)
    {
        auto *d = static_cast<Impl *>(self);
        if (tries == 0) d->since = std::chrono::steady_clock::now();
        d->waited = true;
        if (d->limit.count() > 0 && std::chrono::steady_clock::now() - d->since > d->limit) return 0;
        sqlite3_sleep(1);
        return 1;
    }
};

LockWaits::LockWaits(platform::Connection &waiter) : d_(std::make_unique<Impl>())
{
    if (auto *pg = dynamic_cast<server::PgConnection *>(&waiter)) {
        d_->watcher.emplace(pg->settings());
        return;
    }
    d_->embedded = dynamic_cast<server::EmbeddedConnection *>(&waiter);
    if (!d_->embedded || !d_->embedded->session()) throw std::logic_error("LockWaits: an open connection");
    // The connection sets its session's time-out (SQLite's busy handler)
    // at its first statement, and again when its CommandTimeout changes:
    // a statement first, so that the handler set next stays.
    waiter.Execute(QStringLiteral("SELECT 1"));
    d_->limit = std::chrono::seconds(d_->embedded->CommandTimeout);
    sqlite3_busy_handler(d_->embedded->session()->handle(), &Impl::busy, d_.get());
}

LockWaits::~LockWaits()
{
    // The connection's own busy time-out again.
    if (d_->embedded && d_->embedded->session())
        d_->embedded->session()->setBusyTimeout(d_->embedded->CommandTimeout);
}

bool LockWaits::seen() const
{
    if (!d_->watcher) return d_->waited;
    std::lock_guard lock(d_->looking);
    const server::ResultSet waiting = d_->watcher->exec(
        QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                       "AND wait_event_type = 'Lock'"));
    return !waiting.rows.empty() && waiting.rows.front().front().toLongLong() > 0;
}

} // namespace testwait
