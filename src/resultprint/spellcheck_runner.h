#pragma once
// "KESTRA Spell Check": the stand-alone spell-check runner over its own text
// box. No command opens it; it is the walk of resultprint/spell_walk.h with
// its found/not-found label, and it unloads itself when the walk ends.

#include "platform/forms/forms.h"

class frmSpellCheck : public platform::Form {
    RAD_FORM(frmSpellCheck)
public:
    RAD_CONTROL(RichTextBox, txtText);
    RAD_CONTROL(CommandButton, cmdSpellCheck);
    RAD_CONTROL(CommandButton, cmdOptions);
    RAD_CONTROL(Frame, fraChecking);
    RAD_CONTROL(Label, Label4);
    RAD_CONTROL(TextBox, txtCheckWord);
    RAD_CONTROL(Label, lblFound);
    RAD_CONTROL(CheckBox, chkStop);
    RAD_CONTROL(Frame, fraDone);
    RAD_CONTROL(Label, lblDone);
    RAD_CONTROL(Timer, tmrStartSpell);

    void CheckSpelling();

protected:
    void Design() override;
};
