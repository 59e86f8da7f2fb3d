#pragma once
// " RIS Modality Setting Form": the section master. Lists the department's
// sections, adds a section for a revenue code picked from the hospital's
// revenue codes (Enter in Description), changes a listed section (double
// click), and can stamp the revenue code's department code with its own
// code. What is saved reaches a workstation when its section list is next
// read (the next log-in or section switch). The main window's "Revenues" and
// the set-up window open it:
//
//   frmRevenueSetting::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

#include <QString>

class frmRevenueSetting : public platform::Form {
    RAD_FORM(frmRevenueSetting)
public:
    RAD_CONTROL(FlexGrid, grdRevenues);
    RAD_CONTROL(PictureBox, pctAddRevenues);
    RAD_CONTROL(Label, lblTypeID);
    RAD_CONTROL(TextBox, txtTypeID);
    RAD_CONTROL(Label, lblDesc);
    RAD_CONTROL(TextBox, txtDescription);
    RAD_CONTROL(Label, lblRevenueID);
    RAD_CONTROL(TextBox, txtRevenueID);
    RAD_CONTROL(Label, lblForm);
    RAD_CONTROL(TextBox, txtForm);
    RAD_CONTROL(Label, lblSysDeptID);
    RAD_CONTROL(TextBox, txtSysDeptID);
    RAD_CONTROL(Label, lblSectionName);
    RAD_CONTROL(TextBox, txtSectionName);
    RAD_CONTROL(Label, lblSuffix);
    RAD_CONTROL(TextBox, txtSuffix);
    RAD_CONTROL(Label, lblLocationID);
    RAD_CONTROL(TextBox, txtLocationID);
    RAD_CONTROL(CheckBox, chkActive);
    RAD_CONTROL(CheckBox, chkCommon);
    RAD_CONTROL(CheckBox, chkDepartmenCode);
    RAD_CONTROL(CommandButton, cmdAdd);
    RAD_CONTROL(CommandButton, cmdCancel);
    RAD_CONTROL(CommandButton, cmdSave);
    // The revenue-code pick list, over the window until a code is picked.
    RAD_CONTROL(PictureBox, pctAddRevenueList);
    RAD_CONTROL(Label, lblDescription);
    RAD_CONTROL(TextBox, txtRevenueSearch);
    RAD_CONTROL(FlexGrid, grdAddRevenue);

    // True from New until a listed section is chosen or the window loads
    // again: only a new section is checked against the listed codes.
    bool IsNewEntry = false;

    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void Design() override;
    void Form_Load() override;

private:
    void LoadRevenueList();
    void SetRevenueGridWidths();
    void SetAddGridWidths();
    void SearchRevenueCodes();
    void ClearFields();
    bool IsRevenueListed();
    void chkActive_Click();
    void txtDescription_KeyPress(int &KeyAscii);
    void grdAddRevenue_DblClick();
    void grdRevenues_DblClick();
    void setEntryState(bool entry);
};
