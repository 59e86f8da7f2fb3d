#pragma once
// One rule for a duplicate exam line, for the key handling before a look-up
// and for the pricing after it: the same department and code (blanks
// trimmed) on any other line of the grid, the last line included.

#include "common/request_grid.h"

#include <QString>

namespace requests {

bool IsDuplicateLine(const common::GridCells &grid, const common::GridColumns &cols, int row,
                     const QString &department, const QString &code);

} // namespace requests
