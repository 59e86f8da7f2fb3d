#pragma once
// The generic pick list: runs a list statement for a search text, shows its
// rows, narrows them as the user types and hands back the code of the row
// picked. The look-up classes open it through lookups::RunLookup.

#include "lookups/picklist.h"

#include <QString>

class frmSearch : public lookups::PickList {
    RAD_PICK_LIST(frmSearch)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Image, imgTitle);
    RAD_CONTROL(Label, lblSTitle);
    RAD_CONTROL(Label, lblHospital);
    RAD_CONTROL(TextBox, txtSearchStr);
    RAD_CONTROL(Frame, fraDispWinFrame);
    RAD_CONTROL(FlexGrid, grdDispWindow);
    RAD_CONTROL(Label, lblTotalCap);
    RAD_CONTROL(Label, lblTotal);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdCancel);
    RAD_CONTROL(CheckBox, chkAutoSearch);
    RAD_CONTROL(Label, lblHelpTip);
    RAD_CONTROL(Image, imgHelpTip);
    RAD_CONTROL(CommandButton, cmdRegister);

    // Set by the caller before each showing.
    QString SearchCaption;
    QString Criteria; // the search text; follows what the user types
    QString Query;    // the list statement, "##" inside a quoted value
    // Read after the showing: Valid only when Select closed the window.
    bool Valid = false;
    QString ResultCode;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;
    void closing() override { Valid = false; }

private:
    void widenToTexts();
    lookups::PickListRules rules_;
};
