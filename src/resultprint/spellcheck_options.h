#pragma once
// "Spell Check Options": the dictionary's upkeep. Update Dictionary adds the
// new words of a word file (by default dictionaries\wlupdate.txt); Re-Create
// Dictionary, behind "Admin Settings", replaces the dictionary by
// dictionaries\wl.txt. The work is resultprint/dictionary.h's.

#include "platform/forms/forms.h"

class frmSpellCheckOptions : public platform::Form {
    RAD_FORM(frmSpellCheckOptions)
public:
    RAD_CONTROL(CommandButton, cmdUpdateDictionary);
    RAD_CONTROL(CommandButton, cmdSelectFile);
    RAD_CONTROL(CheckBox, chkStop);
    RAD_CONTROL(Label, lblFile);
    RAD_CONTROL(CommandButton, cmdAdmin);
    RAD_CONTROL(Frame, fraOptions);
    RAD_CONTROL(CommandButton, cmdCreateDictionary);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(Label, lblStatus);

protected:
    void Design() override;
    void Form_Load() override;

private:
    void cmdAdmin_Click();
    void cmdSelectFile_Click();
    void cmdCreateDictionary_Click();
    void cmdUpdateDictionary_Click();

    QString chosenFile_; // the open dialog's file name, kept across choices
};
