#pragma once
// The grid the entry benchmarks type into: `lines` rows of which all but the
// last hold a priced chest X-ray, and the last only its department, the line
// the code is typed on.

#include "common/request_grid.h"
#include "platform/grid/flexgrid.h"

namespace benchsupport {

void FillPricedLines(platform::FlexGrid &grid, const common::GridColumns &c, int lines);

} // namespace benchsupport
