/*
 * Fills the current grid line from a supply's record and later holds the line's quantity against
 * that supply's stock. PickSupply turns the typed text into an item number, finds the record,
 * prices it and only then writes the cells. StockCheck reads the code and location back from the
 * line and finds the record again, so it compares with the stock as the component gives it at that
 * moment. Both leave the stock and name last looked up in the session and in Prog for others to
 * read, though PickSupply does so only where it tests the stock itself.
 */
#include "requests/supply_pick.h"

#include "requests/code_entry.h"
#include "requests/entry_host.h"
#include "requests/entry_rules.h"
#include "requests/request_session.h"

#include "common/classification.h"
#include "common/fees.h"
#include "common/masters.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/errors.h"
#include "platform/vb/vb.h"

namespace requests {

using common::Prog;
namespace vb = platform::vb;

namespace {

// A component given through the ports takes the place of the program's own.
SupplyComponents &drugsOf(EntryContext &context)
{
    return context.ports.drugs ? *context.ports.drugs : ProgramSupplies();
}

// A typed supply number as the component takes it: whole (halves to even);
// 0 for none. Item numbers run past the small whole numbers (the stock
// room's are six digits).
long itemNumber(const QString &code)
{
    const double value = vb::Round(vb::CDbl(code));
    // The range is tested on the double, before the cast, because long may have 32 bits and
    // converting a larger value would be undefined. For example 0.4 rounds to 0 and gives none,
    // while 123456 passes.
    return value >= 1 && value <= 2147483647.0 ? static_cast<long>(value) : 0;
}

// A stock as the component gives it; a stock that is no number is none.
double stockOf(const QString &text)
{
    return vb::IsNumeric(text) ? vb::CDbl(text) : 0;
}

// With the inventory switch on, the price is worked out from item, location, stay and room class,
// and the record's two prices are not used. Otherwise one of those two is chosen.
platform::Currency supplyPrice(EntryContext &context, long item, const QString &location,
                               const SupplyRecord &record)
{
    const QString stay = context.host.StayNumber();
    if (Prog.InventorySwitch89) {
        QString roomClass;
        // The emergency test comes first, so an emergency stay with a numeric number gets "I" and
        // no room is looked up.
        if (StoredProcs::IsERPatient(stay))
            roomClass = QStringLiteral("I");
        else if (vb::IsNumeric(stay))
            roomClass = ModFunc::GetRoomClass(stay);
        else
            roomClass = QStringLiteral("A");
        return ModFunc::GetSocializedPrice(QString::number(item), location, stay, roomClass);
    }
    // When the port is set its answer decides alone; the request kind and the setting count only
    // without it.
    const bool priceIn = context.ports.supplyPriceIn
                             ? context.ports.supplyPriceIn()
                             : context.rules.kind == common::RequestKind::InPatient || Prog.RisSetting28;
    return priceIn ? record.sellingPriceIn : record.sellingPriceOut;
}

} // namespace

bool PickSupply(EntryContext &context, const QString &code, const QString &location)
{
    if (location.trimmed().isEmpty()) return false;
    common::GridCells &grid = context.session.Grid();
    const common::GridColumns &c = context.session.Cols();
    const int row = grid.Row();
    SupplyComponents &drugs = drugsOf(context);
    try {
        // Everything is read before anything is written: a supply refused or
        // a look-up that fails leaves the line as the clerk typed it.
        const long item =
            vb::IsNumeric(code)
                ? itemNumber(code)
                : drugs.ShowList(common::SupplyListTitle(grid.Text(row, c.exam)), code, location);
        // An item of 0, from an unusable number or from the list, skips the look-up and ends as
        // not found.
        const std::optional<SupplyRecord> record =
            item > 0 ? drugs.Find(item, location, context.host.StayNumber()) : std::nullopt;
        if (!record) {
            if (context.rules.saysSupplyNotFound)
                platform::MsgBox(QStringLiteral("Supply not found on file."), platform::vbInformation);
            return false;
        }
        // Where no stock empties the line, the stock is left to StockCheck and the supply is
        // entered here whatever its stock.
        if (Prog.SetupAllowZeroOnHand && !context.rules.noStockEmptiesLine) {
            context.session.SupplyStockOnHand = record->stockOnHand;
            Prog.SupplyDrugName = record->name;
            // A location that does not begin with a positive number is not held to the stock: "0"
            // or "A1" has the value 0 and passes.
            if (stockOf(record->stockOnHand) <= 0 && vb::Val(location) > 0) {
                platform::MsgBox(
                    Prog.SupplyDrugName +
                    QStringLiteral(" has no stocks left. The system can't process the specified item."));
                return false;
            }
        }
        const platform::Currency price =
            Prog.SetupSupplyNoPrice ? platform::Currency{} : supplyPrice(context, item, location, *record);

        // The number is written in plain form, so a typed "12.0" becomes "12", which StockCheck
        // can read back.
        grid.SetText(row, c.code, QString::number(item));
        grid.SetText(row, c.exam, record->name);
        grid.SetText(row, c.price, vb::Format(price, QStringLiteral("0.00")));
        grid.SetText(row, c.location, location);
        if (grid.Text(row, c.quantity).trimmed().isEmpty())
            grid.SetText(row, c.quantity, QStringLiteral("1"));
        context.session.Rules().SetLocked(c.quantity, false);
        return true;
    } catch (const std::exception &) {
        platform::MsgBox(platform::CurrentError().Description);
        return false;
    }
}

// True lets the quantity stand, also where there is nothing to compare. Unlike PickSupply, this
// catches nothing: an exception from the look-up goes to the caller.
bool StockCheck(EntryContext &context, bool refuse)
{
    if (!Prog.SetupAllowZeroOnHand) return true;
    common::GridCells &grid = context.session.Grid();
    const common::GridColumns &c = context.session.Cols();
    const int row = grid.Row();
    const QString location = grid.Text(row, c.location).trimmed();
    // Only a supply's quantity is counted against stock, whether the clerk
    // typed the line or a ward's request brought it; an exam line of a
    // section with a stock location is not.
    if (ClassifyLine(grid.Text(row, c.department), Prog.CurrentRevenueID, location) != LineKind::Supply)
        return true;
    const QString code = grid.Text(row, c.code).trimmed();
    const QString typed = grid.Text(row, c.quantity).trimmed();
    if (location.isEmpty() || code.isEmpty() || vb::Val(location) <= 0) return true;
    if (typed.isEmpty() && !context.rules.zeroQuantityBecomesOne) return true;
    double quantity = vb::Val(typed);
    // Only the compared value becomes 1; the cell keeps what was typed.
    if (quantity == 0 && context.rules.zeroQuantityBecomesOne) quantity = 1;

    // A code that is no number opens no pick list here; it counts as no item and the quantity
    // passes.
    const long item = vb::IsNumeric(code) ? itemNumber(code) : 0;
    const std::optional<SupplyRecord> record =
        item > 0 ? drugsOf(context).Find(item, location, context.host.StayNumber()) : std::nullopt;
    if (!record) return true;
    context.session.SupplyStockOnHand = record->stockOnHand;
    Prog.SupplyDrugName = record->name;
    // Here the stock must also be above zero. With stock 5, a typed 5 passes and 6 is told of;
    // with stock 0, even a typed 0 is.
    if (context.rules.noStockEmptiesLine) {
        // The line's own supply, read only: nothing of the line is rewritten
        // by the look-up.
        if (vb::IsNumeric(typed) && quantity <= stockOf(record->stockOnHand) &&
            stockOf(record->stockOnHand) > 0)
            return true;
        // An empty or non-numeric quantity passes without a message.
        if (!vb::IsNumeric(typed)) return true;
        platform::MsgBox(QStringLiteral("No stock available for this code!"), platform::vbOKOnly,
                         context.rules.messageTitle);
        if (!refuse) return true;
        for (int cell : {c.code, c.exam, c.quantity})
            grid.SetText(row, cell, QString());
        context.host.SetEntryText(QString());
        return false;
    }
    // A stock that is no number counts as 0, so a quantity above 0 exceeds it. With stock 10, 10
    // passes and 11 does not.
    if (quantity <= stockOf(record->stockOnHand)) return true;

    const QString message = QStringLiteral("Available stockOnhand for this item is : (") +
                            record->stockOnHand + QStringLiteral(") ") + QStringLiteral("\r\n") +
                            QStringLiteral(" Please enter quantity not greater than the stock onhand");
    // `refuse` has no say on this path: the window's rule alone decides between warning and
    // refusal.
    if (!context.rules.refusesQuantityOverStock) {
        platform::MsgBox(message);
        return true;
    }
    platform::MsgBox(message, platform::vbInformation);
    grid.SetText(row, c.quantity, QString());
    context.host.SetEntryText(QString());
    return false;
}

} // namespace requests
