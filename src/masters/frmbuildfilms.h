#pragma once
// "Films Build File": each section's film types (film sizes), numbered
// within the section's group, that the films windows count. Lists the
// current group's film types, adds new ones and updates a picked one's
// description and active flag. Shown modal by the main window; with the
// unified-sections set-up its department buttons switch the program-wide
// current section, which stays switched when the window closes.

#include "platform/forms/forms.h"

class frmBuildFilms : public platform::Form {
    RAD_FORM(frmBuildFilms)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL_ARRAY(OptionButton, optDepartment); // 1 to 10
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(FlexGrid, grdFilms);
    RAD_CONTROL(Frame, fraDataEntry);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, txtCode);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(TextBox, txtDescription);
    RAD_CONTROL(CheckBox, chkActive);
    RAD_CONTROL(CommandButton, cmdAdd);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdUpdate);
    RAD_CONTROL(CommandButton, cmdClose);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void LoadFilmList();
    void InitFilmGrid();
    void EnableDataEntry();
    void optDepartment_Click(int Index);
    void grdFilms_Click();
    void cmdAdd_Click();
    void txtCode_Validate(bool &Cancel);
    void cmdSave_Click();
    void cmdUpdate_Click();
};
