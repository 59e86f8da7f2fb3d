#pragma once
// What a user does to windows, for tests: open a window, type, press keys,
// click, choose in a list, click a grid cell, wait for something to happen.
// Keys go through the key events, so KeyDown/KeyPress handlers (and the
// window's key preview) filter them as they would the keyboard.
//
//   auto &w = ui::Open<frmSearch>();
//   ui::Type(w.txtSearchStr, "smith");
//   ui::Press(w.txtSearchStr, platform::vbKeyReturn);
//   ui::ClickCell(w.grdDispWindow, 0, 2);        // the header of column 2
//   ASSERT_TRUE(ui::WaitFor([&] { return !w.IsLoaded(); }));

#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/grid/flexgrid.h"
#include "support/eventually.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace ui {

// Shows the window modeless, active, with its pending events run.
void Activate(platform::Form &form);
template <class F> F &Open()
{
    F &f = F::Default();
    f.Show();
    Activate(f);
    return f;
}

// The widget that takes a control's keys (a text box's editor ...).
QWidget *KeyTarget(QWidget *control);

// Gives the control the focus (GotFocus, and LostFocus/Validate of the last one).
void Focus(QWidget *control);
// Types each character as a key press and release.
void Type(QWidget *control, const QString &text);
// Letters an input method commits into the control, with no key event (a
// letter composed from a dead key and a letter, or from several keys), and
// what the method goes on composing after them.
void Compose(QWidget *control, const QString &text, const QString &composing = QString());
// A commit that replaces text about the caret first (an input method that
// corrects the letters before it): `replacementStart` counts from the caret
// (-2: the two before it).
void ComposeReplacing(QWidget *control, const QString &text, int replacementStart, int replacementLength);
// What an input method is composing, shown in the control and not yet
// committed (nothing: the composition given up).
void Composing(QWidget *control, const QString &composing);
// Presses and releases a key given by its key code, with a shift state.
void Press(QWidget *control, int keyCode, int shift = 0);
// The same with a Qt key (for keys without a code).
void PressQt(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key held with Ctrl, Alt or both, carrying the character the keyboard
// reports with it ("s" with Alt+S; "@" with AltGr+Q on a keyboard that
// reports AltGr as Ctrl+Alt): offered to the window's shortcuts first.
void Chord(QWidget *control, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text);

// A left click in the control's middle (buttons, check boxes, labels ...).
void Click(QWidget *control, Qt::MouseButton button = Qt::LeftButton);
void DoubleClick(QWidget *control);
// Moves the mouse, no button held, to `at` (pixels within the control; by
// default its middle). The widget under the point hears it only when it
// tracks the mouse, as on screen.
void MoveMouse(QWidget *control, QPoint at = QPoint(-1, -1));
// Chooses the menu item as from the menu bar.
void Click(platform::Menu *menu);

// Picks the list entry with this text, as the user does from the drop-down.
void Choose(platform::ComboBox *combo, const QString &text);

// Clicks a grid cell (row 0 / column 0 are the fixed headers when fixed).
void ClickCell(platform::FlexGrid *grid, int row, int col, Qt::MouseButton button = Qt::LeftButton);
void DoubleClickCell(platform::FlexGrid *grid, int row, int col);

// Runs events until the condition holds: a wait for an event, so false
// only past the guard against a hang (support/eventually.h). A shorter
// `timeoutMs` is for a wait that goes on without it (a window's
// activation the platform may never give, then made by hand).
bool WaitFor(const std::function<bool()> &condition, int timeoutMs = testwait::HangGuardMs);
// The same turn after turn of the application's own loop
// (QCoreApplication::processEvents: no loop of our own, so no deferred
// deletion), for a view that works between its events; false past the
// guard against a hang.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = testwait::HangGuardMs);
// Runs pending events; deferred deletions too, unless a scripted modal
// window is open (the code that showed it may still be inside a handler of a
// control it unloaded).
void Flush();
// Scripted modal windows open now (kept by ScriptedDialogs).
int &ModalDepth();

} // namespace ui
