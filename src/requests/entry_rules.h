#pragma once
// What the two request windows' code entry does differently, as data: one
// engine walks, confirms and refuses for both.

#include "common/request_grid.h"

#include <QString>

namespace requests {

struct EntryRules {
    common::RequestKind kind = common::RequestKind::InPatient;
    // A duplicate code empties the box, Price and Amount, and (out-patient)
    // the Quantity too.
    bool duplicateClearsQuantity = false;
    // How a doctor line describes its doctor ("DR. " / "PROF. FEE: DR. ").
    QString doctorLinePrefix;
    // An accepted exam: the engine writes Quantity "1" and locks it by the
    // exam's open quantity (in-patient); the pricer writes Quantity itself
    // (out-patient).
    bool engineWritesQuantity = false;
    // Enter on a quantity of 0 (or none) makes it 1.
    bool zeroQuantityBecomesOne = false;
    // Every move asks the discharge clearance first (at the client that
    // keeps one).
    bool checksClearance = false;
    // Confirming a department checks the patient's cash basis for it.
    bool checksCashBasis = false;
    // A free exam shows its charge counter.
    bool showsFreeItemCounter = false;
    // Enter in a supply's Quantity above its stock: warn and keep
    // (in-patient) or refuse and empty the box (out-patient).
    bool refusesQuantityOverStock = false;
    // "Supply not found on file." for a supply number that names none.
    bool saysSupplyNotFound = false;
};

EntryRules InPatientEntryRules();
EntryRules OutPatientEntryRules();
const EntryRules &EntryRulesOf(common::RequestKind kind);

} // namespace requests
