// The password cipher the workstation applies before a password leaves it.
#include "platform/cipher/password_cipher.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace platform;

// Checks the cipher by round trips and by the shape of its output, not by fixed cipher texts
// except for the empty one. Enciphered text is one leading pair followed by a pair per character,
// and deciphering needs the same key.
TEST(PasswordCipher, RoundTripsEveryByteFromOneTo254)
{
    QString text;
    for (int c = 1; c <= 254; ++c)
        text += QChar(ushort(c));
    const QString enciphered = cipher::encipher(text);
    // For the 254 characters here that is 2 + 2 * 254 = 510.
    EXPECT_EQ(enciphered.size(), 2 + 2 * text.size());
    EXPECT_EQ(cipher::decipher(enciphered), text);
}

TEST(PasswordCipher, FormIsStartValueThenBlankPaddedUpperHexPairs)
{
    EXPECT_EQ(cipher::encipher(QString()), QStringLiteral("3C"));
    const QString e = cipher::encipher(QStringLiteral("secret"));
    for (qsizetype i = 0; i < e.size(); i += 2) {
        const QString pair = e.mid(i, 2);
        // A value below 16 is padded with a blank, not a zero, so " A" is a valid pair and "0A"
        // would come from no padding rule but also match.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^([0-9A-F]{2}| [0-9A-F])$")).match(pair).hasMatch())
            << pair.toStdString();
    }
    // The key cycles: a text longer than the key still comes back.
    const QString longText = QStringLiteral("a password longer than thirteen characters");
    EXPECT_EQ(cipher::decipher(cipher::encipher(longText)), longText);
    // A different key does not give the text back.
    EXPECT_NE(cipher::decipher(cipher::encipher(QStringLiteral("secret")), QStringLiteral("OTHERKEY")),
              QStringLiteral("secret"));
}

TEST(PasswordCipher, ModeLettersAreCaseSensitive)
{
    const QString key = QString::fromLatin1(cipher::PasswordKey);
    const QString e = cipher::encryptText(QStringLiteral("E"), key, QStringLiteral("abc"));
    EXPECT_EQ(cipher::encryptText(QStringLiteral("D"), key, e), QStringLiteral("abc"));
    // An unknown mode letter, lower case included, gives an empty text instead of an error.
    EXPECT_EQ(cipher::encryptText(QStringLiteral("e"), key, QStringLiteral("abc")), QString());
    EXPECT_EQ(cipher::encryptText(QStringLiteral("X"), key, e), QString());
}

TEST(PasswordCipher, GarbageDeciphersWithoutFailing)
{
    EXPECT_EQ(cipher::decipher(QString()), QString());
    EXPECT_EQ(cipher::decipher(QStringLiteral("Z")), QString());
    // A valid leading pair does not help when the pair after it is not hexadecimal: the result is
    // empty.
    EXPECT_EQ(cipher::decipher(QStringLiteral("3CZZ")), QString());
}
