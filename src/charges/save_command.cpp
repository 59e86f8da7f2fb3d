#include "charges/save_command.h"

#include "common/messages.h"

namespace charges {

CommandOutcome RunSaveCommand(const RequestSnapshot &, CommandKind, SavePorts &)
{
    common::NotAvailable();
    return {};
}

} // namespace charges
