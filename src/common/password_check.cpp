#include "common/password_check.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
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

bool CheckCodeAndPassword(const QString &employeeId, const QString &password, QString &verifyName)
{
    if (!platform::cipher::carries(password.trimmed())) return false;
    const QString enciphered =
        modEncryption::EncryptText(QStringLiteral("E"), modEncryption::PasswordKey(), password.trimmed());
    const QString code = employeeId.trimmed();
    Prog.SqlText = QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify ") +
                   platform::SqlLiteral(Prog.CurrentSectionID) + QLatin1Char(',') +
                   platform::SqlLiteral(code) + QLatin1Char(',') + platform::SqlLiteral(enciphered);
    platform::Recordset rs = Open(Prog.SqlText);
    if (rs.Eof()) return false;
    verifyName = rs.Text(QStringLiteral("VerifyName"));
    return true;
}

QString PasswordNotCarriedMessage()
{
    return platform::cipher::NotCarriedMessage();
}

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
    if (!platform::cipher::carries(oldText) || !platform::cipher::carries(newText))
        return PasswordChange::NotCarried;
    const auto enciphered = [](const QString &text) {
        return modEncryption::EncryptText(QStringLiteral("E"), modEncryption::PasswordKey(), text);
    };
    platform::Recordset rs =
        Open(QStringLiteral("PASSWORD..spPass_ChangePassword ") + platform::SqlLiteral(employeeId.trimmed()) +
             QLatin1Char(',') + platform::SqlLiteral(enciphered(oldText)) + QLatin1Char(',') +
             platform::SqlLiteral(enciphered(newText)));
    if (rs.Eof() || rs.Text(QStringLiteral("Result")) != QLatin1String("1")) return PasswordChange::Refused;
    return PasswordChange::Changed;
}

} // namespace common
