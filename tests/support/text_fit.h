// Texts a window shows that do not fit their box: a caption, button text,
// check box or frame caption wider than the control, a column heading or a
// value wider than its column, a value wider than its text or date box.
#pragma once

#include <QStringList>

class QWidget;

namespace textfit {

// One line per text cut: "frmX.lblName "Caption": 120 px in 96".
QStringList TextsCut(QWidget &window);

} // namespace textfit
