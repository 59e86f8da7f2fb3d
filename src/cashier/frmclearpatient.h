#pragma once
// One admission's discharge notice in the current section, with the
// patient's admission: the user clears the patient for discharge on the
// section's behalf, with remarks, unless requests of the patient are still
// pending in the section. A notice already cleared shows who cleared it,
// when and with what remarks, and cannot be cleared again. "View Charges"
// prints the patient's ledger. The main window shows it after the notice
// list:
//
//   frmClearPatient::Default().IdNum = idNum;
//   frmClearPatient::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

#include <QString>

namespace cashier {
struct NoticeRecord;
}

class frmClearPatient : public platform::Form {
    RAD_FORM(frmClearPatient)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    // The frames: 1 "Hospital Information", 2 "Patient's Name", 3 "Notice
    // Information", 4 "Clearing Information"; the captions of their boxes.
    RAD_CONTROL_ARRAY(Frame, Frame1);
    RAD_CONTROL_ARRAY(Label, lblField);
    RAD_CONTROL(TextBox, txtHospNo);
    RAD_CONTROL(TextBox, txtAdmNo);
    RAD_CONTROL(TextBox, txtAdmDate);
    RAD_CONTROL(TextBox, txtRoomNo);
    RAD_CONTROL(TextBox, txtDoctor);
    RAD_CONTROL(TextBox, txtSname);
    RAD_CONTROL(TextBox, txtFname);
    RAD_CONTROL(TextBox, txtMname);
    RAD_CONTROL(TextBox, txtNoticeDate);
    RAD_CONTROL(TextBox, txtOrderDate);
    RAD_CONTROL(TextBox, txtDischargeNurse);
    RAD_CONTROL(TextBox, txtRemarks);
    RAD_CONTROL(TextBox, txtClearDate);
    RAD_CONTROL(TextBox, txtClearedBy);
    RAD_CONTROL(TextBox, txtClearRemarks);
    RAD_CONTROL(CommandButton, cmdView);
    RAD_CONTROL(CommandButton, cmdIgnore);
    RAD_CONTROL(CommandButton, cmdSave);

    // The admission to show; set before the window is shown.
    QString IdNum;

    void CloseForm();
    void PrintPatientLedger();

    void cmdSave_Click();
    void cmdIgnore_Click();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    // The clearing boxes as the notice gives them; a cleared notice locks
    // the remarks and offers only "&Close".
    void showClearance(const cashier::NoticeRecord &notice);
};
