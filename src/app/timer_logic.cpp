/*
 * Works out what each timer tick should show or do, leaving the windows to apply it. The caller
 * keeps the state between ticks, an IdleState, a step or the button's present colour, and passes
 * it in again. ReadIdle supplies the two tick counts that IdleCount compares, from the desktop or
 * from a source set in its place.
 */
#include "app/timer_logic.h"

#include "platform/devices/idle.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "platform/vb/vb.h"

#include <array>
#include <cmath>

namespace app {

namespace {
std::function<IdleSample()> &idleSource()
{
    // One source for the whole program; while it is empty, ReadIdle asks the desktop.
    static std::function<IdleSample()> source;
    return source;
}
} // namespace

IdleSample ReadIdle()
{
    if (idleSource()) return idleSource()();
    // The last input first: read the other way round, an input between the
    // two reads would look like a tick from the future.
    IdleSample sample;
    sample.lastInput = platform::LastInputTick();
    sample.now = platform::TickCount();
    return sample;
}

void SetIdleSource(std::function<IdleSample()> source)
{
    idleSource() = std::move(source);
}

IdleTick IdleCount(std::uint32_t now, std::uint32_t lastInput, const QString &limitText, IdleState &state)
{
    IdleTick tick;
    // The exact text "0" leaves before the state is touched. "00" goes on to count and show a
    // caption, but its limit of 0 does not lock.
    if (limitText == QLatin1String("0")) return tick;
    tick.counting = true;
    const std::uint32_t idleMs = platform::IdleElapsed(now, lastInput);
    // With limit "5" the lock is due at 300 shown seconds: 299,600 ms rounds to 300 and locks, and
    // 300,600 ms finds it locked already. After input the idle time drops to, say, 400 ms, which
    // opens a new period. The comparison must come before lastIdleMs is overwritten.
    if (idleMs < state.lastIdleMs) state.locked = false;
    state.lastIdleMs = idleMs;
    const double shown = std::round(idleMs / 1000.0);
    tick.caption = platform::vb::Format(QVariant(shown), QStringLiteral("#,##0"));
    const double limit = platform::vb::Val(limitText) * 60;
    if (limit <= 0 || state.locked) return tick;
    if (shown >= limit) {
        tick.lock = true;
        state.locked = true;
    }
    return tick;
}

long PendingLightColour(long current)
{
    return current == 0xE0E0E0 ? 0xFFFFFF : 0xE0E0E0;
}

long PrintRequestLightColour(int &step)
{
    // Advances before choosing: from step 0 it goes to 1 and gives white, then 2 gives grey. The
    // caller's step thus matches the colour now showing.
    step = (step + 1) % 4;
    return step % 2 == 0 ? 0xE0E0E0 : 0xFFFFFF;
}

long AppointmentLightColour(long current)
{
    static constexpr std::array<long, 4> cycle = {0x0080FF, 0x80C0FF, 0xC0C0FF, 0x8080FF};
    // The button rests at the top bar's notice colour; without a way into
    // the cycle it would never blink.
    if (current == 0xEEEEEE) return cycle[0];
    for (std::size_t i = 0; i < cycle.size(); ++i)
        if (cycle[i] == current) return cycle[(i + 1) % cycle.size()];
    return current;
}

long HolidayFadeColour(int &step)
{
    static constexpr std::array<long, 12> fade = {0x404040, 0x808080, 0xC0C0C0, 0xE0E0E0, 0xFFFFFF, 0xFFFFFF,
                                                  0xFFFFFF, 0xFFFFFF, 0xE0E0E0, 0xC0C0C0, 0x808080, 0x404040};
    // Guards the table index against a step from outside 0 to 11. Unlike the print light, the
    // colour is taken before the step advances, so step 0 shows the first, dark entry.
    if (step < 0 || step > 11) step = 0;
    const long colour = fade[static_cast<std::size_t>(step)];
    step = (step + 1) % 12;
    return colour;
}

PendingReply ReadPendingReply(bool hasRow, const QString &totalPending, bool menuEnabled)
{
    if (!hasRow) return PendingReply::NoRow;
    // A disabled menu entry outweighs the count: "3" gives NotPending while it is disabled. An
    // empty count with the entry enabled gives Pending.
    if (totalPending != QLatin1String("0") && menuEnabled) return PendingReply::Pending;
    return PendingReply::NotPending;
}

QString PollingErrorText(const QString &description)
{
    return QStringLiteral("error loading  OPD requests. ") + description;
}

QString NoticeSwitchSetting()
{
    // Without a stored entry the answer is "0", which keeps the characters silent. Despite the
    // DISABLE in the section name, "1" turns speech on.
    return platform::GetSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("DISABLENOTICEMERLINBONZI"),
                                QStringLiteral("ISENABLED"), QStringLiteral("0"));
}

bool NoticesSpeak(const QString &isEnabled)
{
    return isEnabled == QLatin1String("1");
}

} // namespace app
