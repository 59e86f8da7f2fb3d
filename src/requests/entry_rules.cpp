#include "requests/entry_rules.h"

#include "common/messages.h"

namespace requests {

EntryRules InPatientEntryRules()
{
    common::NotBuiltYet("The in-patient entry rules");
}

EntryRules OutPatientEntryRules()
{
    common::NotBuiltYet("The out-patient entry rules");
}

} // namespace requests
