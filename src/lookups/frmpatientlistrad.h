#pragma once
// The search-as-you-type patient list of the patient search window, and the
// patient search window itself: a patient looked up by admission number
// among in-patients or out-patients, with the list as the fallback.

#include "platform/forms/forms.h"

#include <QString>

class frmPatientListRad : public platform::Form {
    RAD_FORM(frmPatientListRad)
public:
    platform::CtlArray<platform::Frame> fraSearch{this, "fraSearch"};
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(CheckBox, chkAuto);
    RAD_CONTROL(FlexGrid, flexMSHList);
    RAD_CONTROL(CommandButton, cmdOK);
    RAD_CONTROL(CommandButton, cmdCancel);

    QString SearchString;
    int ListOption = 6;
    // The pick; emptied at every showing, so Exit never hands back an
    // earlier patient.
    QString HospNumber;
    QString Idnumber;
    bool isCancel = true;
    QString DrugID;

    void PatientList(const QString &strSearch, int intOption);
    void Emphasize(platform::FlexGrid &msflexVar, bool lHigh);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;

private:
    void ok();
    void exitWithoutPick();
    int topRowCounter_ = 0;
};

class frmSearchPatient : public platform::Form {
    RAD_FORM(frmSearchPatient)
public:
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(Label, lblPatientCode);
    RAD_CONTROL(ComboBox, cmbPatientCode);
    RAD_CONTROL(Label, lblIDNum);
    RAD_CONTROL(TextBox, txtIDNum);
    RAD_CONTROL(CommandButton, cmdFind);
    RAD_CONTROL(Label, lblHospNum);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(Label, lblPatientName);
    RAD_CONTROL(TextBox, txtPatientName);
    RAD_CONTROL(TextBox, txtIdNumDup);
    RAD_CONTROL(CommandButton, cmdView);
    RAD_CONTROL(CommandButton, cmdClose);

    bool SearchNow = false;

protected:
    void Design() override;
    void Form_Load() override;

private:
    void cmdFind_Click();
    QString foundIdNum_, foundHospNum_;
};
