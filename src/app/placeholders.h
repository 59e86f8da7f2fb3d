#pragma once
// Commands of the main window whose real windows arrive with later work:
// they answer "This command is not available yet."

#include "platform/dialogs/dialogs.h"

#include <QString>

namespace app {

inline const QString NotAvailableText = QStringLiteral("This command is not available yet.");
// Tells the user the command is not there yet.
void NotAvailable();
// The section set-up window, shown at start-up for a section without a
// set-up row to a user who may change settings.
void ShowSetupWindow();

} // namespace app
