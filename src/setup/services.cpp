/*
 * Keeps one process-wide set of window openers, built on first use with every entry showing the
 * not-available message, and hands it out by reference so that callers can replace single entries.
 */
#include "setup/services.h"

#include "common/messages.h"

namespace setup {

namespace {
SetupServices defaults()
{
    SetupServices s;
    const auto notAvailable = [] { common::NotAvailable(); };
    s.showSetup = notAvailable;
    s.showSectionMaster = notAvailable;
    s.showProgramSettings = notAvailable;
    s.showFingerprintRegistration = notAvailable;
    s.showResultCancellation = notAvailable;
    return s;
}
} // namespace

SetupServices &Services()
{
    static SetupServices services = defaults();
    return services;
}

void ResetServices()
{
    // Assigns into the existing object, so references taken from Services() earlier stay valid and
    // see the defaults.
    Services() = defaults();
}

} // namespace setup
