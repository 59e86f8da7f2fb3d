#pragma once
// The assessment status window: the cash assessment lines of a section for
// a patient name, today's or of every date, each line unpaid (its date),
// paid (its official receipt), revoked (in red), cancelled or expired; the
// charge slip of a listed assessment printed again, an assessment without a
// receipt revoked, and the day's list printed. Opened modal by the main
// window's "Assessment Status"; it takes and returns nothing.
//
//   frmAssessStatus::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"

#include <QString>

class frmAssessStatus : public platform::Form {
    RAD_FORM(frmAssessStatus)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Image, imgImage1);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, Frame1);
    // The user's sections, 1 to 11, hidden until filled.
    platform::CtlArray<platform::OptionButton> optDepartment{this, "optDepartment"};
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(TextBox, txtLastname);
    RAD_CONTROL(CheckBox, chkShowPrevious);
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(Label, lblLabel);
    RAD_CONTROL(CommandButton, cmdReprint);
    RAD_CONTROL(CommandButton, cmdRevoke);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(Menu, mnuReport);
    RAD_CONTROL(Menu, MnuPrintList);

    // The list's columns, as the status list gives them.
    enum Column {
        colTransNum = 1,
        colPatientName = 2,
        colCode = 3,
        colDescription = 4,
        colAssessNum = 5,
        colAmount = 6,
        colStatus = 7,
        colRevenueID = 8,
        colTransDate = 9,
        colIdNum = 10,
        colORNumber = 11,
        colBlank = 12,
    };

    // True when the assessment has a line and its first line, in the order
    // of the lines' status, carries no official receipt.
    bool CanRevokeAssessment(const QString &assessmentNumber);
    // The list for the search text, of today unless "Show Previous
    // Assessments" is ticked.
    void LoadAssessmentStatus();
    // Revoked lines in red.
    void ColorAssessmentRows();

protected:
    void Design() override;
    void Form_Load() override;

private:
    void wireEvents();
    void optDepartment_Click(int Index);
    void txtLastname_KeyPress(int &KeyAscii);
    void chkShowPrevious_Click();
    void grdTable_MouseUp();
    void cmdReprint_Click();
    void cmdRevoke_Click();
    void MnuPrintList_Click();
    void cmdClose_Click();
    void setColumnWidths();
    // The current row's cell, "" when no listed line is current.
    QString currentCell(int col);
    bool listed_ = false;
};
