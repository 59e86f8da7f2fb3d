#pragma once
// The quantitative measurement rows in a grid whose every cell can be
// edited: an entry box is laid over the current cell and copies what is
// typed into it. Nothing is stored: the edits live until the window closes.

#include "platform/forms/forms.h"

class frmResultTables : public platform::Form {
    RAD_FORM(frmResultTables)
public:
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(TextBox, txtEntry);

protected:
    void Design() override;
    void Form_Load() override;

private:
    void grdTable_EnterCell();
};
