#pragma once
// Message boxes of the shared procedures go through the forms runtime's
// MsgBox, so the program shows them and tests answer them from a script.

#include "platform/dialogs/dialogs.h"

#include <QString>

namespace common {
inline const QString ProgramTitle = QStringLiteral("Ruzivodaru Rozadev Azariz");
} // namespace common
