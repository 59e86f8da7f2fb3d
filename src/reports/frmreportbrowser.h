#pragma once
// The report browser: the department's report menu, shown modeless beside
// the main window. Six group buttons on the left each show a panel of report
// commands; a command hands its report code to a launcher window (the
// date-range launcher, the daily report window or the procedure launcher),
// which asks for the dates. With unified sections a row of department
// buttons switches the current section.
//
//   frmReportBrowser::Default().Show(platform::vbModeless, &mainWindow);
//
// Close (and the close box, and Esc) only hides it: it keeps its group,
// panels and department for the next showing. Its group buttons and some
// commands are rights targets ("frmReportBrowser.btnMenu1(1)" ...), switched
// by the log-in's rights and the main window's site adjustments.

#include "platform/forms/forms.h"

class frmReportBrowser : public platform::Form {
    RAD_FORM(frmReportBrowser)
public:
    RAD_CONTROL_ARRAY(Label, lblLabel);
    RAD_CONTROL_ARRAY(Label, Label1);
    RAD_CONTROL_ARRAY(OptionButton, optDepartment);
    RAD_CONTROL(PictureBox, pctReports);
    RAD_CONTROL_ARRAY(CommandButton, btnMenu1);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(PictureBox, Picture1);
    RAD_CONTROL(TextBox, txtDescription);
    RAD_CONTROL(Shape, Shape6);
    // The panels, and the headings they carry (by panel number, see the design).
    RAD_CONTROL(PictureBox, mnuOtherReports);
    RAD_CONTROL(PictureBox, pctDailyCensus);
    RAD_CONTROL(PictureBox, pctRadiologyReport);
    RAD_CONTROL(PictureBox, pctFinancialReport);
    RAD_CONTROL(PictureBox, pctInventory);
    RAD_CONTROL(PictureBox, pctCardio);
    RAD_CONTROL(PictureBox, pctRadAndPet);
    RAD_CONTROL(PictureBox, pctAssessmentReport);
    RAD_CONTROL(PictureBox, pctStatisticalReports);
    RAD_CONTROL(PictureBox, pctTAT);
    RAD_CONTROL(PictureBox, pctDoctorsComm);
    RAD_CONTROL(PictureBox, pctDoctorsContri);
    RAD_CONTROL(PictureBox, pctUltrasound);
    RAD_CONTROL(Frame, frmRadiologistsRep);
    RAD_CONTROL_ARRAY(Label, lblHeading);
    // Radiology and financial commands.
    RAD_CONTROL_ARRAY(CommandButton, cmdRadReport);
    // Census.
    RAD_CONTROL(CommandButton, cmdInDaily);
    RAD_CONTROL(CommandButton, cmdOutDaily);
    RAD_CONTROL(CommandButton, mnuCen);
    RAD_CONTROL(CommandButton, cmdOutpatientCensus);
    RAD_CONTROL(CommandButton, mnuCenSec);
    RAD_CONTROL(CommandButton, mnuCensusDaily);
    RAD_CONTROL(CommandButton, mnuTopDoctorsHMO);
    // Statistics.
    RAD_CONTROL(CommandButton, cmdProcedureReport);
    RAD_CONTROL(CommandButton, cmdMosProcReport);
    RAD_CONTROL(CommandButton, cmdStatiscalReports);
    RAD_CONTROL(CommandButton, Command1);
    RAD_CONTROL(CommandButton, Command2);
    RAD_CONTROL(CommandButton, cmdStatisticalbyDoc);
    RAD_CONTROL(CommandButton, cmdStatistical);
    RAD_CONTROL(CommandButton, cmdTopTen);
    RAD_CONTROL(CommandButton, cmdToptenDoc);
    RAD_CONTROL(CommandButton, cmdStatisticalReports);
    RAD_CONTROL(CommandButton, cmdReceptionist);
    RAD_CONTROL(CommandButton, cmdTechnologist);
    RAD_CONTROL(CommandButton, cmdResident);
    RAD_CONTROL(CommandButton, cmdConsultant);
    RAD_CONTROL(CommandButton, cmdReleased);
    RAD_CONTROL(CommandButton, Command3);
    RAD_CONTROL(CommandButton, cmpPerCons);
    RAD_CONTROL(CommandButton, cmdProcReportDetailed);
    // Assessments, inventory, cardiology.
    RAD_CONTROL(CommandButton, cmdPaid);
    RAD_CONTROL(CommandButton, cmdUnpaid);
    RAD_CONTROL(CommandButton, cmdInvDet);
    RAD_CONTROL(CommandButton, cmdNonConsign);
    RAD_CONTROL(CommandButton, cmdCardioLogBook);
    RAD_CONTROL(CommandButton, cmbCardioIncomeReport);
    RAD_CONTROL(CommandButton, Command4);
    RAD_CONTROL(CommandButton, Command5);
    RAD_CONTROL(CommandButton, Command6);
    // The current section's reports.
    RAD_CONTROL(CommandButton, cmdRadOnco);
    RAD_CONTROL(CommandButton, RadOncoReportOut);
    RAD_CONTROL(CommandButton, cmdRadOncoStat);
    RAD_CONTROL(CommandButton, cmdPetCT);
    RAD_CONTROL(CommandButton, cmbCathCon);
    RAD_CONTROL(CommandButton, cmbCathNonCon);

    // The group whose panel is shown; -1 before the first press.
    int CurrentGroup = -1;

    void HideAllPanels();
    void HideSubPanels();
    void HideUltrasoundPanels();
    void PrintListOfExams();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;

private:
    void designPanels();
    void designCommands();
    void registerRightsTargets();
    platform::CommandButton *commandNamed(const QString &name);
    void btnMenu1_Click(int Index);
    void cmdRadReport_Click(int Index);
    void cmdRadReport_MouseMove(int Index);
    void optDepartment_Click(int Index);
    void cmdStatisticalReports_Click();
    void launch(const QString &control);
};
