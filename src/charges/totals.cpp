#include "charges/totals.h"

#include "common/messages.h"

namespace charges {

Totals ComputeTotals(const common::GridCells &, const common::GridColumns &)
{
    common::NotBuiltYet("The request totals");
}

QString SumTotal(const common::GridCells &, const common::GridColumns &)
{
    common::NotBuiltYet("The request total");
}

} // namespace charges
