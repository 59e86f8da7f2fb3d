#pragma once
// What the program knows of each kind of section beyond its row of the
// section master: where its exams are kept, which cash-basis flag of the
// patient it reads, where its charge-slip numbers are kept, its tables, its
// interpretation equipment and its title. X-ray, CT, ultrasound, MRI,
// mammography, OB ultrasound and nuclear medicine each have their own; every
// other section the hospital adds shares the last kind of the catalog.
//
// A section is of the kind its form says, as its row of the section master
// gives it, whatever code the hospital chose for it (the demo's OB
// ultrasound is "OB", other sites use "WC", "PG", "O1" or "WH"). Procedures
// ask the catalog instead of comparing section codes themselves:
//     const common::SectionKind &kind = common::SectionKindOfSection(ReqRevenueID);
//     sql = "Select ... From RADIOLOGY.." + kind.HistoryTable + " Where ..."
// Only the exam masters go by code: each master of its own serves one code.

#include "common/state.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace common {

// The master an exam of the section is priced and described from.
struct ExamMaster {
    QString Table;         // "Build_File..tbCoCTExam"
    QString IdColumn;      // "CTExamID"
    QString SectionColumn; // set where one master holds the exams of several sections
    // The one section code a master of its own serves ("CT"); its exams carry
    // no section, so a section of another code keeps its exams in the shared
    // master, as pricing looks them up.
    QString Section;
};

struct SectionKind {
    QString Form;  // the section form of the section master; "OTHER" for every other section
    QString Group; // the section group (Gtype) the department gives the form; "" for others
    // Only X-ray, CT, ultrasound and nuclear medicine keep their exams in a
    // master of their own; the others share the other-revenue master, one row
    // per exam and section.
    ExamMaster Exams;
    // The patient's cash-basis flag for the section, a column of
    // patient_data..tbpatient2; "" when the section has none.
    QString CashBasisFlag;
    // Where a charge-slip number drawn from the section's own counter is kept
    // (nullptr: the section has no counter of its own), the letter that
    // closes it, and whether a missing counter row means no number (rather
    // than an error).
    QString SharedValues::*SlipSlot = nullptr;
    QString SlipLetter;
    bool MissingCounterGivesEmpty = true;
    QString RequestTable;
    QString ResultTable;
    QString HistoryTable;
    // The table of interpretation codes whose equipment results name.
    QString InterpretationTable;
    // The section's title on the main window ("" : the section's own name).
    QString Title;
};

// The seven section kinds, then the kind of every other section.
const std::vector<SectionKind> &SectionCatalog();
const SectionKind &OtherSectionKind();

// The kind of a section form or section group, compared exactly; the other
// kind when none matches.
const SectionKind &SectionKindOfForm(const QString &form);
const SectionKind &SectionKindOfGroup(const QString &gtype);

// The form of a section code as the section master gives it: the current
// section's own form, else the form of the code's entry in the user's
// section list, else the form of its row of the master ("" for a code the
// master does not hold). A failed read raises: no table of another section
// is guessed.
QString SectionFormOf(const QString &revenueId);
// The kind of a section code by that form.
const SectionKind &SectionKindOfSection(const QString &revenueId);

// The exam master of a section code: the master of its own that serves the
// code, else the shared other-revenue master (compared exactly).
const ExamMaster &ExamMasterOfSection(const QString &revenueId);

} // namespace common
