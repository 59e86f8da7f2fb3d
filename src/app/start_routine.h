#pragma once
// The start routine: one running copy per workstation user, then the main
// window, whose load logs the user in and prepares the department; at the end
// the program's objects go in a fixed order before the routine returns.

#include <functional>

class QString;

namespace app {

// Runs the program to its end and answers its exit status. `main` runs it
// with its choice of the backend; a test program runs the same with a
// scripted user. `chooseBackend` runs once the application object exists
// and the one-copy lock is held; a settings file it cannot read
// (platform::SettingsError) is told and the program ends there: it never
// starts on another backend than the one the settings name.
int RunProgram(int argc, char **argv, const std::function<void()> &chooseBackend = {});

// Ends the program's objects in a fixed order, while the application object
// still exists: the windows first (they use the components), then the
// components, then the user's session with its connection. Nothing is left
// for the exit handlers, which run in no order one can rely on.
void TearDownProgram();

// Shows what the start is doing while one of its steps takes a while (the
// check of the data folder after a run that did not end properly), in a
// small window of its own that asks nothing, until EndStartStep.
void ShowStartStep(const QString &text);
void EndStartStep();

} // namespace app
