// Each distinct text is translated once: the client sends the same texts
// over and over with different values, and the worklist refreshes on a timer.
#include "server/dialect/dialect.h"

#include <QHash>

#include <deque>
#include <mutex>

namespace server::dialect {

namespace {

constexpr std::size_t kCapacity = 4096;

struct Cache {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<const Batch>> entries;
    std::deque<QString> order; // oldest first
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

std::shared_ptr<const Batch> translate(const QString &tsql)
{
    Cache &c = cache();
    {
        std::lock_guard lock(c.mutex);
        auto it = c.entries.constFind(tsql);
        if (it != c.entries.constEnd()) return *it;
    }
    // Translated outside the lock: another thread may do the same text at
    // the same time, which costs only the work.
    auto batch = std::make_shared<const Batch>(translateUncached(tsql));
    std::lock_guard lock(c.mutex);
    if (!c.entries.contains(tsql)) {
        if (c.order.size() >= kCapacity) {
            c.entries.remove(c.order.front());
            c.order.pop_front();
        }
        c.entries.insert(tsql, batch);
        c.order.push_back(tsql);
    }
    return batch;
}

} // namespace server::dialect
