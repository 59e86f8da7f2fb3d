#include "common/keyfilters.h"

#include "platform/database/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/keys.h"
#include "platform/vb/vb.h"

namespace ModFunc {

namespace {
constexpr int keyBack = 8, keyTab = 9, keyEnter = 13, keyEsc = 27;

// Upper case of one code of the Western ANSI page; letters whose capital
// lies outside the page (the sharp s, the micro sign) stay as they are.
int upperAnsi(int code)
{
    if (code == 0xFF) return 0x9F; // y with diaeresis: its capital sits at 0x9F
    if (code == 0x9A || code == 0x9C || code == 0x9E) return code - 0x10; // s, oe, z with caron
    const QChar upper = QChar(ushort(code)).toUpper();
    return upper.unicode() < 256 ? int(upper.unicode()) : code;
}
} // namespace

int UpperCaseKey(int keyAscii)
{
    // The code is the typed character's own (the forms runtime hands on
    // what the keyboard or the input method gave, ÿ or ł as well as é): its
    // capital, where it has one of a single character in its own script
    // (the micro sign's would be a Greek letter; the sharp s has none).
    if (keyAscii <= 0 || keyAscii > 0xFFFF) return keyAscii;
    const QChar key{char16_t(keyAscii)};
    const QChar upper = key.toUpper();
    return upper.script() == key.script() ? int(upper.unicode()) : keyAscii;
}

int FilterAllowedKey(const QString &allowed, int &keyAscii)
{
    if (keyAscii >= 'a' && keyAscii <= 'z') keyAscii -= 32;
    for (const QChar c : allowed)
        if (c.unicode() == keyAscii) return keyAscii;
    if (keyAscii == keyBack || keyAscii == keyTab || keyAscii == keyEnter || keyAscii == keyEsc)
        return keyAscii;
    return 0;
}

int FilterCommaKey(const QString &currentText, int keyAscii)
{
    if (platform::vb::Trim(currentText).isEmpty()) return keyAscii == ',' || keyAscii == ' ' ? 0 : keyAscii;
    if (keyAscii == ',' && currentText.contains(QLatin1Char(','))) return 0;
    return keyAscii;
}

int AllowKey(int &keyAscii, const QString &allowed, bool allowBackspace)
{
    if (keyAscii <= 0 || keyAscii > 255) return 0;
    if (allowBackspace && keyAscii == keyBack) return keyAscii;
    const int upper = upperAnsi(keyAscii);
    for (const QChar c : allowed)
        if (c.unicode() < 256 && upperAnsi(c.unicode()) == upper) return keyAscii;
    return 0;
}

bool IsLetter(QString &text)
{
    if (text.isEmpty()) return false;
    text = text.left(1);
    const ushort c = text.at(0).unicode();
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

QString TrimUpper(const QString &text)
{
    return platform::vb::Trim(text).toUpper();
}

QVariant NullToDefault(const QVariant &value, const QVariant &defaultValue)
{
    return platform::valueIsNull(value) ? defaultValue : value;
}

QString DigitChars()
{
    return QStringLiteral("1234567890");
}
QString LetterChars()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

void SelectAllText(platform::TextBox &box)
{
    box.SetSelStart(0);
    box.SetSelLength(int(box.Text().size()));
}

void HighlightTextBox(platform::TextBox &box)
{
    box.SetBackColor(HighlightColour);
}
void UnhighlightTextBox(platform::TextBox &box)
{
    box.SetBackColor(NormalBoxColour);
}

} // namespace ModFunc
