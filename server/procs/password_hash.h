#pragma once
// Passwords at rest: salted slow hashes (Argon2id through libsodium), in
// libsodium's self-describing string form, so each hash carries its own salt
// and cost and verification needs nothing else.

#include <QString>

namespace server::password {

enum class Cost {
    Interactive, // stored passwords
    Minimal,     // test fixtures only: fast, still salted
};

// Raises std::runtime_error when the hash cannot be computed (out of memory),
// and std::invalid_argument for a password the password cipher cannot carry
// (no log-in could ever send it).
QString hash(const QString &password, Cost cost = Cost::Interactive);
// False for a wrong password and for anything that is not a hash (an empty
// or plain-text column never matches).
bool verify(const QString &storedHash, const QString &password);

} // namespace server::password
