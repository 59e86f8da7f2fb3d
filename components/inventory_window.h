#pragma once
// The inventory component's stock adjustment window (shown by
// Lensik::clsInventory::Adjust): the items of a stock location with their
// stock on hand, the physical count typed beside each, and the posting of
// every difference as an adjustment on the item's stock card.

#include "platform/forms/forms.h"

#include <QString>

#include <vector>

namespace Lensik {

// One item whose physical count differs from the stock on hand.
struct CountedItem {
    QString itemId;
    double counted = 0;
};

// Sets each item's stock on hand at the location to its physical count and
// appends one stock-card row per item with the difference (transaction type
// "A"), all in one transaction: either every count is posted or none.
// Answers the number of items whose stock changed. The difference is taken
// against the stock on hand at the moment of posting.
int PostPhysicalCount(const QString &locationId, const std::vector<CountedItem> &items,
                      const QString &reference, const QString &employeeCode);
// The same on `db`.
int PostPhysicalCount(platform::Connection &db, const QString &locationId,
                      const std::vector<CountedItem> &items, const QString &reference,
                      const QString &employeeCode);

class frmPhysicalCount : public platform::Form {
    RAD_FORM(frmPhysicalCount)
public:
    RAD_CONTROL(Label, lblLocation);
    RAD_CONTROL(ComboBox, cboLocation);
    RAD_CONTROL(Label, lblReference);
    RAD_CONTROL(TextBox, txtReference);
    RAD_CONTROL(FlexGrid, grdItems);
    RAD_CONTROL(Label, lblItem);
    RAD_CONTROL(Label, lblCount);
    RAD_CONTROL(TextBox, txtCount);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);

    // Grid columns.
    static constexpr int ColItem = 0, ColName = 1, ColOnHand = 2, ColCount = 3;

protected:
    void Design() override;
    void Form_Load() override;

private:
    QString currentLocation();
    void loadItems();
    void showCurrentRow();
    void applyCount();
    void cmdSave_Click();
    std::vector<QString> locations_;
};

} // namespace Lensik
