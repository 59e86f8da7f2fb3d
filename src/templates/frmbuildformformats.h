#pragma once
// "BUILD FILE: Result Form Formats": gives an exam of the current section a
// result form format (the exam's form type, by which the worklist opens its
// results in the formatted result-entry window), and keeps the section's
// list of formats (a panel over the window: browse, add and edit a format).
// Shown modal by the main window's "Form Formats"; it takes the section
// from the current-section state and returns nothing.

#include "platform/forms/forms.h"

#include <QString>

class frmBuildFormFormats : public platform::Form {
    RAD_FORM(frmBuildFormFormats)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(TextBox, txtExamID);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(TextBox, txtExam);
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(TextBox, txtFormatID);
    RAD_CONTROL(CommandButton, cmdFormat);
    RAD_CONTROL(TextBox, txtFormat);
    RAD_CONTROL(CommandButton, cmdView);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);
    // The format panel.
    RAD_CONTROL(Frame, fmeAdd);
    RAD_CONTROL(FlexGrid, grdExam);
    RAD_CONTROL(Frame, fraAddFormat);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, txtNewFormatID);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(TextBox, txtNewFormat);
    RAD_CONTROL(CheckBox, chkActive);
    RAD_CONTROL(CommandButton, cmdAdd);
    RAD_CONTROL(CommandButton, cmdSave2);
    RAD_CONTROL(CommandButton, cmdUpdate);
    RAD_CONTROL(CommandButton, cmdCancel);

    // The exam the last successful search found; kept for the whole run.
    QString FoundExamCode;
    QString FoundExamName;

    void LoadFormatList();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;
    void Form_KeyDown(int &KeyCode, int Shift) override;

private:
    void FindExam(const QString &text);
    void SearchExam(bool fromEnter);
    void PickFormat();
    void cmdSave_Click();
    void ShowBrowseMode();
    void cmdAdd_Click();
    void grdExam_Click();
    void cmdSave2_Click();
    void cmdUpdate_Click();
    void InitFormatGrid();
    void ClearFormatEntry();
};
