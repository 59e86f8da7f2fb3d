/*
 * Translates key codes and shift states between Qt and the vbKey numbering that event procedures
 * use, in both directions. Letters, digits and function keys are computed as offsets within their
 * ranges, and the remaining keys come from one table that both directions search. The way back is
 * not an exact inverse, because several Qt keys share one code: Key_1 and Key_Exclam both give
 * vbKey0 + 1, which returns as Key_1.
 */
#include "platform/forms/keys.h"

namespace platform {

namespace {

struct KeyPair {
    int code;
    Qt::Key key;
};

// Codes and Qt keys must each stay unique here, since both searches stop at the first match.
// Punctuation is listed under its unshifted character.
constexpr KeyPair kKeys[] = {
    {vbKeyBack, Qt::Key_Backspace},
    {vbKeyTab, Qt::Key_Tab},
    {vbKeyReturn, Qt::Key_Return},
    {vbKeyShift, Qt::Key_Shift},
    {vbKeyControl, Qt::Key_Control},
    {vbKeyMenu, Qt::Key_Alt},
    {vbKeyPause, Qt::Key_Pause},
    {vbKeyCapital, Qt::Key_CapsLock},
    {vbKeyEscape, Qt::Key_Escape},
    {vbKeySpace, Qt::Key_Space},
    {vbKeyPageUp, Qt::Key_PageUp},
    {vbKeyPageDown, Qt::Key_PageDown},
    {vbKeyEnd, Qt::Key_End},
    {vbKeyHome, Qt::Key_Home},
    {vbKeyLeft, Qt::Key_Left},
    {vbKeyUp, Qt::Key_Up},
    {vbKeyRight, Qt::Key_Right},
    {vbKeyDown, Qt::Key_Down},
    {vbKeyInsert, Qt::Key_Insert},
    {vbKeyDelete, Qt::Key_Delete},
    {186, Qt::Key_Semicolon},
    {187, Qt::Key_Equal},
    {188, Qt::Key_Comma},
    {189, Qt::Key_Minus},
    {190, Qt::Key_Period},
    {191, Qt::Key_Slash},
    {192, Qt::Key_QuoteLeft},
    {219, Qt::Key_BracketLeft},
    {220, Qt::Key_Backslash},
    {221, Qt::Key_BracketRight},
    {222, Qt::Key_Apostrophe},
};

} // namespace

int KeyCodeFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Must come before the plain digit test: keypad 5 is Key_5 plus a modifier, and would
    // otherwise give vbKey0 + 5 instead of vbKeyNumpad0 + 5. Keypad keys not handled here, such as
    // Enter or the arrows, go on to the general rules.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vbKeyNumpad0 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk:
            return vbKeyMultiply;
        case Qt::Key_Plus:
            return vbKeyAdd;
        case Qt::Key_Minus:
            return vbKeySubtract;
        case Qt::Key_Period:
            return vbKeyDecimal;
        case Qt::Key_Slash:
            return vbKeyDivide;
        default:
            break;
        }
    }
    // Qt has separate keys for the keypad's Enter and for Shift+Tab (Backtab); both fold into the
    // code of the plain key.
    if (qtKey == Qt::Key_Enter) return vbKeyReturn;
    if (qtKey == Qt::Key_Backtab) return vbKeyTab;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vbKeyA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vbKey0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16) return vbKeyF1 + (qtKey - Qt::Key_F1);
    // Shifted digits and punctuation arrive as their character's key.
    switch (qtKey) {
    // The pairs follow the US keyboard, so Shift+1 gives the code of 1. The shift state itself
    // travels separately, through ShiftFromQt.
    case Qt::Key_Exclam:
        return vbKey0 + 1;
    case Qt::Key_At:
        return vbKey0 + 2;
    case Qt::Key_NumberSign:
        return vbKey0 + 3;
    case Qt::Key_Dollar:
        return vbKey0 + 4;
    case Qt::Key_Percent:
        return vbKey0 + 5;
    case Qt::Key_AsciiCircum:
        return vbKey0 + 6;
    case Qt::Key_Ampersand:
        return vbKey0 + 7;
    case Qt::Key_Asterisk:
        return vbKey0 + 8;
    case Qt::Key_ParenLeft:
        return vbKey0 + 9;
    case Qt::Key_ParenRight:
        return vbKey0;
    case Qt::Key_Colon:
        return 186;
    // Only the main keyboard's plus gets here; the keypad's has already returned vbKeyAdd.
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Question:
        return 191;
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        break;
    }
    for (const auto &k : kKeys)
        if (k.key == qtKey) return k.code;
    // No code is known for this key.
    return 0;
}

Qt::Key QtKeyFromKeyCode(int keyCode)
{
    if (keyCode >= vbKeyA && keyCode <= vbKeyA + 25)
        return static_cast<Qt::Key>(Qt::Key_A + (keyCode - vbKeyA));
    if (keyCode >= vbKey0 && keyCode <= vbKey0 + 9)
        return static_cast<Qt::Key>(Qt::Key_0 + (keyCode - vbKey0));
    // Qt tells keypad digits apart by modifier, which a bare Qt::Key cannot carry, so vbKeyNumpad0
    // + 5 becomes plain Key_5.
    if (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyNumpad0 + 9)
        return static_cast<Qt::Key>(Qt::Key_0 + (keyCode - vbKeyNumpad0));
    if (keyCode >= vbKeyF1 && keyCode <= vbKeyF1 + 15)
        return static_cast<Qt::Key>(Qt::Key_F1 + (keyCode - vbKeyF1));
    for (const auto &k : kKeys)
        if (k.code == keyCode) return k.key;
    return Qt::Key_unknown;
}

int ShiftFromQt(Qt::KeyboardModifiers modifiers)
{
    // Masks combine, so Shift with Ctrl gives vbShiftMask | vbCtrlMask; other modifiers, such as
    // Meta or the keypad's, are dropped.
    int shift = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) shift |= vbShiftMask;
    if (modifiers.testFlag(Qt::ControlModifier)) shift |= vbCtrlMask;
    if (modifiers.testFlag(Qt::AltModifier)) shift |= vbAltMask;
    return shift;
}

Qt::KeyboardModifiers QtFromShift(int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & vbShiftMask) m |= Qt::ShiftModifier;
    if (shift & vbCtrlMask) m |= Qt::ControlModifier;
    if (shift & vbAltMask) m |= Qt::AltModifier;
    return m;
}

} // namespace platform
