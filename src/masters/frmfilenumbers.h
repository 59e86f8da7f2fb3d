#pragma once
// "File Numbers Used": the current section's film folder numbers, read
// only: the last number issued and the numbers issued, listed by recent
// issuance, sorted by number, or searched by number or by patient. Shown
// modal by the main window; it writes nothing.

#include "platform/forms/forms.h"

class frmFileNumbers : public platform::Form {
    RAD_FORM(frmFileNumbers)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(Label, lblLastNumber);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(ComboBox, cmbDisplay);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(CommandButton, cmdClose);

protected:
    void Design() override;
    void Form_Load() override;

private:
    void cmbDisplay_Click();
    void ListFileNumbers();
};
