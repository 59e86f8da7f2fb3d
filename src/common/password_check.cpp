/*
 * Checks and changes employees' passwords by sending them to the database enciphered, never as
 * typed. Passwords are trimmed and tested with the cipher's carries before EncryptText sees them,
 * and the database's answer row then decides the result. Checking and changing must keep the same
 * trimming, mode and key, or a password set by one would not match in the other.
 */
#include "common/password_check.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "platform/dialogs/dialogs.h"

#include "platform/cipher/password_cipher.h"

namespace modEncryption {

QString EncryptText(const QString &mode, const QString &key, const QString &text)
{
    return platform::cipher::encryptText(mode, key, text);
}

QString PasswordKey()
{
    return QString::fromLatin1(platform::cipher::PasswordKey);
}

} // namespace modEncryption

namespace common {

bool CheckCodeAndPassword(const QString &employeeId, const QString &password, QString &verifyName,
                          QString *storedCode)
{
    // A password the cipher cannot carry is refused before any query. On every false return
    // verifyName and storedCode stay untouched.
    if (!platform::cipher::carries(password.trimmed())) return false;
    const QString enciphered =
        modEncryption::EncryptText(QStringLiteral("E"), modEncryption::PasswordKey(), password.trimmed());
    const QString code = employeeId.trimmed();
    platform::Recordset rs = Open(statements::CheckIfCanVerify(Prog.CurrentSectionID, code, enciphered));
    if (rs.Eof()) return false;
    verifyName = rs.Text(QStringLiteral("VerifyName"));
    if (storedCode) {
        // The caller gets the code as the database spells it, or the trimmed typed one when that
        // column is blank.
        const QString stored = rs.Text(QStringLiteral("EmployeeID")).trimmed();
        *storedCode = stored.isEmpty() ? code : stored;
    }
    return true;
}

QString PasswordNotCarriedMessage()
{
    return platform::cipher::NotCarriedMessage();
}

// Shows the message itself, so a caller that gets false need not explain again.
bool PasswordCanBeSent(const QString &password)
{
    if (platform::cipher::carries(password)) return true;
    platform::MsgBox(PasswordNotCarriedMessage(), platform::vbExclamation, ProgramTitle);
    return false;
}

PasswordChange ChangePassword(const QString &employeeId, const QString &oldPassword,
                              const QString &newPassword)
{
    const QString oldText = oldPassword.trimmed(), newText = newPassword.trimmed();
    // Either password failing the test ends the change before a statement is opened, so the old
    // password stays in force.
    if (!platform::cipher::carries(oldText) || !platform::cipher::carries(newText))
        return PasswordChange::NotCarried;
    const auto enciphered = [](const QString &text) {
        return modEncryption::EncryptText(QStringLiteral("E"), modEncryption::PasswordKey(), text);
    };
    platform::Recordset rs =
        Open(statements::ChangePassword(employeeId.trimmed(), enciphered(oldText), enciphered(newText)));
    // Only a row whose Result is exactly "1" counts as changed; no row at all is a refusal.
    if (rs.Eof() || rs.Text(QStringLiteral("Result")) != QLatin1String("1")) return PasswordChange::Refused;
    return PasswordChange::Changed;
}

} // namespace common
