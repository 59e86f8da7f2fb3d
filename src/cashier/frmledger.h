#pragma once
// The patient ledger: a stay found through the shared patient list, its
// name, company, room and rate shown; "&View Ledger" prints the section's
// ledger of the stay (the window closes, the ledger's viewer stays open),
// or with "Include &Payment" the statement of account by department (the
// window stays open). Opened modal by the main window's "Patient's &Ledger";
// with unified sections its department options switch the program's
// current section.
//
//   frmLedger::Default().Show(platform::vbModal);

#include "cashier/ledger_patient.h"

#include "platform/forms/forms.h"

class frmLedger : public platform::Form {
    RAD_FORM(frmLedger)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(Label, lblSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(Label, lblName);
    RAD_CONTROL(TextBox, txtLastName);
    RAD_CONTROL(Label, lblHospNum);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(Label, lblIDNum);
    RAD_CONTROL(TextBox, txtIDNum);
    RAD_CONTROL(Label, lblCompany);
    RAD_CONTROL(TextBox, txtCompany);
    RAD_CONTROL(Label, lblRoom);
    RAD_CONTROL(TextBox, txtRoom);
    RAD_CONTROL(Label, lblRoomRate);
    RAD_CONTROL(TextBox, txtRoomRate);
    RAD_CONTROL(Label, lblAdmTime);
    RAD_CONTROL(TextBox, txtAdmTime);
    RAD_CONTROL(TextBox, txtIdNumDup);
    RAD_CONTROL(CheckBox, chkPayment);
    RAD_CONTROL(CheckBox, chkPrevious);
    RAD_CONTROL(CommandButton, cmdView);
    RAD_CONTROL(CommandButton, cmdClose);
    // The user's sections, 1 to 11, shown with unified sections.
    platform::CtlArray<platform::OptionButton> optDepartment{this, "optDepartment"};

    bool SearchNow = false;

    void loadPatientDetails();

protected:
    void Design() override;
    void Form_Load() override;

private:
    cashier::PatientBlock block();
    void cmdSearch_Click();
    void txtSearch_KeyPress(int &KeyAscii);
    void cmdView_Click();
    void cmdClose_Click();
    void optDepartment_Click(int Index);
};
