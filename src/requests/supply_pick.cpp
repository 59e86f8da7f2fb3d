#include "requests/supply_pick.h"

#include "common/messages.h"

namespace requests {

namespace {

class NotYetSupplies : public SupplyComponents {
public:
    long ShowList(const QString &, const QString &, const QString &) override
    {
        common::NotBuiltYet("The supply pick list");
    }
    std::optional<SupplyRecord> Find(long, const QString &, const QString &) override
    {
        common::NotBuiltYet("The supply look-up");
    }
};

} // namespace

SupplyComponents &ProgramSupplies()
{
    static NotYetSupplies supplies;
    return supplies;
}

bool PickSupply(EntryContext &, const QString &, const QString &)
{
    common::NotBuiltYet("Picking a supply");
}

bool StockCheck(EntryContext &)
{
    common::NotBuiltYet("The stock check");
}

} // namespace requests
