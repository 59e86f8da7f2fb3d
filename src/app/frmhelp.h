#pragma once
// The shortcut-key help window, and two small windows kept beside it that
// no command of the program opens: the one-second picture and the e-mail
// address window.

#include "platform/forms/forms.h"

#include <QString>

// Shortcut keys of the main screen and of result entry, one tab each.
class frmHelp : public platform::Form {
    RAD_FORM(frmHelp)
public:
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(TabControl, SSTab1);
    RAD_CONTROL_ARRAY(Frame, Frame1);
    // Per tab: key, "=", function, row by row.
    RAD_CONTROL_ARRAY(Label, lblMain);
    RAD_CONTROL_ARRAY(Label, lblResult);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
};

// A borderless picture shown for one second.
class frmShow : public platform::Form {
    RAD_FORM(frmShow)
public:
    RAD_CONTROL(Image, imgPicture);
    RAD_CONTROL(Timer, Timer1);
    void Timer1_Timer();

protected:
    void Design() override;
    void Form_Load() override;
};

// E-mail addresses: the addresses cannot hold the separators of a list.
class frmEMAIL : public platform::Form {
    RAD_FORM(frmEMAIL)
public:
    RAD_CONTROL_ARRAY(Label, lblEmail);
    RAD_CONTROL_ARRAY(TextBox, txtEmailAdd);
    RAD_CONTROL(Label, lblChargeSlip);
    RAD_CONTROL(TextBox, txtEmailChargeSlip);
    RAD_CONTROL(CommandButton, cmdOK);
    RAD_CONTROL(CommandButton, cmdCancel);
    void txtEmailAdd_KeyPress(int Index, int &KeyAscii);

protected:
    void Design() override;

private:
    void CloseForm();
};
