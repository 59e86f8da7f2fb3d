#pragma once
// A patient's earlier results of one section, and the stored text of the
// one double-clicked, shown as rich text beside the list.

#include "lookups/result_panes.h"
#include "platform/forms/forms.h"

#include <QString>

class frmPrevious : public platform::Form {
    RAD_FORM(frmPrevious)
public:
    RAD_CONTROL(Shape, shapeHeader);
    RAD_CONTROL(Label, lblViewResult);
    platform::CtlArray<platform::OptionButton> optDepartment{this, "optDepartment"};
    RAD_CONTROL(Shape, ShapeGrid);
    RAD_CONTROL(FlexGrid, grdList);
    RAD_CONTROL(Shape, ShapeInterpretation);
    RAD_CONTROL(RichTextBox, txtInterpretation);

    void SetHospNum(const QString &hospNum) { hospNum_ = hospNum; }
    void SetPatientName(const QString &name) { patientName_ = name; }
    const QString &ListedSection() const { return section_; }

    void ShowPrevious();

    static constexpr int ColKey = 18, ColDoctor = 20;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_Resize() override;

private:
    lookups::ResultPanes panes();
    void grdList_DblClick();
    void handDoctorOn();
    QString hospNum_, patientName_, section_;
};
