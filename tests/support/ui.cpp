#include "support/ui.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

namespace ui {

void Activate(platform::Form &form)
{
    if (!form.isVisible()) form.show();
    form.activateWindow();
    if (!WaitFor([&] { return form.isActiveWindow(); }, 1000)) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(&form);
        QT_WARNING_POP
    }
    Flush();
}

QWidget *KeyTarget(QWidget *control)
{
    QWidget *w = control;
    while (w->focusProxy()) w = w->focusProxy();
    return w;
}

void Focus(QWidget *control)
{
    QWidget *target = KeyTarget(control);
    if (QWidget *win = target->window(); win && !win->isActiveWindow()) {
        if (auto *form = qobject_cast<platform::Form *>(win)) Activate(*form);
    }
    if (QApplication::focusWidget() != target) {
        target->setFocus(Qt::TabFocusReason);
        Flush();
    }
}

void Type(QWidget *control, const QString &text)
{
    Focus(control);
    QWidget *target = KeyTarget(control);
    for (const QChar ch : text) {
        QString s(ch);
        int key = ch.toUpper().unicode();
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            key = Qt::Key_Return;
            s = QStringLiteral("\r");
        }
        Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent press(QEvent::KeyPress, key, mods, s);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, s);
        QApplication::sendEvent(target, &release);
    }
    Flush();
}

void Press(QWidget *control, int keyCode, int shift)
{
    PressQt(control, platform::QtKeyFromKeyCode(keyCode), platform::QtFromShift(shift));
}

void PressQt(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    Focus(control);
    // QTest offers the key to the window's shortcuts (menu accelerators,
    // access keys) before the control, as the keyboard does.
    QTest::keyClick(KeyTarget(control), key, modifiers);
    Flush();
}

void Click(QWidget *control, Qt::MouseButton button)
{
    QTest::mouseClick(control, button, Qt::NoModifier, control->rect().center());
    Flush();
}

void DoubleClick(QWidget *control)
{
    QTest::mouseDClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    Flush();
}

void Click(platform::Menu *menu)
{
    menu->action()->trigger();
    Flush();
}

void Choose(platform::ComboBox *combo, const QString &text)
{
    const int i = combo->findText(text, Qt::MatchFixedString);
    if (i < 0) {
        ADD_FAILURE() << "No entry \"" << text.toStdString() << "\" in " << combo->Name().toStdString();
        return;
    }
    Focus(combo);
    combo->setCurrentIndex(i);
    emit combo->activated(i);
    Flush();
}

namespace {

// Where to click for a cell: the widget and the point in it.
std::pair<QWidget *, QPoint> cellPoint(platform::FlexGrid *grid, int row, int col)
{
    const int ro = grid->FixedRows() > 0 ? 1 : 0;
    const int co = grid->FixedCols() > 0 ? 1 : 0;
    if (row < ro && col >= co) {
        QHeaderView *h = grid->horizontalHeader();
        const int c = col - co;
        grid->scrollTo(grid->model()->index(0, c));
        return {h->viewport(), QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2)};
    }
    if (col < co && row >= ro) {
        QHeaderView *v = grid->verticalHeader();
        const int r = row - ro;
        grid->scrollTo(grid->model()->index(r, 0));
        return {v->viewport(), QPoint(v->width() / 2, v->sectionViewportPosition(r) + v->sectionSize(r) / 2)};
    }
    const QModelIndex index = grid->model()->index(row - ro, col - co);
    grid->scrollTo(index);
    return {grid->viewport(), grid->visualRect(index).center()};
}

} // namespace

void ClickCell(platform::FlexGrid *grid, int row, int col, Qt::MouseButton button)
{
    Focus(grid);
    auto [w, p] = cellPoint(grid, row, col);
    QTest::mouseClick(w, button, Qt::NoModifier, p);
    Flush();
}

void DoubleClickCell(platform::FlexGrid *grid, int row, int col)
{
    Focus(grid);
    auto [w, p] = cellPoint(grid, row, col);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, p);
    Flush();
}

bool WaitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(5); // runs events meanwhile
    }
    return true;
}

void Flush()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ui
