// Dragging a control by hand (ControlEvents::Drag): the outline or drag icon
// follows the mouse, DragOver tells the controls and windows it passes, and
// the drop raises DragDrop where the pointer is.
#include "platform/forms/control.h"
#include "platform/forms/forms.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>

namespace platform {

// Runs one drag at a time through a single shared tracker that filters the whole application's
// mouse events. Drag() begins, drops or cancels; in between, each move shifts the outline and
// raises DragOver, and a button release drops. The target is looked up afresh from the widget
// under the pointer, climbing its parents to a control or a window. Each ending goes through
// finish(), which clears the state before DragDrop is raised.
ControlEvents *ControlOfTarget(const QObject *target); // control.cpp

class DragTracker : public QObject {
public:
    static DragTracker &instance()
    {
        // Created at first use and not deleted, so controls destroyed late in the program's exit
        // can still reach it.
        static DragTracker *tracker = new DragTracker;
        return *tracker;
    }

    void begin(ControlEvents *source)
    {
        QWidget *w = source->controlWidget();
        if (!w) return;
        if (source_) cancel();
        source_ = source;
        sourceWidget_ = w;
        lastGlobal_ = QCursor::pos();
        // Where in the control it was grabbed. With its corner at (500, 300) and the pointer at
        // (510, 320) this is (10, 20), which placeOutline() subtracts again to find the corner.
        grabOffset_ = w->mapFromGlobal(lastGlobal_);
        if (!source->DragIcon.isNull()) {
            QApplication::setOverrideCursor(QCursor(source->DragIcon));
            cursorSet_ = true;
        } else {
            // A child of the window, so it is placed in the window's coordinates and destroyed
            // along with it; hence the QPointer.
            outline_ = new QRubberBand(QRubberBand::Rectangle, w->window());
            outline_->setAttribute(Qt::WA_TransparentForMouseEvents);
            placeOutline();
            outline_->show();
        }
        qApp->installEventFilter(this);
    }

    void end(bool drop)
    {
        if (!source_) return;
        QPointer<QWidget> source = sourceWidget_;
        ControlEvents *control = source_;
        const QPoint at = lastGlobal_;
        // The state is copied and cleared first, so the DragDrop procedure may begin a new drag
        // without this one's end wiping it.
        finish();
        if (!drop || !source) return;
        Target t = targetAt(at);
        if (t.control) {
            const QPoint p = t.widget->mapFromGlobal(at);
            t.control->fireDragDrop(*control, PixelsToTwips(p.x()), PixelsToTwips(p.y()));
        } else if (t.form) {
            const QPoint p = surface(t.form)->mapFromGlobal(at);
            Form *form = t.form;
            form->formEvent("Form_DragDrop", [&] {
                form->Form_DragDrop(*control, PixelsToTwips(p.x()), PixelsToTwips(p.y()));
            });
        }
    }

    void cancel() { end(false); }

    bool dragging(const ControlEvents *control) const { return source_ == control; }

    // A control being destroyed ends its drag.
    void forget(const ControlEvents *control)
    {
        if (source_ == control) finish();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
        auto *e = static_cast<QMouseEvent *>(event);
        // One mouse event reaches the window and then each widget it
        // travels up to: it counts once.
        const Seen seen{type, e->timestamp(), e->globalPosition().toPoint()};
        if (seen == lastSeen_) return false;
        lastSeen_ = seen;
        lastGlobal_ = seen.global;
        if (type == QEvent::MouseMove) {
            placeOutline();
            over(lastGlobal_);
        } else {
            end(true);
        }
        // The event is passed on, so the widgets still get their own moves and the release.
        return false;
    }

private:
    struct Target {
        ControlEvents *control = nullptr;
        QWidget *widget = nullptr; // the control's widget
        Form *form = nullptr;      // the window whose surface is under the pointer
    };

    static QWidget *surface(Form *form) { return form->Client() ? form->Client() : form; }

    Target targetAt(const QPoint &global) const
    {
        Target t;
        // Climbs from the innermost widget, so a control inside a container is found before the
        // container.
        for (QWidget *w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
            if (w == outline_) continue;
            if (ControlEvents *c = ControlOfTarget(w); c && c->controlWidget()) {
                t.control = c;
                t.widget = c->controlWidget();
                return t;
            }
            if (auto *form = qobject_cast<Form *>(w)) {
                // A window that is not loaded ends the search with an empty target.
                if (form->IsLoaded()) t.form = form;
                return t;
            }
        }
        return t;
    }

    void over(const QPoint &global)
    {
        const Target t = targetAt(global);
        QObject *now = t.control ? static_cast<QObject *>(t.widget) : static_cast<QObject *>(t.form);
        if (now != overObject_) {
            // Crossing from A to B raises vbLeave on A, then vbEnter on B; the next move within B
            // gives vbOver. The old target must be told before it is replaced, and overObject_ set
            // before vbEnter, since raiseOver() tests it.
            raiseOver(overTarget_, global, vbLeave);
            overTarget_ = t;
            overObject_ = now;
            raiseOver(t, global, vbEnter);
        } else {
            raiseOver(t, global, vbOver);
        }
    }

    void raiseOver(const Target &t, const QPoint &global, int state)
    {
        // A vbLeave procedure may have ended the drag, or the target's widget may be gone; either
        // way nothing is raised.
        if (!source_ || !overObject_) return;
        ControlEvents *source = source_;
        if (t.control) {
            const QPoint p = t.widget->mapFromGlobal(global);
            t.control->fireDragOver(*source, PixelsToTwips(p.x()), PixelsToTwips(p.y()), state);
        } else if (t.form) {
            const QPoint p = surface(t.form)->mapFromGlobal(global);
            Form *form = t.form;
            form->formEvent("Form_DragOver", [&] {
                form->Form_DragOver(*source, PixelsToTwips(p.x()), PixelsToTwips(p.y()), state);
            });
        }
    }

    void placeOutline()
    {
        if (!outline_ || !sourceWidget_) return;
        QWidget *top = outline_->parentWidget();
        const QPoint corner = top->mapFromGlobal(lastGlobal_ - grabOffset_);
        outline_->setGeometry(QRect(corner, sourceWidget_->size()));
    }

    void finish()
    {
        qApp->removeEventFilter(this);
        // Override cursors form a stack, so only the one pushed by begin() is popped.
        if (cursorSet_) QApplication::restoreOverrideCursor();
        cursorSet_ = false;
        delete outline_;
        outline_ = nullptr;
        source_ = nullptr;
        sourceWidget_ = nullptr;
        overTarget_ = Target();
        overObject_ = nullptr;
    }

    struct Seen {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPoint global;
        bool operator==(const Seen &) const = default;
    };
    Seen lastSeen_;
    ControlEvents *source_ = nullptr;
    QPointer<QWidget> sourceWidget_;
    QPointer<QRubberBand> outline_;
    QPoint lastGlobal_;
    QPoint grabOffset_;
    bool cursorSet_ = false;
    Target overTarget_;
    // Turns null when the widget is destroyed, guarding the raw pointers in overTarget_.
    QPointer<QObject> overObject_;
};

void ControlEvents::Drag(int action)
{
    DragTracker &t = DragTracker::instance();
    switch (action) {
    case vbBeginDrag:
        t.begin(this);
        break;
    case vbEndDrag:
        if (t.dragging(this)) t.end(true);
        break;
    default:
        // Any other action cancels, and only for the control being dragged.
        if (t.dragging(this)) t.cancel();
    }
}

void ForgetDragSource(const ControlEvents *control)
{
    // Only the address is compared, so the control may already be partly destroyed.
    DragTracker::instance().forget(control);
}

} // namespace platform
