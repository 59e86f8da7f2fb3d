#pragma once
// "ENTER PASSWORD :": the institution's shared password. Shown modal;
// the caller reads CanAccess afterwards.

#include "platform/forms/forms.h"

class frmAccess : public platform::Form {
    RAD_FORM(frmAccess)
public:
    RAD_CONTROL(TextBox, txtPassword);

    bool CanAccess() const { return canAccess_; }

protected:
    void Design() override;
    // Each showing starts refused: a prompt closed before Enter must not
    // hand on the previous showing's answer.
    void Form_Load() override { canAccess_ = false; }

private:
    void txtPassword_KeyPress(int &KeyAscii);
    bool canAccess_ = false;
};
