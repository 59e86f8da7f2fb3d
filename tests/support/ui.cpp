#include "support/ui.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace ui {

namespace {

// Runs user input from inside event delivery, as the event loop delivers the
// keyboard and mouse: objects a handler deletes later then wait for the end
// of that delivery, not for the first nested event loop (a modal window's).
class InputScope : public QObject {
public:
    static void run(const std::function<void()> &input)
    {
        static InputScope scope;
        scope.input_ = &input;
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&scope, &e);
        scope.input_ = nullptr;
    }

    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User && input_) {
            (*input_)();
            return true;
        }
        return QObject::event(e);
    }

private:
    const std::function<void()> *input_ = nullptr;
};

} // namespace

void Activate(platform::Form &form)
{
    if (!form.isVisible()) form.show();
    form.activateWindow();
    // A window shown again (a form's one instance, opened a second time)
    // is still the focus window the platform knows from before it hid: its
    // activation changes nothing there and never reaches the widgets, so
    // waiting for it would only run out the second below.
    const bool focusKeptFromBefore = QGuiApplication::focusWindow() == form.windowHandle();
    if (!form.isActiveWindow() &&
        (focusKeptFromBefore || !WaitFor([&] { return form.isActiveWindow(); }, 1000))) {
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
    while (w->focusProxy())
        w = w->focusProxy();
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
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        QString s(ch);
        int key = ch.toUpper().unicode();
        // A letter beyond the Basic Multilingual Plane is one key, its text
        // both halves.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            s = text.mid(i++, 2);
            key = Qt::Key_unknown;
        }
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            key = Qt::Key_Return;
            s = QStringLiteral("\r");
        }
        Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        InputScope::run([&] {
            QKeyEvent press(QEvent::KeyPress, key, mods, s);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, mods, s);
            QApplication::sendEvent(target, &release);
        });
    }
    Flush();
}

void Compose(QWidget *control, const QString &text, const QString &composing)
{
    Focus(control);
    QWidget *target = KeyTarget(control);
    InputScope::run([&] {
        QInputMethodEvent event(composing, {});
        event.setCommitString(text);
        QApplication::sendEvent(target, &event);
    });
    Flush();
}

void ComposeReplacing(QWidget *control, const QString &text, int replacementStart, int replacementLength)
{
    Focus(control);
    QWidget *target = KeyTarget(control);
    InputScope::run([&] {
        QInputMethodEvent event;
        event.setCommitString(text, replacementStart, replacementLength);
        QApplication::sendEvent(target, &event);
    });
    Flush();
}

void Composing(QWidget *control, const QString &composing)
{
    Compose(control, QString(), composing);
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
    InputScope::run([&] { QTest::keyClick(KeyTarget(control), key, modifiers); });
    Flush();
}

void Chord(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    Focus(control);
    InputScope::run([&] { QTest::sendKeyEvent(QTest::Click, KeyTarget(control), key, text, modifiers); });
    Flush();
}

namespace {

// Where a click in the control's middle lands: a text box's editor (its
// viewport when it scrolls) covers the whole box.
QWidget *ClickTarget(QWidget *control)
{
    auto *box = dynamic_cast<platform::TextBox *>(control);
    if (!box || !box->editor()) return control;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box->editor())) return area->viewport();
    return box->editor();
}

} // namespace

void Click(QWidget *control, Qt::MouseButton button)
{
    QWidget *target = ClickTarget(control);
    InputScope::run([&] { QTest::mouseClick(target, button, Qt::NoModifier, target->rect().center()); });
    Flush();
}

void DoubleClick(QWidget *control)
{
    QWidget *target = ClickTarget(control);
    InputScope::run(
        [&] { QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center()); });
    Flush();
}

void MoveMouse(QWidget *control, QPoint at)
{
    if (at.x() < 0 || at.y() < 0) at = control->rect().center();
    // The deepest widget there takes the move (a text box's editor, a
    // scroll area's viewport), as the window system delivers it.
    QWidget *target = control->childAt(at);
    if (!target) target = control;
    const QPoint local = target == control ? at : target->mapFrom(control, at);
    if (target->hasMouseTracking()) {
        InputScope::run([&] {
            QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(target->mapToGlobal(local)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(target, &move);
        });
    }
    Flush();
}

void Click(platform::Menu *menu)
{
    InputScope::run([&] { menu->action()->trigger(); });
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
    InputScope::run([&] {
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    });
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
        return {h->viewport(),
                QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2)};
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
    InputScope::run([&] { QTest::mouseClick(w, button, Qt::NoModifier, p); });
    Flush();
}

void DoubleClickCell(platform::FlexGrid *grid, int row, int col)
{
    Focus(grid);
    auto [w, p] = cellPoint(grid, row, col);
    InputScope::run([&] {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, p);
    });
    Flush();
}

bool WaitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // A short event loop of our own: QTest::qWait would also delete
        // objects a handler further up the stack may still be using.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

bool WaitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents();
    }
    return true;
}

int &ModalDepth()
{
    static int depth = 0;
    return depth;
}

void Flush()
{
    QCoreApplication::processEvents();
    if (ModalDepth() == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ui
