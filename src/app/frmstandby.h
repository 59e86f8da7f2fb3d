#pragma once
// The lock window: the program stands by until the user comes back.

#include "platform/forms/forms.h"

class frmStandBy : public platform::Form {
    RAD_FORM(frmStandBy)
public:
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(Label, lblUser);
    RAD_CONTROL(CommandButton, cmdOK);
    RAD_CONTROL(CommandButton, cmdChangeUser);
    RAD_CONTROL(CommandButton, cmdExit);

protected:
    void Design() override;
    void Form_Load() override;
};
