#pragma once
// Marking a request as being resulted, as the worklist and the result-entry
// window use it when numbered setting 22 is on.
//
//   if (!common::ConfirmRequestHold(req, hosp, sect)) return;   // user said No
//   ... the worklist's own status checks; return on a refused row ...
//   const QString heldBy = common::TakeRequestHold(req, hosp, sect);  // kept by result entry
//   ...
//   common::ReleaseRequestHold(req, hosp, sect, heldBy);        // result entry closes
//
// The mark is taken only once the row is accepted, so a row the worklist
// refuses is not left held by nobody's window. Every step does nothing when
// setting 22 is off or the request number is empty.

#include <QString>

namespace common {

// Asks before taking a request that anyone holds, naming the holder (the
// user himself: "You have a current entry ongoing."). True to go on.
bool ConfirmRequestHold(const QString &requestNum, const QString &hospNum, const QString &revenueId);
// Writes the logged-in user's code as the mark; answers that code ("" when
// the hold is not in use), which the result window keeps for its release.
QString TakeRequestHold(const QString &requestNum, const QString &hospNum, const QString &revenueId);
// Frees the request from the mark its window took (`heldBy`), whoever is
// logged in when the window closes; a mark another user wrote since (a
// take-over) stays.
void ReleaseRequestHold(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                        const QString &heldBy);
// "E002 - ANA CRUZ", or the bare code when the employee is unknown.
QString HolderDescription(const QString &employeeCode);

} // namespace common
