#include "common/messages.h"

#include <stdexcept>
#include <string>

namespace common {

void NotAvailable()
{
    platform::MsgBox(NotAvailableText, platform::vbInformation, ProgramTitle);
}

void NotBuiltYet(const char *what)
{
    throw std::logic_error(std::string(what) + " is not built yet.");
}

} // namespace common
