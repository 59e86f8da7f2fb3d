// The main window's own keys: Esc leaves, a few function keys greet, and
// Ctrl+Shift with any key locks the workstation.
#include "app/frmmain.h"

#include "app/frmstandby.h"
#include "app/placeholders.h"

void frmMain::Form_KeyDown(int &KeyCode, int Shift)
{
    switch (KeyCode) {
    case platform::vbKeyEscape:
        Unload();
        return;
    case platform::vbKeyF2:
    case platform::vbKeyF3:
    case platform::vbKeyF5:
    case platform::vbKeyF12:
        platform::MsgBox(QStringLiteral("Hello"), platform::vbOKOnly);
        return;
    default:
        break;
    }
    // Holding Ctrl and then pressing Shift (or the other way round) counts:
    // the key being pressed is held too, whatever the desktop reports.
    int held = Shift;
    if (KeyCode == platform::vbKeyShift) held |= platform::vbShiftMask;
    if (KeyCode == platform::vbKeyControl) held |= platform::vbCtrlMask;
    if ((held & platform::vbShiftMask) && (held & platform::vbCtrlMask))
        frmStandBy::Default().Show(platform::vbModal, this);
}
