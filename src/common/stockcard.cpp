/*
 * Turns supply movements into stock-card rows. Each posting function lays its values out by
 * position in one vector, with firstEighteen filling positions 1 to 18, and hands it to the
 * installed StockCardPoster through DrugStockCard. The poster sits in one shared slot that
 * SetStockCardPoster must fill before the first posting. DatabaseStockCardPoster picks the
 * positions it stores out of the vector and runs the statement. Get_InventoryType is a separate
 * lookup of a location's type.
 */
#include "common/stockcard.h"

#include "common/clsfunction.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "platform/services/services.h"
#include "platform/vb/vb.h"

#include <stdexcept>

using common::Prog;

namespace common {

namespace {
std::shared_ptr<StockCardPoster> &posterSlot()
{
    static std::shared_ptr<StockCardPoster> poster;
    return poster;
}
} // namespace

// Replaces the poster for later postings; a null pointer empties the slot, after which
// DrugStockCard raises.
void SetStockCardPoster(std::shared_ptr<StockCardPoster> poster)
{
    posterSlot() = std::move(poster);
}

void DatabaseStockCardPoster::AppendStockCard(const std::vector<QVariant> &values)
{
    // Positions count from 1, so position 6 reads values[5]. A vector shorter than the position
    // gives an invalid QVariant, which lets callers stop at their last value.
    auto at = [&](size_t position) { return position <= values.size() ? values[position - 1] : QVariant(); };
    auto text = [&](size_t position) { return platform::SqlLiteral(platform::valueText(at(position))); };
    auto number = [&](size_t position) { return platform::SqlNumber(at(position).toDouble()); };
    // The order must match what statements::AppendStockCard expects, as it takes the values
    // unnamed. Positions 7, 10, 13, 15, 17 and the others not listed are dropped, so a value
    // placed there has no effect with this poster.
    Run(statements::AppendStockCard({text(1), text(2), text(3), text(4), text(5), number(6), number(8),
                                     text(9), text(11), text(12), text(14), text(16), text(18), text(21),
                                     text(22), text(31)}));
}

StockCardPoster &DrugStockCard()
{
    if (!posterSlot()) throw std::runtime_error("Object variable or With block variable not set (DrugInfo)");
    return *posterSlot();
}

} // namespace common

namespace {

QString postingTime(const QDateTime &when)
{
    // Seconds are dropped, so 14:05:59 is posted as 14:05.
    return when.toString(QStringLiteral("MM/dd/yyyy HH:mm"));
}

QString actingEmployee()
{
    return Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
}

// Positions 1 to 18, common to every posting.
std::vector<QVariant> firstEighteen(const QString &hospNum, const QString &idNum, const QString &itemId,
                                    const QString &time, const QString &reference, double quantity,
                                    double amount, const QString &employee, const QString &requestedBy,
                                    const QString &location, const QString &room, const QString &inv16,
                                    const QString &inv17, const QString &pos18)
{
    const QVariant zero = QVariant::fromValue<int>(qint16(0));
    return {hospNum,     idNum,    itemId,    time,     reference,
            quantity,    zero,     amount,    employee, QStringLiteral("PRN"),
            requestedBy, location, QString(), room,     zero,
            inv16,       inv17,    pos18};
}

} // namespace

namespace ModFunc {

void AppendStockCard(const QString &InventoryCode, const QString &HospNum, const QString &IdNum,
                     const QString &ItemID, const QString &Reference, double Quantity, double Amount,
                     const QString &RequestedBy, const QString &LocationID, const QString &RoomID,
                     const std::optional<QDateTime> &postedAt)
{
    // The server is asked for the time only when postedAt is empty, so cards given the same
    // postedAt carry one time.
    std::vector<QVariant> v = firstEighteen(HospNum, IdNum, ItemID,
                                            postingTime(postedAt ? *postedAt : StoredProcs::GetServerDate()),
                                            Reference, Quantity, Amount, actingEmployee(), RequestedBy,
                                            LocationID, RoomID, InventoryCode, InventoryCode, QString());
    // With 21 entries in place, the "O" pushed next lands in position 22.
    v.resize(21); // 19 to 21 omitted
    v.push_back(QStringLiteral("O"));
    common::DrugStockCard().AppendStockCard(v);
}

void AppendStockCardReversal(const QString &InventoryCode, const QString &HospNum, const QString &IdNum,
                             const QString &ItemID, const QString &Reference, double Quantity, double Amount,
                             const QString &RequestedBy, const QString &LocationID, const QString &RoomID,
                             const QString &Extra1, double Extra2)
{
    std::vector<QVariant> v =
        firstEighteen(HospNum, IdNum, ItemID, postingTime(platform::ClockNow()), Reference, Quantity, Amount,
                      common::UserEmployeeCode(), RequestedBy, LocationID, RoomID, InventoryCode,
                      InventoryCode, QStringLiteral("*"));
    v.resize(21);
    v.push_back(Extra1);
    // Padding to 30 puts Extra2 in position 31, the last one the database poster reads.
    v.resize(30); // 23 to 30 omitted
    v.push_back(platform::vb::CStr(Extra2));
    common::DrugStockCard().AppendStockCard(v);
}

} // namespace ModFunc

void clsFunction::Save_StockPharmaCSRItem(const QString &HospNum, const QString &IdNum, const QString &ItemID,
                                          const QString &Reference, double Quantity, double Amount,
                                          const QString &RequestedBy, const QString &LocationID,
                                          const QString &RoomID, const QString &RequestNum,
                                          const QString &RevenueID)
{
    // RevenueID goes in position 18, where the other postings put an empty text or "*".
    std::vector<QVariant> v =
        firstEighteen(HospNum, IdNum, ItemID, postingTime(StoredProcs::GetServerDate()), Reference, Quantity,
                      Amount, actingEmployee(), RequestedBy, LocationID, RoomID, QStringLiteral("CS"),
                      QStringLiteral("CS"), RevenueID);
    // Padded to 20 so that RequestNum becomes position 21; the vector ends there, and positions 22
    // and 31 read as omitted.
    v.resize(20);
    v.push_back(RequestNum);
    common::DrugStockCard().AppendStockCard(v);
}

QString clsFunction::Get_InventoryType(const QString &LocationID)
{
    // A location without a row gives an empty text, which the caller can't tell from a row whose
    // type is empty.
    platform::Recordset rs = common::Open(common::statements::InventoryType(platform::vb::Trim(LocationID)));
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("InventoryType"));
}
