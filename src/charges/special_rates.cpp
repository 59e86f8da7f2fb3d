#include "charges/special_rates.h"

#include "common/messages.h"

namespace charges {

void InitSpecializedRates(common::GridCells &, const common::GridColumns &, const QString &)
{
    common::NotBuiltYet("The special HMO rates");
}

void ApplyNursePortableFlag(common::GridCells &, const common::GridColumns &)
{
    common::NotBuiltYet("The ward lines' fixed rates");
}

} // namespace charges
