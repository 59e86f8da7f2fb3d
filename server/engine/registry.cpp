/*
 * Keeps the server's procedures and functions in memory behind one mutex, so that registering and
 * looking up may come from different threads. Registration passes through splitName, which makes a
 * written name into a database and an object name. Procedures go into hashes keyed by database and
 * lower-case name, functions into a list that only grows. Lookups hand out shared pointers to
 * const entries, so a caller goes on using its entry after the lock is let go.
 */
#include "server/engine/registry.h"

#include "server/dialect/dialect.h"

#include <QStringList>

namespace server::engine {

// The last part is the object, and the part two before it the database: "RADIOLOGY..spX" splits
// into "RADIOLOGY", "" and "spX", and the empty owner is passed over. A name whose database part
// canonicalDatabase turns into nothing falls back to RADIOLOGY.
std::pair<QString, QString> Registry::splitName(const QString &name)
{
    QStringList parts = name.trimmed().split(QLatin1Char('.'));
    for (QString &p : parts) {
        p = p.trimmed();
        if (p.startsWith(QLatin1Char('[')) && p.endsWith(QLatin1Char(']'))) p = p.mid(1, p.size() - 2);
    }
    const QString object = parts.takeLast();
    QString database;
    if (parts.size() >= 2) {
        database = dialect::canonicalDatabase(parts.at(parts.size() - 2));
    } else if (parts.size() == 1) {
        // Two parts: database.object or owner.object.
        database = dialect::canonicalDatabase(parts.front());
    }
    if (database.isEmpty()) database = QStringLiteral("RADIOLOGY");
    return {database, object};
}

void Registry::addProcedure(const QString &name, Procedure procedure)
{
    const auto [database, object] = splitName(name);
    const QString lowerName = object.toLower();
    const QString key = database + QLatin1Char('.') + lowerName;
    std::lock_guard lock(mutex_);
    // Checked before the insert below: a procedure registered again replaces the earlier one, but
    // its key must not be listed twice, or findProcedure would take one procedure for two and find
    // it ambiguous.
    if (!procedures_.contains(key)) keysByName_[lowerName].append(key);
    spelled_.insert(key, database + QStringLiteral("..") + object);
    procedures_.insert(key, std::make_shared<const Procedure>(std::move(procedure)));
}

void Registry::add(std::shared_ptr<RegisteredFunction> function)
{
    std::lock_guard lock(mutex_);
    functions_.push_back(std::move(function));
}

// Functions are called by their own name: SQLite knows no database of a
// function, and the server's names do not repeat across databases.
void Registry::addFunction(const QString &name, int argCount, ScalarFunction function)
{
    auto f = std::make_shared<RegisteredFunction>();
    f->sqlName = splitName(name).second.toUtf8();
    f->argCount = argCount;
    f->function = std::move(function);
    add(std::move(f));
}

// argCount keeps its default of -1 here; the expected count is that of `parameters`.
void Registry::addFunction(const QString &name, const QStringList &parameters, ScalarFunction function)
{
    auto f = std::make_shared<RegisteredFunction>();
    f->sqlName = splitName(name).second.toUtf8();
    f->checked = true;
    f->parameters = parameters;
    f->function = std::move(function);
    add(std::move(f));
}

void Registry::addTableFunction(const QString &name, const QStringList &parameters,
                                const QStringList &columns, TableFunction function)
{
    auto f = std::make_shared<RegisteredFunction>();
    f->sqlName = splitName(name).second.toUtf8();
    f->argCount = int(parameters.size());
    f->checked = true;
    f->parameters = parameters;
    f->columns = columns;
    f->table = std::move(function);
    add(std::move(f));
}

std::shared_ptr<const Procedure> Registry::findProcedure(const QString &database, const QString &name) const
{
    const QString lowerName = name.toLower();
    std::lock_guard lock(mutex_);
    auto it = procedures_.constFind((database.isEmpty() ? QStringLiteral("RADIOLOGY") : database) +
                                    QLatin1Char('.') + lowerName);
    if (it != procedures_.constEnd()) return it.value();
    // Two databases with the same procedure name give two keys, and the answer is then null rather
    // than either one.
    const auto keys = keysByName_.value(lowerName);
    if (keys.size() == 1) return procedures_.value(keys.front());
    return nullptr;
}

QStringList Registry::procedureNames() const
{
    std::lock_guard lock(mutex_);
    QStringList names = spelled_.values();
    names.sort(Qt::CaseInsensitive);
    return names;
}

size_t Registry::functionCount() const
{
    std::lock_guard lock(mutex_);
    return functions_.size();
}

// Entries keep their positions, so a caller that took functionCount() as 5 gets those added since
// with functionsFrom(5). An index at or past the end gives an empty list.
std::vector<std::shared_ptr<const RegisteredFunction>> Registry::functionsFrom(size_t index) const
{
    std::lock_guard lock(mutex_);
    if (index >= functions_.size()) return {};
    return {functions_.begin() + std::ptrdiff_t(index), functions_.end()};
}

} // namespace server::engine
