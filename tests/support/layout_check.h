// How a window is laid out as the user sees it: two visible controls of one
// container drawn over each other, a control drawn across the edge of a
// band painted behind a group, a control running past the frame, panel or
// window that holds it, a window without a title, a window that with the
// frame a workstation draws is larger than the screen or lies off it, a
// command button without a caption, a box without a caption, and a modal
// box opened away from the window it serves.
#pragma once

#include <QStringList>

class QWidget;

namespace layoutcheck {

// One line per fault: "frmX: cmdA (10,20 80x24) over grdB (0,0 300x200)",
// "frmX: (-81,40 1193x685) with its frame, larger than the screen (0,0
// 1024x768)", "frmX: txtA (10,20 80x21) has no caption".
QStringList LayoutFaults(QWidget &window);

// "" when the box opens over its owner; else what is wrong ("frmX opens at
// 0,0 (200x120), away from frmMain at 0,0 (800x600)").
QString AwayFromOwner(const QWidget &box, const QWidget &owner);

} // namespace layoutcheck
