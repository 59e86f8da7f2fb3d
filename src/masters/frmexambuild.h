#pragma once
// "Examination/Charge Maintenance": the current section's exam master. The
// list page searches the section's exams as typed; the entry page holds one
// exam with its name, section, status, quantities, result format and the
// rate set its build type chooses (exam rates, reader's fees, HMO rates, HMO
// reader's fees, classes A to N); the supplies page holds the supplies that
// go with the exam. Save writes all of it in one transaction. New and Edit
// stay disabled unless the workstation's UPDATEPROCPRICE switch is on.
// Shown modal by the main window's "Exams/Charges" and "Examination".

#include "platform/forms/commoncontrols.h"
#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"

#include <QString>

class frmExamBuild : public platform::Form {
    RAD_FORM(frmExamBuild)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    platform::CtlArray<platform::OptionButton> optDepartment{this, "optDepartment"};
    RAD_CONTROL(TabControl, tabBuild);
    // Page 0: the list.
    RAD_CONTROL(Label, lblSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CheckBox, chkInActive);
    RAD_CONTROL(FlexGrid, grdTable);
    // Page 1: one exam.
    RAD_CONTROL(Label, lblExamID);
    RAD_CONTROL(TextBox, txtExamID);
    RAD_CONTROL(Label, lblExam);
    RAD_CONTROL(TextBox, txtExam);
    RAD_CONTROL(Label, lblSectionID);
    RAD_CONTROL(TextBox, txtSectionID);
    RAD_CONTROL(CommandButton, cmdSection);
    RAD_CONTROL(TextBox, txtSection);
    RAD_CONTROL(Label, lblMachines);
    RAD_CONTROL(ComboBox, cmbMachines);
    RAD_CONTROL(CheckBox, chkIsSupply);
    RAD_CONTROL(CheckBox, chkActive);
    RAD_CONTROL(Frame, Frame7);
    platform::CtlArray<platform::OptionButton> optClass{this, "optClass"};
    RAD_CONTROL(Frame, Frame6);
    platform::CtlArray<platform::Label> lblRate{this, "lblRate"};
    RAD_CONTROL(TextBox, txtRateA);
    RAD_CONTROL(TextBox, txtRateB);
    RAD_CONTROL(TextBox, txtRateC);
    RAD_CONTROL(TextBox, txtRateD);
    RAD_CONTROL(TextBox, txtRateE);
    RAD_CONTROL(TextBox, txtRateF);
    RAD_CONTROL(TextBox, txtRateG);
    RAD_CONTROL(TextBox, txtRateH);
    RAD_CONTROL(TextBox, txtRateI);
    RAD_CONTROL(TextBox, txtRateJ);
    RAD_CONTROL(TextBox, txtRateK);
    RAD_CONTROL(TextBox, txtRateL);
    RAD_CONTROL(TextBox, txtRateM);
    RAD_CONTROL(TextBox, txtRateN);
    RAD_CONTROL(TextBox, RFratepercentage);
    RAD_CONTROL(CommandButton, setRFpercentage);
    RAD_CONTROL(CheckBox, chkQuantity);
    RAD_CONTROL(Frame, fraMaxQty);
    RAD_CONTROL(TextBox, txtMaxQty);
    RAD_CONTROL(PictureBox, picFormat);
    RAD_CONTROL(Label, lblFormat);
    RAD_CONTROL(TextBox, txtFormatID);
    RAD_CONTROL(CommandButton, cmdFormat);
    RAD_CONTROL(TextBox, txtFormat);
    RAD_CONTROL(TextBox, txtLocationID);
    RAD_CONTROL(TextBox, txtInventoryCode);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdCancel);
    // Page 2: the supplies.
    RAD_CONTROL(Label, lblRevenue);
    RAD_CONTROL(TextBox, txtRevenueID);
    RAD_CONTROL(CommandButton, cmdRevenueID);
    RAD_CONTROL(TextBox, txtRevenue);
    RAD_CONTROL(Frame, fraSupplies);
    RAD_CONTROL(FlexGrid, grdSupplies);
    RAD_CONTROL(TextBox, txtEntry);
    RAD_CONTROL(Label, lblFilms);
    RAD_CONTROL(TextBox, txtSupplyID);
    RAD_CONTROL(TextBox, txtSupplyDesc);
    // Outside the pages.
    RAD_CONTROL(Frame, fraOptions);
    RAD_CONTROL(CommandButton, cmdNew);
    RAD_CONTROL(CommandButton, cmdEdit);
    RAD_CONTROL(CommandButton, cmdClose);

    void LoadExamList();
    void LoadExam(const QString &ExamCode);
    void ClearEntry();
    bool loadRates();
    bool loadRFRates();
    void InitSuppliesGrid();
    void LoadSupplies();
    bool ValidateRevenueCode(const QString &Criteria);
    bool FindSupply(const QString &Code, const QString &Location);

    // The fourteen rate boxes, class A first.
    platform::TextBox *RateBox(int index);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void wireEvents();
    void optDepartment_Click(int Index);
    void optClass_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    void SearchSection();
    void PickFormat();
    void RevenueBoxBehaviour();
    void EnterSupplyCell();
    void AcceptSupplyCell();
    void MoveToNextSupplyCell();
    int SelectedClass();

    bool typed_ = false;
    bool ratesLoaded_ = true; // false after a rate load or fill that failed
};
