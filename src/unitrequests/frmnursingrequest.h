#pragma once
// The ward-request list: the exam requests the nursing stations sent to a
// section and that wait to be charged, one requested item per row, coloured
// by STAT, printed and confined status. A request picked in the list is shown
// in the detail panel; every command acts on the panel's request (a reload
// or a sort moves the grid's rows, not the panel's): Process hands it into
// the in-patient or out-patient request window, Print Requestform prints its
// form, Cancel Request revokes it, and Recognize Credit Memo takes a ward's
// credit memo ("00") as charged.

#include "unitrequests/nursing_rules.h"

#include "platform/forms/forms.h"

namespace platform {
class DbError;
}

class frmNursingRequest : public platform::Form {
    RAD_FORM(frmNursingRequest)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, fraOptions);
    RAD_CONTROL_ARRAY(OptionButton, optDepartment);
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(Label, Label13);
    RAD_CONTROL(TextBox, txtName);
    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(CommandButton, cmdFind);
    RAD_CONTROL(FlexGrid, grdRequest);
    RAD_CONTROL(CommandButton, cmdStop);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(Label, Label8);
    RAD_CONTROL(Label, lblStat);
    RAD_CONTROL(Label, Label10);
    RAD_CONTROL(Label, lblPrinted);
    RAD_CONTROL(Label, Label5);
    RAD_CONTROL(Label, lblConfined);

    // The detail panel.
    RAD_CONTROL(Frame, frmICD);
    RAD_CONTROL_ARRAY(Label, lblCaption);
    RAD_CONTROL(Label, lblPatientName);
    RAD_CONTROL(Label, lblAdmNo);
    RAD_CONTROL(Label, lblERNum);
    RAD_CONTROL(Label, lblHospnum);
    RAD_CONTROL(Label, lblRoom);
    RAD_CONTROL(Label, lblProcedure);
    RAD_CONTROL(Label, lblRemarks);
    RAD_CONTROL(TextBox, txtRequestDate);
    RAD_CONTROL(TextBox, txtBdate);
    RAD_CONTROL(Label, lblAge);
    RAD_CONTROL(Label, lblGender);
    RAD_CONTROL(Label, lblFileNum);
    RAD_CONTROL(Label, lblRequestNum);
    RAD_CONTROL(Label, lblItemID);
    RAD_CONTROL(Label, lblReasonRequest);
    RAD_CONTROL(Label, lblChiefComplaint);
    RAD_CONTROL(Label, lblBriefHistory);
    RAD_CONTROL(TextBox, txtPxClassification);

    RAD_CONTROL(Frame, fraCommands);
    RAD_CONTROL(CommandButton, cmdCancelRequest);
    RAD_CONTROL(CommandButton, cmdPrintPending);
    RAD_CONTROL(CommandButton, cmdAccept);
    RAD_CONTROL(CommandButton, cmdProcess);
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdClose);

    // The message that a request without a reason cannot be processed.
    RAD_CONTROL(Frame, fraMsg);
    RAD_CONTROL(Label, lblMsg);
    RAD_CONTROL(CommandButton, cmdOK);

    // Colours the list's rows.
    void ChangeColorPrintedStatus();
    // A wheel turn forwarded by a hook, in screen pixels.
    void MouseWheel(long MouseKeys, long Rotation, long Xpos, long Ypos);

    void cmdFind_Click();
    void optDepartment_Click(int Index);
    void grdRequest_Click();
    void grdRequest_DblClick();
    void cmdProcess_Click() { grdRequest_DblClick(); }
    void cmdPrint_Click();
    void cmdPrintPending_Click();
    void cmdCancelRequest_Click();
    void cmdAccept_Click();
    void cmdOK_Click();
    void cmdClose_Click();

    // The request the panel shows (empty when none).
    const unitrequests::WardListRow &PanelRow() const { return panelRow_; }

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_Unload(int &Cancel) override;

private:
    void designPanel();
    void designCommands();
    void LoadPendingRequests();
    void SortRequestList(int column);
    void grdRequest_KeyUp(int KeyCode);
    // Fills the panel from a row; the selection's look-ups follow with
    // `lookUps`.
    void showInPanel(const unitrequests::WardListRow &row, bool withErNumber);
    void clearPanel();
    void selectionLookUps(const unitrequests::WardListRow &row);
    void processInPatient(requests::WardRow handOver);
    void processOutPatient(requests::WardRow handOver);
    void PrintNurseRequestForm(const QString &requestNum);
    // The list window goes before the request window shows.
    void closeForHandOver();
    // Reads where the panel's request stands now; one no longer pending is
    // refused with its message, the panel cleared and the list loaded again.
    // `byItem`: the row's own item of the request, else any of its items.
    bool stillPending(const unitrequests::WardListRow &row, bool byItem,
                      unitrequests::WardCommand command = unitrequests::WardCommand::ProcessOrPrint);
    void refuseNotPending(unitrequests::WardRequestState state,
                          unitrequests::WardCommand command = unitrequests::WardCommand::ProcessOrPrint);
    // A cancellation or recognition the server refused, or whose commit's
    // answer was lost, told; `command` disabled when its end is not known.
    void refuseUnsaved(const platform::DbError &e, platform::CommandButton &command);

    unitrequests::WardListRow panelRow_;
};
