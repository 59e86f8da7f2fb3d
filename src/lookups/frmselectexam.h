#pragma once
// Lists the exams requested together with one request (one charge slip) in
// the current section; the user ticks some or all and gets their request
// numbers back joined by "|".

#include "lookups/picklist.h"

#include <QString>

class frmSelectExam : public lookups::PickList {
    RAD_PICK_LIST(frmSelectExam)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, txtTransdate);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(FlexGrid, grdExams);
    RAD_CONTROL(CheckBox, chkAll);
    RAD_CONTROL(CommandButton, cmdSelect);

    QString RequestNum;
    QString TransDate;      // shown in the Transdate box
    QString RequestNumbers; // empty until Select

    static constexpr int ColRequest = 1, ColFlag = 5;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void listed(bool found) override;

private:
    void setTick(int row, bool on);
    void grdExams_Click();
    void chkAll_Click();
};
