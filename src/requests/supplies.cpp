#include "requests/supplies.h"

#include "common/messages.h"

namespace requests {

void SuppliesList::Init()
{
    lines_.clear();
}

void SuppliesList::LoadExamSupplies(const QString &, const QString &, int)
{
    common::NotBuiltYet("Loading an exam's supplies");
}

void SuppliesList::RemoveExamSupplies(int)
{
    common::NotBuiltYet("Removing an exam's supplies");
}

void SuppliesList::LoadSuppliesForAllRows(const common::GridCells &, const common::GridColumns &)
{
    common::NotBuiltYet("Loading the request's supplies");
}

void SuppliesList::LineRemoved(int)
{
    common::NotBuiltYet("Removing a line's supplies");
}

std::vector<charges::SupplyRow> SuppliesList::ForSaving() const
{
    std::vector<charges::SupplyRow> rows;
    for (const SupplyLine &s : lines_)
        if (!s.code.isEmpty())
            rows.push_back(
                {s.revenueId, s.code, s.description, s.quantity, s.location, s.inventoryCode, s.examCode});
    return rows;
}

} // namespace requests
