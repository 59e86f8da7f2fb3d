#include "charges/markup_settings.h"

#include "common/messages.h"

namespace charges {

std::optional<MarkUpSettings> ReadMarkUpSettings(const QString &)
{
    common::NotBuiltYet("Reading the mark-up settings");
}

void ApplySectionSwitches(const MarkUpSettings &)
{
    common::NotBuiltYet("The section's mark-up switches");
}

BoxEnabling EnabledBoxes(const MarkUpSettings &)
{
    common::NotBuiltYet("The mark-up boxes");
}

const MarkUpSettings *MarkUpSettingsCache::For(const QString &section)
{
    auto it = sections_.find(section);
    if (it == sections_.end()) it = sections_.emplace(section, ReadMarkUpSettings(section)).first;
    return it->second ? &*it->second : nullptr;
}

std::optional<MarkUpOption> ReadMarkUpOption(const QString &)
{
    common::NotBuiltYet("Reading the mark-up option");
}

} // namespace charges
