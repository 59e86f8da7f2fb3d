#pragma once
// What the program knows of each kind of section beyond its row of the
// section master: where its exams are kept, which cash-basis flag of the
// patient it reads, where its charge-slip numbers are kept, its tables, its
// interpretation equipment and its title. X-ray, CT, ultrasound, MRI,
// mammography, OB ultrasound and nuclear medicine each have their own; every
// other section the hospital adds shares the last kind of the catalog.
//
// Procedures ask the catalog instead of comparing section codes themselves:
//     const common::ExamMaster &exams = common::SectionKindOfCode(Prog.CurrentRevenueID).Exams;
//     sql = "Select * from " + exams.Table + " Where " + exams.IdColumn + " = " ...
//
// Each fact is found by the value the rules choose it by: the exam master and
// the interpretation table by the section code, the cash-basis flag by the
// section group (Gtype), the charge-slip slot and the tables by the section
// form.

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
};

struct SectionKind {
    QString Form;  // the section form of the section master; "OTHER" for every other section
    QString Group; // the section group (Gtype) the department gives the form; "" for others
    // The section codes of the kind, as hospitals name its sections.
    QStringList Codes;
    // Only X-ray, CT, ultrasound and nuclear medicine (one code each) keep
    // their exams in a master of their own; the others share the
    // other-revenue master, one row per exam and section.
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

// The kind of a section form, section code or section group, compared
// exactly; the other kind when none matches.
const SectionKind &SectionKindOfForm(const QString &form);
const SectionKind &SectionKindOfCode(const QString &revenueId);
const SectionKind &SectionKindOfGroup(const QString &gtype);

} // namespace common
