#pragma once
// The user-log viewer: the log-ins of the program's users with what each
// did (or the communication module's log), searched by user as the user
// types, over two dates and a section; one row's details, the list sorted by
// a header click, and the log printed. Opened modal by the main window's
// "User Logs"; takes and returns nothing. A section button makes its
// section current for the whole program.
//
//   frmUserLogs::Default().Show(platform::vbModal);

#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"

class frmUserLogs : public platform::Form {
    RAD_FORM(frmUserLogs)
public:
    RAD_CONTROL(Frame, fraSearch);
    RAD_CONTROL(Label, lblSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(Label, lblDateRange);
    RAD_CONTROL(MaskedEdit, txtStartDate);
    RAD_CONTROL(Label, lblTo);
    RAD_CONTROL(MaskedEdit, txtEndDate);
    // Sections 1 to 10 of the user's list (unified sections only); element
    // 0 is never shown.
    platform::CtlArray<platform::OptionButton> optDepartment{this, "optDepartment"};
    RAD_CONTROL(OptionButton, optAllDept);
    RAD_CONTROL(OptionButton, optCommu);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(FlexGrid, gridLog);
    RAD_CONTROL(Frame, fraDetails);
    RAD_CONTROL(Label, lblUserid);
    RAD_CONTROL(TextBox, txtUserid);
    RAD_CONTROL(Label, lblName);
    RAD_CONTROL(TextBox, txtName);
    RAD_CONTROL(Label, lblLogin);
    RAD_CONTROL(TextBox, txtLogin);
    RAD_CONTROL(Label, lblLogout);
    RAD_CONTROL(TextBox, txtLogout);
    RAD_CONTROL(Label, lblActivities);
    RAD_CONTROL(TextBox, txtActivities);
    RAD_CONTROL(CommandButton, cmdClear);
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdClose);
    // The print panel, hidden at every opening.
    RAD_CONTROL(Frame, frPrint);
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, lblPrintTitle);
    RAD_CONTROL(OptionButton, optSelect);
    RAD_CONTROL(OptionButton, optAll);
    RAD_CONTROL(OptionButton, optUser);
    RAD_CONTROL(CommandButton, cmdPrint1);
    RAD_CONTROL(CommandButton, cmdCancel);

    // Lists the log for the search box, the dates and the department.
    void Search_Log();
    // Empties the five detail boxes.
    void Clear_Fields();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void wireEvents();
    void optDepartment_Click(int Index);
    void txtSearch_KeyPress(int &KeyAscii);
    void showRowDetails();
    void Load_Details();
    void cmdPrint1_Click();
    void setColumnWidths();
    // The department the search sends: the communication log, every
    // section, or the current one.
    QString department();
    bool listed_ = false;
};
