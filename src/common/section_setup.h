#pragma once
// The current section's set-up row and section options.

#include <QString>

#include <functional>

namespace StoredProcs {
// Loads the set-up row of a section into the Setup… values. The row is read
// whole before any value changes: a value that does not convert raises
// platform::DbError and leaves every Setup… value as it was. Without exactly
// one row only the company pricing rule changes (to "3", mark-up "0").
void LoadSectionSetup(const QString &revenueId);
// Loads SetupMarkup and SetupCashBasis ("2" when the section has no row).
QString LoadSectionMarkupBasis(const QString &revenueId);
} // namespace StoredProcs

namespace common {

enum class SetupRowOutcome { Loaded, NoRow, SeveralRows };

// The start-up load of the current section's set-up row (without the columns
// that only the shared load reads) and of its section options. The main
// window words the messages for a missing row. Raises platform::DbError as
// LoadSectionSetup does.
SetupRowOutcome LoadStartupSectionSetup();

// The start-up load with its messages: a section without a row is reported;
// a user who may change settings then gets the set-up window
// (`showSetupWindow`, whose save assigns the Setup… values), any other user
// "System Settings Access Denied.". False when the program must end.
bool LoadSectionSetupAtStartup(const std::function<void()> &showSetupWindow);

// Called when the shared load finishes (the main window switches its
// appointment poll on).
void SetSectionSetupLoadedHook(std::function<void()> hook);

} // namespace common
