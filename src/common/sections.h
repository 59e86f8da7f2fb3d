#pragma once
// The logged-in user's section list and the current section.

#include <QString>

namespace platform {
template <class T> class CtlArray;
class OptionButton;
} // namespace platform

namespace ModFunc {
// Refills the section list with the sections of the user's department (only
// active ones when activeOnly). A user whose department has no section gets
// the first section of the master, marked " - [Default Department]".
// Never raises: a failed read leaves the list as far as it was filled.
void LoadUserSections(bool activeOnly);
// The group (Gtype) of a section, 0 when there is none.
int GetRevenuetype(const QString &revenueId, bool activeOnly);
// The list position (from 1) of the last section of the user's department
// with that group; 1 when none matches.
int GetUserSectionIndex(const QString &gtype, bool activeOnly);
} // namespace ModFunc

namespace StoredProcs {
// Makes the section (or the section of a supply or medicine revenue code)
// current. Leaves the current section alone when the code maps to none.
void SelectSection(const QString &revenueId);
} // namespace StoredProcs

namespace common {
// Copies entry `index` of the section list into the current-section values.
void MakeSectionCurrent(int index);
// Refills the section list (active sections) and shows it on a window's
// department buttons `first` to `last`: each section's code as caption and
// tag, its name as tip; the button of the current section's group is
// selected when it is shown.
void ShowSectionButtons(platform::CtlArray<platform::OptionButton> &buttons, int first, int last);
// How a window's section buttons differ from the usual: the tip shows the
// section's form code instead of its name, and no button is chosen.
struct SectionButtonStyle {
    bool tipIsForm = false;
    bool selectCurrent = true;
};
void ShowSectionButtons(platform::CtlArray<platform::OptionButton> &buttons, int first, int last,
                        const SectionButtonStyle &style);
} // namespace common
