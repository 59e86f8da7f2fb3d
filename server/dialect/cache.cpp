// Each text that comes again is translated once: the client sends the same
// texts over and over with different values, and the worklist refreshes on a
// timer. A text is kept the second time it comes, not the first: most texts
// carry their values in them (a saved result's text, a request's numbers)
// and never come again, and keeping each of them would hold every result of
// the day. Of a text seen once only its hash is kept, to know it again.
#include "server/dialect/catalogue.h"
#include "server/dialect/dialect.h"

#include <QHash>
#include <QSet>

#include <deque>
#include <mutex>

namespace server::dialect {

namespace {

// What the cache keeps: at most this many translations, of at most this
// many bytes together (their texts and translations), and the hashes of at
// most this many texts seen once.
constexpr std::size_t kCapacity = 4096;
constexpr std::size_t kBudget = 32 * 1024 * 1024;
constexpr std::size_t kSeenCapacity = 16384;
// A text this long carries its values in it (a saved result's text and its
// plain text): it is not even remembered as seen.
constexpr qsizetype kLongestKept = 16 * 1024;

// A text translates differently under another catalogue (a date column in
// one schema is a text column in another) and for another engine: entries
// are kept by all three, and by who wrote the text.
struct Key {
    Target target;
    Author author;
    QString fingerprint;
    QString text;
    bool operator==(const Key &o) const
    {
        return target == o.target && author == o.author && fingerprint == o.fingerprint && text == o.text;
    }
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, int(key.target), int(key.author), key.fingerprint, key.text);
}

std::size_t textBytes(const QString &text)
{
    return std::size_t(text.capacity()) * sizeof(QChar);
}

std::size_t bytesOf(const std::vector<Statement> &statements)
{
    std::size_t bytes = statements.capacity() * sizeof(Statement);
    for (const Statement &s : statements) {
        bytes +=
            textBytes(s.sql) + textBytes(s.procedureDatabase) + textBytes(s.procedure) + textBytes(s.name);
        for (const QString &p : s.parameters)
            bytes += textBytes(p) + sizeof(QString);
        for (const QString &d : s.databases)
            bytes += textBytes(d) + sizeof(QString);
        for (const QString &v : s.variables)
            bytes += textBytes(v) + sizeof(QString);
        bytes += s.arguments.capacity() * sizeof(Argument);
        for (const Argument &a : s.arguments)
            bytes += textBytes(a.value.toString()) + textBytes(a.variable) + textBytes(a.parameter);
        bytes += bytesOf(s.body) + bytesOf(s.elseBody);
    }
    return bytes;
}

struct Entry {
    std::shared_ptr<const Batch> batch;
    std::size_t bytes = 0;
};

struct Cache {
    std::mutex mutex;
    QHash<Key, Entry> entries;
    std::deque<Key> order; // oldest first
    std::size_t bytes = 0;
    QSet<size_t> seen;
    std::deque<size_t> seenOrder; // oldest first

    void evictOldest()
    {
        const auto it = entries.constFind(order.front());
        if (it != entries.constEnd()) {
            bytes -= it->bytes;
            entries.erase(it);
        }
        order.pop_front();
    }
    // True the second time the hash comes (and it is forgotten as seen).
    bool seenBefore(size_t hash)
    {
        if (seen.remove(hash)) return true;
        if (seenOrder.size() >= kSeenCapacity) {
            seen.remove(seenOrder.front());
            seenOrder.pop_front();
        }
        seen.insert(hash);
        seenOrder.push_back(hash);
        return false;
    }
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

std::shared_ptr<const Batch> translate(const QString &tsql, const Catalogue *catalogue, Target target,
                                       Author author)
{
    if (tsql.size() > kLongestKept)
        return std::make_shared<const Batch>(translateUncached(tsql, catalogue, target, author));
    Cache &c = cache();
    Key key{target, author, catalogue ? catalogue->fingerprint() : QString(), tsql};
    const size_t hash = qHash(key);
    bool keep = false;
    {
        std::lock_guard lock(c.mutex);
        auto it = c.entries.constFind(key);
        if (it != c.entries.constEnd()) return it->batch;
        keep = c.seenBefore(hash);
    }
    // Translated outside the lock: another thread may do the same text at
    // the same time, which costs only the work.
    auto batch = std::make_shared<const Batch>(translateUncached(tsql, catalogue, target, author));
    if (!keep) return batch;
    const std::size_t bytes =
        textBytes(key.text) + textBytes(key.fingerprint) + sizeof(Key) + bytesOf(*batch);
    std::lock_guard lock(c.mutex);
    if (bytes > kBudget || c.entries.contains(key)) return batch;
    while (!c.order.empty() && (c.order.size() >= kCapacity || c.bytes + bytes > kBudget))
        c.evictOldest();
    c.entries.insert(key, Entry{batch, bytes});
    c.order.push_back(std::move(key));
    c.bytes += bytes;
    return batch;
}

std::size_t translationCacheBytes()
{
    Cache &c = cache();
    std::lock_guard lock(c.mutex);
    return c.bytes + c.order.size() * sizeof(Key) + c.seenOrder.size() * 2 * sizeof(size_t);
}

} // namespace server::dialect
