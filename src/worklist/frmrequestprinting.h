#pragma once
// Printing of out-patient requests: the exams the out-patient clinics
// requested in the current section, searched by last name, registration or
// hospital number; Print shows the request form of the current row and,
// once the form was shown, marks the request printed. Printed requests are
// hidden unless "Show Printed Request" is ticked, and then shown in light
// orange.

#include "platform/forms/forms.h"

class frmRequestPrinting : public platform::Form {
    RAD_FORM(frmRequestPrinting)
public:
    RAD_CONTROL(Label, lblCategory);
    RAD_CONTROL(ComboBox, cboSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(CheckBox, chkShow);
    RAD_CONTROL(FlexGrid, grdRequest);
    RAD_CONTROL(Label, lblLegend);
    RAD_CONTROL(Shape, Shape4);
    RAD_CONTROL(Label, lblPrinted);
    RAD_CONTROL(Label, lblOpenAddInfo);
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdClose);

    // Printed requests are listed too (the check box).
    bool ShowPrinted = false;

    void InitRequestPrintingGrid();
    void LoadRequestsToPrint();
    void txtSearch_Change();
    void chkShow_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

    // The light orange of a printed request.
    static constexpr long PrintedColor = 0x80C0FF;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    // Columns 1 to 10 of the grid from the rows, from grid row 1.
    void FillRows(platform::Recordset &rs);
};
