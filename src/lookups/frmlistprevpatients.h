#pragma once
// The previous-patients pick list: the current section's patients that the
// server finds for a text; gives back the ID number of the one picked. The
// fallback of clsFunction::GetPatient.

#include "lookups/picklist.h"

#include <QString>

#include <optional>

class frmListPrevPatients : public lookups::PickList {
    RAD_PICK_LIST(frmListPrevPatients)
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

    // The search for the three values.
    void Load_Patient(const QString &strPType, const QString &strOption, const QString &strSearch);
    void Init_Table();

protected:
    void Design() override;
    void Form_Load() override;

private:
    struct Search {
        QString type, option, text;
    };
    std::optional<Search> given_; // while Load_Patient runs
};

namespace lookups {
// Makes this window the pick list of clsFunction::GetPatient.
void InstallPreviousPatientPicker();
} // namespace lookups
