#pragma once
// The request pick list: find requests by last name or charge slip, tick the
// requests of one charge slip and hand them back.

#include "platform/forms/forms.h"

#include <QString>

class frmSearchRequest : public platform::Form {
    RAD_FORM(frmSearchRequest)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    platform::CtlArray<platform::OptionButton> optDepartment{this, "optDepartment"};
    RAD_CONTROL(Frame, fraSelected);
    RAD_CONTROL(Label, lblRefNum);
    RAD_CONTROL(TextBox, txtRefNum);
    RAD_CONTROL(Label, lblAccession);
    RAD_CONTROL(TextBox, txtAccession);
    RAD_CONTROL(Frame, fraSearch);
    RAD_CONTROL(ComboBox, cmbSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(Label, lblGuideline);
    RAD_CONTROL(Label, lblGuide1);
    RAD_CONTROL(Label, lblGuide2);
    RAD_CONTROL(Label, lblLegend);
    RAD_CONTROL(Image, imgSelected);
    RAD_CONTROL(Label, lblSelected);
    RAD_CONTROL(Image, imgUnselected);
    RAD_CONTROL(Label, lblUnselected);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);

    // Inputs, set before each showing.
    QString RequestNum; // kept; not used by the window
    QString FormTitle;
    QString Criteria;
    QString Query; // "@A" the search option, "@B" the search text (inside quotes)
    QString SP;    // the procedure with a trailing blank, when department buttons are in use
    bool CancelMode = false;

    // Results. They start empty at every showing, so a closed list never
    // hands back the request of an earlier one.
    bool Valid = false;
    QString ResultCode;
    QString RequestNumbers;
    QString chargeslip;
    QString strRevenueID; // the department chosen in this showing, "" when none

    // Grid columns.
    static constexpr int ColRequest = 1, ColSlip = 2, ColFlag = 10, GridCols = 11;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;

private:
    void RunRequestSearch();
    void LayOutGrid();
    void grdTable_Click();
    void cmdSelect_Click();
    void cmdClose_Click();
    void optDepartment_Click(int Index);
    void setTitle(const QString &title);
    void clearBoxes();
    void colourRow(int row, bool ticked);
};
