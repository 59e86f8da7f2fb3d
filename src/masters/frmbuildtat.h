#pragma once
// "Build File - Radiology Turn Around Time": the hours and minutes in which
// each exam's result of the current section should be ready, for
// uncomplicated and complicated cases. An exam is found through the code
// search (Enter in the code box or "..."), its stored targets shown, changed
// and saved. The main window's "Build Radiology Turn Around Time" opens it:
//
//   frmBuildTAT::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

#include <QString>

class frmBuildTAT : public platform::Form {
    RAD_FORM(frmBuildTAT)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, lblBanner);
    RAD_CONTROL(Label, lblExamID);
    RAD_CONTROL(TextBox, txtExamID);
    RAD_CONTROL(CommandButton, cmdSearchExam);
    RAD_CONTROL(Label, lblExam);
    RAD_CONTROL(TextBox, txtExam);
    RAD_CONTROL(Frame, fraTargets); // "Result Availabilty"
    RAD_CONTROL(Label, lblHours);
    RAD_CONTROL(Label, lblMinutes);
    RAD_CONTROL(Label, lblUncomplicated);
    RAD_CONTROL(Label, lblComplicated);
    RAD_CONTROL(TextBox, txtOutHours);
    RAD_CONTROL(TextBox, txtOutMinutes);
    RAD_CONTROL(TextBox, txtInHours);
    RAD_CONTROL(TextBox, txtInMinutes);
    RAD_CONTROL(CheckBox, chkStatus);
    RAD_CONTROL(CommandButton, cmdSave);

    // The key when its character (upper-cased) is among `ValidateString`
    // (Backspace too when `Editable`), else 0, which drops it.
    static int ValiText(int KeyIn, const QString &ValidateString, bool Editable);
    // Finds an exam of the current section and shows its stored targets.
    void SearchExam(const QString &Criteria);

    void cmdSearchExam_Click();
    void cmdSave_Click();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;

private:
    void showTargets();
    // The exam picked last through the search; it outlives saves and
    // searches that pick nothing.
    QString pickedCode_, pickedName_;
};
