#pragma once
// The charge-slip reprint: a stay found through the shared patient list,
// its charges in the current section listed by slip, and the charge slip or
// request form of the listed charge printed again. Opened modeless by the
// main window's "Charge Slip &Duplicate"; with unified sections its
// department options switch the program's current section.
//
//   frmReprint::Default().Show();

#include "cashier/ledger_patient.h"

#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"

class frmReprint : public platform::Form {
    RAD_FORM(frmReprint)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Label, lblHeading);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(Label, lblSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(Label, lblName);
    RAD_CONTROL(TextBox, txtLastname);
    RAD_CONTROL(Label, lblHospNum);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(Label, lblIDNum);
    RAD_CONTROL(TextBox, txtIDNum);
    RAD_CONTROL(Label, lblCompany);
    RAD_CONTROL(TextBox, txtCompany);
    RAD_CONTROL(Label, lblRoom);
    RAD_CONTROL(TextBox, txtRoom);
    RAD_CONTROL(TextBox, txtIdNumDup);
    RAD_CONTROL(CommandButton, cmdViewCharges);
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdRequestForm);
    // The user's sections, 1 to 11, shown with unified sections.
    platform::CtlArray<platform::OptionButton> optDepartment{this, "optDepartment"};

    enum Column { colRefNum = 1, colDate, colCode, colDescription, colQty, colAmount, colEncoder };

    QString IdNum;
    QString HospNum;
    bool SearchNow = false;

    void loadPatientDetails();
    // The stay's charges in the current section.
    void LoadChargesByPatient();
    QString GetRequestingDoctor(const QString &RefNum, const QString &PatientType);
    // The current row's slip in the cost-centre layout, with the patient,
    // admission number and room the window shows (no control runs it).
    void ReprintChargeSlip();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    cashier::PatientBlock block();
    void cmdSearch_Click();
    void txtSearch_KeyPress(int &KeyAscii);
    void cmdViewCharges_Click();
    void optDepartment_Click(int Index);
    void grdTable_RowColChange();
    void grdTable_MouseUp();
    void cmdPrint_Click();
    void cmdRequestForm_Click();
    // Takes the current row's slip, date and encoder; false on the header.
    bool holdCurrentRow();
    void enablePrinting(bool on);

    // What the print buttons took from the current row.
    QString slipNumber_;
    QString chargeDate_;
    QString encoder_;
    QString itemCode_;
};
