#pragma once
// "Films Released": the hand-over of one request's films and printed result
// to the patient or his representative, when, by whom and to whom. Result
// entry's "Films Released" opens it for its request:
//
//   auto &w = frmFilmsReleased::Default();
//   w.RequestNum = "9000007";
//   w.Show(platform::vbModal);

#include "platform/forms/forms.h"

#include <QString>

class frmFilmsReleased : public platform::Form {
    RAD_FORM(frmFilmsReleased)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, lblTitle);
    RAD_CONTROL(Label, Label1); // "Hospital #"
    RAD_CONTROL(Label, lblHospital);
    RAD_CONTROL(Label, Label2); // "Request #"
    RAD_CONTROL(Label, lblRequest);
    RAD_CONTROL(Label, Label3); // "Admission #"
    RAD_CONTROL(Label, lblAdmission);
    RAD_CONTROL(Label, Label4); // "Last Name"
    RAD_CONTROL(Label, lblLastName);
    RAD_CONTROL(Label, Label5); // "First Name"
    RAD_CONTROL(Label, lblFirstName);
    RAD_CONTROL(Label, Label7); // "Middle Name"
    RAD_CONTROL(Label, lblMiddleName);
    RAD_CONTROL(Label, Label8); // "Charge Slip #"
    RAD_CONTROL(Label, lblChargeSlip);
    RAD_CONTROL(Frame, fraReleased); // "Films Released"
    RAD_CONTROL(DatePicker, dtFilmsDate);
    RAD_CONTROL(DatePicker, dtFilmsTime);
    RAD_CONTROL(Frame, fraReleasedBy); // "Released by"
    RAD_CONTROL(TextBox, txtRadCode);
    RAD_CONTROL(Label, lblRadTech);
    RAD_CONTROL(Frame, fraReceivedBy); // "Received by"
    RAD_CONTROL(TextBox, txtReceivedBy);
    RAD_CONTROL(Frame, fraProcedure); // "Procedure Type"
    RAD_CONTROL(CheckBox, chkFilmOnly);
    RAD_CONTROL(CheckBox, chkResultOnly);
    RAD_CONTROL(CheckBox, chkFilmResult);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);

    // The request whose release is recorded; set before the window is shown.
    QString RequestNum;

    void cmdSave_Click();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;
    void Form_KeyDown(int &KeyCode, int Shift) override;

private:
    void showReleaser(const QString &code, const QString &name);
    bool requestFound_ = false;
};
