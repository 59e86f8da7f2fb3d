#pragma once
// "Walk-In Master File": finds a walk-in patient by last name or hospital
// number and corrects the record (names, birth date and age, sex, civil
// status, address). It neither adds nor deletes walk-in patients. Opened
// modal by the main window's "&Walk-in Master File".

#include "platform/forms/forms.h"

#include <QString>

class frmWalkInUpdate : public platform::Form {
    RAD_FORM(frmWalkInUpdate)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Image, Image1);
    RAD_CONTROL(TabControl, ssWalkIn);
    RAD_CONTROL(CommandButton, cmdClose);
    // Tab 0 "&Search Entry".
    RAD_CONTROL(Label, lblSearchBy);
    RAD_CONTROL(ComboBox, cmbSearchBy);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(Frame, fraList);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(CommandButton, cmdEdit);
    // Tab 1 "&Edit Entry".
    RAD_CONTROL(Label, lblHospNum);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(Frame, fraName);
    RAD_CONTROL(Label, lblLastname);
    RAD_CONTROL(TextBox, txtLastname);
    RAD_CONTROL(Label, lblFirstName);
    RAD_CONTROL(TextBox, txtFirstName);
    RAD_CONTROL(Label, lblMiddleName);
    RAD_CONTROL(TextBox, txtMiddleName);
    RAD_CONTROL(Frame, fraPersonal);
    RAD_CONTROL(Label, lblBirthDate);
    RAD_CONTROL(DatePicker, dtpBirthDate);
    RAD_CONTROL(Label, lblAge);
    RAD_CONTROL(TextBox, txtAge);
    RAD_CONTROL(Label, lblSex);
    RAD_CONTROL(ComboBox, cmbSex);
    RAD_CONTROL(Label, lblCivil);
    RAD_CONTROL(ComboBox, cmbCivil);
    RAD_CONTROL(Frame, fraAddress);
    RAD_CONTROL(Label, lblAddress1);
    RAD_CONTROL(TextBox, txtAddress1);
    RAD_CONTROL(Label, lblAddress2);
    RAD_CONTROL(TextBox, txtAddress2);
    RAD_CONTROL(Label, lblAddress3);
    RAD_CONTROL(TextBox, txtAddress3);
    RAD_CONTROL(TextBox, txtZipCode);
    RAD_CONTROL(CommandButton, cmdZipCode);
    RAD_CONTROL(CommandButton, cmdSave);

    // Loads the walk-in patient into the edit tab; a number no patient has
    // changes nothing.
    void LoadWalkIn(const QString &hospNum);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;

private:
    void search();
    void cmdEdit_Click();
    void checkAge();
    void zipCodeLookUp(const QString &criterion);
    void cmdSave_Click();
    void emptyBirthDate();
};
