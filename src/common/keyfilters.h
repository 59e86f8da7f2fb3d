#pragma once
// Key filters and small text helpers for the windows' key-press, focus and
// load handlers. A filter takes the key-press character code (the typed
// character's own, as the forms runtime hands it on) and returns the code
// to put back into the event: the same or another to accept, 0 to drop the
// key.

#include <QString>
#include <QVariant>

namespace platform {
class TextBox;
}

namespace ModFunc {

// The key's character upper-cased (accented letters too, and letters
// beyond the Western page: ÿ, š, ł).
int UpperCaseKey(int keyAscii);
// a-z become A-Z (in keyAscii too); keeps a key of the allowed list and
// Backspace, Tab, Enter and Esc; drops the rest.
int FilterAllowedKey(const QString &allowed, int &keyAscii);
// For a search box: no leading comma or blank, at most one comma.
int FilterCommaKey(const QString &currentText, int keyAscii);
// Keeps the key (unchanged) when its upper-cased character is in the
// upper-cased allowed list, or it is Backspace and allowBackspace is set.
int AllowKey(int &keyAscii, const QString &allowed, bool allowBackspace);
// Cuts text to its first character and answers whether that is A-Z or a-z.
bool IsLetter(QString &text);
QString TrimUpper(const QString &text);
QVariant NullToDefault(const QVariant &value, const QVariant &defaultValue);
QString DigitChars();
QString LetterChars();

// Focus helpers of filter boxes.
void SelectAllText(platform::TextBox &box);
void HighlightTextBox(platform::TextBox &box);
void UnhighlightTextBox(platform::TextBox &box);
inline constexpr long HighlightColour = 0xC0FFFF;
inline constexpr long NormalBoxColour = 0xFFFFFF;

} // namespace ModFunc
