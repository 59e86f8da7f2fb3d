#pragma once
// A request window opened on a ward's request, on a patient's bookings or
// on a receipt paid at the cashier charges what the window loaded. Another workstation may have charged,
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
// `section` ("" for every section), or for a receipt's paid exam the cash
// list handed over that is no longer waiting to be charged (exams the clerk
// added are charged as typed); none while everything is still open. Lines
// `leftOut` names are not charged and not read.
std::optional<Refusal> SourcesNoLongerOpen(const RequestSnapshot &snapshot, const QString &section,
                                           const std::function<bool(int row)> &leftOut = {});

// Where the client keeps no charges after a discharge clearance: the
// refusal for the first department of an in-patient's lines in which the
// patient was cleared for discharge, read again with the notice held (the
// window checked it only when the clerk moved in the grid); none otherwise.
std::optional<Refusal> ClearedForDischargeMeanwhile(const RequestSnapshot &snapshot,
                                                    const std::function<bool(int row)> &leftOut = {});
// Whether the admission is cleared for discharge in the department.
bool ClearedForDischarge(const QString &admission, const QString &department);

} // namespace charges
