#pragma once
// "Charge Slip Verification": one charge slip looked up by its number, the
// server's lines for it shown in the grid (admission, code, description,
// quantity, amount, encoder). With unified sections the department options
// switch the program's current section. The main window's "Slip
// &Verification" opens it:
//
//   frmVerifySlip::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

class frmVerifySlip : public platform::Form {
    RAD_FORM(frmVerifySlip)
public:
    static constexpr int LastDepartment = 11;

    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, txtRefNum);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(FlexGrid, grdSlip);
    RAD_CONTROL(CommandButton, cmdReset);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL_ARRAY(OptionButton, optDepartment);

    void cmdSearch_Click();
    void cmdReset_Click();
    void cmdClose_Click();
    void optDepartment_Click(int Index);

protected:
    void Design() override;
    void Form_Load() override;

private:
    void txtRefNum_KeyPress(int &KeyAscii);
    void setColumnWidths();
    void emptyGrid();
};
