#pragma once
// "Walk-In Patient Entry": registers a paying patient who has no admission
// or out-patient registration. Save draws the next walk-in number and stores
// the patient and the audit row in one transaction. Opened modal by the
// assessment patient list ("Add Walkin"), which sets FromAssessment so that
// the new number goes back to the assessment window and the list, and by
// the cashier's cash-patient list, which reads NewEntry afterwards.

#include "platform/forms/forms.h"

#include <QString>

class frmWalkIn : public platform::Form {
    RAD_FORM(frmWalkIn)
public:
    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Image, Image1);
    RAD_CONTROL(Frame, fraName);
    RAD_CONTROL(Frame, fraAddress);
    RAD_CONTROL(Frame, fraBirth);
    RAD_CONTROL(Frame, fraSex);
    RAD_CONTROL(Frame, fraCivil);
    RAD_CONTROL(Label, lblSname);
    RAD_CONTROL(Label, lblFname);
    RAD_CONTROL(Label, lblMname);
    RAD_CONTROL(Label, lblHouse);
    RAD_CONTROL(Label, lblBarangay);
    RAD_CONTROL(Label, lblTown);
    RAD_CONTROL(Label, lblBirth);
    RAD_CONTROL(Label, lblAge);
    RAD_CONTROL(TextBox, txtSname);
    RAD_CONTROL(TextBox, txtFname);
    RAD_CONTROL(TextBox, txtMname);
    RAD_CONTROL(TextBox, txtHouse);
    RAD_CONTROL(TextBox, txtBarangay);
    RAD_CONTROL(TextBox, txtTown);
    RAD_CONTROL(CommandButton, cmdAddress);
    RAD_CONTROL(TextBox, txtBirth);
    RAD_CONTROL(TextBox, txtAge);
    platform::CtlArray<platform::OptionButton> optSex{this, "optSex"};
    platform::CtlArray<platform::OptionButton> optCivil{this, "optCivil"};
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);

    // Set by the assessment patient list before it shows the window; it
    // holds for that one opening (the window clears it as it closes).
    bool FromAssessment = false;
    // True after a save, False after Close; read after the window closed.
    bool NewEntry() const { return newEntry_; }
    // The address code of the town picked in this opening, "" when none.
    QString AddressCode;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void cmdAddress_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void handBack(const QString &hospNum);
    bool newEntry_ = false;
};
