#pragma once
// A request's totals: the amounts of its lines with the reader's and
// professional fees of the doctors they name (and, out-patient, their
// discounts and net amounts), summed exactly and written "0.00": what saving
// charges.

#include "common/request_grid.h"
#include "platform/vb/currency.h"

#include <QString>

namespace charges {

// A running total of the amounts a window shows as the clerk types: exact
// money while every amount and the sum are amounts money can hold; past
// that (a quantity of billions typed, which the save refuses in words) the
// number the cells read, so that the total shows what was typed and no
// conversion fails while the clerk is still typing.
class RunningTotal {
public:
    void Add(double amount);
    // "0.00".
    QString Text() const;

private:
    platform::Currency exact_;
    double read_ = 0;
    bool beyondMoney_ = false;
};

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
