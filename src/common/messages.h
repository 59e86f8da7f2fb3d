#pragma once
// Message boxes of the shared procedures go through the forms runtime's
// MsgBox, so the program shows them and tests answer them from a script.

#include "platform/dialogs/dialogs.h"

#include <QString>

namespace common {
inline const QString ProgramTitle = QStringLiteral("Ruzivodaru Rozadev Azariz");

// What a command this release does not offer says.
inline const QString NotAvailableText = QStringLiteral("This command is not available yet.");
// Tells the user the command is not there yet.
void NotAvailable();
} // namespace common
