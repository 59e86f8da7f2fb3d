#pragma once
// The arithmetic of the main window's timers, apart from the window so that
// each rule can be checked on its own: the idle count, the blinking lights
// and the holiday fade.

#include <QString>

#include <cstdint>
#include <functional>

namespace app {

// --- Idle lock ----------------------------------------------------------------
struct IdleTick {
    bool counting = false; // false: the lock is switched off ("0"), the label stays
    QString caption;       // the idle seconds as the label shows them
    bool lock = false;     // log the user off now
};

// The desktop's tick count and the tick of its last input; tests put
// their own clock in place (empty restores the desktop's).
struct IdleSample {
    std::uint32_t now = 0;
    std::uint32_t lastInput = 0;
};
IdleSample ReadIdle();
void SetIdleSource(std::function<IdleSample()> source);

// What the idle count remembers between ticks: whether this idle period
// has locked already, and the idle time of the last tick (a shorter one
// means there was input since: a new period).
struct IdleState {
    bool locked = false;
    std::uint32_t lastIdleMs = 0;
};

// One tick of the idle count. `limitText` is the institution's idle-lock
// minutes. The lock fires at or after the limit, so a late tick that jumps
// over the exact second still locks, but only once per idle period. A limit
// that is not a positive number never locks.
IdleTick IdleCount(std::uint32_t now, std::uint32_t lastInput, const QString &limitText, IdleState &state);

// --- Lights -------------------------------------------------------------------
// Pending-request and scheduled-exam buttons: &HE0E0E0 <-> &HFFFFFF; any
// other colour joins the blink as white.
long PendingLightColour(long current);
// Print-request button: advances `step` (0..3) and gives its colour.
long PrintRequestLightColour(int &step);
// Appointment button: one place along its cycle; the button's resting
// colour enters the cycle at its start, any other colour stays.
long AppointmentLightColour(long current);
// Holiday label: the colour of `step` (0..11), then advances it.
long HolidayFadeColour(int &step);

// --- Pending-request poll ----------------------------------------------------
// NoRow: light off, button hidden, menu entry disabled (it stays so until a
// log-in enables it). Pending: light on, button and menu entry shown.
// NotPending: the button hidden, the light left as it is.
enum class PendingReply { NoRow, Pending, NotPending };
// `totalPending` is the reply's count read as text (Null as ""), which
// counts as pending unless it is exactly "0".
PendingReply ReadPendingReply(bool hasRow, const QString &totalPending, bool menuEnabled);

// What a failed poll of the requests leaves for the start-up's message.
QString PollingErrorText(const QString &description);

// Only the exact text "1" lets a character speak.
bool NoticesSpeak(const QString &isEnabled);
QString NoticeSwitchSetting();

} // namespace app
