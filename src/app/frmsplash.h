#pragma once
// The splash window: the hospital's name. Nothing shows it; the start-up
// unloads it when it is loaded.

#include "platform/forms/forms.h"

class frmSplash : public platform::Form {
    RAD_FORM(frmSplash)
public:
    RAD_CONTROL(Label, lblHospName);

protected:
    void Design() override;
    void Form_Load() override;
};
