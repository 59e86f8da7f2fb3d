#pragma once
// The patient pick list of the cashier side: confined or out-patients,
// currently admitted/registered or all, searched by hospital number,
// admission number or last name. A patient whose account may be charged in
// the current section is refused (post charges instead).

#include "platform/forms/forms.h"

#include <QString>

#include <functional>

class frmPatientList : public platform::Form {
    RAD_FORM(frmPatientList)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    platform::CtlArray<platform::Frame> fraSearch{this, "fraSearch"};
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(ComboBox, cmbPatientCode);
    RAD_CONTROL(CheckBox, chkCurrentt);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(Frame, Frame3);
    RAD_CONTROL(OptionButton, optHosp);
    RAD_CONTROL(OptionButton, optAdm);
    RAD_CONTROL(OptionButton, optLastName);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(CommandButton, cmdOK);
    RAD_CONTROL(CommandButton, cmdCancel);
    RAD_CONTROL(CommandButton, cmdAddWalkIn);
    RAD_CONTROL(FlexGrid, flexMSHList);

    // Inputs.
    int ListOption = 0;
    int SearchField = 0;
    bool ComboBoxEnable = true;
    QString SearchString;
    // The pick. The window never clears HospNumber, Idnumber, SearchOption1
    // or SearchNow: closed without a pick it leaves them as the previous pick
    // left them (walk-in registration writes the first two). A caller tells a
    // pick by isCancel, False only after one, before it takes them as new.
    QString HospNumber;
    QString Idnumber;
    QString SearchOption1;
    bool SearchNow = false;
    bool isCancel = true;
    QString SearchingForm;
    QString DrugID;
    bool showCurrentRegistration = false;

    // Walk-in registration, opened by "Add Walkin" after the list closed; it
    // writes HospNumber and Idnumber when it saves a new walk-in patient.
    // Installed by the walk-in registration window.
    static inline std::function<void()> ShowWalkInRegistration;

    void PatientList(const QString &strSearch, int intOption, int intOption2);
    void Emphasize(platform::FlexGrid &msflexVar, bool lHigh);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;

private:
    void setTitle();
    void runSearch();
    void selectCurrent();
    void closeWithoutPick();
    void widenToTexts();
    int topRowCounter_ = 0;
};
