#pragma once
// Supplies typed into the exam grid: a supply number is looked up directly,
// a text opens the supply pick list; the line gets the supply's name and
// price. Any failure writes nothing. And the stock check of a supply's
// quantity.

#include "requests/entry_context.h"

#include "common/supply_components.h"

#include <QString>

namespace requests {

// The drug components as the grid uses them (shared with result entry).
using SupplyRecord = common::SupplyRecord;
using SupplyComponents = common::SupplyComponents;
using common::ProgramSupplies;

// The supply of `code` at `location` into the current line (code, name,
// price, location, Quantity "1" when it has none) and the line's Quantity
// opened; false, with nothing written, when there is none or it may not be
// charged (no stock where the section counts it).
bool PickSupply(EntryContext &context, const QString &code, const QString &location);

// Enter in a supply line's Quantity, with the section counting stock: the
// quantity is compared with the stock of the line's own supply at the
// line's location. Above it, the in-patient is warned and keeps the
// quantity; the out-patient's quantity is refused (false) and emptied.
// Where no stock empties the line (the cash assessment), a quantity typed
// over the stock is told of as it is typed (`refuse` false: the message
// alone) and refused on Enter.
bool StockCheck(EntryContext &context, bool refuse = true);

} // namespace requests
