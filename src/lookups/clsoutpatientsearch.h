#pragma once
// Finds one out-patient registration by its number, with the registered
// out-patients list as the fallback when the number does not give exactly
// one row.

#include "platform/forms/forms.h"

#include <QString>

namespace lookups {

class clsOutpatientSearch {
public:
    // True when a registration was found or picked; the properties then all
    // describe it. False (the list closed without a pick, or a picked number
    // not found again) leaves them describing the registration found before:
    // callers test the answer before they read them.
    bool ValidatePatient(const QString &AdmNum);

    QString Idnumber, HospitalNumber, LastName, FirstName, MiddleName, AccountNum, company, AdmDate, AdmTime,
        DcrDate, DcrTime, BillingDate, Sex, BirthDate, Age, HouseStreet, Barangay, Town, Province,
        CivilStatus;
};

} // namespace lookups

class frmRegisteredOPD : public platform::Form {
    RAD_FORM(frmRegisteredOPD)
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
    void LoadRegisteredOPD();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void InitRegisteredOPDGrid();
    void cmdSelect_Click();
};
