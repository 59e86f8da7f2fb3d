#pragma once
// Commands of the main window that this release does not offer: they
// answer "This command is not available yet."

#include "common/messages.h"

namespace app {

// The shared procedures' "not available yet" message, under the names the
// main window's commands have always used.
using common::NotAvailable;
using common::NotAvailableText;

} // namespace app
