#pragma once
// A radiologist's position and title as the doctor title window changes
// them: the texts are stored with a backtick where an apostrophe was typed,
// together with the audit row that names the old and the new values.

#include <QString>

namespace setup {

struct TitleChange {
    QString doctorId, doctorName;
    QString oldPosition, position;
    QString oldTitle, title;
};

// "Change Doctor`s Title <name> From <old> To <new> And Doctors Extension
// Name From <old> to <new> " (it ends with a blank), apostrophes as
// backticks.
QString TitleChangeRemark(const TitleChange &change);

// Stores the position and title of the radiologist and the audit row of
// `employee` in the section `sectionForm`: both or neither. Raises
// platform::DbError.
void SaveTitleChange(const TitleChange &change, const QString &employee, const QString &sectionForm);

} // namespace setup
