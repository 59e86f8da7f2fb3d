// Routes the Qt events of every control to its VB-style hooks: keys with the
// window's key preview, default and cancel buttons, text an input method
// commits (typed key by key), focus with validation, and the mouse.
#include "platform/forms/control.h"

#include "platform/forms/controls.h"
#include "platform/forms/errors.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <tuple>
#include <utility>

namespace platform {

namespace {

const char *const kControlProperty = "_platform_control";

int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return vbLeftButton;
    case Qt::RightButton:
        return vbRightButton;
    case Qt::MiddleButton:
        return vbMiddleButton;
    default:
        return 0;
    }
}

int buttonsCode(Qt::MouseButtons b)
{
    int code = 0;
    if (b & Qt::LeftButton) code |= vbLeftButton;
    if (b & Qt::RightButton) code |= vbRightButton;
    if (b & Qt::MiddleButton) code |= vbMiddleButton;
    return code;
}

} // namespace

// One filter object for every control of the program.
class KeyRouter : public QObject {
public:
    static KeyRouter &instance()
    {
        static KeyRouter *router = new KeyRouter;
        return *router;
    }

    void watch(QObject *target, ControlEvents *control)
    {
        target->setProperty(kControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(control)));
        target->installEventFilter(this);
        control->watched_.emplace_back(target);
    }

    // A control being destroyed: its widgets' last events are no longer its.
    void forget(ControlEvents *control)
    {
        for (auto &target : control->watched_) {
            if (!target) continue;
            target->removeEventFilter(this);
            target->setProperty(kControlProperty, QVariant());
        }
        control->watched_.clear();
    }

    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            break;
        default:
            return false;
        }
        auto *control = reinterpret_cast<ControlEvents *>(obj->property(kControlProperty).value<quintptr>());
        if (!control) return false;
        // An unloaded window's controls wait for deletion: they raise nothing.
        if (Form *form = control->ParentForm(); form && !form->IsLoaded() && !form->IsDesigning())
            return false;
        QPointer<QObject> guard(obj);
        switch (ev->type()) {
        case QEvent::KeyPress: {
            // A key the focused control left unused travels up to its
            // containers; it is that control's key, raised once, not theirs.
            if (propagated(obj, ev)) return false;
            // Keys typed in a window its handler shows are routed meanwhile;
            // once the handler returns, this key is again the one travelling up.
            const KeepLastKey keep(*this);
            return keyPress(obj, control, static_cast<QKeyEvent *>(ev));
        }
        case QEvent::KeyRelease: {
            if (propagated(obj, ev)) return false;
            const KeepLastKey keep(*this);
            return keyRelease(control, static_cast<QKeyEvent *>(ev));
        }
        case QEvent::InputMethod: {
            // The keys it types are over when it returns: none of them is
            // one travelling up.
            const KeepLastKey keep(*this);
            return inputMethod(obj, control, static_cast<QInputMethodEvent *>(ev));
        }
        case QEvent::FocusIn: {
            auto reason = static_cast<QFocusEvent *>(ev)->reason();
            // The window system gives the same reason to the box a window
            // opens on as to the box a window activated again gets back:
            // only the first is entered anew.
            Form *form = control->ParentForm();
            const bool opening = form && form->takeOpeningFocus();
            if ((reason != Qt::ActiveWindowFocusReason || opening) && reason != Qt::PopupFocusReason)
                control->fireGotFocus();
            return false;
        }
        case QEvent::FocusOut:
            return focusOut(control, static_cast<QFocusEvent *>(ev));
        default:
            return mouse(obj, control, static_cast<QMouseEvent *>(ev));
        }
    }

private:
    static bool formGone(Form *form) { return form && !form->IsLoaded(); }

    // A chord of Ctrl or Alt with a letter, digit or sign: no menu or access
    // key took it, so it is no typing. Ctrl and Alt together are AltGr on
    // keyboards that report it so, and type their character (@, €, ...).
    static bool chordTypesNothing(Qt::KeyboardModifiers modifiers, int character)
    {
        if (character < 32) return false;
        const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
        const bool alt = modifiers.testFlag(Qt::AltModifier);
        return ctrl != alt;
    }

    // The control still hears the key (Ctrl+C copies, Ctrl+Z undoes) but
    // without its character, which an edit box, a list's search by the
    // first letter or a date's field would otherwise take as typed.
    bool handOnWithoutText(QObject *obj, QKeyEvent *e)
    {
        QKeyEvent bare(QEvent::KeyPress, e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                       e->nativeModifiers(), QString(), e->isAutoRepeat(), e->count());
        replaying_ = &bare;
        QCoreApplication::sendEvent(obj, &bare);
        replaying_ = nullptr;
        e->setAccepted(true);
        return true;
    }

    // Whether a key event reaching `obj` is one a control inside it already
    // had: the focused control's, or (when a window its handler showed took
    // the focus meanwhile) the one this router saw last.
    bool propagated(QObject *obj, QEvent *ev)
    {
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w) return false;
        QWidget *focus = QApplication::focusWidget();
        const bool fromFocus = focus && w != focus && w->isAncestorOf(focus);
        const bool fromLast = routed(ev) && w != lastKeyTarget_ && w->isAncestorOf(lastKeyTarget_);
        if (fromFocus || fromLast) return true;
        lastKey_ = ev;
        lastKeyTarget_ = w;
        lastKeyStamp_ = stamp(ev);
        return false;
    }
    // Events live on the stack: an address alone may be a later event's.
    static std::tuple<int, int, int, quint64> stamp(const QEvent *ev)
    {
        auto *k = static_cast<const QKeyEvent *>(ev);
        return {int(ev->type()), k->key(), int(k->modifiers()), k->timestamp()};
    }
    QEvent *lastKey_ = nullptr;
    QPointer<QWidget> lastKeyTarget_;
    std::tuple<int, int, int, quint64> lastKeyStamp_{};
    // Puts back the key being routed when its handler returns.
    class KeepLastKey {
    public:
        explicit KeepLastKey(KeyRouter &router)
            : router_(router), key_(router.lastKey_), target_(router.lastKeyTarget_),
              stamp_(router.lastKeyStamp_)
        {
        }
        ~KeepLastKey()
        {
            router_.lastKey_ = key_;
            router_.lastKeyTarget_ = target_;
            router_.lastKeyStamp_ = stamp_;
        }
        KeepLastKey(const KeepLastKey &) = delete;
        KeepLastKey &operator=(const KeepLastKey &) = delete;

    private:
        KeyRouter &router_;
        QEvent *key_;
        QPointer<QWidget> target_;
        std::tuple<int, int, int, quint64> stamp_;
    };

public:
    bool routed(const QEvent *ev) const
    {
        return ev == lastKey_ && lastKeyTarget_ && stamp(ev) == lastKeyStamp_;
    }

    bool keyPress(QObject *obj, ControlEvents *c, QKeyEvent *e)
    {
        if (e == replaying_) return false;

        const int key = e->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
        int shift = ShiftFromQt(e->modifiers());
        int code = KeyCodeFromQt(key, e->modifiers());
        Form *form = c->ParentForm();

        // The default and cancel buttons take Enter and Esc before anyone.
        if (form && shift == 0) {
            if (code == vbKeyReturn) {
                if (auto *button = dynamic_cast<CommandButton *>(c)) {
                    button->click();
                    return true;
                }
                CommandButton *def = form->defaultButton();
                if (def && def->isEnabled() && def->isVisible() && !c->wantsReturn()) {
                    def->click();
                    return true;
                }
            } else if (code == vbKeyEscape) {
                CommandButton *cancel = form->cancelButton();
                if (cancel && cancel->isEnabled() && cancel->isVisible() && !c->KeepsEscape) {
                    cancel->click();
                    return true;
                }
            }
        }

        if (code != 0) {
            if (form && form->KeyPreview()) {
                form->formEvent("Form_KeyDown", [&] { form->Form_KeyDown(code, shift); });
                if (code == 0 || formGone(form)) return true;
            }
            c->fireKeyDown(code, shift);
            if (code == 0 || formGone(form)) return true;
        }

        const QString text = e->text();
        if (text.size() != 1) return false;
        const int original = text.at(0).unicode();
        // Ctrl and Alt chords type nothing, except the control characters.
        if (chordTypesNothing(e->modifiers(), original)) return handOnWithoutText(obj, e);
        int ascii = original;
        if (form && form->KeyPreview()) {
            form->formEvent("Form_KeyPress", [&] { form->Form_KeyPress(ascii); });
            if (ascii == 0 || formGone(form)) return true;
        }
        c->fireKeyPress(ascii);
        if (ascii == 0 || formGone(form)) return true;
        if (ascii != original) {
            const QChar ch(static_cast<char16_t>(ascii));
            int newKey = ch.toUpper().unicode();
            if (ascii == 13)
                newKey = Qt::Key_Return;
            else if (ascii == 8)
                newKey = Qt::Key_Backspace;
            else if (ascii == 27)
                newKey = Qt::Key_Escape;
            QKeyEvent replaced(QEvent::KeyPress, newKey, e->modifiers() & ~Qt::KeypadModifier, QString(ch));
            replaying_ = &replaced;
            QCoreApplication::sendEvent(obj, &replaced);
            replaying_ = nullptr;
            return true;
        }
        return false;
    }

    // Dead keys and input methods hand over their letters as a commit,
    // never as key presses: each committed character is typed as a key, so
    // that it meets the window's key preview, the control's KeyDown and
    // KeyPress (upper-casing, the backtick for an apostrophe, a numeric
    // box's refusals) and the control's own keys (a mask, a date's part) as
    // a typed one does, and is refused where a typed one would be. What is
    // still being composed is shown as the input method gives it.
    bool inputMethod(QObject *obj, ControlEvents *c, QInputMethodEvent *e)
    {
        if (e == replayingCommit_ || e->commitString().isEmpty()) return false;
        const QPointer<QObject> alive(obj);
        Form *form = c->ParentForm();
        // The composition shown so far ends, with the text the input method
        // replaces, before the keys are typed where it stood.
        QInputMethodEvent ended;
        if (e->replacementLength() > 0)
            ended.setCommitString(QString(), e->replacementStart(), e->replacementLength());
        replay(obj, &ended);
        // Letters composed from a letter and a combining mark arrive as the
        // one character a key of the keyboard gives.
        const QString text = e->commitString().normalized(QString::NormalizationForm_C);
        for (qsizetype i = 0; i < text.size() && alive && !formGone(form);) {
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            typeCharacter(obj, text.mid(i, length));
            i += length;
        }
        if (alive && !formGone(form) && !(e->preeditString().isEmpty() && e->attributes().isEmpty())) {
            QInputMethodEvent composing(e->preeditString(), e->attributes());
            replay(obj, &composing);
        }
        e->accept();
        return true;
    }

    void replay(QObject *obj, QInputMethodEvent *e)
    {
        QInputMethodEvent *const outer = std::exchange(replayingCommit_, e);
        QCoreApplication::sendEvent(obj, e);
        replayingCommit_ = outer;
    }

    // One character pressed and released, as the keyboard reports a key
    // that types it (Qt's key for a Latin letter is its capital's code).
    static void typeCharacter(QObject *obj, const QString &character)
    {
        const char16_t c = character.at(0).unicode();
        int key = character.size() == 1 ? int(QChar(c).toUpper().unicode()) : int(Qt::Key_unknown);
        QString text = character;
        if (c == u'\r' || c == u'\n') {
            key = Qt::Key_Return;
            text = QStringLiteral("\r");
        } else if (c == u'\t') {
            key = Qt::Key_Tab;
        } else if (c == u'\b') {
            key = Qt::Key_Backspace;
        } else if (c == 27) {
            key = Qt::Key_Escape;
        }
        const QPointer<QObject> alive(obj);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(obj, &press);
        if (!alive) return;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(obj, &release);
    }

    bool keyRelease(ControlEvents *c, QKeyEvent *e)
    {
        int shift = ShiftFromQt(e->modifiers());
        int code = KeyCodeFromQt(e->key(), e->modifiers());
        if (code == 0 || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return false;
        Form *form = c->ParentForm();
        if (form && form->KeyPreview()) {
            form->formEvent("Form_KeyUp", [&] { form->Form_KeyUp(code, shift); });
            if (code == 0 || formGone(form)) return true;
        }
        c->fireKeyUp(code, shift);
        return code == 0;
    }

    bool focusOut(ControlEvents *c, QFocusEvent *e)
    {
        const auto reason = e->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        if (c->fireValidate()) {
            QPointer<QWidget> w = c->controlWidget();
            QTimer::singleShot(0, w, [w] {
                if (w) w->setFocus(Qt::OtherFocusReason);
            });
            return false;
        }
        c->fireLostFocus();
        return false;
    }

    bool mouse(QObject *obj, ControlEvents *c, QMouseEvent *e)
    {
        auto *w = qobject_cast<QWidget *>(obj);
        QWidget *cw = c->controlWidget();
        // A disabled control (or one on a disabled frame) hears no mouse:
        // a label or image that serves as a command does nothing while it
        // is disabled, as a disabled button does.
        if (cw && !cw->isEnabled()) return false;
        QPoint p = e->position().toPoint();
        if (w && cw && w != cw) p = w->mapTo(cw, p);
        c->mouseAt(obj, p);
        const double x = PixelsToTwips(p.x());
        const double y = PixelsToTwips(p.y());
        const int shift = ShiftFromQt(e->modifiers());
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (c->DragMode == vbAutomatic && e->button() == Qt::LeftButton) {
                c->Drag(vbBeginDrag);
                return true;
            }
            c->fireMouseDown(buttonCode(e->button()), shift, x, y);
            break;
        case QEvent::MouseButtonDblClick:
            if (c->clicksFromMouse()) c->fireDblClick();
            break;
        case QEvent::MouseButtonRelease: {
            // MouseUp may take the control away (see runEvent).
            const QPointer<QWidget> alive(cw);
            c->fireMouseUp(buttonCode(e->button()), shift, x, y);
            if (alive && c->clicksFromMouse() && e->button() == Qt::LeftButton && cw->rect().contains(p))
                c->fireClick();
            break;
        }
        case QEvent::MouseMove:
            c->fireMouseMove(buttonsCode(e->buttons()), shift, x, y);
            break;
        default:
            break;
        }
        return false;
    }

    QKeyEvent *replaying_ = nullptr;
    QInputMethodEvent *replayingCommit_ = nullptr;
};

void KeepOwnColours(QWidget *widget)
{
    const QPalette natural = QApplication::palette(widget);
    QPalette own = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                           QPalette::Text, QPalette::Button, QPalette::ButtonText})
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            own.setColor(group, role, natural.color(group, role));
    widget->setPalette(own);
}

// Whether a control of a window already had this key event (the window's
// own key handling must not raise it a second time).
bool KeyRoutedToControl(const QEvent *event)
{
    return KeyRouter::instance().routed(event);
}

// The control whose events `target` carries; nullptr when none.
ControlEvents *ControlOfTarget(const QObject *target)
{
    return target ? reinterpret_cast<ControlEvents *>(target->property(kControlProperty).value<quintptr>())
                  : nullptr;
}

// A window being destroyed: its widgets outlive the window's own part for a
// moment (QWidget's destructor hides and frees them, and on a real display
// the focus leaves them as it does). Their last events are no longer their
// controls': the router would ask the window, already gone, about them.
void ForgetControlsIn(QObject *root)
{
    auto forget = [](QObject *o) {
        if (ControlEvents *control = ControlOfTarget(o)) KeyRouter::instance().forget(control);
    };
    forget(root);
    for (QObject *o : root->findChildren<QObject *>())
        forget(o);
}

void ForgetDragSource(const ControlEvents *control); // dragdrop.cpp

ControlEvents::~ControlEvents()
{
    KeyRouter::instance().forget(this);
    ForgetDragSource(this);
}

std::vector<QObject *> ControlEvents::eventTargets()
{
    std::vector<QObject *> out;
    QWidget *w = controlWidget();
    if (!w) return out;
    out.push_back(w);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) out.push_back(area->viewport());
    return out;
}

void ControlEvents::attach(Form *form, const QString &name, int index, ArrayEvents *array)
{
    form_ = form;
    name_ = name;
    index_ = index;
    array_ = array;
    if (QWidget *w = controlWidget())
        w->setObjectName(index >= 0 ? QStringLiteral("%1(%2)").arg(name).arg(index) : name);
    for (QObject *target : eventTargets())
        KeyRouter::instance().watch(target, this);
    // An array element loaded at run time finds its array's hooks set.
    trackMouseIfHooked();
}

void ControlEvents::refreshEventTargets()
{
    for (QObject *target : eventTargets())
        KeyRouter::instance().watch(target, this);
    trackMouseIfHooked();
}

void ControlEvents::trackMouseIfHooked()
{
    if (!(MouseMove || (array_ && array_->MouseMove))) return;
    for (QObject *target : eventTargets())
        if (auto *w = qobject_cast<QWidget *>(target)) w->setMouseTracking(true);
}

bool ControlEvents::designing() const
{
    return form_ && form_->IsDesigning();
}

QString ControlEvents::procedureName(const char *event) const
{
    const QString procedure = name_ + QLatin1Char('_') + QLatin1String(event);
    return form_ ? form_->Name() + QLatin1Char('.') + procedure : procedure;
}

// A hook may take its control away: unload the window, which frees the
// widgets once control returns to the event loop, or at once where a nested
// wait (a test's) delivers the deferred deletions. Each hook is called from a
// copy that outlives the control, the array's hook only while the control is
// there, and the procedure is named for an error from what is left.
void ControlEvents::runEvent(const char *event, const std::function<void()> &body)
{
    const std::weak_ptr<char> alive = life_;
    RunEvent(
        [this, event, alive] { return alive.expired() ? QString::fromLatin1(event) : procedureName(event); },
        body);
}

void ControlEvents::Move(double left, double top, double width, double height)
{
    QWidget *w = controlWidget();
    if (!w) return;
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), width < 0 ? w->width() : TwipsToPixels(width),
                   height < 0 ? w->height() : TwipsToPixels(height));
}

void ControlEvents::fireClick()
{
    if (designing() || !(Click || (array_ && array_->Click))) return;
    runEvent("Click", [this] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = Click) own();
        if (!alive.expired() && array_ && array_->Click) {
            const auto arrayed = array_->Click;
            arrayed(index_);
        }
    });
}

void ControlEvents::fireDblClick()
{
    if (designing() || !(DblClick || (array_ && array_->DblClick))) return;
    runEvent("DblClick", [this] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = DblClick) own();
        if (!alive.expired() && array_ && array_->DblClick) {
            const auto arrayed = array_->DblClick;
            arrayed(index_);
        }
    });
}

void ControlEvents::fireChange()
{
    if (designing() || !(Change || (array_ && array_->Change))) return;
    runEvent("Change", [this] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = Change) own();
        if (!alive.expired() && array_ && array_->Change) {
            const auto arrayed = array_->Change;
            arrayed(index_);
        }
    });
}

void ControlEvents::fireGotFocus()
{
    if (designing() || !(GotFocus || (array_ && array_->GotFocus))) return;
    runEvent("GotFocus", [this] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = GotFocus) own();
        if (!alive.expired() && array_ && array_->GotFocus) {
            const auto arrayed = array_->GotFocus;
            arrayed(index_);
        }
    });
}

void ControlEvents::fireLostFocus()
{
    if (designing() || !(LostFocus || (array_ && array_->LostFocus))) return;
    runEvent("LostFocus", [this] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = LostFocus) own();
        if (!alive.expired() && array_ && array_->LostFocus) {
            const auto arrayed = array_->LostFocus;
            arrayed(index_);
        }
    });
}

void ControlEvents::fireKeyDown(int &keyCode, int shift)
{
    if (!(KeyDown || (array_ && array_->KeyDown))) return;
    runEvent("KeyDown", [&] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = KeyDown) own(keyCode, shift);
        if (!alive.expired() && keyCode && array_ && array_->KeyDown) {
            const auto arrayed = array_->KeyDown;
            arrayed(index_, keyCode, shift);
        }
    });
}

void ControlEvents::fireKeyUp(int &keyCode, int shift)
{
    if (!(KeyUp || (array_ && array_->KeyUp))) return;
    runEvent("KeyUp", [&] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = KeyUp) own(keyCode, shift);
        if (!alive.expired() && keyCode && array_ && array_->KeyUp) {
            const auto arrayed = array_->KeyUp;
            arrayed(index_, keyCode, shift);
        }
    });
}

void ControlEvents::fireKeyPress(int &keyAscii)
{
    if (!(KeyPress || (array_ && array_->KeyPress))) return;
    runEvent("KeyPress", [&] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = KeyPress) own(keyAscii);
        if (!alive.expired() && keyAscii && array_ && array_->KeyPress) {
            const auto arrayed = array_->KeyPress;
            arrayed(index_, keyAscii);
        }
    });
}

void ControlEvents::fireMouseDown(int button, int shift, double x, double y)
{
    if (!(MouseDown || (array_ && array_->MouseDown))) return;
    runEvent("MouseDown", [&] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = MouseDown) own(button, shift, x, y);
        if (!alive.expired() && array_ && array_->MouseDown) {
            const auto arrayed = array_->MouseDown;
            arrayed(index_, button, shift, x, y);
        }
    });
}

void ControlEvents::fireMouseUp(int button, int shift, double x, double y)
{
    if (!(MouseUp || (array_ && array_->MouseUp))) return;
    runEvent("MouseUp", [&] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = MouseUp) own(button, shift, x, y);
        if (!alive.expired() && array_ && array_->MouseUp) {
            const auto arrayed = array_->MouseUp;
            arrayed(index_, button, shift, x, y);
        }
    });
}

void ControlEvents::fireMouseMove(int button, int shift, double x, double y)
{
    if (!(MouseMove || (array_ && array_->MouseMove))) return;
    runEvent("MouseMove", [&] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = MouseMove) own(button, shift, x, y);
        if (!alive.expired() && array_ && array_->MouseMove) {
            const auto arrayed = array_->MouseMove;
            arrayed(index_, button, shift, x, y);
        }
    });
}

bool ControlEvents::fireValidate()
{
    bool cancel = false;
    if (!(Validate || (array_ && array_->Validate))) return cancel;
    runEvent("Validate", [&] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = Validate) own(cancel);
        if (!alive.expired() && !cancel && array_ && array_->Validate) {
            const auto arrayed = array_->Validate;
            arrayed(index_, cancel);
        }
    });
    return cancel;
}

void ControlEvents::fireDragDrop(ControlEvents &source, double x, double y)
{
    if (designing() || !(DragDrop || (array_ && array_->DragDrop))) return;
    runEvent("DragDrop", [&] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = DragDrop) own(source, x, y);
        if (!alive.expired() && array_ && array_->DragDrop) {
            const auto arrayed = array_->DragDrop;
            arrayed(index_, source, x, y);
        }
    });
}

void ControlEvents::fireDragOver(ControlEvents &source, double x, double y, int state)
{
    if (designing() || !(DragOver || (array_ && array_->DragOver))) return;
    runEvent("DragOver", [&] {
        const std::weak_ptr<char> alive = life_;
        if (const auto own = DragOver) own(source, x, y, state);
        if (!alive.expired() && array_ && array_->DragOver) {
            const auto arrayed = array_->DragOver;
            arrayed(index_, source, x, y, state);
        }
    });
}

} // namespace platform
