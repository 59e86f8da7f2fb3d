#pragma once
// The current section's standard operating procedures: a list narrowed as the
// user types (frmSOP), and one procedure's details with printing
// (frmSOPDetails). Callers only show frmSOP modal.

#include "platform/forms/forms.h"

#include <QString>

namespace lookups {
// Set when the details window is left by Close or Print: the list closes too.
inline bool CloseSOPSearch = false;
} // namespace lookups

class frmSOP : public platform::Form {
    RAD_FORM(frmSOP)
public:
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(FlexGrid, grid1);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);

    // Reloads the list from the search box.
    void Load_SOP();

protected:
    void Design() override;
    void Form_Load() override;

private:
    void InitSOPGrid();
    void cmdSelect_Click();
};

class frmSOPDetails : public platform::Form {
    RAD_FORM(frmSOPDetails)
public:
    RAD_CONTROL(Label, lblHeader);
    RAD_CONTROL(Label, lblSOPCode);
    RAD_CONTROL(TextBox, txtSOPCode);
    RAD_CONTROL(Label, lblSOPNo);
    RAD_CONTROL(TextBox, txtSOPNo);
    RAD_CONTROL(Label, lblTitle);
    RAD_CONTROL(TextBox, txtTitle);
    RAD_CONTROL(Label, lblDescription);
    RAD_CONTROL(TextBox, txtDescription);
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdBack);
    RAD_CONTROL(CommandButton, cmdClose);

protected:
    void Design() override;
    void Form_Load() override;
};
