#pragma once
// The main window's start-up decisions that need no window: the wording of a
// failed start-up, the section's display name and the window title, the
// request buttons' captions by site, the section code remaps by site, and
// the reading of a saved rights list.

#include <QString>

namespace app {

// The program's version numbers, as the title shows them.
struct Version {
    int major = 0, minor = 0, revision = 0;
};
Version ProgramVersion();

// The one message of a start-up that failed: the polling failure when there
// was one, else the description (after "(CurrentUser)" when the current-user
// component was not created), followed by " Program Settings. " while the
// section's set-up row was not read yet.
QString StartupFailureText(const QString &pollingErrorText, bool currentUserMarker, bool settingsStage,
                           const QString &description);

// The display name of a section by its form code; `known` tells whether the
// code is one of the seven section forms (others keep the list's name).
QString SectionDisplayName(const QString &sectionForm, const QString &listName, bool *known = nullptr);

// The main window's title.
QString MainCaption(const QString &hospitalName, const QString &sectionName, bool unifiedSections,
                    const Version &version);

struct RequestCaptions {
    QString inRequest, charge, assessment;
};
RequestCaptions RequestButtonCaptions(const QString &clientCode);

// The section code a site works under after start-up (the set-up row was
// read under the list's code).
QString RemappedRevenueID(const QString &clientCode, const QString &sectionForm, const QString &revenueId);

// Whether a pipe-separated rights list names `right` as one whole element.
bool RightsListHas(const QString &rightsList, const QString &right);

// The message naming the component whose creation or set-up failed, by the
// step under way (1 to 16) when the error arose.
QString ComponentFailureMessage(int step, const QString &description, long number);

} // namespace app
