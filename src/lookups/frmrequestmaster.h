#pragma once
// The requests master file: patients with requests in the current section,
// narrowed by radiologist, verified results and patient type; the pick opens
// the caller's result or request inquiry. Its radiologist pick list
// (frmSearchRadTechRMaster) fills the doctor filter.

#include "platform/forms/forms.h"

#include <QString>

class frmRequestMaster : public platform::Form {
    RAD_FORM(frmRequestMaster)
public:
    RAD_CONTROL(Frame, Frame5);
    platform::CtlArray<platform::OptionButton> optDepartment{this, "optDepartment"};
    RAD_CONTROL(Frame, Frame3);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, txtRadsCode);
    RAD_CONTROL(CommandButton, cmdSearchRad);
    RAD_CONTROL(TextBox, txtRadsName);
    RAD_CONTROL(CheckBox, chkAll);
    RAD_CONTROL(CheckBox, chkVerified);
    RAD_CONTROL(OptionButton, rbInOutpatients);
    RAD_CONTROL(OptionButton, rbInpatients);
    RAD_CONTROL(OptionButton, rbChargePatients);
    RAD_CONTROL(OptionButton, rbCashPatients);
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(Frame, Frame6);
    RAD_CONTROL(Label, lblLabel);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(Frame, Frame4);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);

    QString SearchCriteria;
    // Valid and ResultCode start empty at every showing; RecordName,
    // RequestCode and RadCode keep the previous pick until the next Select.
    // Select takes the current row as it is: before any search, or after one
    // that found nobody, that is an empty row (Valid with an empty
    // ResultCode).
    bool Valid = false;
    QString ResultCode;
    QString RecordName;
    QString RequestCode;
    QString RadCode;

    void LoadRequestMaster();
    void FilterByLoggedRadiologist();
    void SearchRadTech(const QString &text);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int &Cancel) override;

private:
    void setWidths();
    void cmdSelect_Click();
    void chkAll_Click();
    int quietFlag_ = 2;
};
