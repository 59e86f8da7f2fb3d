#pragma once
// The description and number of the error being handled, whichever kind it
// is (database, component, window runtime, other), as a failure message
// shows them. Call only inside a catch block.

#include <QString>

namespace app {
QString CurrentErrorDescription();
long CurrentErrorNumber();
// Teaches the runtime's error descriptions (platform/errors.h) the
// program's own error kinds; the program does it once at start-up.
void InstallErrorKinds();
} // namespace app
