#pragma once
// "Add/ Edit Program Settings": the program access entries the server keeps
// (a number, a description, active or inactive), searched, added and
// changed. The rights editors' F12 opens it modal; it hands nothing back:
//
//   frmProgSettings::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

#include <QString>

namespace setup {

// How an entry is saved: mode "B" updates the entry whose code the box holds
// (a number once trimmed, sent as typed); anything else is added (mode "A",
// code "0"). The status is "A" when Active is ticked, else "I".
struct AccessSave {
    QString mode, code, status;
};
AccessSave AccessSaveOf(const QString &codeBox, bool active);

} // namespace setup

class frmProgSettings : public platform::Form {
    RAD_FORM(frmProgSettings)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Label, lblSearch);
    RAD_CONTROL(TextBox, txtSearchText);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(FlexGrid, grdAccess);
    RAD_CONTROL(Frame, fmeProperties);
    RAD_CONTROL(Label, lblCode);
    RAD_CONTROL(TextBox, txtCode);
    RAD_CONTROL(Label, lblDescription);
    RAD_CONTROL(TextBox, txtDescription);
    RAD_CONTROL(Label, lblStatus);
    RAD_CONTROL(CheckBox, chkStatus);
    RAD_CONTROL(CommandButton, cmdAdd);
    RAD_CONTROL(CommandButton, cmdEdit);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);

    void LoadAccessList();
    void ClearFields();
    // The current row into the fields.
    void PickRow();
    void cmdSave_Click();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void FormatAccessGrid();
};
