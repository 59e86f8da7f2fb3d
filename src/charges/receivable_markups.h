#pragma once
// The late-charge (receivable) window's mark-ups, amounts and total: the
// section's settings read once when the window opens (a value that is
// empty, Null or not a number reads as 0, a switch as off, missing regular
// hours as regular hours: the load never fails), the day's conditions
// decided then (Sunday, any fixed holiday of the date, the program's holiday
// mark-up, beyond regular hours), and the grid pass: every line with a code
// gets Amount = Price × Quantity, its mark-ups (each one times the
// quantity, the portable one too), the highest mark-up limit in place of
// the mark-ups that count toward it where two or more meet, folded into
// Amount; the total of the amounts.
//
// How the late-charge window calls them (state: one ReceivableMarkUpState
// per opening; cells: common::FlexGridCells over grdTable; cols:
// common::ReceivableColumns(); messages: {[](const QString &t) { MsgBox(t, vbOKOnly); }}):
//
//   Form_Load:          charges::LoadMarkUpOption(state, Prog.CurrentRevenueID);
//                       ... last: EvaluateMarkUps();
//   EvaluateMarkUps:    auto e = charges::EvaluateReceivableMarkUps(state, Prog.CurrentRevenueID);
//                       if (e.boxes) { chkPortable.SetVisible(e.boxes->portable); ... (stat, er, holiday) }
//                       if (e.ticks.tickHoliday) chkHoliday.SetValue(1);   // runs its click: a pass
//                       InitMarkUps();                                      // EvaluatedblAmount
//   InitMarkUps (each box's click):
//                       auto c = charges::ReceivableConditions(state, chkStat..., chkPortable...,
//                                                              chkERPatient..., chkHoliday...);
//                       txtTotal.SetText(charges::InitReceivableMarkUps(cells, cols, c, state, messages));
//   ComputeTotal:       txtTotal.SetText(charges::ReceivableTotal(cells, cols));
//   RecomputeRowAmount: txtTotal.SetText(charges::RecomputeReceivableRow(cells, cols, cells.Row()));
//   cmdSave_Click, cmdPrint_Click, before anything is saved:
//                       txtTotal.SetText(charges::ReceivableSavePass(cells, cols, c, state, messages));
//   AddProfessionalFeeLine (a code typed on an RD, MD, SN or RS line):
//                       if (!charges::AddReceivableFeeLine(cells, cols, cells.Row(), code))
//                           MsgBox("Invalid Code.", vbExclamation);
//   ValidateExams:      the state's option and CompanyMarkUp() go into the pricing line
//                       (pricing/receivable_pricer.h).
//
// Errors of the database rise to the event that started the work.

#include "charges/assess_amounts.h"
#include "charges/markup_apply.h"
#include "charges/markup_compute.h"
#include "charges/markup_settings.h"
#include "common/request_grid.h"

#include <QString>

#include <optional>

namespace charges {

// The late-charge style: every mark-up times the quantity (the portable one
// too), the window's own blocks and fold, zero-value boxes hidden, the
// settings loaded once per opening.
MarkUpStyle ReceivableMarkUps();

// What one opening of the late-charge window keeps of the mark-ups: the
// department's mark-up option and the beyond-regular-hours answer (of
// MarkUpState), and the settings loaded when it opened.
class ReceivableMarkUpState : public MarkUpState {
public:
    std::optional<MarkUpSettings> settings;
    // The section's company mark-up (per cent) as the window loaded it; 0
    // without a set-up row.
    double CompanyMarkUp() const;
};

// The section's set-up row read leniently: an empty, Null or non-numeric
// value is 0, the limit and the beyond-regular-hours mark-up rounded to
// whole numbers (halves to the even neighbour) and kept wide, a switch
// that is not a truth value off, hours that are not times missing. Nothing
// when the section has no set-up row.
std::optional<MarkUpSettings> ReadReceivableMarkUpSettings(const QString &section);

// The current section's settings into the state (the window calls it once,
// as it opens); the section's nine switches become the program's. Which
// boxes stay visible: a false member is a box to hide for the opening.
// Nothing (the state and the switches unchanged, every box visible) when
// the section has no set-up row.
std::optional<BoxEnabling> GetReceivableMarkUps(ReceivableMarkUpState &state, const QString &section);

// The day's conditions from what the server gave: Holiday is ticked on a
// Sunday, on any fixed active holiday of the date (every row, year
// included) and while the program's holiday mark-up is on; beyond regular
// hours by the section's hours (none set: regular hours).
Evaluation ReceivableDayConditions(const MarkUpSettings &settings, const ConditionInputs &inputs,
                                   bool holidayMarkUpEnabled);

// The window's whole evaluation as it opens: the settings (GetReceivable-
// MarkUps), then the server's date, time and fixed holidays; the state keeps
// whether the request is beyond regular hours. Raises platform::DbError.
struct ReceivableEvaluation {
    std::optional<BoxEnabling> boxes; // nothing: no set-up row, every box stays
    Evaluation ticks;
};
ReceivableEvaluation EvaluateReceivableMarkUps(ReceivableMarkUpState &state, const QString &section);

// The pass's conditions: the four boxes (ticked) and the state's
// beyond-regular-hours answer.
Conditions ReceivableConditions(const ReceivableMarkUpState &state, bool stat, bool portable, bool er,
                                bool holiday);

// The grid pass over rows 1 to the last with a code: Amount = Price ×
// Quantity ("0.00"), the mark-ups that apply computed with the opening's
// settings whatever the line's department, folded into Amount, the mark-up
// cells cleared to "0.00". A line whose price or quantity is empty or not a
// number (a doctor's fee line without a price) keeps its amount and cells.
// An unknown operator is said once for each line and mark-up that meets it.
// Returns the total ("0.00").
QString InitReceivableMarkUps(common::GridCells &grid, const common::GridColumns &cols,
                              const Conditions &conditions, const ReceivableMarkUpState &state,
                              MarkUpMessages &messages);
// What Save and Save/Print run before anything is written: the pass over
// every line with the boxes as they stand, so the saved amounts carry the
// ticked mark-ups. Returns the total.
QString ReceivableSavePass(common::GridCells &grid, const common::GridColumns &cols,
                           const Conditions &conditions, const ReceivableMarkUpState &state,
                           MarkUpMessages &messages);

// The sum of every line's Amount read by its leading number, "0.00".
QString ReceivableTotal(const common::GridCells &grid, const common::GridColumns &cols);
// The line's Amount = Price × Quantity by their leading numbers ("0.00"),
// its mark-ups until the next pass; returns the total.
QString RecomputeReceivableRow(common::GridCells &grid, const common::GridColumns &cols, int row);

// A doctor's professional-fee line on the row: code, "PROF. FEE: DR. " +
// last name + ", " + first name, an empty price, quantity "1". False (the
// line unchanged) when the doctor list holds no such code.
bool AddReceivableFeeLine(common::GridCells &grid, const common::GridColumns &cols, int row,
                          const QString &doctorCode, const DoctorSearch &search = ProgramDoctorSearch());

} // namespace charges
