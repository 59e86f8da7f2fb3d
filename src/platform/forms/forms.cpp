#include "platform/forms/forms.h"

#include "platform/forms/controls.h"
#include "platform/forms/errors.h"
#include "platform/forms/keys.h"
#include "platform/forms/menus.h"
#include "platform/session/session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMargins>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// Every window object alive, in creation order; loadOrder ranks loaded ones.
std::vector<Form *> &allForms()
{
    static std::vector<Form *> forms;
    return forms;
}

std::map<Form *, unsigned long> &loadOrder()
{
    static std::map<Form *, unsigned long> order;
    return order;
}

std::map<std::type_index, Form *> &defaults()
{
    static std::map<std::type_index, Form *> map;
    return map;
}

unsigned long nextLoad = 0;
int screenPointer = vbDefault;

// The windows are laid out in twips for the narrow 8-point sans serif of
// the desktops they were drawn on. The shipped font nearest to its widths
// is DejaVu Sans Condensed at 8 points: every window takes it unless a
// control names its own, so captions and values fit the boxes drawn for
// them. Documents and printed pages keep the fonts they name.
const QFont &designFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("DejaVu Sans Condensed"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(8);
        return f;
    }();
    return font;
}

} // namespace

QCursor PointerCursor(int pointer, const QPixmap &icon)
{
    switch (pointer) {
    case vbCrosshair:
        return Qt::CrossCursor;
    case vbIbeam:
        return Qt::IBeamCursor;
    case vbHourglass:
        return Qt::WaitCursor;
    case vbNoDrop:
        return Qt::ForbiddenCursor;
    case vbArrowHourglass:
        return Qt::BusyCursor;
    case vbCustom:
        if (!icon.isNull()) return QCursor(icon);
        return Qt::ArrowCursor;
    default:
        return Qt::ArrowCursor;
    }
}

namespace detail {

Form *findDefaultInstance(std::type_index type)
{
    auto it = defaults().find(type);
    return it == defaults().end() ? nullptr : it->second;
}

void addDefaultInstance(std::type_index type, Form *form)
{
    defaults()[type] = form;
}

} // namespace detail

// ---- ControlSlot ------------------------------------------------------------

ControlSlot::ControlSlot(Form *form, const char *name) : form_(form), name_(QString::fromLatin1(name))
{
    form->slots_.push_back(this);
}

void ControlSlot::ensureLoaded()
{
    if (!form_->loaded_ && !form_->loading_) form_->Load();
}

QWidget *ControlSlot::host() const
{
    return form_->client_;
}

void ControlSlot::attachControl(ControlEvents *control, int index, ArrayEvents *array)
{
    control->attach(form_, name_, index, array);
}

// ---- Form -------------------------------------------------------------------

Form::Form(const QString &name) : QWidget(nullptr)
{
    setFont(designFont());
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    allForms().push_back(this);
}

void ForgetControlsIn(QObject *root); // control.cpp

Form::~Form()
{
    // The controls' widgets go only in QWidget's destructor, after this:
    // whatever reaches them meanwhile (the focus leaving them as the window
    // goes, on a real display) is nothing of this window's any more.
    loaded_ = false;
    ForgetControlsIn(this);
    auto &all = allForms();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    loadOrder().erase(this);
    for (auto it = defaults().begin(); it != defaults().end();) {
        if (it->second == this)
            it = defaults().erase(it);
        else
            ++it;
    }
}

void Form::Load()
{
    if (loaded_ || loading_) return;
    loading_ = true;
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->show();
    for (ControlSlot *slot : slots_)
        slot->create();
    try {
        Design();
    } catch (...) {
        loading_ = false;
        freeControls();
        throw;
    }
    loading_ = false;
    loaded_ = true;
    placed_ = false;
    applyTabOrder();
    applyMouseTracking();
    loadOrder()[this] = ++nextLoad;
    layoutClient();
    emit loaded();
    formEvent("Form_Load", [this] { Form_Load(); }); // may unload the window again
}

void Form::touch() const
{
    if (!loaded_ && !loading_) const_cast<Form *>(this)->Load();
}

void Form::formEvent(const char *event, const std::function<void()> &body)
{
    RunEvent([this, event] { return Name() + QLatin1Char('.') + QLatin1String(event); }, body);
}

void Form::applyTabOrder()
{
    std::vector<ControlEvents *> all;
    for (ControlSlot *slot : slots_)
        slot->collect(all);
    std::vector<std::pair<int, QWidget *>> ordered;
    for (ControlEvents *c : all)
        if (c->TabIndex() >= 0 && c->controlWidget()) {
            // The widget that really takes the focus (a wrapper's editor).
            QWidget *w = c->controlWidget();
            while (w->focusProxy())
                w = w->focusProxy();
            ordered.emplace_back(c->TabIndex(), w);
        }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1].second, ordered[i].second);
}

void Form::applyMouseTracking()
{
    std::vector<ControlEvents *> all;
    for (ControlSlot *slot : slots_)
        slot->collect(all);
    for (ControlEvents *c : all)
        c->trackMouseIfHooked();
}

void Form::Show(int modal, QWidget *owner)
{
    Load();
    if (!loaded_) return;
    if (modal == vbModal) {
        place(owner ? owner : QApplication::activeWindow());
        modal_ = true;
        QPointer<Form> shown(this);
        bool handedOver = false;
        const QMetaObject::Connection watch = connect(this, &Form::unloaded, this, [this, &handedOver] {
            if (unloadingMode_ == UnloadForNextUser) handedOver = true;
        });
        // A window made for one use deletes itself when it unloads, which
        // may happen before the modal show returns.
        struct Reset {
            QPointer<Form> f;
            ~Reset()
            {
                if (f) f->modal_ = false;
            }
        } reset{this};
        {
            UserWaits();
            const EventLoopBoundary nested;
            CurrentDialogs().ShowModal(*this);
        }
        if (shown) disconnect(watch);
        if (handedOver && InsideEventProcedure()) throw ProcedureAbandoned();
        return;
    }
    if (owner && owner != parentWidget()) {
        // A maximised window stays maximised: setting its geometry again
        // would leave it the screen's size, unmaximised, its frame past the
        // screen's edges.
        const QRect g = geometry();
        const Qt::WindowStates state = windowState();
        setParent(owner->window(), windowFlags() | Qt::Window);
        if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
            setWindowState(state);
        else
            setGeometry(g);
    }
    place(owner);
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
    activateWindow();
}

namespace {

// The frame a workstation's window manager draws around a window with a
// border: a title bar and thin borders. The window system tells a window's
// frame only once it is shown, so a window is placed with this one, or with
// a larger one a window shown before has told.
constexpr QMargins StandardFrame(4, 24, 4, 4);

QMargins frameOf(const QWidget &w)
{
    const QRect outer = w.frameGeometry(), inner = w.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QMargins expectedFrame(const QWidget &window)
{
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) return QMargins();
    QMargins frame = StandardFrame;
    auto widen = [&frame](const QMargins &m) {
        frame = QMargins(std::max(frame.left(), m.left()), std::max(frame.top(), m.top()),
                         std::max(frame.right(), m.right()), std::max(frame.bottom(), m.bottom()));
    };
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && !top->windowFlags().testFlag(Qt::FramelessWindowHint) &&
            top->windowType() == Qt::Window)
            widen(frameOf(*top));
    return frame;
}

} // namespace

void Form::place(QWidget *owner)
{
    if (placed_) return;
    placed_ = true;
    QScreen *screenOf = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect screenArea = screenOf ? screenOf->availableGeometry() : QRect();
    const QMargins frame = expectedFrame(*this);
    // A sizable window larger than the screen opens at the screen's size,
    // its own resizing laying it out: the user could not reach its far
    // edges to make it smaller.
    if (screenArea.isValid() && (borderStyle_ == 2 || borderStyle_ == 5) &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QSize room = screenArea.size().shrunkBy(frame);
        if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
    }
    QRect area;
    if (startUpPosition_ == 1 && owner)
        area = owner->window()->frameGeometry();
    else if (startUpPosition_ == 1 || startUpPosition_ == 2)
        area = screenArea;
    if (!area.isValid()) return;
    // Centred with its frame, and kept on the screen with its title bar in
    // reach: a window centred on its inside area alone runs past the
    // screen's lower edge by its title bar.
    const QSize outer = size().grownBy(frame);
    QPoint corner(area.left() + (area.width() - outer.width()) / 2,
                  area.top() + (area.height() - outer.height()) / 2);
    if (screenArea.isValid()) {
        corner.setX(
            std::max(screenArea.left(), std::min(corner.x(), screenArea.right() + 1 - outer.width())));
        corner.setY(
            std::max(screenArea.top(), std::min(corner.y(), screenArea.bottom() + 1 - outer.height())));
    }
    moveFrameTo(corner);
}

// A window is placed by its frame's corner, as Left and Top read it. On X11
// the window manager draws the frame, and places a window by its frame only
// when the window is made; a window shown and hidden again (unloaded and
// loaded again) keeps a frame the window manager no longer applies, or
// none, and a move would put its inside where its frame belongs: it would
// come up a title bar higher each time, its title bar above the screen for
// a window at the top. Such a window is made again when it is next shown,
// placed as the first time. A window on the screen is moved by its inside,
// put where the frame last told leaves it.
namespace {
bool framedByWindowManager()
{
    static const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    return onX11;
}
} // namespace

void Form::moveFrameTo(const QPoint &corner)
{
    if (!framedByWindowManager()) {
        move(corner);
        return;
    }
    if (!isVisible()) {
        if (QWindow *made = windowHandle(); made && made->handle()) made->destroy();
        askedCorner_ = corner;
        move(corner);
        return;
    }
    askedCorner_.reset();
    // What Qt takes for the frame (which it may not know) is added back to
    // the corner as it moves the window.
    const QPoint qtOffset = geometry().topLeft() - QPoint(x(), y());
    move(corner + frameOffset() - qtOffset);
}

QPoint Form::frameCorner() const
{
    if (!framedByWindowManager()) return QPoint(x(), y());
    if (askedCorner_) return *askedCorner_;
    return geometry().topLeft() - frameOffset();
}

QPoint Form::frameOffset() const
{
    if (windowFlags().testFlag(Qt::FramelessWindowHint)) return QPoint();
    const QPoint told = geometry().topLeft() - frameGeometry().topLeft();
    if (isVisible() && !told.isNull()) toldFrameOffset_ = told;
    if (toldFrameOffset_) return *toldFrameOffset_;
    const QMargins expected = expectedFrame(*this);
    return QPoint(expected.left(), expected.top());
}

void Form::moveEvent(QMoveEvent *event)
{
    // The window system has put the window somewhere: that is where it is.
    if (event->spontaneous() && isVisible()) askedCorner_.reset();
    QWidget::moveEvent(event);
}

void Form::setFlag(Qt::WindowType flag, bool on)
{
    const bool shown = isVisible();
    setWindowFlag(flag, on);
    if (shown) show(); // changing flags hides the window
}

void Form::SetBorderStyle(int style)
{
    touch();
    borderStyle_ = style;
    const bool fixed = style != 2 && style != 5;
    if (fixed)
        setFixedSize(size());
    else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    setFlag(Qt::FramelessWindowHint, style == 0);
    setFlag(Qt::Tool, style == 4 || style == 5);
}

void Form::SetControlBox(bool on)
{
    touch();
    controlBox_ = on;
    applyTitleBar();
}

void Form::SetMinButton(bool on)
{
    touch();
    minButton_ = on;
    applyTitleBar();
}

void Form::SetMaxButton(bool on)
{
    touch();
    maxButton_ = on;
    applyTitleBar();
}

// The window manager draws the title bar and its buttons from these hints;
// without the customising hint it puts back every button a window leaves
// out. A window without a control box has no buttons at all, and no title
// bar unless it has a caption to show.
void Form::applyTitleBar()
{
    constexpr Qt::WindowFlags titleHints = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                           Qt::WindowCloseButtonHint;
    Qt::WindowFlags flags = windowFlags() & ~titleHints;
    if (!controlBox_ || !minButton_ || !maxButton_) {
        flags |= Qt::CustomizeWindowHint;
        if (controlBox_ || !windowTitle().isEmpty()) flags |= Qt::WindowTitleHint;
        if (controlBox_) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (minButton_) flags |= Qt::WindowMinimizeButtonHint;
            if (maxButton_) flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (flags == windowFlags()) return;
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown) show(); // changing flags hides the window
}

void Form::Hide()
{
    hide();
}

bool Form::unload(int mode)
{
    if (!loaded_) return true;
    struct Mode {
        QPointer<Form> form;
        int previous;
        ~Mode()
        {
            if (form) form->unloadingMode_ = previous;
        }
    } unloading{this, unloadingMode_};
    unloadingMode_ = mode;
    int cancel = 0;
    formEvent("Form_QueryUnload", [&] { Form_QueryUnload(cancel, mode); });
    if (cancel) return false;
    if (!loaded_) return true; // the handler unloaded it already
    cancel = 0;
    formEvent("Form_Unload", [&] { Form_Unload(cancel); });
    if (cancel) return false;
    if (!loaded_) return true;
    freeControls();
    hide();
    emit unloaded();
    emit hiddenOrUnloaded();
    if (deleteOnUnload_) deleteLater();
    return true;
}

void Form::freeControls()
{
    loaded_ = false;
    loadOrder().erase(this);
    for (ControlSlot *slot : slots_)
        slot->release();
    defaultButton_ = nullptr;
    cancelButton_ = nullptr;
    menus_.clear();
    // The widgets may be in the middle of raising the event that unloads
    // them: silence them now, free them once control returns to the loop.
    auto silence = [](QObject *root) {
        if (!root) return;
        root->blockSignals(true);
        for (QObject *child : root->findChildren<QObject *>()) {
            child->blockSignals(true);
            if (auto *t = qobject_cast<QTimer *>(child)) t->stop();
        }
    };
    silence(client_);
    silence(menuBar_);
    if (client_) {
        client_->hide();
        client_->deleteLater();
        client_ = nullptr;
    }
    if (menuBar_) {
        menuBar_->hide();
        menuBar_->deleteLater();
        menuBar_ = nullptr;
    }
}

void Form::closeEvent(QCloseEvent *event)
{
    // A window without a control box offers no way to close it from the
    // window manager (its close box, Alt+F4): only its own commands close it.
    if (loaded_ && !controlBox_) {
        event->ignore();
        return;
    }
    if (loaded_ && !unload(vbFormControlMenu)) {
        event->ignore();
        return;
    }
    event->accept();
}

namespace {
// The window of the program that became active last. A message box, an
// input box or another program taking the activation and giving it back
// does not make a window active again: only another window of the program,
// or the window shown anew, does.
QPointer<Form> &lastActiveForm()
{
    static QPointer<Form> form;
    return form;
}
} // namespace

void Form::hideEvent(QHideEvent *event)
{
    if (lastActiveForm() == this) lastActiveForm() = nullptr;
    QWidget::hideEvent(event);
    emit hiddenOrUnloaded();
}

void Form::showEvent(QShowEvent *event)
{
    // A window restored from the task bar is not opened again.
    if (!event->spontaneous()) openingFocus_ = true;
    QWidget::showEvent(event);
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutClient();
    if (loaded_) formEvent("Form_Resize", [this] { Form_Resize(); });
}

void Form::layoutClient()
{
    int top = 0;
    if (menuBar_) {
        const int h = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, width(), h);
        top = h;
    }
    if (client_) client_->setGeometry(0, top, width(), std::max(0, height() - top));
}

bool Form::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && loaded_) {
        if (lastActiveForm() != this) {
            lastActiveForm() = this;
            formEvent("Form_Activate", [this] { Form_Activate(); });
        }
    } else if (e->type() == QEvent::WindowDeactivate && loaded_)
        formEvent("Form_Deactivate", [this] { Form_Deactivate(); });
    return QWidget::event(e);
}

// Keys reach the window itself only when no control has the focus; a key a
// control left unused also arrives here, and must not count twice.
bool KeyRoutedToControl(const QEvent *event); // control.cpp

static bool controlHasFocus(const QWidget *client)
{
    QWidget *f = QApplication::focusWidget();
    return f && client && client->isAncestorOf(f);
}

void Form::keyPressEvent(QKeyEvent *e)
{
    if (controlHasFocus(client_) || KeyRoutedToControl(e)) {
        QWidget::keyPressEvent(e);
        return;
    }
    int shift = ShiftFromQt(e->modifiers());
    int code = KeyCodeFromQt(e->key(), e->modifiers());
    if (code) formEvent("Form_KeyDown", [&] { Form_KeyDown(code, shift); });
    if (e->text().size() == 1) {
        int ascii = e->text().at(0).unicode();
        formEvent("Form_KeyPress", [&] { Form_KeyPress(ascii); });
    }
    QWidget::keyPressEvent(e);
}

void Form::keyReleaseEvent(QKeyEvent *e)
{
    if (controlHasFocus(client_) || KeyRoutedToControl(e)) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    int shift = ShiftFromQt(e->modifiers());
    int code = KeyCodeFromQt(e->key(), e->modifiers());
    if (code) formEvent("Form_KeyUp", [&] { Form_KeyUp(code, shift); });
    QWidget::keyReleaseEvent(e);
}

void Form::mouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) formEvent("Form_Click", [this] { Form_Click(); });
}

void Form::mouseDoubleClickEvent(QMouseEvent *e)
{
    QWidget::mouseDoubleClickEvent(e);
    formEvent("Form_DblClick", [this] { Form_DblClick(); });
}

// ---- properties: touching one loads the window ---------------------------------

QString Form::Caption() const
{
    touch();
    return windowTitle();
}

void Form::SetCaption(const QString &caption)
{
    touch();
    const bool hadCaption = !windowTitle().isEmpty();
    setWindowTitle(caption);
    if (!controlBox_ && hadCaption != !caption.isEmpty()) applyTitleBar();
}

QString Form::Tag() const
{
    touch();
    return tag_;
}

void Form::SetTag(const QString &tag)
{
    touch();
    tag_ = tag;
}

bool Form::KeyPreview() const
{
    touch();
    return keyPreview_;
}

void Form::SetKeyPreview(bool on)
{
    touch();
    keyPreview_ = on;
}

int Form::MousePointer() const
{
    touch();
    return mousePointer_;
}

bool Form::Enabled() const
{
    touch();
    return isEnabled();
}

void Form::SetEnabled(bool on)
{
    touch();
    setEnabled(on);
}

int Form::BorderStyle() const
{
    touch();
    return borderStyle_;
}

int Form::StartUpPosition() const
{
    touch();
    return startUpPosition_;
}

void Form::SetStartUpPosition(int position)
{
    touch();
    startUpPosition_ = position;
}

void Form::SetMouseIcon(const QPixmap &icon)
{
    touch();
    mouseIcon_ = icon;
    if (mousePointer_ == vbCustom) setCursor(PointerCursor(vbCustom, icon));
}

void Form::SetMousePointer(int pointer)
{
    touch();
    mousePointer_ = pointer;
    if (pointer == vbDefault)
        unsetCursor();
    else
        setCursor(PointerCursor(pointer, mouseIcon_));
}

double Form::Left() const
{
    touch();
    return PixelsToTwips(frameCorner().x());
}
double Form::Top() const
{
    touch();
    return PixelsToTwips(frameCorner().y());
}
double Form::Width() const
{
    touch();
    return PixelsToTwips(width());
}
double Form::Height() const
{
    touch();
    return PixelsToTwips(height());
}
void Form::SetLeft(double twips)
{
    touch();
    moveFrameTo(QPoint(TwipsToPixels(twips), frameCorner().y()));
}
void Form::SetTop(double twips)
{
    touch();
    moveFrameTo(QPoint(frameCorner().x(), TwipsToPixels(twips)));
}
void Form::SetWidth(double twips)
{
    Move(Left(), Top(), twips, -1);
}
void Form::SetHeight(double twips)
{
    Move(Left(), Top(), -1, twips);
}

void Form::Move(double left, double top, double width, double height)
{
    touch();
    moveFrameTo(QPoint(TwipsToPixels(left), TwipsToPixels(top)));
    const QSize size(width < 0 ? this->width() : TwipsToPixels(width),
                     height < 0 ? this->height() : TwipsToPixels(height));
    if (minimumSize() == maximumSize())
        setFixedSize(size); // a fixed border keeps the size it is given
    else
        resize(size);
}

double Form::ScaleWidth() const
{
    touch();
    return PixelsToTwips(client_ ? client_->width() : width());
}
double Form::ScaleHeight() const
{
    touch();
    return PixelsToTwips(client_ ? client_->height() : height());
}

int Form::WindowState() const
{
    touch();
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized) return vbMinimized;
    if (s & Qt::WindowMaximized) return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(int state)
{
    touch();
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized)
        s |= Qt::WindowMinimized;
    else if (state == vbMaximized)
        s |= Qt::WindowMaximized;
    setWindowState(s);
}

long Form::BackColor() const
{
    touch();
    return backColor_ >= 0 ? backColor_ : vbButtonFace;
}

void Form::SetBackColor(long color)
{
    touch();
    backColor_ = color & 0xFFFFFFFFL;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(color));
    setPalette(p);
    setAutoFillBackground(true);
}

std::vector<ControlEvents *> Form::Controls()
{
    touch();
    std::vector<ControlEvents *> all;
    for (ControlSlot *slot : slots_)
        slot->collect(all);
    return all;
}

QWidget *Form::ActiveControl() const
{
    QWidget *f = QApplication::focusWidget();
    return f && client_ && client_->isAncestorOf(f) ? f : nullptr;
}

void Form::AddMenu(Menu *menu)
{
    touch();
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
        // The system draws a menu bar, whatever colour the window has.
        KeepOwnColours(menuBar_);
        menuBar_->show();
    }
    menuBar_->addAction(menu->action());
    menus_.push_back(menu);
    layoutClient();
}

void Form::PopupMenu(Menu *menu)
{
    touch();
    const EventLoopBoundary nested;
    CurrentDialogs().PopupMenu(*this, *menu);
}

void Form::setDefaultButton(CommandButton *button)
{
    defaultButton_ = button;
}
void Form::setCancelButton(CommandButton *button)
{
    cancelButton_ = button;
}

// ---- the windows collection --------------------------------------------------

void DestroyAllForms()
{
    std::vector<QPointer<Form>> forms;
    for (Form *f : allForms())
        forms.emplace_back(f);
    for (auto &f : forms) {
        if (!f) continue;
        if (f->IsLoaded()) f->freeControls();
        f->hide();
    }
    // The controls go first, while their windows still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto &f : forms)
        if (f) delete f.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<Form *> LoadedForms()
{
    std::vector<std::pair<unsigned long, Form *>> ranked;
    for (const auto &kv : loadOrder())
        ranked.emplace_back(kv.second, kv.first);
    std::sort(ranked.begin(), ranked.end());
    std::vector<Form *> out;
    for (const auto &r : ranked)
        out.push_back(r.second);
    return out;
}

Form *FindLoadedForm(const QString &name)
{
    for (Form *f : LoadedForms())
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

double ScreenWidth()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().width()) : 0;
}

double ScreenHeight()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().height()) : 0;
}

Form *ActiveForm()
{
    return qobject_cast<Form *>(QApplication::activeWindow());
}

void DoEvents()
{
    const EventLoopBoundary nested;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SetScreenMousePointer(int pointer)
{
    if (screenPointer != vbDefault) QApplication::restoreOverrideCursor();
    screenPointer = pointer;
    if (pointer != vbDefault) QApplication::setOverrideCursor(PointerCursor(pointer));
}

int ScreenMousePointer()
{
    return screenPointer;
}

} // namespace platform
