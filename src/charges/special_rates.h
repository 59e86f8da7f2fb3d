#pragma once
// Rates that replace a line's price: a special HMO's rates for the patient's
// lines, and the ward's own prices of the lines a ward request brought in.

#include "common/request_grid.h"

#include <QString>

namespace charges {

// When the company rates switch is on: each line of an exam the patient's
// special HMO has a rate for gets that rate as its price.
void InitSpecializedRates(common::GridCells &grid, const common::GridColumns &cols, const QString &idNum);

// The lines a ward or scheduled request brought in become fixed-rate lines at
// the price they came with.
void ApplyNursePortableFlag(common::GridCells &grid, const common::GridColumns &cols);

} // namespace charges
