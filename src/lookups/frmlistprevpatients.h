#pragma once
// The previous-patients pick list: the current section's patients that the
// server finds for a text; gives back the ID number of the one picked. The
// fallback of clsFunction::GetPatient.

#include "platform/forms/forms.h"

#include <QString>

class frmListPrevPatients : public platform::Form {
    RAD_FORM(frmListPrevPatients)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(TextBox, txtTextSearch);
    RAD_CONTROL(CommandButton, tlbbtnSearch);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(FlexGrid, gridList);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdCancel);

    QString Patient_Type;
    int POption = 1;
    QString SearchString;
    QString Idnumber; // emptied at every showing

    void Load_Patient(const QString &strPType, const QString &strOption, const QString &strSearch);
    void Init_Table();

protected:
    void Design() override;
    void Form_Load() override;
};

namespace lookups {
// Makes this window the pick list of clsFunction::GetPatient.
void InstallPreviousPatientPicker();
} // namespace lookups
