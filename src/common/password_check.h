#pragma once
// Re-identification by employee code and password. The typed password is
// enciphered with the cipher the server reads it back with (one
// implementation, shared with the server) and the server decides.

#include <QString>

namespace modEncryption {
// Mode "E" enciphers, "D" deciphers (case matters); any other mode gives "".
QString EncryptText(const QString &mode, const QString &key, const QString &text);
// The key every password check uses.
QString PasswordKey();
} // namespace modEncryption

namespace common {
// Asks RADIOLOGY..spRadio_CheckIfCanVerify for the current section whether
// the code and password (both trimmed) are accepted. On acceptance sets
// verifyName from the reply (Null as ""); on refusal leaves it alone.
// Database errors rise to the caller.
bool CheckCodeAndPassword(const QString &employeeId, const QString &password, QString &verifyName);
} // namespace common
