#pragma once
// The logged-in user's section list and the current section.

#include <QString>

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
} // namespace common
