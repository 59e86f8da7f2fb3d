#pragma once
// The section's package or prepaid requests whose request form is not yet
// printed. For the selected row the clerk prints the request form, or marks
// its charge slip recognized, which stamps it printed, prints the form and
// lists again. The main window's "Package Charges" and "Prepaid Requests"
// open it:
//
//   frmRequestFormPackage::Default().SetMode(unitrequests::PrepaidMode);
//   frmRequestFormPackage::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

#include <QString>

class frmRequestFormPackage : public platform::Form {
    RAD_FORM(frmRequestFormPackage)
public:
    static constexpr int LastDepartment = 11;
    // Grid columns the commands read.
    enum Column { colHospNum = 1, colChargeslip = 8 };

    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6); // "Pending Requests"
    RAD_CONTROL(Image, Image1);
    RAD_CONTROL(Image, Image2);
    RAD_CONTROL_ARRAY(OptionButton, optDepartment);
    RAD_CONTROL(FlexGrid, grdRequest);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(CommandButton, cmdAccept); // "Recognized"
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdClose);

    // "PREPAID_MODULE" lists prepaid requests, anything else packages; kept
    // until set again.
    void SetMode(const QString &mode) { mode_ = mode; }
    QString Mode() const { return mode_; }

    // Marks the charge slip recognized in the current section; a refusal
    // is shown and gives false.
    bool Update_PrintStatus(const QString &ChargeSlip);
    QString GetRequestingDoctor(const QString &ChargeSlip, const QString &TypeCode);
    QString GetPackageName(const QString &ChargeSlip);

    void cmdAccept_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void optDepartment_Click(int Index);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void LoadPackageRequests();
    void PrintPackageRequestForm();
    void designGrid();
    QString currentCell(int col);
    QString GetEmployeeName(const QString &EmployeeCode);

    QString mode_;
};
