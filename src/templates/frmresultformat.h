#pragma once
// The result formats, one name a row; a double-click makes the row's group
// type the current section's group type (CurrentGtype). The list stays open.

#include "lookups/picklist.h"

class frmResultFormat : public lookups::PickList {
    RAD_PICK_LIST(frmResultFormat)
public:
    RAD_CONTROL(Frame, fraResultFormat);
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(FlexGrid, grdResultFormat);
    // The list's pick, which a double-click presses; not shown.
    RAD_CONTROL(CommandButton, cmdSelect);

protected:
    void Design() override;
    void listed(bool found) override;

private:
    bool bound_ = false; // the grid shows the table's rows
};
