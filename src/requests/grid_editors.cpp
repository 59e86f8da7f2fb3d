/*
 * Hands the keyboard focus back to the grid when one of its editors, or a widget inside one, holds
 * it; otherwise the focus stays where it is.
 */
#include "requests/grid_editors.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace requests {

void KeepFocusInGrid(QWidget &grid, std::initializer_list<const QWidget *> editors)
{
    const QWidget *focused = QApplication::focusWidget();
    if (!focused || !grid.isVisible() || !grid.isEnabled()) return;
    if (std::any_of(editors.begin(), editors.end(), [&](const QWidget *editor) {
            return editor == focused || editor->isAncestorOf(focused);
        }))
        grid.setFocus(Qt::OtherFocusReason);
}

} // namespace requests
