#pragma once
// What the set-up window keeps besides the section row: the user's options
// in the settings store under KESTRARADIOLOGY (each with the text it
// writes and the default the window shows; the other readers keep their
// own defaults), the workstation's access row, the numbered settings and
// the background picture.

#include <QString>

#include <optional>
#include <vector>

namespace setup {

inline const QString OptionsApplication = QStringLiteral("KESTRARADIOLOGY");

// How the window shows a stored option.
enum class OptionShown {
    NotRead,   // the box starts unticked
    IsOne,     // ticked exactly when the text is "1"
    ReadsTrue, // ticked when the text reads as a truth value that is true
    Number,    // the stored number is the box's value (0 or 1; else unticked)
};

// One option check box: its key, the texts it writes ticked and unticked
// (nullptr: never written), how it is shown and the default it is shown
// with.
struct RegistryOption {
    const char *box;
    const char *section;
    const char *key;
    const char *ticked, *unticked;
    OptionShown shown;
    const char *defaultText;
};

// The option boxes in the order the fill reads them (those not read last).
const std::vector<RegistryOption> &RegistryOptions();

// The box's value for the stored text of its option.
int ShownValue(const RegistryOption &option);
// Writes the option for the box's value and lets the running program
// follow where it keeps the option (the all-date search, the pending
// requests' auto load, the image viewer's auto close).
void WriteOption(const RegistryOption &option, int value);

// The workstation's access as its row holds it; nothing when it has none.
struct StationAccess {
    bool resultEntry = false, charging = false, prevResults = false;
};
std::optional<StationAccess> ReadStationAccess(const QString &windowsUser);
// Registers the workstation and lets the running program follow at once.
void RegisterStation(const QString &windowsUser, const StationAccess &access);

// Stores the picture file as the main window's background: the one row is
// replaced, or made (naming `employee`) when there is none. Raises
// platform::DbError when the file cannot be read or the row written.
void StoreBackgroundPicture(const QString &path, const QString &employee);

} // namespace setup
