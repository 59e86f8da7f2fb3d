#include "charges/save_checks.h"

#include "common/messages.h"

namespace charges {

std::optional<Refusal> CheckBeforeSave(const RequestSnapshot &, CommandKind)
{
    common::NotBuiltYet("The checks before a save");
}

} // namespace charges
