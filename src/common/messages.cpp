/*
 * Shows the fixed "not available" text under the program's title.
 */
#include "common/messages.h"

namespace common {

void NotAvailable()
{
    platform::MsgBox(NotAvailableText, platform::vbInformation, ProgramTitle);
}

} // namespace common
