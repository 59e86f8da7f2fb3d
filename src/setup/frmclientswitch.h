#pragma once
// The client-switch window: behind a fixed access code, the four switches
// that turn on what only some hospitals use, as check boxes. Save stores
// them for the user and the program follows at once; leaving the window
// (Exit or its close box) drops what was not saved, so the program runs on
// the stored switches. Opened modeless by the fifth double-click on the main
// window's background picture.
//
//   frmCLIENTSWITCH::Default().Show();

#include "platform/forms/forms.h"

#include <array>

class frmCLIENTSWITCH : public platform::Form {
    RAD_FORM(frmCLIENTSWITCH)
public:
    RAD_CONTROL(Label, lblTitle);
    RAD_CONTROL(CheckBox, chkPelta);
    RAD_CONTROL(CheckBox, chkOKU);
    RAD_CONTROL(CheckBox, chkVorsand);
    RAD_CONTROL(CheckBox, chkDRUVE);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(CommandButton, cmdVisitWebsite);
    RAD_CONTROL(CommandButton, cmdFunc);

    // The access code the window asks for.
    static const QString AccessCode;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void cmdSave_Click();
    void SaveSwitches();
    // The four boxes in the order of the switches 1 to 4.
    std::array<platform::CheckBox *, 4> boxes();
    bool admitted_ = false;
};
