#pragma once
// Marking a request as being resulted, as the worklist and the result-entry
// window use it when numbered setting 22 is on.
//
//   ... the worklist's own status checks; return on a refused row ...
//   QString holder;
//   if (!common::ConfirmRequestHold(req, hosp, sect, &holder)) return;   // user said No
//   bool lost = false;
//   const QString heldBy = common::TakeRequestHold(req, hosp, sect, holder, &lost);
//   if (lost) return;                                            // someone came first
//   ...
//   common::ReleaseRequestHold(req, hosp, sect, heldBy);        // result entry closes
//
// The mark is taken only once the row is accepted, so a row the worklist
// refuses is not left held by nobody's window; it is taken by one
// conditional statement in the request's own section table, so a mark
// another user wrote after the question is never overwritten unasked. Every
// step does nothing when setting 22 is off or the request number is empty.

#include <QString>

namespace common {

// Asks before taking a request that anyone holds, naming the holder (the
// user himself: "You have a current entry ongoing."). True to go on;
// `holder` receives the mark the user agreed to take over ("" when free).
bool ConfirmRequestHold(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                        QString *holder = nullptr);
// Writes the logged-in user's code as the mark over no mark, the user's own
// or `agreedHolder`'s; answers that code ("" when the hold is not in use or
// was not taken), which the result window keeps for its release. `lost` is
// set when another user's mark stood in the way (nothing written).
QString TakeRequestHold(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                        const QString &agreedHolder = {}, bool *lost = nullptr);
// Frees the request from the mark its window took (`heldBy`), whoever is
// logged in when the window closes; a mark another user wrote since (a
// take-over) stays.
void ReleaseRequestHold(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                        const QString &heldBy);
// "E002 - ANA CRUZ", or the bare code when the employee is unknown.
QString HolderDescription(const QString &employeeCode);

} // namespace common
