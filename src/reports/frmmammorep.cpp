#include "reports/frmmammorep.h"

#include "platform/forms/layout.h"

#include "reports/radmenu_commands.h"
#include <QFontMetrics>

using namespace platform;

namespace reports {

namespace {
// The caption broken at blanks into lines that each fit the button, as a
// graphical button wraps its caption.
QString wrappedCaption(const CommandButton &button, const QString &caption)
{
    const QFontMetrics metrics(button.font());
    const int room = button.width() - 12;
    QStringList lines;
    for (const QString &word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = lines.isEmpty() ? word : lines.last() + QLatin1Char(' ') + word;
        if (!lines.isEmpty() && metrics.horizontalAdvance(StripAccessKey(longer)) <= room)
            lines.last() = longer;
        else
            lines << word;
    }
    return lines.join(QLatin1Char('\n'));
}
} // namespace

CommandButton *frmMammoRep::Button(const QString &control)
{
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
        CommandButton *button = Button(QLatin1String(command.control));
        Place({{button, nullptr, command.left, command.top, command.width, command.height, command.caption}});
        button->SetFontName(QStringLiteral("Arial"));
        button->SetFontBold(true);
        button->SetCaption(wrappedCaption(*button, QLatin1String(command.caption)));
        button->Click = [&command] { RunRadMenuCommand(command); };
    }
}

} // namespace reports
