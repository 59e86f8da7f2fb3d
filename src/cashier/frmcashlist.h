#pragma once
// The cash list: the receipts the cashier took for the current section's
// group and no request window has charged yet, one line per item paid. The
// search narrows the list by the start of the patient's name or receipt; a
// double-click (or Enter) on a line hands its patient and receipt to the
// cash patient window, which finds the patient and opens the cash request.

#include "lookups/picklist.h"

class frmCashList : public lookups::PickList {
    RAD_PICK_LIST(frmCashList)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, fraSearch); // "Search Patient"
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(FlexGrid, grdResult);
    RAD_CONTROL(Label, lblHint);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);

    // Grid columns the hand-over reads.
    static constexpr int colORNumber = 1, colPatientName = 2, colItemID = 3, colDescription = 4,
                         colAmount = 5;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    // The line's patient and receipt to the cash patient window.
    void HandOver(int row);
    bool loading_ = false;
};
