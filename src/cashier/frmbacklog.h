#pragma once
// "Cash Assessment Back Log Entry": a manual official receipt recorded after
// the fact against a cash assessment of the department, found by its charge
// slip; an audit row and a log remark follow. The main window's "Manual
// Posting" button opens it:
//
//   frmBackLog::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

class frmBackLog : public platform::Form {
    RAD_FORM(frmBackLog)
public:
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, txtChargeSlip);
    RAD_CONTROL(CommandButton, cmdFind);
    RAD_CONTROL(FlexGrid, grdDetails);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(TextBox, txtORNum);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);

    void cmdFind_Click();
    void cmdSave_Click();
    void cmdClose_Click();

protected:
    void Design() override;
    void Form_Load() override;

private:
    void lookUpAssessment();
};
