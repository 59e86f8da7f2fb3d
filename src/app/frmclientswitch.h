#pragma once
// The client-switch window (opened by the hidden gesture on the background
// picture): behind the institution's shared password, the four client
// switches as check boxes; Save writes them to the registry and they take
// effect at once.

#include "platform/forms/forms.h"

class frmCLIENTSWITCH : public platform::Form {
    RAD_FORM(frmCLIENTSWITCH)
public:
    RAD_CONTROL_ARRAY(CheckBox, chkSwitch);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);

protected:
    void Design() override;
    void Form_Load() override;
};
