#pragma once
// Hands the windows and services that other parts of the program reach
// through hooks to those parts, once, before the main window loads.

namespace app {
void InstallProgramHooks();
} // namespace app
