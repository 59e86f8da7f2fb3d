#include "requests/code_entry.h"

#include "common/messages.h"

namespace requests {

LineKind ClassifyLine(const QString &, const QString &, const QString &)
{
    common::NotBuiltYet("Classifying a line");
}

bool ValidateGridEntry(EntryContext &, const QString &, const QString &)
{
    common::NotBuiltYet("Confirming a code");
}

bool ValidateRevenueCode(EntryContext &, const QString &)
{
    common::NotBuiltYet("Confirming a department");
}

bool UnderCashBasis(const QString &, const QString &)
{
    common::NotBuiltYet("The cash-basis check");
}

bool SaveCommandsAllowed(EntryContext &)
{
    common::NotBuiltYet("The save commands' decision");
}

} // namespace requests
