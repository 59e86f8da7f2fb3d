#pragma once
// Hands the windows and services that other parts of the program reach
// through hooks to those parts, once, before the main window loads.

namespace app {
void InstallProgramHooks();
// Result entry's fingerprint and password checks, help window and the main
// window's poll (part of InstallProgramHooks).
void InstallResultEntryServices();
// The set-up window, modal: the main window's "Radiology Setup" and its
// start-up for a section without a set-up row.
void ShowSetupWindow();
} // namespace app
