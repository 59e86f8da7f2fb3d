#pragma once
// The revenue codes (charge departments) the current section may charge: a
// typed code becomes one revenue code's record, or the user picks one.
//
//   if (lookups::RadioRevenueCode().Validate(code)) department = lookups::RadioRevenueCode().RevenueID();
//
// Nothing is ever reset: after a look-up that finds nothing the record is
// still that of the last code found, which the request grid reads on purpose
// (it reloads that code's section set-up).

#include <QString>

class clsRadioRevenueCode {
public:
    bool Validate(const QString &Criteria);
    // Reads one code's record through the cashier's procedure, without a list.
    void FillUpProperty(const QString &ItemID);

    const QString &RevenueID() const { return revenueId_; }
    const QString &Revenue() const { return revenue_; }
    const QString &WithItems() const { return withItems_; }
    const QString &AccountCode() const { return accountCode_; }
    const QString &GroupCode() const { return groupCode_; }
    bool SearchInventory() const { return searchInventory_; }
    const QString &LocationID() const { return locationId_; }
    bool CashCommunication() const { return cashCommunication_; }
    const QString &InventoryCode() const { return inventoryCode_; }

    QString SearchCaption() const { return QStringLiteral("Revenue Codes"); }
    QString SearchCriteria() const { return criteria_; }
    QString SearchQuery() const;
    QString SearchCount() const;

private:
    QString criteria_; // nothing sets it
    QString revenueId_, revenue_, withItems_, accountCode_, groupCode_, locationId_, inventoryCode_;
    bool searchInventory_ = false;
    bool cashCommunication_ = false;
};

namespace lookups {
// The program's shared instance, made on first use.
clsRadioRevenueCode &RadioRevenueCode();
} // namespace lookups
