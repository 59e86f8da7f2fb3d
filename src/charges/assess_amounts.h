#pragma once
// The cash assessment's line amounts, total and doctor-fee lines: a line
// recomputed after its price or quantity changed, the total the cashier
// will collect (the lines' amounts and the fees of the readers they name)
// with the patient's rate class, and a doctor's professional-fee line.
//
// How the assessment window calls them (cells: common::FlexGridCells over
// grdTable; cols: common::AssessmentColumns(); state and conditions as in
// assess_markups.h):
//
//   RecomputeRowAmount:
//       auto t = charges::RecomputeAssessRow(cells, cols, cells.Row(), conditions, state, messages,
//                                            txtIDNum.Text());
//       txtGross.SetText(t.total); PatientRoomClass = t.roomClass;
//   ComputeTotal:
//       auto t = charges::ComputeAssessTotal(cells, cols, txtIDNum.Text());
//       txtGross.SetText(t.total); PatientRoomClass = t.roomClass;
//   AddProfessionalFeeLine (a code typed on an RD, MD, SN or RS line):
//       if (charges::AddProfessionalFeeLine(cells, cols, cells.Row(), code)) MoveToNextEditableCell();

#include "charges/assess_markups.h"
#include "common/request_grid.h"

#include <QString>

#include <functional>
#include <optional>

namespace charges {

// Whether a department code is a doctor line's: "RD", "MD", "SN", "RS".
bool IsAssessDoctorLine(const QString &department);

// An amount to the cent as the assessment writes it: the value rounded
// half away from zero at the cent from its shortest decimal text, so that
// 3 × 19.99 is 59.97 and 10 % of 33.35 is 3.34.
double AssessCents(double value);
QString AssessMoney(double value); // AssessCents, written "0.00"

struct AssessTotal {
    QString total;     // "0.00": what the saved assessment charges
    QString roomClass; // the patient's rate class (PatientRoomClass)
};
// The total of every line's Amount (column 6) and Reader's Fee (column 28)
// where the line names a reader (not "0"), as saving charges them. The
// room class of the trimmed IdNum (ModFunc::GetRoomClass): raises
// platform::DbError when it cannot be read.
AssessTotal ComputeAssessTotal(const common::GridCells &grid, const common::GridColumns &cols,
                               const QString &idNum);
// The sum alone, without the room class.
QString SumAssessAmounts(const common::GridCells &grid, const common::GridColumns &cols);

// The line's Amount = Price × Quantity (by their leading numbers, to the
// cent), then the grid pass and the total.
AssessTotal RecomputeAssessRow(common::GridCells &grid, const common::GridColumns &cols, int row,
                               const Conditions &conditions, const AssessMarkUpState &state,
                               MarkUpMessages &messages, const QString &idNum);

// A doctor found by the code search's doctor list.
struct FoundDoctor {
    QString code, lastName, firstName;
};
using DoctorSearch = std::function<std::optional<FoundDoctor>(const QString &code)>;
// The program's code search, doctor list (1).
DoctorSearch ProgramDoctorSearch();

// The doctor's professional-fee line: code, "PROF. FEE: DR. " + last name
// + ", " + first name, quantity "1", price and amount empty, open price "Y".
// False (the line unchanged) when the search finds no doctor.
bool AddProfessionalFeeLine(common::GridCells &grid, const common::GridColumns &cols, int row,
                            const QString &doctorCode, const DoctorSearch &search = ProgramDoctorSearch());

} // namespace charges
