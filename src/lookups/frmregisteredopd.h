#pragma once
// The registered out-patients list: the pick list of clsOutpatientSearch,
// searched by last name or registration number, current registrations only
// unless the box is cleared. Set PatientRecord, show modal, then read Valid
// (True only after Select) and ResultCode (the registration number).

#include "lookups/picklist.h"

#include <QString>

class frmRegisteredOPD : public lookups::PickList {
    RAD_PICK_LIST(frmRegisteredOPD)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Label, lblLabel);
    RAD_CONTROL(ComboBox, cmbSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CheckBox, chkCurrent);
    RAD_CONTROL(Frame, fraList);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);

    QString PatientRecord;
    QString PatientType; // accepted, not used
    // Reset at every showing.
    bool Valid = false;
    QString ResultCode;

    static QString spOutpatient(const QString &strCurrent, const QString &strType,
                                const QString &strCriteria);
    void LoadRegisteredOPD() { RunList(); }

protected:
    void Design() override;
    void Form_Load() override;
    void closing() override { Valid = false; }
};
