#include "requests/grid_layout.h"

#include "common/messages.h"
#include "common/state.h"

namespace requests {

LayoutSwitches CurrentLayoutSwitches()
{
    const auto &p = common::Prog;
    return {p.SetupFilm, p.SetupFilmStockCard, p.SetupItemReader, p.SetupItemPF};
}

GridLayout InPatientLayout(const LayoutSwitches &)
{
    common::NotBuiltYet("The in-patient grid layout");
}

GridLayout OutPatientLayout(const LayoutSwitches &)
{
    common::NotBuiltYet("The out-patient grid layout");
}

ColumnRules::ColumnRules(const GridLayout &layout)
{
    Reset(layout);
}

void ColumnRules::Reset(const GridLayout &layout)
{
    kind_ = layout.kind;
    map_ = layout.map;
    const size_t n = layout.columns.size();
    locked_.assign(n, false);
    validated_.assign(n, false);
    rules_.assign(n, KeyRule::Any);
    for (size_t c = 0; c < n; ++c) {
        locked_[c] = layout.columns[c].locked;
        validated_[c] = layout.columns[c].validated;
        rules_[c] = layout.columns[c].keyRule;
    }
}

bool ColumnRules::Locked(int col) const
{
    return col >= 0 && col < static_cast<int>(locked_.size()) && locked_[static_cast<size_t>(col)];
}

void ColumnRules::SetLocked(int col, bool locked)
{
    if (col >= 0 && col < static_cast<int>(locked_.size())) locked_[static_cast<size_t>(col)] = locked;
}

bool ColumnRules::Validated(int col) const
{
    return col >= 0 && col < static_cast<int>(validated_.size()) && validated_[static_cast<size_t>(col)];
}

void ColumnRules::SetValidated(int col, bool validated)
{
    if (col >= 0 && col < static_cast<int>(validated_.size()))
        validated_[static_cast<size_t>(col)] = validated;
}

KeyRule ColumnRules::Rule(int col) const
{
    if (col < 0 || col >= static_cast<int>(rules_.size())) return KeyRule::Any;
    return rules_[static_cast<size_t>(col)];
}

int ColumnRules::FilterKey(int, int) const
{
    common::NotBuiltYet("The exam grid's key rules");
}

void ColumnRules::AdjustFromLeavingRow(const common::GridCells &, int, const QString &)
{
    common::NotBuiltYet("The exam grid's move rules");
}

LockGuard::LockGuard(ColumnRules &rules)
    : rules_(rules), price_(rules.Locked(4)), quantity_(rules.Locked(5)), amount_(rules.Locked(6))
{
}

LockGuard::~LockGuard()
{
    rules_.SetLocked(4, price_);
    rules_.SetLocked(5, quantity_);
    rules_.SetLocked(6, amount_);
}

void ApplyLayout(platform::FlexGrid &, const GridLayout &)
{
    common::NotBuiltYet("The exam grid layout");
}

} // namespace requests
