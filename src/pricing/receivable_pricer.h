#pragma once
// A code typed on a late-charge line, priced and written into the line (the
// late-charge window's ValidateExams): the look-up and rules of
// receivable_rules.h, the cash-basis check of nuclear exams, the open
// quantity, the portable price by the Holiday/Sunday box, the duplicate and
// zero checks, the fixed-rate mark.
//
// How the late-charge window calls it, for a code typed in the Code column
// of a line whose Department is the current section (the grid's code
// validation, after it stored SelectedDepartment and ItemRevenueID):
//
//   common::FlexGridCells cells(grdTable);
//   pricing::ReceivableLine line(cells, common::ReceivableColumns());
//   line.row = cells.Row();
//   line.col = cells.Col();
//   line.admNo = txtAdmNo.Text();
//   line.opdNo = txtOPDNo.Text();
//   line.roomClassId = RoomClassID;
//   line.holidayTicked = chkHoliday.Value() == 1;
//   line.portableTicked = chkPortable.Value() == 1;
//   line.option = markUpState.option;                       // LoadMarkUpOption at load
//   line.companyMarkUp = markUpState.CompanyMarkUp();        // charges::ReceivableMarkUpState
//   line.setColumnLocked = [&](int col, bool locked) { ColumnLocked[col] = locked; };
//   line.leaveCell = [&] { grdTable_LeaveCell(); };
//   line.enterCell = [&] { grdTable_EnterCell(); };
//   if (pricing::ValidateReceivableExams(line, code, pricing::ProgramPricingPorts())) ...
//
// The call sets ItemRevenueID (the line's department) and, on the nuclear
// paths, ExamOpenQuantity; with unified sections a line of another section
// makes that section current, its set-up loaded, first.

#include "common/request_grid.h"
#include "pricing/exam_pricer.h"
#include "pricing/receivable_rules.h"

#include <QString>

#include <functional>
#include <optional>

namespace pricing {

struct ReceivablePricedExam {
    QString code, name, classification;
    double price = 0;
    std::optional<bool> openQuantity; // nuclear paths only; nothing: no price-list row
    bool fixRate = false;
};

struct ReceivablePricingResult {
    PriceOutcome outcome = PriceOutcome::NotFound;
    ReceivablePricedExam exam;
    Refusal refusal; // when refused
};

// The price of the request's code, without a grid: found, not found, or
// refused (the cash-basis rule, or a read that failed, named).
ReceivablePricingResult PriceReceivableExam(const ReceivablePricingRequest &request, PricingPorts &ports,
                                            ReceivableReads &reads = ProgramReceivableReads());

// The department's mark-up option as the portable price reads it.
struct PortableOption {
    double value = 0;
    QString op; // "+": the value added; "*": the price times the value; else half the price
};
// What the portable price adds to the unit price.
double PortableAddition(double price, const PortableOption &option);
// The unit price with the portable addition when the Holiday/Sunday box is
// ticked; the price itself otherwise.
double PortablePrice(double price, const PortableOption &option, bool holidayTicked);

// The late-charge line being priced and what the window knows of it.
struct ReceivableLine {
    ReceivableLine(common::GridCells &grid, const common::GridColumns &cols) : grid(grid), cols(cols) {}

    common::GridCells &grid;
    const common::GridColumns &cols;
    int row = 0, col = 0; // the current cell
    QString admNo, opdNo, roomClassId;
    bool holidayTicked = false, portableTicked = false;
    PortableOption option;
    double companyMarkUp = 0;
    // Default: IsExamSelectedElsewhere on the grid.
    std::function<bool(int row, const QString &code, const QString &department)> isExamAlreadySelected;
    std::function<void(int col, bool locked)> setColumnLocked;
    std::function<void()> leaveCell, enterCell;
};

// Prices `code` into the line: Code, Exam, Regular, Portable, Price, Can
// Edit?, Classifiction, FixedRate; the price and quantity columns locked by
// the fixed-rate mark. False when the code is not found (nothing written,
// nothing said) or refused after its message: the cash-basis rule and a
// failed read (nothing written), a code typed already on another line of
// the department ("Exam already selected.", the Code cell emptied), a price
// of nothing ("Cannot process Zero Amount.<exam>. Contact IT department for
// details.", what the call wrote taken back with the line's price and
// amount).
bool ValidateReceivableExams(ReceivableLine &line, const QString &code, PricingPorts &ports,
                             ReceivableReads &reads = ProgramReceivableReads());

} // namespace pricing
