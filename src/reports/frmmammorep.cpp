/*
 * Builds a menu window from the RadMenuCommands table, which gives each button its place, caption
 * and action.
 */
#include "reports/frmmammorep.h"

#include "platform/forms/layout.h"
#include "reports/radmenu_commands.h"

using namespace platform;

namespace reports {

CommandButton *frmMammoRep::Button(const QString &control)
{
    // Compares control names exactly and returns null when none of the seven matches.
    for (CommandButton *b : {cmdZORPDailySummary.get(), cmdPCensus.get(), Command15.get(), Command16.get(),
                             Command14.get(), Command18.get(), Command17.get()})
        if (b->Name() == control) return b;
    return nullptr;
}

void frmMammoRep::Design()
{
    FixedDialog(*this, QStringLiteral("  Radiologic Reports"), 5175, 3450);
    SetBackColor(vbWindowBackground);
    for (const RadMenuCommand &command : RadMenuCommands()) {
        // Each table entry must name one of Button's controls, since the result is used straight
        // away.
        CommandButton *button = Button(QLatin1String(command.control));
        Place({{button, nullptr, command.left, command.top, command.width, command.height, command.caption}});
        button->SetFontName(QStringLiteral("Arial"));
        button->SetFontBold(true);
        // The handler keeps a reference to the table entry, so the table must outlive this window.
        button->Click = [&command] { RunRadMenuCommand(command); };
    }
}

} // namespace reports
