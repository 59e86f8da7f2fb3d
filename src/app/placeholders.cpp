#include "app/placeholders.h"

#include "common/messages.h"

namespace app {

void NotAvailable()
{
    platform::MsgBox(NotAvailableText, platform::vbInformation, common::ProgramTitle);
}

void ShowSetupWindow()
{
    NotAvailable();
}

} // namespace app
