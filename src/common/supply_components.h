#pragma once
// The drug components as the windows that take supplies use them: the
// supply pick list (`ListDrugs`) and the drug master's item search
// (`DrugInfo`), both created at start-up. The request grid and the result
// entry's supplies panel reach them through this one port, so that a test
// can stand in for the stock room.

#include "platform/vb/currency.h"

#include <QString>

#include <optional>

namespace common {

struct SupplyRecord {
    long item = 0;
    QString name;
    platform::Currency sellingPriceIn, sellingPriceOut;
    QString stockOnHand; // at the location searched, as the component gives it
    bool inactive = false;
};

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

// Over the program's drug components; a component not created finds nothing.
SupplyComponents &ProgramSupplies();

// The pick list's title: each word with its first letter in upper case, the
// others in lower case.
QString SupplyListTitle(const QString &text);

} // namespace common
