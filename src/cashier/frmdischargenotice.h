#pragma once
// The discharge notices the wards raised, as the current section sees them:
// each notice marked cleared or not yet cleared in the section. Select (or
// a double-click) picks the patient to clear, unless the laboratory still
// reports work pending for the patient in the section. With unified
// sections a department button per section of the user switches the
// program's current section. The main window's discharge command shows it
// modal and reads what was picked after it closes:
//
//   frmDischargeNotice::Default().Show(platform::vbModal);
//   if (frmDischargeNotice::Default().Valid()) idNum = frmDischargeNotice::Default().IdNum();

#include "platform/forms/forms.h"

#include <QString>

class frmDischargeNotice : public platform::Form {
    RAD_FORM(frmDischargeNotice)
public:
    static constexpr int LastDepartment = 11;

    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL_ARRAY(OptionButton, optDepartment);
    RAD_CONTROL(ListView, lvwRequest);
    RAD_CONTROL(ImageList, imlStatus);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(Image, imgOpen);
    RAD_CONTROL(Label, Label4);
    RAD_CONTROL(Image, imgClear);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);

    // The pending checks: true when the laboratory reports work pending for
    // the admission in the current section. The three ask the same.
    bool CheckPendingUL(const QString &IdNum);
    bool CheckPendingCT(const QString &IdNum);
    bool CheckPending(const QString &IdNum);
    // Lists the current section's notices; nothing is picked afterwards.
    void loadList();

    // The admission number of the row picked last ("" after a load or
    // Close), and whether that pick passed the checks and closed the window.
    // Both keep their values after the window closes.
    const QString &IdNum() const { return idNum_; }
    bool Valid() const { return valid_; }

    void optDepartment_Click(int Index);
    void cmdSelect_Click();
    void cmdClose_Click();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    QString idNum_;
    bool valid_ = false;
};
