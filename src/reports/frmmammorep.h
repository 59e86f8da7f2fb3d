#pragma once
// "  Radiologic Reports": a small menu of seven statistical and census
// reports, modeless beside the main window. Each button chooses a report
// and shows the launcher that asks for its dates (radmenu_commands.h); the
// menu stays open behind it.

#include "platform/forms/forms.h"

namespace reports {

class frmMammoRep : public platform::Form {
    RAD_FORM(frmMammoRep)
public:
    RAD_CONTROL(CommandButton, cmdZORPDailySummary);
    RAD_CONTROL(CommandButton, cmdPCensus);
    RAD_CONTROL(CommandButton, Command15);
    RAD_CONTROL(CommandButton, Command16);
    RAD_CONTROL(CommandButton, Command14);
    RAD_CONTROL(CommandButton, Command18);
    RAD_CONTROL(CommandButton, Command17);

    // The button of a command by its control's name.
    platform::CommandButton *Button(const QString &control);

protected:
    void Design() override;
};

} // namespace reports
