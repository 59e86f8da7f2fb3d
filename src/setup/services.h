#pragma once
// What the set-up windows open outside their own files, as function objects:
// a window of another folder answers "This command is not available yet."
// until the program installs it at start-up. A test swaps
// what it needs; ResetServices puts the defaults back.

#include <functional>

namespace setup {

struct SetupServices {
    // The set-up window (section set-up, workstation and feature settings),
    // modal; the rights windows' F2.
    std::function<void()> showSetup;
    // The section master window, modal; the set-up window's "add revenue".
    std::function<void()> showSectionMaster;
    // The program access settings window, modal; the rights windows' F12.
    std::function<void()> showProgramSettings;
    // The fingerprint registration window, modal; the rights windows' F3.
    std::function<void()> showFingerprintRegistration;
    // The verified-result cancellation window, modal; the set-up window's
    // result cancellation button.
    std::function<void()> showResultCancellation;
};

SetupServices &Services();
void ResetServices();

} // namespace setup
