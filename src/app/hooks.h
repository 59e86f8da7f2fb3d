#pragma once
// Hands the windows and services that other parts of the program reach
// through hooks to those parts, once, before the main window loads.

namespace app {
void InstallProgramHooks();
// Result entry's fingerprint and password checks, help window and the main
// window's poll (part of InstallProgramHooks).
void InstallResultEntryServices();
} // namespace app
