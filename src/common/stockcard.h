#pragma once
// Stock-card postings. Every supply movement the program records is one
// call of the drug component's stock-card posting, with its values by
// position. The component is outside the program; it is reached through
// the small interface below, which the component's stand-in implements and
// installs at start-up.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace common {

// The drug component's `Drug.AppendStockCard`: appends one stock-card row.
// values[0] is position 1; an invalid QVariant is an omitted optional value.
// Texts arrive as QString, quantity and amount as double, positions 7 and
// 15 as 16-bit integers (qint16 in an int QVariant). May raise.
class StockCardPoster {
public:
    virtual ~StockCardPoster() = default;
    virtual void AppendStockCard(const std::vector<QVariant> &values) = 0;
};

// The stand-in's posting: one row of INVENTORY..tbInvStockCard per call,
// on the connection of the moment.
class DatabaseStockCardPoster : public StockCardPoster {
public:
    void AppendStockCard(const std::vector<QVariant> &values) override;
};

void SetStockCardPoster(std::shared_ptr<StockCardPoster> poster);
// Raises std::runtime_error when no drug component is installed.
StockCardPoster &DrugStockCard();

} // namespace common

namespace ModFunc {

// A movement of type "O" at the server's time (read now, or `postedAt` as
// the caller read it for the cards of one save); the acting employee is the
// administrator gate's when SetupLoginID is on, else the logged-in user.
void AppendStockCard(const QString &InventoryCode, const QString &HospNum, const QString &IdNum,
                     const QString &ItemID, const QString &Reference, double Quantity, double Amount,
                     const QString &RequestedBy, const QString &LocationID, const QString &RoomID,
                     const std::optional<QDateTime> &postedAt = std::nullopt);
// The reversal of a cancelled item, at the workstation's time, always by
// the logged-in user; "*" in position 18, Extra1 in 22, Extra2 as text in 31.
void AppendStockCardReversal(const QString &InventoryCode, const QString &HospNum, const QString &IdNum,
                             const QString &ItemID, const QString &Reference, double Quantity, double Amount,
                             const QString &RequestedBy, const QString &LocationID, const QString &RoomID,
                             const QString &Extra1, double Extra2);

} // namespace ModFunc
