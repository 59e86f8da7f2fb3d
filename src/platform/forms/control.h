#pragma once
// What every control shares: its event hooks, its place in a control array,
// and the VB-style properties measured in twips and coloured &HBBGGRR.
//
// Hooks are plain std::function members the window sets in its Design():
//   cmdSave->Click = [this] { cmdSave_Click(); };
//   txtCode->KeyPress = [this](int &KeyAscii) { if (KeyAscii == '\'') KeyAscii = '`'; };
// A control array's hooks are set on the array and receive the index.

#include "platform/forms/units.h"

#include <QCursor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Form;

class ControlEvents;

// The mouse pointer of a MousePointer value (vbHourglass ... in forms.h);
// vbCustom shows `icon`.
QCursor PointerCursor(int pointer, const QPixmap &icon = QPixmap());

// An item of a collection (a toolbar's buttons, an image list's pictures)
// named by its key or by its index from 1, as the windows address them.
struct KeyOrIndex {
    KeyOrIndex(const QString &key) : key(key) {}
    KeyOrIndex(const char *key) : key(QString::fromUtf8(key)) {}
    KeyOrIndex(int index) : index(index) {}
    QString key;
    int index = 0;
};

// Drag: the action of ControlEvents::Drag.
constexpr int vbCancelDrag = 0;
constexpr int vbBeginDrag = 1;
constexpr int vbEndDrag = 2;
// DragMode: manual (the window calls Drag) or automatic (the left button drags).
constexpr int vbManual = 0;
constexpr int vbAutomatic = 1;
// DragOver's State.
constexpr int vbEnter = 0;
constexpr int vbLeave = 1;
constexpr int vbOver = 2;

// Handlers of a control array: each receives the element's index first.
struct ArrayEvents {
    std::function<void(int Index)> Click, DblClick, Change, GotFocus, LostFocus, OnTimer;
    std::function<void(int Index, int &KeyCode, int Shift)> KeyDown, KeyUp;
    std::function<void(int Index, int &KeyAscii)> KeyPress;
    std::function<void(int Index, int Button, int Shift, double X, double Y)> MouseDown, MouseUp, MouseMove;
    std::function<void(int Index, bool &Cancel)> Validate;
    std::function<void(int Index, ControlEvents &Source, double X, double Y)> DragDrop;
    std::function<void(int Index, ControlEvents &Source, double X, double Y, int State)> DragOver;
};

class ControlEvents {
public:
    virtual ~ControlEvents();

    std::function<void()> Click, DblClick, Change, GotFocus, LostFocus;
    std::function<void(int &KeyCode, int Shift)> KeyDown, KeyUp;
    // KeyAscii set to 0 drops the key; another code replaces the character.
    std::function<void(int &KeyAscii)> KeyPress;
    // Button: 1 left, 2 right, 4 middle; X and Y in twips within the control.
    std::function<void(int Button, int Shift, double X, double Y)> MouseDown, MouseUp, MouseMove;
    // Runs when the focus leaves the control; Cancel keeps the focus there.
    std::function<void(bool &Cancel)> Validate;
    // A control dragged onto this one was dropped, or moves over it; X and Y
    // in twips within this control (see Drag).
    std::function<void(ControlEvents &Source, double X, double Y)> DragDrop;
    std::function<void(ControlEvents &Source, double X, double Y, int State)> DragOver;

    Form *ParentForm() const { return form_; }
    const QString &Name() const { return name_; }
    // The index within its control array; -1 for a single control.
    int Index() const { return index_; }
    QString Tag;
    // Place in the window's tab order (from 0); applied after Design().
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index) { tabIndex_ = index; }
    // Position and size in twips within the container; a size < 0 keeps it.
    void Move(double left, double top, double width = -1, double height = -1);

    // Dragging the control as the user moves a panel: Drag(vbBeginDrag) in
    // its MouseDown starts it, an outline of the control (or the DragIcon as
    // the pointer) follows the mouse and raises DragOver on what it passes;
    // releasing the button or Drag(vbEndDrag) drops it, raising DragDrop on
    // the control under the pointer, or Form_DragDrop when that is the
    // window's own surface. Drag(vbCancelDrag) ends it without a drop.
    void Drag(int action = vbBeginDrag);
    // With vbAutomatic the left button starts the drag itself (no MouseDown).
    int DragMode = vbManual;
    QPixmap DragIcon;
    // Escape is the control's own key (an editor laid over a grid cell):
    // the window's cancel button does not take it, the control's KeyDown
    // and KeyPress hear it.
    bool KeepsEscape = false;

    void fireClick();
    void fireDblClick();
    void fireChange();
    void fireGotFocus();
    void fireLostFocus();
    void fireKeyDown(int &keyCode, int shift);
    void fireKeyUp(int &keyCode, int shift);
    void fireKeyPress(int &keyAscii);
    void fireMouseDown(int button, int shift, double x, double y);
    void fireMouseUp(int button, int shift, double x, double y);
    void fireMouseMove(int button, int shift, double x, double y);
    bool fireValidate(); // true when cancelled
    void fireDragDrop(ControlEvents &source, double x, double y);
    void fireDragOver(ControlEvents &source, double x, double y, int state);

    // Wires a new control into its window: name, array index, event routing.
    void attach(Form *form, const QString &name, int index, ArrayEvents *array);

    // The widget the control is; for non-widget controls (timers) nullptr.
    virtual QWidget *controlWidget() = 0;
    // Objects whose key, focus and mouse events are the control's (the editor
    // inside a wrapper, a scroll area's viewport).
    virtual std::vector<QObject *> eventTargets();
    // Click and DblClick come from the mouse (labels, images, frames); buttons
    // and lists raise them from their own signals.
    virtual bool clicksFromMouse() const { return false; }
    // Enter is the control's own key (multi-line text): the default button
    // does not take it.
    virtual bool wantsReturn() const { return false; }
    // Told where the mouse is (control coordinates, pixels) before a mouse
    // event's hooks run (grids track MouseRow/MouseCol with it).
    virtual void mouseAt(QObject *target, QPoint position) { (void)target, (void)position; }

    // Re-reads eventTargets() after a control replaced its inner widget.
    void refreshEventTargets();
    // A control with a MouseMove hook (its own or its array's) hears the
    // mouse pass over it with no button held, as hover panels need; without
    // a hook the widgets keep Qt's default of moves while a button is held.
    void trackMouseIfHooked();
    // Events are not raised while the window runs Design().
    bool designing() const;
    // "frmMain.cmdSave_Click": the event procedure, as an error names it.
    QString procedureName(const char *event) const;

protected:
    // Runs the body of one event through the runtime's error trap
    // (platform/errors.h).
    void runEvent(const char *event, const std::function<void()> &body);
    ArrayEvents *array_ = nullptr;

private:
    friend class KeyRouter;
    std::vector<QPointer<QObject>> watched_;
    // Expires as the control goes (runEvent).
    std::shared_ptr<char> life_ = std::make_shared<char>();
    int tabIndex_ = -1;
    Form *form_ = nullptr;
    QString name_;
    int index_ = -1;
};

// A control's colours are its own: the colours a window, frame or picture
// box is given colour that container alone, and the controls inside keep
// theirs (a button its face, a text or date box its white, a label its ink).
// Gives `widget` the program's colours as its own.
void KeepOwnColours(QWidget *widget);

// Geometry, colours, fonts and focus for a control built on the Qt widget W.
template <class W> class Control : public W, public ControlEvents {
public:
    explicit Control(QWidget *parent) : W(parent) { KeepOwnColours(this); }
    // Before names of the Qt widget (an item view's DragDrop mode).
    using ControlEvents::DragDrop;
    using ControlEvents::DragOver;
    using ControlEvents::Move;

    QWidget *controlWidget() override { return this; }

    double Left() const { return PixelsToTwips(this->x()); }
    double Top() const { return PixelsToTwips(this->y()); }
    double Width() const { return PixelsToTwips(this->width()); }
    double Height() const { return PixelsToTwips(this->height()); }
    void SetLeft(double twips) { this->move(TwipsToPixels(twips), this->y()); }
    void SetTop(double twips) { this->move(this->x(), TwipsToPixels(twips)); }
    void SetWidth(double twips) { this->resize(TwipsToPixels(twips), this->height()); }
    void SetHeight(double twips) { this->resize(this->width(), TwipsToPixels(twips)); }
    // Puts the control inside a frame, picture box or tab page, keeping its
    // position relative to the new container.
    void SetContainer(QWidget *container)
    {
        const QRect g = this->geometry();
        const bool hidden = this->isHidden();
        this->setParent(container);
        this->setGeometry(g);
        this->setVisible(!hidden);
    }

    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool on) { this->setEnabled(on); }
    // The control's own flag (true on a window not shown yet).
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool on) { this->setVisible(on); }

    long BackColor() const
    {
        return backColor_ >= 0 ? backColor_ : FromQColor(this->palette().color(backRole()));
    }
    void SetBackColor(long color)
    {
        backColor_ = color & 0xFFFFFFFFL;
        QPalette p = this->palette();
        const QColor c = ToQColor(color);
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Base, c);
        p.setColor(QPalette::Button, c);
        this->setPalette(p);
        this->setAutoFillBackground(true);
    }
    long ForeColor() const
    {
        return foreColor_ >= 0 ? foreColor_ : FromQColor(this->palette().color(QPalette::WindowText));
    }
    void SetForeColor(long color)
    {
        foreColor_ = color & 0xFFFFFFFFL;
        QPalette p = this->palette();
        const QColor c = ToQColor(color);
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::Text, c);
        p.setColor(QPalette::ButtonText, c);
        this->setPalette(p);
    }

    bool FontBold() const { return this->font().bold(); }
    void SetFontBold(bool on)
    {
        QFont f = this->font();
        f.setBold(on);
        this->setFont(f);
    }
    bool FontItalic() const { return this->font().italic(); }
    void SetFontItalic(bool on)
    {
        QFont f = this->font();
        f.setItalic(on);
        this->setFont(f);
    }
    bool FontUnderline() const { return this->font().underline(); }
    void SetFontUnderline(bool on)
    {
        QFont f = this->font();
        f.setUnderline(on);
        this->setFont(f);
    }
    double FontSize() const { return this->font().pointSizeF(); }
    void SetFontSize(double points)
    {
        QFont f = this->font();
        f.setPointSizeF(points);
        this->setFont(f);
    }
    QString FontName() const { return this->font().family(); }
    void SetFontName(const QString &family)
    {
        QFont f = this->font();
        f.setFamily(family);
        this->setFont(f);
    }

    QString ToolTipText() const { return this->toolTip(); }
    void SetToolTipText(const QString &text) { this->setToolTip(text); }
    bool TabStop() const { return this->focusPolicy() & Qt::TabFocus; }
    void SetTabStop(bool on) { this->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); }

    // The pointer over the control (0 the default; 99 shows MouseIcon).
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer)
    {
        mousePointer_ = pointer;
        if (pointer == 0)
            this->unsetCursor();
        else
            this->setCursor(PointerCursor(pointer, mouseIcon_));
    }
    void SetMouseIcon(const QPixmap &icon)
    {
        mouseIcon_ = icon;
        if (mousePointer_ != 0) SetMousePointer(mousePointer_);
    }

    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }
    // 0 brings the control to the front, 1 sends it to the back.
    void ZOrder(int position = 0) { position == 0 ? this->raise() : this->lower(); }
    void Refresh() { this->update(); }

protected:
    virtual QPalette::ColorRole backRole() const { return QPalette::Window; }

private:
    long backColor_ = -1;
    long foreColor_ = -1;
    int mousePointer_ = 0;
    QPixmap mouseIcon_;
};

} // namespace platform
