#pragma once
// Passwords at rest: salted slow hashes (Argon2id through libsodium), in
// libsodium's self-describing string form, so each hash carries its own salt
// and cost and verification needs nothing else.

#include <QString>

#include <functional>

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
// or plain-text column never matches). Where there is no hash to check (an
// unknown employee code is passed as an empty one), the password is checked
// against a fixed hash of the stored passwords' cost all the same, and
// refused: a refusal takes the time of a verification whatever the code, so
// that its time does not tell which codes exist.
bool verify(const QString &storedHash, const QString &password);

// The cost a hash states ("m=65536,t=2,p=1": memory in KiB, passes,
// lanes), or nothing for what is not a hash.
QString costOf(const QString &storedHash);

// For tests: called at every verification with the cost of the hash the
// password was checked against. An empty function stops it.
void watchVerifications(std::function<void(const QString &cost)> watch);

} // namespace server::password
