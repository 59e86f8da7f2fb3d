#pragma once
// The assessment window's entry rules apart from the window: which patient
// the look-up asks for, the default film of an exam, and the grid read as
// lines.

#include "assessment/assessment_entry.h"

#include <QString>

#include <optional>

namespace common {
class GridCells;
struct GridColumns;
} // namespace common

namespace assessment {

// The look-up's question: a category, a search field (2 a number, 3 a last
// name) and the text.
struct PatientSearch {
    int category = 4;
    int field = 3;
    QString text;
};
// A walk-in's hospital number first, then an ID number that is not "CASH"
// and has at least two characters, else the surname box: a number when it
// is numeric, ends in "B" or begins with "T", else a last name.
PatientSearch ChoosePatientSearch(PatientType type, const QString &hospNum, const QString &idNum,
                                  const QString &surname);

// The film an exam of a section uses by default, and the department it is
// stocked under.
struct DefaultFilm {
    QString revenueId, filmCode;
};
std::optional<DefaultFilm> ReadDefaultFilm(const QString &examCode, const QString &section);

// Every grid line as it stands.
std::vector<AssessmentLine> ReadLines(const common::GridCells &grid, const common::GridColumns &cols);

} // namespace assessment
