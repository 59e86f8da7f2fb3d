/*
 * Enciphers and deciphers text one byte at a time, each step depending on the byte before it. Both
 * directions move the chain value and the key position in the same way, so a change to one must be
 * mirrored in the other or stored passwords stop matching.
 */
#include "platform/cipher/password_cipher.h"

namespace platform::cipher {

namespace {

int byteOf(QChar c)
{
    const ushort u = c.unicode();
    return u < 256 ? int(u) : int('?');
}

// The position belongs to the caller and starts at 0; a three-character key gives positions 1, 2,
// 3, 1. An empty key gives 0, which leaves the XOR without effect.
int keyByte(const QString &key, int &position)
{
    if (key.isEmpty()) return 0;
    // Positions run 1..length and wrap to 1 (position 0 is "before the first").
    position = position < key.size() ? position + 1 : 1;
    return byteOf(key.at(position - 1));
}

// The fixed width, as in " A" for 10, lets decipher step two characters at a time.
QString hexPair(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char(' ')).toUpper();
}

int readHex(const QString &pair, bool *ok)
{
    QString digits = pair;
    digits.remove(QLatin1Char(' '));
    return digits.toInt(ok, 16);
}

} // namespace

QString encipher(const QString &text, const QString &key, int startValue)
{
    QString result = hexPair(startValue & 0xFF);
    int chain = startValue & 0xFF;
    int position = 0;
    for (QChar c : text) {
        // With key "B" (66) and start value 60, 'A' (65) gives 125, then 125 XOR 66 = 63, so the
        // result is "3C3F" and 63 becomes the next chain value.
        int v = (byteOf(c) + chain) % 255;
        v ^= keyByte(key, position);
        result += hexPair(v);
        chain = v;
    }
    return result;
}

QString decipher(const QString &text, const QString &key)
{
    QString result;
    if (text.size() < 2) return result;
    bool ok = false;
    int chain = readHex(text.left(2), &ok);
    if (!ok) return result;
    int position = 0;
    for (qsizetype i = 2; i < text.size(); i += 2) {
        const int c = readHex(text.mid(i, 2), &ok);
        if (!ok) break;
        int x = keyByte(key, position) ^ c;
        // Undoes the modulo 255. Byte 200 on chain 100 was stored as 45; 45 is not above 100, so
        // 45 + 255 - 100 gives 200. An x equal to the chain gives 255, not 0.
        x = x <= chain ? x + 255 - chain : x - chain;
        result += QChar(ushort(x & 0xFF));
        chain = c;
    }
    return result;
}

// Tries the real round trip with the default key and start value. A character above 255 comes back
// as "?" and so fails the comparison.
bool carries(const QString &text)
{
    return decipher(encipher(text)) == text;
}

QString NotCarriedMessage()
{
    return QStringLiteral("The password has a character that a password cannot hold. Use only letters, "
                          "digits and signs of the Western European alphabet.");
}

QString encryptText(const QString &mode, const QString &key, const QString &text)
{
    if (mode == QLatin1String("E")) return encipher(text, key);
    if (mode == QLatin1String("D")) return decipher(text, key);
    return {};
}

} // namespace platform::cipher
