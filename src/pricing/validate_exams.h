#pragma once
// The price of an exam code typed into a request grid: the exam is looked up
// in its section's list, priced by the rules of the window's patient kind
// (in-patients by room class, out-patients by class "A"; HMO, company, ICU,
// emergency, foundation, business-class and ward rates), and written into the
// line with its fees, classification and fixed-rate mark. One engine for
// both windows; the window's ValidateExams hands its line here:
//
//   pricing::ExamRowContext line{common::RequestKind::InPatient, cells, common::InPatientColumns(), nursing};
//   line.row = grid.Row(); line.col = grid.Col(); line.stayNumber = txtAdmNo.Text(); ...
//   if (pricing::ValidateExams(line, code, pricing::ProgramPricingPorts())) ...

#include "common/request_grid.h"
#include "pricing/exam_pricer.h"

#include <QString>

#include <functional>

namespace pricing {

// The line being priced and what the window knows of it. The line's
// department is read from its Department cell.
struct ExamRowContext {
    ExamRowContext(common::RequestKind kind, common::GridCells &grid, const common::GridColumns &cols,
                   bool &nursingRequest)
        : kind(kind), grid(grid), cols(cols), nursingRequest(nursingRequest)
    {
    }

    common::RequestKind kind;
    common::GridCells &grid;
    const common::GridColumns &cols;
    int row = 0, col = 0;           // the current cell
    QString stayNumber, roomNumber; // txtAdmNo / txtOPDNo, txtRoomNo
    QString entryText;              // the entry box (the in-patient's first duplicate check)
    bool entryVisible = false;
    bool &nursingRequest; // in-patient: cleared when setting 51 is 1
    // The request's one duplicate rule: another line holds the department
    // and code.
    std::function<bool(int row, const QString &department, const QString &code)> isExamAlreadySelected;
    std::function<void(int col, bool locked)> setColumnLocked;
    std::function<void()> leaveCell, enterCell, clearEntryBox;
};

// Prices `code` into the context's line; false when the code is not found
// (nothing written, nothing said) or refused (after its message; what the
// call wrote is cleared with the line's price, amount and fees, its
// department kept). Sets ItemRevenueID and ExamOpenQuantity; makes the
// line's section current first when the sections are unified.
bool ValidateExams(ExamRowContext &context, const QString &code, PricingPorts &ports);

} // namespace pricing
