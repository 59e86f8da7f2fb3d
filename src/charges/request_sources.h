#pragma once
// A request window opened on a ward's request or on a patient's bookings
// charges what the window loaded. Another workstation may have charged,
// sent for payment or cancelled the same request since, so a save (or a
// send for payment) reads where each source stands, inside its own
// transaction, and charges nothing when one is no longer open: charging it
// would bill the patient twice or for an exam the ward withdrew. Each
// source's rows are held before they are read, so that two workstations
// saving the same request at the same moment take turns on the department
// server too (its reads do not wait for a save under way elsewhere): the
// second reads the first one's charge and charges nothing.

#include "charges/save_checks.h"
#include "charges/save_snapshot.h"

#include <QString>

#include <functional>
#include <optional>

namespace charges {

// The refusal for the first line whose ward request or booking is no longer
// open, or for a scheduled request whose patient has no open booking left in
// `section` ("" for every section); none while everything is still open.
// Lines `leftOut` names are not charged and not read.
std::optional<Refusal> SourcesNoLongerOpen(const RequestSnapshot &snapshot, const QString &section,
                                           const std::function<bool(int row)> &leftOut = {});

} // namespace charges
