/*
 * Turns passwords into salted Argon2 strings and checks typed ones against them. Both hash and
 * verify start libsodium first. To decide whether the stored text is a hash at all, verify asks
 * costOf, then runs one full verification either way, against a fixed hash where it is not. The
 * only state that changes is the watcher, kept under a mutex and told of a check just before it
 * runs.
 */
#include "server/procs/password_hash.h"

#include "platform/cipher/password_cipher.h"

#include <QRegularExpression>

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace server::password {

namespace {

void initialise()
{
    // The static runs sodium_init once, even when threads arrive together; a failure is
    // remembered, so later calls throw as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

// A hash of a random secret nobody knows, at the interactive cost, made
// once: what a password is checked against where the employee has none.
// Made at run time it would cost a second hashing on the first refusal.
constexpr const char *NobodysHash =
    "$argon2id$v=19$m=65536,t=2,p=1$A3eEoR/1N3ab3JqpkP6oVQ$cVUvckKwXHqUqfvrBJxr3hNQH9dUL29Unh+NFReZ6Ew";

std::mutex watchMutex;
std::function<void(const QString &)> watcher;

void tellWatcher(const QByteArray &hashChecked)
{
    // Called as a copy outside the lock, so that a watcher which itself calls watchVerifications
    // does not deadlock.
    std::function<void(const QString &)> watch;
    {
        std::lock_guard lock(watchMutex);
        watch = watcher;
    }
    if (watch) watch(costOf(QString::fromLatin1(hashChecked)));
}

} // namespace

QString hash(const QString &password, Cost cost)
{
    if (!platform::cipher::carries(password))
        throw std::invalid_argument("the password has a character the password cipher cannot carry");
    initialise();
    const QByteArray plain = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops =
        cost == Cost::Minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem =
        cost == Cost::Minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, plain.constData(), plain.size(), ops, mem) != 0)
        throw std::runtime_error("password hash could not be computed");
    return QString::fromLatin1(out);
}

bool verify(const QString &storedHash, const QString &password)
{
    initialise();
    const QByteArray stored = storedHash.trimmed().toLatin1();
    // The limit counts the closing zero, hence "<"; a longer text is treated as no hash even when
    // its form is right.
    const bool isHash = !costOf(storedHash).isEmpty() && stored.size() < crypto_pwhash_STRBYTES;
    const QByteArray checked = isHash ? stored : QByteArray(NobodysHash);
    const QByteArray plain = password.toUtf8();
    tellWatcher(checked);
    const bool matches = crypto_pwhash_str_verify(checked.constData(), plain.constData(), plain.size()) == 0;
    // A match with the fixed hash must still be refused.
    return isHash && matches;
}

QString costOf(const QString &storedHash)
{
    static const QRegularExpression form(
        QStringLiteral("^\\$argon2id?\\$v=\\d+\\$(m=\\d+,t=\\d+,p=\\d+)\\$[A-Za-z0-9+/]+\\$[A-Za-z0-9+/]+$"));
    // Group 1 is the part between the third and fourth dollar signs; without a match it is empty,
    // which verify takes as no hash.
    return form.match(storedHash.trimmed()).captured(1);
}

void watchVerifications(std::function<void(const QString &cost)> watch)
{
    std::lock_guard lock(watchMutex);
    watcher = std::move(watch);
}

} // namespace server::password
