#pragma once
// Where a section form's exams are kept: X-ray, CT, ultrasound and nuclear
// medicine in a master of their own, serving one section code each; every
// other section shares the other-revenue master, one row per item and
// section. The code search reads its exam lists from these masters and the
// exam look-ups test a row's department against the one section code.
//
//   const lookups::FormExams &exams = lookups::ExamsOfForm("XRAY");   // ownSection "XR"
//
// These are facts of the section catalog; this is the only place the exam
// look-ups take them from.

#include <QString>

namespace lookups {

struct FormExams {
    QString table;         // "Build_File..tbCoXrayExam"
    QString idColumn;      // "XrayExamID"
    QString sectionColumn; // "OtherSectionID" where one master holds several sections' items
    QString ownSection;    // the one section code of a master of its own ("XR"); "" for the others
};

// By section form, compared exactly; any other form gets the other-revenue
// master.
const FormExams &ExamsOfForm(const QString &sectionForm);

} // namespace lookups
