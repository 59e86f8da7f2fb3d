#pragma once
// "Password Verification": asks for an employee code and password and lets
// the server accept or refuse them. The caller may set lblRemarks before a
// modal showing and reads OKProceed (and VerifyID, VerifyName) afterwards.

#include "platform/forms/forms.h"

class frmDeletePassword : public platform::Form {
    RAD_FORM(frmDeletePassword)
public:
    RAD_CONTROL(Label, lblID);
    RAD_CONTROL(Label, lblPassword);
    RAD_CONTROL(TextBox, txtUserid);
    RAD_CONTROL(TextBox, txtPassword);
    RAD_CONTROL(Label, lblRemarks);
    RAD_CONTROL(CommandButton, cmdEnter);
    RAD_CONTROL(Shape, shpBand);

    bool OKProceed = false;
    QString VerifyID;
    // Keeps the name of the last accepted check across showings.
    QString VerifyName;
    int GetForm = 0;

    bool GetPassword(const QString &EmployeeID, const QString &Password);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cmdEnter_Click();
    void txtUserid_KeyPress(int &KeyAscii);
    void txtPassword_KeyPress(int &KeyAscii);
    // The accepted employee's code as stored, whatever case was typed.
    QString acceptedCode_;
};
