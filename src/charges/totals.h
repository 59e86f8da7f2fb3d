#pragma once
// A request's totals: the amounts of its lines with the reader's and
// professional fees of the doctors they name (and, out-patient, their
// discounts and net amounts), summed exactly and written "0.00": what saving
// charges.

#include "common/request_grid.h"

#include <QString>

namespace charges {

struct Totals {
    QString total, discount, net;
};

// Over every line.
Totals ComputeTotals(const common::GridCells &grid, const common::GridColumns &cols);
// Over the lines up to the first without a code.
QString SumTotal(const common::GridCells &grid, const common::GridColumns &cols);
// Whether the out-patient window hides its net amount once it changes: the
// site's own rule.
bool HidesNetAmount(const QString &clientCode);

} // namespace charges
