#pragma once
// A section's default radiologist as the default radiologist window saves
// it, and the three program-wide texts a save sets.

#include <QString>

namespace setup {

struct DefaultRadiologist {
    QString code, lastName, firstName, middleName;
};

// Stores the doctor as the section's default radiologist, as given (no
// trimming), with the audit row of `employee` in the section `sectionForm`:
// together or not at all. A section without a row gets one; when another
// workstation gives it one at the same moment, the later of the two saves
// stands, as it stands over any row saved before it. Raises
// platform::DbError.
void SaveDefaultRadiologist(const QString &revenueId, const DefaultRadiologist &doctor,
                            const QString &employee, const QString &sectionForm);

// The program-wide texts after a save: DefaultRadiologistText is code - last
// name, first name; DefaultRadiologistName first and last name. Neither
// names the middle name (the log-in's reader does, until the next log-in).
void SetDefaultRadiologistTexts(const DefaultRadiologist &doctor);

} // namespace setup
