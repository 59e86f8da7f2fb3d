// Each distinct text is translated once: the client sends the same texts
// over and over with different values, and the worklist refreshes on a timer.
#include "server/dialect/catalog.h"
#include "server/dialect/dialect.h"

#include <QHash>

#include <deque>
#include <mutex>

namespace server::dialect {

namespace {

constexpr std::size_t kCapacity = 4096;

// A text's translation depends on the catalog it was made with.
using Key = std::pair<quint64, QString>;

struct Cache {
    std::mutex mutex;
    QHash<Key, std::shared_ptr<const Batch>> entries;
    std::deque<Key> order; // oldest first
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

std::shared_ptr<const Batch> translate(const QString &tsql, const Catalog *catalog)
{
    Cache &c = cache();
    const Key key{catalog ? catalog->id() : 0, tsql};
    {
        std::lock_guard lock(c.mutex);
        auto it = c.entries.constFind(key);
        if (it != c.entries.constEnd()) return *it;
    }
    // Translated outside the lock: another thread may do the same text at
    // the same time, which costs only the work.
    auto batch = std::make_shared<const Batch>(translateUncached(tsql, catalog));
    std::lock_guard lock(c.mutex);
    if (!c.entries.contains(key)) {
        if (c.order.size() >= kCapacity) {
            c.entries.remove(c.order.front());
            c.order.pop_front();
        }
        c.entries.insert(key, batch);
        c.order.push_back(key);
    }
    return batch;
}

} // namespace server::dialect
