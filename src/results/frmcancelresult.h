#pragma once
// "Requestnum Entry": the result of one request withdrawn by its number, its
// details shown with F12 first. No command opens it; the verified-result
// cancellation is the one users reach.

#include "platform/forms/forms.h"

class frmCancelResult : public platform::Form {
    RAD_FORM(frmCancelResult)
public:
    static constexpr double DetailsHeight = 3795; // tall enough to show the details frame

    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, txtRequestNum);
    RAD_CONTROL(Label, Label5);
    RAD_CONTROL(CommandButton, cmdDelete);
    RAD_CONTROL(CommandButton, cmdCancel);
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(TextBox, txtRefNum);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(TextBox, txtPatientName);
    RAD_CONTROL(Label, Label4);
    RAD_CONTROL(TextBox, txtExam);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(TextBox, txtTransDate);

    void ShowDetails();
    void cmdDelete_Click();

protected:
    void Design() override;
    void Form_Load() override;
};
