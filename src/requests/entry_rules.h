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

    // The cash assessment's differences.
    // The title of the grid's untitled messages ("Invalid Code.", the stock
    // refusal); "" the program's.
    QString messageTitle;
    // A reader code the radiologists' look-up does not find says "Invalid
    // Code.".
    bool saysInvalidReader = false;
    // "Exam already selected." is a warning under the program's title.
    bool duplicateWarns = false;
    // Up and Down in the entry box move to the line above or below.
    bool arrowsMoveLines = false;
    // A department typed over empties the rest of its line (code,
    // particular, prices, quantity, amount, classification, location); its
    // films, mark-ups and reader stay.
    bool departmentRestartsLine = false;
    // A supply's quantity above its stock, or a supply without stock, says
    // "No stock available for this code!" and empties the line's code,
    // particular and quantity, the cursor back on the code.
    bool noStockEmptiesLine = false;
    // Enter on a typed price makes the quantity 1 and closes the price.
    bool priceEnterSetsQuantity = false;
    // The price of an exam whose rate is open takes the entry box when the
    // clerk goes there, though the walk never stops on it.
    bool opensPriceOfOpenRate = false;
    // A cell left without Enter by Escape or an arrow is confirmed as Enter
    // confirms it (without moving on), so that what the line shows and
    // charges is what was typed.
    bool leavingConfirms = false;
    // A quantity the charge rows cannot hold (no number, below 0, above
    // 32,767) is refused at its cell: Enter keeps the box there, leaving
    // gives the cell back as it was.
    bool refusesQuantityOutOfRange = false;
};

EntryRules InPatientEntryRules();
EntryRules OutPatientEntryRules();
// The cash assessment's grid.
EntryRules AssessmentEntryRules();
const EntryRules &EntryRulesOf(common::RequestKind kind);

} // namespace requests
