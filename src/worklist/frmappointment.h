#pragma once
// A new ultrasound appointment of the current section: New sets today's
// date and the time now, Save books it and empties the names for the next
// one. Reached from the appointment list's Edit, which fills it first.

#include "platform/forms/forms.h"

class frmAppointment : public platform::Form {
    RAD_FORM(frmAppointment)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Labe6); // "New Appointment"
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL_ARRAY(Label, lblCaption);
    RAD_CONTROL(Label, Label6); // "Procedure"
    RAD_CONTROL(TextBox, txtNo);
    RAD_CONTROL(TextBox, txtPatientName);
    RAD_CONTROL(TextBox, txtProcedure);
    RAD_CONTROL(TextBox, txtDoctor);
    RAD_CONTROL(DatePicker, dtpDate);
    RAD_CONTROL(TextBox, txtTime);
    RAD_CONTROL(TextBox, txtContact);
    RAD_CONTROL(CommandButton, cmdNew);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdCancel);

    void cmdNew_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;
};
