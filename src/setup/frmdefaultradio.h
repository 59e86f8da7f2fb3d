#pragma once
// "Default Radiologist": the current section's default radiologist, shown
// as stored and changed by a doctor found by last name through the code
// search (leaving the last-name box). Save stores the four boxes as they
// stand and closes the window. The main window's "Default Radiologist"
// opens it:
//
//   frmDefaultRadio::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

class frmDefaultRadio : public platform::Form {
    RAD_FORM(frmDefaultRadio)
public:
    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, lblBanner);
    RAD_CONTROL(Label, lblCode);
    RAD_CONTROL(TextBox, txtCode);
    RAD_CONTROL(Label, lblSname);
    RAD_CONTROL(TextBox, txtSname);
    RAD_CONTROL(Label, lblFname);
    RAD_CONTROL(TextBox, txtFname);
    RAD_CONTROL(Label, lblMname);
    RAD_CONTROL(TextBox, txtMname);
    RAD_CONTROL(CommandButton, cmdOk);
    RAD_CONTROL(CommandButton, cmdClose);

    void cmdOk_Click();
    void cmdClose_Click();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void txtSname_Validate();
};
