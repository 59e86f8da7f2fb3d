// Each distinct text is translated once: the client sends the same texts
// over and over with different values, and the worklist refreshes on a timer.
#include "server/dialect/catalogue.h"
#include "server/dialect/dialect.h"

#include <QHash>

#include <deque>
#include <mutex>

namespace server::dialect {

namespace {

constexpr std::size_t kCapacity = 4096;
// A text this long carries its values in it (a saved result's text and its
// plain text): it never comes again, and keeping it would only cost hashing
// a megabyte and holding thousands of them.
constexpr qsizetype kLongestKept = 16 * 1024;

// A text translates differently under another catalogue (a date column in
// one schema is a text column in another) and for another engine: entries
// are kept by all three.
struct Key {
    Target target;
    QString fingerprint;
    QString text;
    bool operator==(const Key &o) const
    {
        return target == o.target && fingerprint == o.fingerprint && text == o.text;
    }
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, int(key.target), key.fingerprint, key.text);
}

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

std::shared_ptr<const Batch> translate(const QString &tsql, const Catalogue *catalogue, Target target)
{
    if (tsql.size() > kLongestKept)
        return std::make_shared<const Batch>(translateUncached(tsql, catalogue, target));
    Cache &c = cache();
    const Key key{target, catalogue ? catalogue->fingerprint() : QString(), tsql};
    {
        std::lock_guard lock(c.mutex);
        auto it = c.entries.constFind(key);
        if (it != c.entries.constEnd()) return *it;
    }
    // Translated outside the lock: another thread may do the same text at
    // the same time, which costs only the work.
    auto batch = std::make_shared<const Batch>(translateUncached(tsql, catalogue, target));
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
