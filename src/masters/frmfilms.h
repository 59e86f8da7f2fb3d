#pragma once
// "Films Entry": the films an exam line of a charging window uses, one count
// per film of the section's film master (at most seven). The opener sets
// Film1 to Film7, shows the dialog modal and takes the counts back however
// it closes: Cancel hands back what was typed too.

#include "platform/forms/forms.h"

#include <array>

class frmFilms : public platform::Form {
    RAD_FORM(frmFilms)
public:
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(TextBox, txtEntry);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);

    // The counts of grid rows 1 to 8, in row order (the section's first film
    // is Film1 whatever its code).
    std::array<int, 8> Film{};

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void cmdSave_Click();
    void cmdClose_Click();
    // Takes the grid's counts into Film; false (after saying which row) when
    // a cell holds a number no count can hold.
    bool takeCounts();
    bool loadFailed_ = false;
};

namespace masters {
// Puts the films entry dialog behind the request windows' films command.
void InstallFilmsDialog();
} // namespace masters
