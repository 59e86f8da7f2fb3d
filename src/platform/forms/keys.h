#pragma once
// Key codes and shift states as the windows' key handlers see them.
//
// KeyDown/KeyUp receive a key code (the keyboard's virtual key: letters are
// their capital's code, F1 is 112 ...) and a shift state (1 Shift, 2 Ctrl,
// 4 Alt, added). KeyPress receives the character code (KeyAscii).

#include <Qt>

namespace platform {

constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;

constexpr int vbKeyBack = 8;
constexpr int vbKeyTab = 9;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyShift = 16;
constexpr int vbKeyControl = 17;
constexpr int vbKeyMenu = 18;
constexpr int vbKeyPause = 19;
constexpr int vbKeyCapital = 20;
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyPageUp = 33;
constexpr int vbKeyPageDown = 34;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyLeft = 37;
constexpr int vbKeyUp = 38;
constexpr int vbKeyRight = 39;
constexpr int vbKeyDown = 40;
constexpr int vbKeyInsert = 45;
constexpr int vbKeyDelete = 46;
constexpr int vbKey0 = 48;       // to vbKey9 = 57
constexpr int vbKeyA = 65;       // to vbKeyZ = 90
constexpr int vbKeyNumpad0 = 96; // to 105
constexpr int vbKeyMultiply = 106;
constexpr int vbKeyAdd = 107;
constexpr int vbKeySeparator = 108;
constexpr int vbKeySubtract = 109;
constexpr int vbKeyDecimal = 110;
constexpr int vbKeyDivide = 111;
constexpr int vbKeyF1 = 112; // to vbKeyF16 = 127
constexpr int vbKeyF2 = 113;
constexpr int vbKeyF3 = 114;
constexpr int vbKeyF4 = 115;
constexpr int vbKeyF5 = 116;
constexpr int vbKeyF6 = 117;
constexpr int vbKeyF7 = 118;
constexpr int vbKeyF8 = 119;
constexpr int vbKeyF9 = 120;
constexpr int vbKeyF10 = 121;
constexpr int vbKeyF11 = 122;
constexpr int vbKeyF12 = 123;

// Qt key (with the keypad flag of the event's modifiers) -> key code; 0 when
// the key has none.
int KeyCodeFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// Key code -> Qt key, for tests and synthesised keys; Qt::Key_unknown when
// there is none.
Qt::Key QtKeyFromKeyCode(int keyCode);
int ShiftFromQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers QtFromShift(int shift);

// Types keys into the control that has the focus, as the keyboard would:
// characters as they stand, "~" or "{ENTER}" for Enter, "{TAB}", "{ESC}",
// "{BS}", "{DEL}", "{HOME}", "{END}", "{UP}", "{DOWN}", "{LEFT}", "{RIGHT}",
// "{PGUP}", "{PGDN}", "{F1}".."{F12}", "{{}" and "{}}" for braces; "+", "^"
// and "%" hold Shift, Ctrl or Alt for the key after them. The keys arrive
// once the running procedure returns, unless `wait` sends them at once.
void SendKeys(const QString &keys, bool wait = false);

} // namespace platform
