#pragma once
// A code typed on a cash assessment line, priced and written into the line
// (the assessment window's ValidateExams): the look-up and rules of
// assess_rules.h, the open quantity, the portable price, the reader's fee,
// the duplicate check. Every read that fails is passed over without a
// message; the only message is "Exam already selected.".
//
// How the assessment window calls it, for a code typed in the Code column of
// a line of the current section (the window's grid entry validation):
//
//   common::FlexGridCells cells(grdTable);
//   pricing::AssessLine line(cells, common::AssessmentColumns());
//   line.row = cells.Row();
//   line.col = cells.Col();
//   line.patient = optWalkin ? pricing::AssessPatient::WalkIn : optReg ? ... ;
//   line.idNum = txtIDNum.Text();
//   line.portableTicked = chkPortable.Value() == 1;
//   line.patientRoomClass = PatientRoomClass;           // for the reader's fee
//   line.setQuantityLocked = [&](bool locked) { columnRules.SetLocked(5, locked); };
//   line.leaveCell = [&] { grdTable_LeaveCell(); };
//   line.enterCell = [&] { grdTable_EnterCell(); };
//   if (pricing::ValidateAssessExams(line, code, pricing::ProgramPricingPorts())) ...
//
// ItemRevenueID is set by the call (the line's department) and
// ExamOpenQuantity ("1": the quantity may be changed).

#include "common/request_grid.h"
#include "pricing/assess_rules.h"
#include "pricing/exam_pricer.h"

#include <QString>

#include <functional>
#include <optional>

namespace pricing {

struct AssessPricedExam {
    QString code, name, classification;
    double rate = 0;                  // the determined price
    double portable = 0;              // rate + rate × 0.5
    bool openPrice = false;           // the record's FixRate is "N": the clerk may type the price
    std::optional<bool> openQuantity; // nothing: the price list has no row of it
};

struct AssessPricingResult {
    bool found = false;
    AssessPricedExam exam;
};

// The price of the request's code, without a grid.
AssessPricingResult PriceAssessExam(const AssessPricingRequest &request, PricingPorts &ports);

// The reader's fee of an exam of a section by the window's PatientRoomClass
// ("A" to "I"; any other class: "I" for an ER patient, else "A"); 0 when the
// price list has no row or the fee cannot be read.
double AssessReaderFee(const QString &section, const QString &code, const QString &patientRoomClass,
                       const QString &idNum, PricingPorts &ports);

// The assessment line being priced and what the window knows of it.
struct AssessLine {
    AssessLine(common::GridCells &grid, const common::GridColumns &cols) : grid(grid), cols(cols) {}

    common::GridCells &grid;
    const common::GridColumns &cols;
    int row = 0, col = 0; // the current cell
    AssessPatient patient = AssessPatient::None;
    QString idNum; // txtIDNum as shown (trimmed by the call)
    bool portableTicked = false;
    QString patientRoomClass; // the window's PatientRoomClass
    // Defaults: IsExamSelectedElsewhere on the grid; AssessReaderFee with the
    // line's patientRoomClass and idNum.
    std::function<bool(int row, const QString &code, const QString &department)> isExamAlreadySelected;
    std::function<double(const QString &department, const QString &code)> readerFee;
    std::function<void(bool locked)> setQuantityLocked;
    std::function<void()> leaveCell, enterCell;
};

// Prices `code` into the line: columns 2, 3, 7, 8, 28, 4, 9 and 10. False
// when not found or the line's department does not fit the section
// (nothing written, nothing said), or when another line holds the code
// ("Exam already selected.", the current cell emptied). With the sections
// unified the line's section becomes current first.
bool ValidateAssessExams(AssessLine &line, const QString &code, PricingPorts &ports);

} // namespace pricing
