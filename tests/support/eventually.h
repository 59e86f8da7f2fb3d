#pragma once
// Waiting in a test for what another thread, process or server does: the
// condition is looked at again and again until it holds. A test of a race
// decides the race itself: it waits for the event it depends on, never for
// a time, so the only bound is a guard against a hang, far past what a
// loaded machine takes (a wait that ends there is a fault, not a slow run).
//
//   ASSERT_TRUE(testwait::Eventually([&] { return child.done(); }));

#include <chrono>
#include <functional>
#include <thread>

namespace testwait {

// How long a wait for an event goes on before it gives up, so that a test
// that would hang fails instead, naming what never came.
inline constexpr std::chrono::milliseconds HangGuard{std::chrono::minutes(2)};
inline constexpr int HangGuardMs = int(HangGuard.count());

// True once `condition` holds; false when it still did not at the guard.
// Looks every few milliseconds, running no events (ui::WaitFor runs the
// program's events meanwhile).
inline bool Eventually(const std::function<bool()> &condition)
{
    const auto until = std::chrono::steady_clock::now() + HangGuard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return true;
}

} // namespace testwait
