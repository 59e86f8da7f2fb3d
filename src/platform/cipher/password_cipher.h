#pragma once
// The character cipher the workstation applies to a typed password before it
// sends it to the server, and its inverse the server uses to read it back.
//
// Each character's byte is added to the previous output byte (modulo 255),
// then XORed with the next character of a cycling key; the output is two
// upper-case hexadecimal characters per byte (a value below 16 written as a
// blank and one digit), after the two-digit start value. Characters are taken
// as single bytes (Latin-1); codes 1 to 254 survive the round trip.

#include <QString>

namespace platform::cipher {

// The key every caller uses.
inline constexpr const char *PasswordKey = "PLAMVOTRENUSK";
// The start value every caller uses (one byte, two hexadecimal digits).
inline constexpr int PasswordStartValue = 0x3C;

QString encipher(const QString &text, const QString &key = QString::fromLatin1(PasswordKey),
                 int startValue = PasswordStartValue);
// Inverse of encipher. Text that is not a valid enciphered form gives the
// characters as far as they could be read (never fails).
QString decipher(const QString &text, const QString &key = QString::fromLatin1(PasswordKey));

// The cipher's call form: mode "E" enciphers, "D" deciphers (case matters);
// any other mode gives an empty text.
QString encryptText(const QString &mode, const QString &key, const QString &text);

// Whether the cipher carries every character of the text (codes 1 to 255 of
// its single-byte code page). Another character would be enciphered as "?",
// so that two different passwords would read alike: a password holding one
// is refused wherever it is set or typed, never sent.
bool carries(const QString &text);
// What a user is told of such a password.
QString NotCarriedMessage();

} // namespace platform::cipher
