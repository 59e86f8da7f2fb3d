#pragma once
// The kept texts of a patient's result ("Draft History" of result entry):
// the list of earlier texts of the request, and the one double-clicked shown
// in full beside it. Set the properties, then show modal.
//
//   auto &w = frmResultHistory::Default();
//   w.HospNum = hospNum; w.PatientName = name; w.DraftVerified = "Draft "; w.RequestNum = request;
//   w.Show(platform::vbModal);

#include "lookups/result_panes.h"
#include "platform/forms/forms.h"

#include <QString>

class frmResultHistory : public platform::Form {
    RAD_FORM(frmResultHistory)
public:
    RAD_CONTROL(Shape, shapeHeader);
    RAD_CONTROL(Label, lblViewResult);
    RAD_CONTROL_ARRAY(OptionButton, optDepartment);
    RAD_CONTROL(Shape, ShapeGrid);
    RAD_CONTROL(FlexGrid, grdList);
    RAD_CONTROL(Shape, ShapeInterpretation);
    RAD_CONTROL(RichTextBox, txtInterpretation);

    QString HospNum;
    QString PatientName;
    QString DraftVerified; // the kind of history, shown in the titles ("Draft ")
    QString RequestNum;

    // (Re)lists the history for the current section.
    void ShowPrevious();
    void grdList_DblClick();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_Resize() override;

private:
    lookups::ResultPanes panes();
};
