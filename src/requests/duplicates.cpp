#include "requests/duplicates.h"

#include "common/messages.h"

namespace requests {

bool IsDuplicateLine(const common::GridCells &, const common::GridColumns &, int, const QString &,
                     const QString &)
{
    common::NotBuiltYet("The duplicate-line rule");
}

} // namespace requests
