#include "common/password_check.h"

#include "common/session.h"
#include "common/state.h"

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

} // namespace common
