#pragma once
// Windows and commands of the main window whose real windows arrive with
// later work: they answer "This command is not available yet." or stand in
// with the least the main window needs of them.

#include "platform/forms/forms.h"

#include <QString>

namespace app {

inline const QString NotAvailableText = QStringLiteral("This command is not available yet.");
// Tells the user the command is not there yet.
void NotAvailable();
// The section set-up window, shown at start-up for a section without a
// set-up row to a user who may change settings.
void ShowSetupWindow();

} // namespace app

// The client-switch window (opened by the hidden gesture on the background
// picture): behind the institution's shared password, the four client
// switches as check boxes; Save writes them to the registry and they take
// effect at once.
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

// The lock window: the program stands by until the user comes back.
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
