#pragma once
// Supplies typed into the exam grid: a supply number is looked up directly,
// a text opens the supply pick list; the line gets the supply's name and
// price. Any failure writes nothing. And the stock check of a supply's
// quantity.

#include "requests/entry_context.h"

#include "platform/vb/currency.h"

#include <QString>

#include <optional>

namespace requests {

struct SupplyRecord {
    long item = 0;
    QString name;
    platform::Currency sellingPriceIn, sellingPriceOut;
    QString stockOnHand; // at the location searched, as the component gives it
};

// The drug components as the grid uses them.
class SupplyComponents {
public:
    virtual ~SupplyComponents() = default;
    // The supply pick list titled `title` for the typed text at a location:
    // the item number picked, 0 when none.
    virtual long ShowList(const QString &title, const QString &text, const QString &location) = 0;
    // The supply of an item number at a location (the patient's stay number
    // goes along for socialized stock); nothing when there is none.
    virtual std::optional<SupplyRecord> Find(long item, const QString &location, const QString &idNum) = 0;
};
// Over the program's drug components (the supply list and the drug master
// the start-up created).
SupplyComponents &ProgramSupplies();

// The supply of `code` at `location` into the current line (code, name,
// price, location, Quantity "1" when it has none) and the line's Quantity
// opened; false, with nothing written, when there is none or it may not be
// charged (no stock where the section counts it).
bool PickSupply(EntryContext &context, const QString &code, const QString &location);

// Enter in a supply line's Quantity, with the section counting stock: the
// quantity is compared with the stock of the line's own supply at the
// line's location. Above it, the in-patient is warned and keeps the
// quantity; the out-patient's quantity is refused (false) and emptied.
bool StockCheck(EntryContext &context);

} // namespace requests
