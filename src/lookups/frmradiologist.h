#pragma once
// Tags a doctor of the doctor master as reader/interventionist or
// resident/typist and records the log-in ID the doctor uses.

#include "platform/forms/forms.h"

#include <functional>

class frmRadiologist : public platform::Form {
    RAD_FORM(frmRadiologist)
public:
    RAD_CONTROL(Label, lblDoctorID);
    RAD_CONTROL(TextBox, txtDoctorID);
    RAD_CONTROL(Label, lblDoctorName);
    RAD_CONTROL(TextBox, txtDoctorName);
    RAD_CONTROL(Label, lblEmployeeCode);
    RAD_CONTROL(TextBox, txtEmployeeCode);
    platform::CtlArray<platform::OptionButton> chkRadiologist{this, "chkRadiologist"};
    RAD_CONTROL(CommandButton, cmdTagRad);
    RAD_CONTROL(CommandButton, cmdCancel);

    // The administrator log-in asked before saving when the section's set-up
    // wants it (installed by the user component); without one nothing is
    // saved.
    static inline std::function<bool()> AuthorizeAdministrator;

protected:
    void Design() override;
    void Form_Activate() override;

private:
    void searchDoctor();
    void cmdTagRad_Click();
};
