#pragma once
// The cash assessment's mark-ups: the current section's settings (read anew
// at each call, a box whose value is 0 disabled and never enabled again),
// the day's conditions decided once per opening (Sunday, fixed holiday,
// holiday mark-up, beyond regular hours), and the grid pass that recomputes
// every line's amount: price times quantity plus its mark-ups, every
// mark-up but the portable one times the quantity, the highest mark-up
// limit in place of the others where two or more meet.
//
// How the assessment window calls them (state: one AssessMarkUpState per
// opening; cells: common::FlexGridCells over grdTable; cols:
// common::AssessmentColumns()):
//
//   Form_Load:        charges::LoadMarkUpOption(state, Prog.CurrentRevenueID);
//   EvaluateMarkUps:  if (!GetMarkUps()) return;      // below
//                     auto e = charges::EvaluateAssessConditions(state);
//                     if (e.tickHoliday) chkHoliday.SetValue(1); // runs its click: a pass and the total
//                     InitMarkUps();
//   GetMarkUps (also at cell entry):
//                     auto boxes = charges::GetAssessMarkUps(state, Prog.CurrentRevenueID);
//                     if (!boxes) { MsgBox(charges::NoAssessMarkUpSetupText(Prog.CurrentRevenueID),
//                                          vbOKOnly); close the window; return false; }
//                     if (!boxes->portable) chkPortable.SetEnabled(false); ... (stat, er, holiday)
//   InitMarkUps:      charges::Conditions c = charges::AssessConditions(state, chkStat..., chkPortable...,
//                                                                       chkERPatient..., chkHoliday...);
//                     if (charges::InitAssessMarkUps(cells, cols, c, state, messages)) ComputeTotal();
//
// Errors of the database and of a price or quantity that is not a number
// rise to the event that started the work.

#include "charges/markup_apply.h"
#include "charges/markup_compute.h"
#include "charges/markup_settings.h"
#include "common/request_grid.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace charges {

// The assessment's own style: every mark-up but the portable one times the
// quantity, boxes of zero-value mark-ups disabled only, settings read anew
// at each cell entry, the assessment's fold, totals of Amount only.
MarkUpStyle AssessmentMarkUps();

// What one opening of the assessment window keeps of the mark-ups: the
// department's mark-up option and the beyond-regular-hours state (of
// MarkUpState), and the settings the last GetAssessMarkUps read.
class AssessMarkUpState : public MarkUpState {
public:
    std::optional<MarkUpSettings> settings;
};

// The current section's settings read anew into the state (the section's
// switches become the program's); which boxes the window disables: a false
// member is a box to disable, a true one leaves the box as it is. Nothing
// (the state unchanged) when the section has no set-up row.
std::optional<BoxEnabling> GetAssessMarkUps(AssessMarkUpState &state, const QString &section);
// The message before the window closes for want of a set-up row.
QString NoAssessMarkUpSetupText(const QString &section);

// The day's conditions from what the server gave: Holiday is ticked on a
// Sunday, on any fixed active holiday of the date (year included), and
// while the program's holiday mark-up is on provided the department keeps
// fixed active holidays at all; beyond regular hours by the section's hours.
Evaluation AssessDayConditions(const MarkUpSettings &settings, const ConditionInputs &inputs,
                               bool holidayMarkUpEnabled);
// The same read from the server (date, time, fixed holidays) with the
// state's settings; the state keeps the beyond-regular-hours answer.
// Raises platform::DbError.
Evaluation EvaluateAssessConditions(AssessMarkUpState &state);

// The pass's conditions: the four boxes (ticked) and the state's
// beyond-regular-hours answer.
Conditions AssessConditions(const AssessMarkUpState &state, bool stat, bool portable, bool er, bool holiday);

// The grid pass over rows 1 to the last: Amount = Price × Quantity, the
// mark-ups computed, folded into Amount and cleared (a supply line, with a
// stock location, keeps its mark-up cells and Amount = Price × Quantity).
// Lines without a code are passed over, and so are doctor lines (RD, MD,
// SN, RS) whose price or quantity is empty; any other line with a code and
// an empty price or quantity ends the pass there: false, and the window
// does not recompute its total. An unknown operator is said once per
// computation that meets it. True when every line was recomputed.
// Raises platform::VbError for a price or quantity that is not a number.
bool InitAssessMarkUps(common::GridCells &grid, const common::GridColumns &cols, const Conditions &conditions,
                       const AssessMarkUpState &state, MarkUpMessages &messages);

} // namespace charges
