/*
 * Keeps the windows painting during a long wait, tells the user how long it may still take and
 * drops input meanwhile. A WaitNote is handed to the platform as its wait teller: begin sets the
 * filter and cursor, pass runs the event loop for a slice of the wait and shows the note once it
 * is due, and end undoes both. ShowNote and EndNote work on a label pointer the caller holds, so
 * other code can show a note of its own the same way.
 */
#include "app/wait_note.h"

#include "platform/database/told_wait.h"
#include "platform/forms/errors.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace app {

namespace {

// Input a wait refuses: delivered while it lasts, and dropped, so that
// nothing clicked or typed at a window that did not answer acts once the
// wait is over.
bool isInput(const QEvent &event)
{
    // Whatever is not listed goes through, paint and timer events among them. Timer events must:
    // the nested loop in pass ends by one.
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Letters of dead keys and input methods come as commits, not keys.
    case QEvent::InputMethod:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // A window the user closes from its frame; the program's own
        // closing is not spontaneous.
        return event.spontaneous();
    default:
        return false;
    }
}

// Begin and end must come in pairs. Override cursors stack up, so a begin without its end would
// leave the wait cursor showing and the filter swallowing input.
class WaitNote : public QObject, public platform::WaitTeller {
public:
    void begin(const QString &what, Clock::time_point bound) override
    {
        what_ = what;
        bound_ = bound;
        began_ = Clock::now();
        over_ = QApplication::activeWindow();
        // Set on the application object, the filter sees events before the windows they are meant
        // for, whichever window that is.
        if (qApp) qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }

    void pass(std::chrono::milliseconds span) override
    {
        if (!qApp) return;
        // A wait too short to notice is not told: it only lets the windows
        // paint.
        if (Clock::now() - began_ >= TellAfter)
            ShowNote(note_, text(), over_, QString::fromLatin1(WaitNoteName));
        // Declared ahead of the loop, so it is in place before the loop starts and goes after the
        // loop has gone.
        const platform::EventLoopBoundary nested;
        QEventLoop loop;
        // The timer can fire only inside the loop, so even a span of zero cannot quit before exec
        // has begun.
        QTimer::singleShot(span, &loop, &QEventLoop::quit);
        loop.exec();
    }

    void end() override
    {
        if (qApp) qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
        EndNote(note_);
    }

    bool eventFilter(QObject *, QEvent *event) override { return isInput(*event); }

private:
    QString text() const
    {
        // Rounded up, so the promise is not too short: 2.3 seconds left reads "3 more seconds",
        // 0.4 reads "1 more second". Past the bound the difference is negative and the max holds
        // the text at 1.
        const double left = std::chrono::duration<double>(bound_ - Clock::now()).count();
        const int seconds = std::max(1, int(std::ceil(left)));
        return QStringLiteral("%1\n\nThis takes at most %2 more %3. Nothing typed or clicked is taken "
                              "meanwhile.")
            .arg(what_)
            .arg(seconds)
            .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
    }

    static constexpr std::chrono::milliseconds TellAfter{300};
    QString what_;
    Clock::time_point bound_, began_;
    // The window may be destroyed while the nested loop runs; the pointer then reads null and the
    // note is centred on the screen.
    QPointer<QWidget> over_;
    QPointer<QLabel> note_;
};

} // namespace

void ShowNote(QPointer<QLabel> &note, const QString &text, QWidget *over, const QString &name)
{
    // Name and window style are set when the label is made; a later call with another name keeps
    // the first one.
    if (!note) {
        note = new QLabel;
        note->setObjectName(name);
        note->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        note->setAttribute(Qt::WA_ShowWithoutActivating);
        note->setFrameStyle(QFrame::Box | QFrame::Plain);
        note->setMargin(16);
    }
    // Repeated calls with the same text leave a visible note alone, which spares it moving and
    // repainting at each slice of a wait.
    if (note->text() == text && note->isVisible()) return;
    note->setText(text);
    note->adjustSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = over && over->isVisible() ? over->frameGeometry()
                       : screen                  ? screen->availableGeometry()
                                                 : QRect();
    // Centred anew for each text, since the size changes with it. On an area 1920 wide from 0 the
    // centre is 959; a note 300 wide has its own at 149 and so starts at 810. With neither window
    // nor screen the area is invalid and the note is not moved.
    if (area.isValid()) note->move(area.center() - note->rect().center());
    note->show();
    // Paints at once instead of waiting for the event loop, which the caller may not reach for a
    // while.
    note->repaint();
}

void EndNote(QPointer<QLabel> &note)
{
    if (!note) return;
    note->hide();
    // The label lives on until the event loop deletes it, so the pointer is cleared by hand;
    // otherwise a ShowNote in between would reuse a label about to vanish.
    note->deleteLater();
    note.clear();
}

void InstallWaitNote()
{
    // Static, because the platform is given its address and uses it after this function returns.
    static WaitNote note;
    platform::InstallWaitTeller(&note);
}

} // namespace app
