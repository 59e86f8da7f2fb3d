#pragma once
// "Result Entry Build File": reference rows of nuclear-medicine exams (a
// minimum and a maximum, a normal-value text, units, a gender and a guide).
// A nuclear exam is picked through the code search; Add adds a row for it
// and lists the exam's rows. Rows are only added, never changed.

#include "platform/forms/forms.h"

#include <QString>

class frmNucBuildResult : public platform::Form {
    RAD_FORM(frmNucBuildResult)
public:
    RAD_CONTROL(TextBox, txtExamName);
    RAD_CONTROL(CommandButton, cmdSearchExam);
    RAD_CONTROL(TextBox, txtExamID);
    RAD_CONTROL(TextBox, txtMinValue);
    RAD_CONTROL(TextBox, txtMaxValue);
    RAD_CONTROL(TextBox, txtNormalValue);
    RAD_CONTROL(TextBox, txtUnits);
    RAD_CONTROL(TextBox, txtGuide);
    RAD_CONTROL(OptionButton, Option1);
    RAD_CONTROL(OptionButton, Option2);
    RAD_CONTROL(CommandButton, cmdAdd);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(FlexGrid, MSHFlexGrid1);

    void LoadReferences(const QString &examCode);

protected:
    void Design() override;

private:
    void cmdSearchExam_Click();
    void cmdAdd_Click();
};

namespace templates {
// A minimum or maximum box holds a number or nothing: a text that does not
// read as a whole decimal number is emptied.
bool KeepsAsReferenceNumber(const QString &text);
} // namespace templates
