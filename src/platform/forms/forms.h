#pragma once
// The forms runtime: windows, their life cycle and their controls.
//
// Declaring a window
// ------------------
//   #include "platform/forms/forms.h"        // every control comes with it
//
//   class frmSearch : public platform::Form {
//       RAD_FORM(frmSearch)            // name, constructor, frmSearch::Default()
//   public:
//       // Controls: created when the window loads, freed when it unloads.
//       // Touching one (txtSearchStr->Text()) loads the window first.
//       platform::Ctl<platform::TextBox> txtSearchStr{this, "txtSearchStr"};
//       platform::Ctl<platform::CommandButton> cmdSelect{this, "cmdSelect"};
//       platform::Ctl<platform::FlexGrid> grdDispWindow{this, "grdDispWindow"};
//       platform::CtlArray<platform::OptionButton> optSex{this, "optSex"};
//       RAD_CONTROL(Label, lblTotal);       // the same, shorter
//
//       // Properties: plain members; they keep their values across unloads,
//       // so a caller reads them after a modal showing returned.
//       QString SearchCaption, ResultCode;
//       bool Valid = false;
//
//   protected:
//       void Design() override;       // at each load, before Form_Load
//       void Form_Load() override;
//       void Form_QueryUnload(int &Cancel, int UnloadMode) override;
//   };
//
//   void frmSearch::Design()
//   {
//       SetCaption("Search List");
//       Move(0, 0, 9000, 6000);                            // twips
//       txtSearchStr->Move(120, 600, 5000, 315);
//       cmdSelect->SetCaption("&Select");
//       cmdSelect->Click = [this] { cmdSelect_Click(); };
//       optSex(0)->SetCaption("Male");                      // array elements
//       optSex(1)->SetCaption("Female");
//       optSex.Click = [this](int Index) { optSex_Click(Index); };
//   }
//
// Design() is the designer's part: sizes, captions, containers
// (optSex(0)->SetContainer(fraSex)), tab order (SetTabIndex), default and
// cancel buttons (SetDefault/SetCancel), menus (AddMenu, Menu::Add) and the
// hooks. It runs once per load, because every load builds the controls
// afresh; values set in it raise no events. Hooks are std::function members
// named after the event: Click, DblClick, Change, GotFocus, LostFocus,
// Validate(bool &Cancel), KeyDown(int &KeyCode, int Shift), KeyPress(int
// &KeyAscii) (0 drops the key, another code replaces it), KeyUp, MouseDown/
// MouseUp/MouseMove(Button, Shift, X, Y) in twips (a MouseMove hook set in
// Design() hears the mouse pass with no button held, for hover panels;
// Validate runs as the focus leaves, before LostFocus); timers have OnTimer, grids
// EnterCell/LeaveCell/RowColChange/SelChange/Scroll. Window events are the
// virtual Form_* functions below; with SetKeyPreview(true) Form_KeyDown and
// Form_KeyPress see each key before the control.
//
// Control arrays: elements exist once touched in Design() (optSex(0));
// optSex.Load(5) adds one at run time (hidden until SetVisible(true), as new
// elements are), optSex.Count()/UBound() tell what exists.
//
// Using a window
// --------------
//   frmSearch::Default().SearchCaption = "Doctors";       // the program-wide instance
//   frmSearch::Default().Show(platform::vbModal);         // through the Dialogs
//   if (frmSearch::Default().Valid) code = frmSearch::Default().ResultCode;
//
//   auto *viewer = platform::NewForm<frmReportViewer>(); // a new one per use,
//   viewer->Show();                                       // deleted when it unloads
//
// Touching a window's properties (SetCaption, Move, SetTag, Caption() ...) or
// any of its controls loads it first, as Show does: Design and Form_Load run
// then, once, so what a caller sets before Show survives the showing, and
// showing a loaded window never lays it out again. Visible(), IsLoaded(),
// Name() and Hide() do not load it.
//
// A window shown modal that was closed for the next user (UnloadForNextUser)
// ends the event procedure that showed it, quietly (ProcedureAbandoned,
// errors.h): that procedure was the last user's, and does nothing for the
// next one.
//
// Unload() runs Form_QueryUnload and Form_Unload (either may set Cancel) and
// then frees the controls; members keep their values, and the next touch
// loads the window afresh. Closing the window's
// close box is Unload with UnloadMode vbFormControlMenu. A handler may unload
// its own window: the controls are silenced at once and deleted when control
// returns to the event loop. Message boxes are platform::MsgBox (dialogs.h).
//
// Event procedures (hooks and Form_* alike) run through the runtime's error
// trap (errors.h): an error none of them traps is shown, and the program goes
// on.
//
// Testing a window (tests/support: forms_fixture.h, ui.h, dialog_script.h)
// ------------------------------------------------------------------------
//   TEST_F(FormsTest, PicksADoctor) {
//       dialogs.OnShow<frmSearch>([](frmSearch &w) {       // the modal window's user
//           ui::Type(w.txtSearchStr, "SMITH");
//           ui::Press(w.txtSearchStr, platform::vbKeyReturn);
//       });
//       dialogs.Answer("Item does not exists.", platform::vbOK); // a message expected
//       ... code that shows frmSearch modal ...
//       EXPECT_EQ(frmSearch::Default().ResultCode, "D001");
//   }

#include "platform/dialogs/dialogs.h"
#include "platform/forms/commoncontrols.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keys.h"
#include "platform/forms/menus.h"
#include "platform/forms/rangecontrols.h"
#include "platform/grid/flexgrid.h"
#include "platform/richtext/richtextbox.h"

#include <QMenuBar>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace platform {

constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// UnloadMode of Form_QueryUnload.
constexpr int vbFormControlMenu = 0;
constexpr int vbFormCode = 1;
constexpr int vbAppWindows = 2;
// The program's own: the window closes because another user logs in at the
// workstation. Its questions were for the user who left, and are not asked.
constexpr int UnloadForNextUser = 6;

// WindowState.
constexpr int vbNormal = 0;
constexpr int vbMinimized = 1;
constexpr int vbMaximized = 2;

// MousePointer.
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbCrosshair = 2;
constexpr int vbIbeam = 3;
constexpr int vbHourglass = 11;
constexpr int vbNoDrop = 12;
constexpr int vbArrowHourglass = 13;
constexpr int vbCustom = 99;

// Raised when code reaches a control of a window that could not load (its
// Form_Load unloaded it).
class ObjectUnloadedError : public std::runtime_error {
public:
    explicit ObjectUnloadedError(const QString &what) : std::runtime_error(what.toStdString()) {}
    long Number() const { return 364; }
};

// One control member of a window; see Ctl and CtlArray.
class ControlSlot {
public:
    ControlSlot(Form *form, const char *name);
    virtual ~ControlSlot() = default;
    ControlSlot(const ControlSlot &) = delete;
    ControlSlot &operator=(const ControlSlot &) = delete;
    const QString &Name() const { return name_; }

protected:
    friend class Form;
    virtual void create() = 0;  // on load
    virtual void release() = 0; // on unload: the window frees the widgets
    virtual void collect(std::vector<ControlEvents *> &out) = 0;
    void ensureLoaded();
    QWidget *host() const; // where new controls are created
    void attachControl(ControlEvents *control, int index, ArrayEvents *array);
    Form *form_;
    QString name_;
};

// A control: `ctl->Property()` loads the window when needed.
template <class T> class Ctl : public ControlSlot {
public:
    Ctl(Form *form, const char *name) : ControlSlot(form, name) {}
    T *get()
    {
        if (!w_) ensureLoaded();
        if (!w_) throw ObjectUnloadedError(QStringLiteral("Object was unloaded: ") + name_);
        return w_;
    }
    T *operator->() { return get(); }
    T &operator*() { return *get(); }
    operator T *() { return get(); }
    // Whether the control exists now, without loading the window.
    bool Exists() const { return w_ != nullptr; }

private:
    void create() override
    {
        w_ = new T(host());
        attachControl(w_, -1, nullptr);
    }
    void release() override { w_ = nullptr; }
    void collect(std::vector<ControlEvents *> &out) override
    {
        if (w_) out.push_back(w_);
    }
    T *w_ = nullptr;
};

// A control array: elements by index, created on first use (at design time in
// Design(), or later with Load(index)); hooks set on the array receive the
// index.
template <class T> class CtlArray : public ControlSlot, public ArrayEvents {
public:
    CtlArray(Form *form, const char *name) : ControlSlot(form, name) {}
    T *operator()(int index)
    {
        ensureLoaded();
        auto it = items_.find(index);
        if (it != items_.end()) return it->second;
        if (!loaded_) throw ObjectUnloadedError(QStringLiteral("Object was unloaded: ") + name_);
        T *w = new T(host());
        items_[index] = w;
        attachControl(w, index, this);
        return w;
    }
    void Load(int index) { (*this)(index); }
    void Unload(int index)
    {
        auto it = items_.find(index);
        if (it == items_.end()) return;
        it->second->hide();
        it->second->deleteLater();
        items_.erase(it);
    }
    // These load the window, as touching the array does.
    bool Exists(int index)
    {
        ensureLoaded();
        return items_.count(index) != 0;
    }
    int Count()
    {
        ensureLoaded();
        return static_cast<int>(items_.size());
    }
    int LBound()
    {
        ensureLoaded();
        return items_.empty() ? 0 : items_.begin()->first;
    }
    int UBound()
    {
        ensureLoaded();
        return items_.empty() ? -1 : items_.rbegin()->first;
    }
    std::vector<int> Indexes()
    {
        ensureLoaded();
        std::vector<int> out;
        for (const auto &kv : items_)
            out.push_back(kv.first);
        return out;
    }

private:
    void create() override { loaded_ = true; }
    void release() override
    {
        items_.clear();
        loaded_ = false;
    }
    void collect(std::vector<ControlEvents *> &out) override
    {
        for (const auto &kv : items_)
            out.push_back(kv.second);
    }
    std::map<int, T *> items_;
    bool loaded_ = false;
};

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString &name);
    ~Form() override;

    QString Name() const { return objectName(); }

    // Runs Design and Form_Load when not loaded yet.
    void Load();
    bool IsLoaded() const { return loaded_; }
    // True while Design() runs.
    bool IsDesigning() const { return loading_; }
    // vbModal returns when the window is hidden or unloaded.
    void Show(int modal = vbModeless, QWidget *owner = nullptr);
    void Hide();
    // False when Form_QueryUnload or Form_Unload cancelled.
    bool Unload() { return unload(vbFormCode); }
    // The same for another reason (an UnloadMode), which the window's
    // Form_QueryUnload receives and its Form_Unload reads in UnloadingMode.
    bool UnloadFor(int mode) { return unload(mode); }
    // The UnloadMode of the unload running now; -1 when none runs.
    int UnloadingMode() const { return unloadingMode_; }
    // A window made per use deletes itself after it unloads.
    void SetDeleteOnUnload(bool on) { deleteOnUnload_ = on; }
    bool IsShownModal() const { return modal_; }

    QString Caption() const;
    void SetCaption(const QString &caption);
    QString Tag() const;
    void SetTag(const QString &tag);
    bool KeyPreview() const;
    void SetKeyPreview(bool on);
    int MousePointer() const;
    void SetMousePointer(int pointer);
    // The picture of the pointer vbCustom.
    void SetMouseIcon(const QPixmap &icon);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double twips);
    void SetTop(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);
    void Move(double left, double top, double width = -1, double height = -1);
    // The inside: the area below the menu bar where the controls are.
    double ScaleWidth() const;
    double ScaleHeight() const;
    int WindowState() const;
    void SetWindowState(int state);
    long BackColor() const;
    void SetBackColor(long color);
    bool Enabled() const;
    void SetEnabled(bool on);
    bool Visible() const { return isVisible(); }
    // 0 none, 1 fixed single, 2 sizable, 3 fixed dialog, 4 fixed tool window,
    // 5 sizable tool window. Fixed borders keep the design size.
    int BorderStyle() const;
    void SetBorderStyle(int style);
    void SetControlBox(bool on);
    void SetMinButton(bool on);
    void SetMaxButton(bool on);
    // Where Show places the window: 0 where it was put, 1 centred on its
    // owner, 2 centred on the screen.
    int StartUpPosition() const;
    void SetStartUpPosition(int position);
    // The focused control's widget (nullptr when none).
    QWidget *ActiveControl() const;
    // Every control of the window (the Controls collection), array elements
    // included, in the order the window declares them; it loads the window.
    //   for (ControlEvents *c : Controls())
    //       if (auto *grid = dynamic_cast<FlexGrid *>(c)) ...
    std::vector<ControlEvents *> Controls();

    // Menus: top-level entries on the window's menu bar (Design()).
    void AddMenu(Menu *menu);
    // A context menu at the pointer, through the Dialogs.
    void PopupMenu(Menu *menu);

    // Where the controls live; created by Load.
    QWidget *Client() const { return client_; }
    QMenuBar *MenuBar() const { return menuBar_; }

    // Button roles, set by CommandButton::SetDefault / SetCancel.
    void setDefaultButton(CommandButton *button);
    void setCancelButton(CommandButton *button);
    CommandButton *defaultButton() const { return defaultButton_; }
    CommandButton *cancelButton() const { return cancelButton_; }

signals:
    void loaded();
    void unloaded();
    void hiddenOrUnloaded();

protected:
    // Each load: controls' design-time properties, containers and hooks.
    virtual void Design() {}
    virtual void Form_Load() {}
    // When the window becomes the program's active window: shown, or taken
    // over from another window of the program; not when a message box or
    // another program gives the activation back.
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int &Cancel, int UnloadMode) { (void)Cancel, (void)UnloadMode; }
    virtual void Form_Unload(int &Cancel) { (void)Cancel; }
    // With KeyPreview these see every key before the control does.
    virtual void Form_KeyDown(int &KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
    virtual void Form_KeyUp(int &KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
    virtual void Form_KeyPress(int &KeyAscii) { (void)KeyAscii; }
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    // A dragged control (ControlEvents::Drag) dropped on, or moving over, the
    // window's own surface; X and Y in twips within the inside.
    virtual void Form_DragDrop(ControlEvents &Source, double X, double Y) { (void)Source, (void)X, (void)Y; }
    virtual void Form_DragOver(ControlEvents &Source, double X, double Y, int State)
    {
        (void)Source, (void)X, (void)Y, (void)State;
    }

    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class ControlSlot;
    friend class KeyRouter;
    friend class DragTracker;
    friend class ScreenDialogs;
    friend void DestroyAllForms();
    // Loads the window when code touches one of its properties.
    void touch() const;
    // Runs a Form_* event procedure through the error trap.
    void formEvent(const char *event, const std::function<void()> &body);
    bool unload(int mode);
    void layoutClient();
    void freeControls();
    void applyTabOrder();
    // Controls given a MouseMove hook in Design() hear the mouse pass over
    // them (ControlEvents::trackMouseIfHooked).
    void applyMouseTracking();

    std::vector<ControlSlot *> slots_;
    QPointer<QWidget> client_;
    QPointer<QMenuBar> menuBar_;
    QPointer<CommandButton> defaultButton_;
    QPointer<CommandButton> cancelButton_;
    std::vector<Menu *> menus_;
    bool loaded_ = false;
    bool loading_ = false;
    bool keyPreview_ = false;
    bool deleteOnUnload_ = false;
    bool modal_ = false;
    int unloadingMode_ = -1;
    QString tag_;
    int mousePointer_ = vbDefault;
    QPixmap mouseIcon_;
    long backColor_ = -1;
    int borderStyle_ = 2;
    int startUpPosition_ = 0;
    bool placed_ = false; // StartUpPosition applied since the load
    // The first box to take the focus since the window was shown enters it
    // (its GotFocus runs), whatever reason the window system gives.
    bool openingFocus_ = false;
    bool takeOpeningFocus()
    {
        const bool opening = openingFocus_;
        openingFocus_ = false;
        return opening;
    }
    void place(QWidget *owner);
    void moveFrameTo(const QPoint &corner);
    // Where the frame's corner is (Left and Top), and how far the inside
    // lies from it. On X11 the window system tells a window's frame late,
    // and not always again once the window is made anew: a corner asked for
    // while the window was hidden stands until the window system says where
    // the window is, and the frame last told stands for the frame.
    QPoint frameCorner() const;
    QPoint frameOffset() const;
    std::optional<QPoint> askedCorner_;
    mutable std::optional<QPoint> toldFrameOffset_;
    void setFlag(Qt::WindowType flag, bool on);
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    void applyTitleBar();
};

namespace detail {
Form *findDefaultInstance(std::type_index type);
void addDefaultInstance(std::type_index type, Form *form);
} // namespace detail

// The program-wide instance of window class F, created on first use.
template <class F> F &DefaultInstance()
{
    Form *f = detail::findDefaultInstance(typeid(F));
    if (!f) {
        f = new F();
        detail::addDefaultInstance(typeid(F), f);
    }
    return static_cast<F &>(*f);
}

// A new instance for one use; it deletes itself when it unloads.
template <class F, class... Args> F *NewForm(Args &&...args)
{
    F *f = new F(std::forward<Args>(args)...);
    f->SetDeleteOnUnload(true);
    return f;
}

// Unloads (without asking) and deletes every window: the end of the program
// or of a test.
void DestroyAllForms();
// The loaded windows, in the order they loaded (the windows collection).
std::vector<Form *> LoadedForms();
// A loaded window by name (case-insensitive); nullptr when none.
Form *FindLoadedForm(const QString &name);

// The screen in twips, and the active window (nullptr when none of ours).
double ScreenWidth();
double ScreenHeight();
Form *ActiveForm();

// Lets pending window events run once.
void DoEvents();
// The program-wide pointer (Screen.MousePointer): vbHourglass or vbDefault.
void SetScreenMousePointer(int pointer);
int ScreenMousePointer();

} // namespace platform

// Shorthands for control members: RAD_CONTROL(TextBox, txtName) declares
// platform::Ctl<platform::TextBox> txtName named "txtName".
#define RAD_CONTROL(Type, name)                                                                              \
    ::platform::Ctl<::platform::Type> name                                                                   \
    {                                                                                                        \
        this, #name                                                                                          \
    }
#define RAD_CONTROL_ARRAY(Type, name)                                                                        \
    ::platform::CtlArray<::platform::Type> name                                                              \
    {                                                                                                        \
        this, #name                                                                                          \
    }

// Declares a window class's name, its constructor and its program-wide
// instance (Class::Default()). Put it first in the class body.
#define RAD_FORM(Class) RAD_FORM_DERIVED(Class, ::platform::Form)

// The same for a window built on a window class of the program's own (twin
// windows sharing their controls and handlers): the base class takes the
// window's name in a protected constructor and declares no RAD_FORM; the
// derived window's Design() calls the base's first.
//
//   class frmRequestBase : public platform::Form {
//   protected:
//       explicit frmRequestBase(const QString &name) : platform::Form(name) {}
//       void Design() override;                  // the shared controls
//   public:
//       RAD_CONTROL(FlexGrid, grdTable);
//   };
//   class frmInPatient : public frmRequestBase {
//       RAD_FORM_DERIVED(frmInPatient, frmRequestBase)
//   protected:
//       void Design() override { frmRequestBase::Design(); ... }
//   };
#define RAD_FORM_DERIVED(Class, Base)                                                                        \
public:                                                                                                      \
    Class() : Base(QStringLiteral(#Class)) {}                                                                \
    static Class &Default()                                                                                  \
    {                                                                                                        \
        return ::platform::DefaultInstance<Class>();                                                         \
    }                                                                                                        \
                                                                                                             \
private:
