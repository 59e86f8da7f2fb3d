#pragma once
// "Verified Result Cancellation": a verified result entered in error is
// looked up by its request and hospital numbers, checked by the user, and
// withdrawn with a reason, so the request can be resulted again. The opener
// guards it (the rights log-in of the main window, or the set-up window's
// administrator button).

#include "platform/forms/forms.h"
#include "results/result_withdrawal.h"

class frmRequestNumEntry : public platform::Form {
    RAD_FORM(frmRequestNumEntry)
public:
    static constexpr int LastDepartment = 11;

    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(Label, lblRequestNum);
    RAD_CONTROL(TextBox, txtRequestNum);
    RAD_CONTROL(Label, lblAndOr);
    RAD_CONTROL(Label, lblHospNum);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(Frame, fraDepartment);
    RAD_CONTROL_ARRAY(OptionButton, optDepartment);
    RAD_CONTROL(CommandButton, cmdRetrieve);
    RAD_CONTROL(Frame, fraDetails); // "Patient Request Details"
    RAD_CONTROL(Label, lblPatientName);
    RAD_CONTROL(TextBox, txtPatientName);
    RAD_CONTROL(Label, lblAgeSex);
    RAD_CONTROL(TextBox, txtAgeSex);
    RAD_CONTROL(Label, lblDateVerified);
    RAD_CONTROL(TextBox, txtDateVerified);
    RAD_CONTROL(Label, lblExam);
    RAD_CONTROL(TextBox, txtExam);
    RAD_CONTROL(Label, lblRadiologist);
    RAD_CONTROL(TextBox, txtRadiologist);
    RAD_CONTROL(Label, lblCancelReason);
    RAD_CONTROL(TextBox, txtCancelReason);
    RAD_CONTROL(CommandButton, cmdDelete);
    RAD_CONTROL(CommandButton, cmdCancel);

    void cmdRetrieve_Click();
    void cmdDelete_Click();

protected:
    void Design() override;
    void Form_Load() override;

private:
    void optDepartment_Click(int index);
    void ClearResultDetails();
    // What the user changes after a retrieve is not what was checked.
    void detailsChanged();
    bool retrieving_ = false;
    // The result as retrieved: the cancellation withdraws it only while it
    // is still the one stored.
    results::VerifiedResultDetails retrieved_;
};
