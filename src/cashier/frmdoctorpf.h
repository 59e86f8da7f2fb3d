#pragma once
// "Doctor Professional Fee": the doctors' professional fees of one charge
// slip, as the server lists them. The main window's "Doctor PF" opens it:
//
//   frmDoctorPF::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

class frmDoctorPF : public platform::Form {
    RAD_FORM(frmDoctorPF)
public:
    RAD_CONTROL(Label, lblLabel);
    RAD_CONTROL(TextBox, txtChargeSlip);
    RAD_CONTROL(CommandButton, cmdFind);
    RAD_CONTROL(FlexGrid, grdDetails);

    void cmdFind_Click();

protected:
    void Design() override;
};
