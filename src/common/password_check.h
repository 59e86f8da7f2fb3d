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
// verifyName from the reply (Null as "") and, when asked, storedCode to the
// employee's code as stored, whatever case was typed; on refusal leaves
// them alone. A
// password the cipher cannot carry is refused without asking. Database
// errors rise to the caller.
bool CheckCodeAndPassword(const QString &employeeId, const QString &password, QString &verifyName,
                          QString *storedCode = nullptr);

// What a user is told of a password holding a character the password cipher
// cannot carry (it would reach the server as "?").
QString PasswordNotCarriedMessage();
// A typed or new password may be sent: true, or the message is shown and
// false answered. Every window that takes a password asks this first.
bool PasswordCanBeSent(const QString &password);

enum class PasswordChange { Changed, Refused, NotCarried };
// Sets an employee's password on the server (PASSWORD..spPass_ChangePassword),
// both passwords trimmed: Refused when the old password is wrong or the code
// unknown; NotCarried, with nothing sent, when either password holds a
// character the cipher cannot carry. Database errors rise to the caller.
PasswordChange ChangePassword(const QString &employeeId, const QString &oldPassword,
                              const QString &newPassword);
} // namespace common
