#pragma once
// The report launcher: the department's management and statistical reports
// by report code and period, with, as the code needs, a company, an item, an
// exam, a radiologist, a patient type or a user group. See launcher_window.h
// for how callers use it.
//
// At load the code chooses the rows shown: "PROFFEES" the radiologist row;
// with the search switch the company row ("CENSUSPERITEM": the item row
// instead); "INCOME" the grouping box, or at one site the exam row, which
// that site also shows for "RADLOGBOOK".

#include "reports/launcher_window.h"

namespace reports {

class frmDateRange : public ReportLauncher {
    RAD_FORM_DERIVED(frmDateRange, ReportLauncher)
public:
    RAD_CONTROL(Line, Line1);
    RAD_CONTROL_ARRAY(OptionButton, optPxType);
    RAD_CONTROL(TextBox, txtCompName);
    RAD_CONTROL(TextBox, txtCompID);
    RAD_CONTROL(CommandButton, cmdSearchAccount);
    RAD_CONTROL(TextBox, txtProcedure);
    RAD_CONTROL(TextBox, txtCode);
    RAD_CONTROL(CommandButton, cmdProcedure);
    RAD_CONTROL(PictureBox, Picture3);
    RAD_CONTROL(CheckBox, chkSection);
    RAD_CONTROL(TextBox, txtExamID);
    RAD_CONTROL(CommandButton, IncomeReport);
    RAD_CONTROL(TextBox, txtExamName);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(TextBox, txtRadioID);
    RAD_CONTROL(CommandButton, cmdRadio);
    RAD_CONTROL(TextBox, txtRadio);
    RAD_CONTROL(PictureBox, pctPatientType);
    RAD_CONTROL(Label, lblOptions);
    RAD_CONTROL(Image, Image2);
    RAD_CONTROL_ARRAY(OptionButton, optPatientType);

    // Either sets the one search switch.
    void enableSearchingByExams(bool on) { enableSearchingByCompany(on); }

    const LauncherLayout &Layout() const override;
    QVariant Input(Tok tok) override;
    QString PatientTypeChosen() override;

    // The company row (and the patient types); the item row.
    void ShowCompanySearch();
    void ShowItemCodeSearch();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cmdSearchAccount_Click();
    void txtCompName_KeyPress(int &KeyAscii);
    void cmdProcedure_Click();
    void IncomeReport_Click();
    void cmdRadio_Click();
    void optPatientType_Click(int Index);
    void showRadiologistRow();
};

} // namespace reports
