#include "server/procs/password_hash.h"

#include "platform/cipher/password_cipher.h"

#include <sodium.h>

#include <stdexcept>

namespace server::password {

namespace {

void initialise()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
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
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray plain = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), plain.constData(), plain.size()) == 0;
}

} // namespace server::password
