#pragma once
// The drug list component's supply pick list (shown by
// Jurrow::clsListDrugs::ShowList): the supplies whose code or name holds the
// text typed, with their stock at the caller's location; the user picks one.

#include "platform/forms/forms.h"

#include <QString>

namespace Jurrow {

class frmListDrugs : public platform::Form {
    RAD_FORM(frmListDrugs)
public:
    RAD_CONTROL(Label, lblSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(FlexGrid, grdItems);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdCancel);

    // Grid columns.
    static constexpr int ColItem = 0, ColName = 1, ColOnHand = 2;

    // What the next showing lists: its title, the text and the location.
    void Prepare(const QString &title, const QString &criteria, const QString &location);
    // The item code picked at the last showing; "" when none was.
    const QString &Picked() const { return picked_; }

protected:
    void Design() override;
    void Form_Load() override;

private:
    void fill();
    void pick();
    QString title_, criteria_, location_, picked_;
};

} // namespace Jurrow
