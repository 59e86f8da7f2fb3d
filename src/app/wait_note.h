#pragma once
// What the program shows while it cannot go on: a note of its own that asks
// nothing, in front of the windows.
//
// A wait on the server (platform::ToldWait: the end of a save whose answer
// was lost, being learned) is told in such a note: what it waits for and at
// most how long still. The windows repaint and the clocks of the program's
// own drawing tick meanwhile, but nothing the user types or clicks is taken
// (a second click on Save starts no second save), and the program's timers
// skip their ticks until the wait ends.

#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace app {

// Installs the note as the teller of every wait on the server (part of
// InstallProgramHooks).
void InstallWaitNote();

// Shows `text` in `note`, made the first time (named `name`): centred over
// `over` (the screen when null) and painted before the caller goes on.
void ShowNote(QPointer<QLabel> &note, const QString &text, QWidget *over = nullptr, const QString &name = {});
// Takes the note away; the next ShowNote makes another.
void EndNote(QPointer<QLabel> &note);

// The object name of the wait's note, by which tests find it.
inline constexpr const char *WaitNoteName = "ServerWaitNote";

} // namespace app
