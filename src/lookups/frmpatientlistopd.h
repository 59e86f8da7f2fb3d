#pragma once
// The patient list of the radiology search (registered out-patients,
// admitted patients, file numbers): search by last name or number, an
// optional current-only box, and the hand-off to out-patient registration.

#include "lookups/picklist.h"

#include <QString>

class frmPatientListOPD : public lookups::PickList {
    RAD_PICK_LIST(frmPatientListOPD)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Label, lblLabel);
    RAD_CONTROL(ComboBox, cmbSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CheckBox, chkCurrent);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(Frame, Frame3);
    RAD_CONTROL(Shape, Shape3);
    RAD_CONTROL(Shape, Shape21);
    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdRegister);
    RAD_CONTROL(CommandButton, cmdClose);

    // Set before showing.
    QString ListCaption;
    QString CurrentCaption;
    QString PatientRecord;                                 // the initial search text
    QString PatientQuery;                                  // "#1" current only, "#2" search field, "#3" text
    QString NumberCaption = QStringLiteral("Admission #"); // the second search field
    // Read after: Valid only when Select closed it; ResultCode is column 1.
    bool Valid = false;
    QString ResultCode;

    // The list statement for the three values.
    QString spPatientList(const QString &strCurrent, const QString &strType,
                          const QString &strCriteria) const;
    // Runs the list for the search box, the search field and the box.
    void LoadOutpatients() { RunList(); }

protected:
    void Design() override;
    void Form_Load() override;
    void closing() override { Valid = false; }
    void listed(bool found) override;
};

namespace lookups {
// The section whose rows the list colours: the radiology search's section at
// its last patient search.
inline QString ListSectionCode;
} // namespace lookups
