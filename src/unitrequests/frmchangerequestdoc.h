#pragma once
// "Modify Requesting Doctor": a charge slip or official receipt of a section
// is looked up, and the requesting doctor recorded for it changed, with an
// audit row. Save acts on the number and section of the last look-up that
// found it. The main window's Tools entry "Edit Reffering Physician" opens
// it:
//
//   frmChangeRequestDoc::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

#include <QString>

class frmChangeRequestDoc : public platform::Form {
    RAD_FORM(frmChangeRequestDoc)
public:
    static constexpr int LastDepartment = 11;

    RAD_CONTROL_ARRAY(OptionButton, optDepartment);
    RAD_CONTROL(Frame, Frame1); // "Chargeslip Number / OR Number"
    RAD_CONTROL(TextBox, Text1);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(Frame, Frame2); // "Patient Details"
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, Text2); // patient name
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(TextBox, Text3); // transaction date
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(TextBox, Text4); // the doctor now on the slip
    RAD_CONTROL(Frame, Frame8);  // "Change Requesting Doctor"
    RAD_CONTROL(TextBox, txtDoctorID);
    RAD_CONTROL(CommandButton, cmdDoctor);
    RAD_CONTROL(TextBox, txtDoctor);
    RAD_CONTROL(CommandButton, cmbSave);

    void optDepartment_Click(int Index);
    void cmdSearch_Click();
    void cmdDoctor_Click();
    void cmbSave_Click();

protected:
    void Design() override;
    void Form_Load() override;

private:
    void InitDepartmentOptions();

    // What the last successful look-up found: the number as typed and the
    // section it was found in.
    struct LookedUp {
        QString number, revenueId, sectionForm;
    };
    LookedUp lookedUp_;
};
