#pragma once
// The emergency-room charges of patients who were later admitted, for a
// range of dates and optionally one patient's name; a read-only inquiry.
// The main window's "Admitted ER" and "Consolidated Patient Search" open it:
//
//   frmAdmittedER::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

class frmAdmittedER : public platform::Form {
    RAD_FORM(frmAdmittedER)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Image, Image1);
    RAD_CONTROL(Label, lblCriteria);
    RAD_CONTROL(TextBox, txtCriteria);
    RAD_CONTROL(Label, lblStart);
    RAD_CONTROL(DatePicker, dtStart);
    RAD_CONTROL(Label, lblEnd);
    RAD_CONTROL(DatePicker, dtEnd);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(ListView, lvwRequest);

    void cmdSearch_Click();

protected:
    void Design() override;
    void Form_Load() override;
};
