#pragma once
// "Doctor's Title and Position": a radiologist found through the code
// search (Enter in the code box or "..."), the position ("DOCTOR TITLE") and
// the title after the name ("DOCTOR EXTENSION") shown and changed. Only a
// doctor marked as radiologist can be saved. The main window's "Doctor
// Title" opens it:
//
//   frmChangeTitle::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

#include <QString>

class frmChangeTitle : public platform::Form {
    RAD_FORM(frmChangeTitle)
public:
    RAD_CONTROL(Frame, fraDoctor);
    RAD_CONTROL(TextBox, txtDoctorID);
    RAD_CONTROL(CommandButton, cmdDoctor);
    RAD_CONTROL(TextBox, txtDoctor);
    RAD_CONTROL(Frame, fraTitle);
    RAD_CONTROL(TextBox, txtTitle);
    RAD_CONTROL(Frame, fraExtension);
    RAD_CONTROL(TextBox, Text1);
    RAD_CONTROL(CommandButton, cmbSave);

    void cmdDoctor_Click();
    void cmbSave_Click();

protected:
    void Design() override;
    void Form_Load() override;

private:
    // The position and title as the last look-up found them.
    QString oldPosition_, oldTitle_;
};
