#pragma once
// The department worklist, "Patients Requests Monitoring ": the section's
// requests by the user's filters with their status texts and colours, each
// user's columns and preferences, the ward-request poll, e-mail of verified
// results, the printed list, and opening a request for result entry.
//
// One instance, shown modeless by the main window:
//   frmStatusPatientList::Default().Show();
// Its rules live apart: the query and status looks in worklist_query.h, the
// preferences in worklist_prefs.h, the opening of a row in select_request.h.

#include "platform/forms/forms.h"
#include "worklist/select_request.h"
#include "worklist/worklist_prefs.h"
#include "worklist/worklist_query.h"

#include <QString>

#include <utility>

class frmStatusPatientList : public platform::Form {
    RAD_FORM(frmStatusPatientList)
public:
    // Search fields.
    RAD_CONTROL_ARRAY(Label, Label4);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(TextBox, txtAccession);
    RAD_CONTROL(TextBox, txtSearchRadID);
    RAD_CONTROL(TextBox, txtSearchRadiologistName);
    RAD_CONTROL(CommandButton, cmdSearchDoctor);
    RAD_CONTROL(TextBox, txtSearchRadID2);
    RAD_CONTROL(TextBox, txtSearchRadiologistName2);
    RAD_CONTROL(CommandButton, cmdSearchDoctor3);
    RAD_CONTROL(TextBox, txtResidentID);
    RAD_CONTROL(TextBox, txtResident);
    RAD_CONTROL(CommandButton, cmdSearchDoctor2);
    RAD_CONTROL(TextBox, txtExams);
    RAD_CONTROL(CheckBox, chkExamCode);
    RAD_CONTROL(TextBox, txtReportBody);
    // Dates.
    RAD_CONTROL(Frame, Frame5);
    RAD_CONTROL(Frame, fraDates);
    RAD_CONTROL(Label, Label9);
    RAD_CONTROL(DatePicker, dtSearchStartDate);
    RAD_CONTROL(DatePicker, dtSearchEndDate);
    RAD_CONTROL(CommandButton, CmdToday);
    RAD_CONTROL(CommandButton, cmdYesterday);
    RAD_CONTROL(CheckBox, chkAllDates);
    // Statuses.
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(Frame, fraExams);
    RAD_CONTROL(CheckBox, optPending);
    RAD_CONTROL(CheckBox, optDrafts);
    RAD_CONTROL(CheckBox, optVerified);
    RAD_CONTROL(CheckBox, optReleased);
    RAD_CONTROL(CheckBox, optCancelled);
    RAD_CONTROL(CheckBox, optOngoingExam);
    RAD_CONTROL_ARRAY(Label, lblSwatch); // the status colours, in the boxes' order
    RAD_CONTROL(CheckBox, chkAllExams);
    RAD_CONTROL(TextBox, txtStatus);
    // Grouping.
    RAD_CONTROL(Frame, Frame4);
    RAD_CONTROL(CheckBox, chkStatExams);
    RAD_CONTROL(CheckBox, chkRoutine);
    // Departments.
    RAD_CONTROL(PictureBox, picDept);
    RAD_CONTROL_ARRAY(CheckBox, chkRevenues);
    // Commands.
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(CheckBox, chkMyPatient);
    RAD_CONTROL(CommandButton, cmdPrintGrid);
    RAD_CONTROL(CheckBox, chkForEmail);
    RAD_CONTROL(CommandButton, cmdESend);
    RAD_CONTROL(CommandButton, cmdSettings);
    RAD_CONTROL(CheckBox, chkPEME);
    RAD_CONTROL(CommandButton, cmdSearchPatients);
    RAD_CONTROL(CommandButton, cmdSelectPatient);
    RAD_CONTROL(CommandButton, cmdCancel);
    RAD_CONTROL(Menu, mnuFile);
    RAD_CONTROL(Menu, mnuPrintGrid);
    // The list.
    RAD_CONTROL(Shape, shapeBackground);
    RAD_CONTROL(FlexGrid, grdRequest);
    RAD_CONTROL(CommandButton, cmdResultEntryPR);
    RAD_CONTROL(CommandButton, cmdStop);
    RAD_CONTROL(Timer, Timer1);
    RAD_CONTROL(Timer, Timer2);
    RAD_CONTROL(CommonDialog, CommonDialog1);
    RAD_CONTROL(TextBox, txtReportTitle);
    // The settings panel.
    RAD_CONTROL(Frame, fraMonitoringSettings);
    RAD_CONTROL(CheckBox, chkPatientListAutoSearch);
    RAD_CONTROL(CheckBox, chkEmail);
    RAD_CONTROL(Label, lblEmailColor);
    RAD_CONTROL(CheckBox, chkImageAvail);
    RAD_CONTROL(Label, lblImageAvailColor);
    RAD_CONTROL(Frame, fraColumns);
    RAD_CONTROL(CheckBox, chkTransDate);
    RAD_CONTROL(CheckBox, chkRegNum);
    RAD_CONTROL(CheckBox, chkHospNum);
    RAD_CONTROL(CheckBox, chkPatient);
    RAD_CONTROL(CheckBox, chkProcedure);
    RAD_CONTROL(CheckBox, chkRoomID);
    RAD_CONTROL(CheckBox, chkAge);
    RAD_CONTROL(CheckBox, chkSex);
    RAD_CONTROL(CheckBox, chkRefNum);
    RAD_CONTROL(CheckBox, chkRequest);
    RAD_CONTROL(CheckBox, chkSection);
    RAD_CONTROL(CheckBox, chkRadtech);
    RAD_CONTROL(CheckBox, chkVerifiedBy);
    RAD_CONTROL(CheckBox, chkClassification);
    RAD_CONTROL(CheckBox, chkTimeVerfied);
    RAD_CONTROL(Frame, fraNumberOfResult);
    RAD_CONTROL(OptionButton, mnuSelectAll);
    RAD_CONTROL(OptionButton, mnuTop100);
    RAD_CONTROL(OptionButton, mnuTop200);
    RAD_CONTROL(Frame, fraOrderBy);
    RAD_CONTROL(Frame, fraOrderField);
    RAD_CONTROL_ARRAY(OptionButton, optOrderByFieldName);
    RAD_CONTROL(Frame, fraOrderDirection);
    RAD_CONTROL_ARRAY(OptionButton, optOrderBy);
    RAD_CONTROL(Frame, fraSearchFields);
    RAD_CONTROL(CheckBox, checkBoxPendingReq);
    RAD_CONTROL(CheckBox, CheckByInterpretation);
    RAD_CONTROL(CheckBox, CheckByExam);
    RAD_CONTROL(CheckBox, mnuGrouping);
    RAD_CONTROL(CheckBox, mnuHospNum);
    RAD_CONTROL(CheckBox, mnuResidentDoctor);
    RAD_CONTROL(CheckBox, mnuAccession);
    RAD_CONTROL(CommandButton, cmdOKSettings);

    // Window variables the list reads.
    bool blnQryOngoing = false;
    QString strSelectAll = QStringLiteral("C");
    bool regEnableEmailColorCoding = false, regEnableWithImageColorCoding = false;
    long strcolor = 12648447, strImagecolor = 12648447;
    bool SearchByExam = false;
    worklist::ColumnSwitches Columns{};

    // Fills the list from the filters (F5, "Search (F5)", Today, Yesterday,
    // opening with auto-search, and after a result-entry save).
    void Search();
    // Applies the stored preferences to the window.
    void regSettings();
    void cmdSelectPatient_Click();
    void cmdESend_Click();
    void mnuPrintGrid_Click();
    // One tick of the ward-request poll.
    void Timer1_Timer();

    // The filters as the window holds them now.
    worklist::WorklistFilter CurrentFilter();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_KeyPress(int &KeyAscii) override;
    void Form_Unload(int &Cancel) override;

private:
    void designSearchFields();
    void designFilters();
    void designCommands();
    void designSettingsPanel();
    void wireEvents();

    void fillGrid(const platform::Recordset &rs);
    void ColourStatusRows();
    void sortList();
    // The selected row's request (accession and section), empty for none.
    std::pair<QString, QString> selectedRequest();
    void selectRequest(const std::pair<QString, QString> &request);
    void ShowStatusFilterCaption();
    void applyAllExams();
    void LoadDepartmentCheckBoxes();
    void InitWorklistGrid();
    void ShowColumnSettings();
    void applyColorScheme();
    void setToday(int daysBack);
    void LookUpRadiologist();
    void LookUpCoRadiologist();
    void lookUpResident();
    void pickColour(platform::Label &sample);
    void showSettings();
    void cmdOKSettings_Click();
    void cmdCancel_Click();
    void grdRequest_MouseUp();
    void grdRequest_DblClick();
    void Timer2_Timer();
    void cmdResultEntryPR_Click();
    worklist::SelectedRow selectedRow();
};
