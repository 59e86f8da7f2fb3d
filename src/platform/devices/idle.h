#pragma once
// The workstation's idle time: how long since the last keyboard or mouse
// input, for the idle lock.

#include <cstdint>

namespace platform {

// Milliseconds since start-up, wrapping at 2^32 like the 32-bit tick count.
std::uint32_t TickCount();
// now - lastInput in 32-bit arithmetic: right across the wrap.
constexpr std::uint32_t IdleElapsed(std::uint32_t now, std::uint32_t lastInput)
{
    return now - lastInput;
}
// Tick of the last keyboard or mouse input: the desktop's (X11 screen-saver
// extension) where available, else the program's own, which an application
// event filter records once InstallInputTracker has run.
std::uint32_t LastInputTick();
std::uint32_t IdleMilliseconds();
// Idempotent; needs the application object.
void InstallInputTracker();
// Whether the desktop's idle time is available (else the program's own).
bool DesktopIdleAvailable();

} // namespace platform
