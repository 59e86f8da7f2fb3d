#pragma once
// A patient search of the results in the current section: by admission
// number, last name, hospital number or film file number. Show modal, then
// read Valid (True only after Select), ResultCode (the hospital number of
// the chosen row) and RecordName ("LAST, FIRST MIDDLE").
//
//   auto &w = frmResultMaster::Default();
//   w.Show(platform::vbModal);
//   if (w.Valid) use(w.ResultCode, w.RecordName);

#include "platform/forms/forms.h"

#include <QString>

class frmResultMaster : public platform::Form {
    RAD_FORM(frmResultMaster)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(ComboBox, cmbSearch);
    RAD_CONTROL_ARRAY(Label, lblLabel);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);

    bool Valid = false;
    QString ResultCode;
    QString RecordName;

    // Searches by the chosen kind for the typed text; a search that finds
    // nobody leaves the earlier list on screen.
    void LoadResultMaster();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void select();
};
