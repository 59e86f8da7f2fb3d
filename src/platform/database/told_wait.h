#pragma once
// A wait on the server that a user meets, told while it lasts. A connection
// that has to wait for its server before it can go on (the end of a commit
// whose answer was lost, settled before anything else is sent) says what it
// waits for and until when at the latest; the program installs the teller
// that shows it. The program's teller shows a note over the windows, lets
// them repaint and their clocks tick meanwhile, and takes no input until
// the wait ends: a click made while it lasts starts nothing. Without a
// teller (a tool, a test of the server alone) the wait just sleeps.
//
//   platform::ToldWait wait(QStringLiteral("Waiting for the server to ..."), bound);
//   while (!done()) wait.pass(std::chrono::milliseconds(20));

#include <QString>

#include <chrono>

namespace platform {

class WaitTeller {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~WaitTeller() = default;
    // A wait begins: `what` says what it waits for, `bound` when it ends at
    // the latest.
    virtual void begin(const QString &what, Clock::time_point bound) = 0;
    // Lets `span` pass while the wait goes on.
    virtual void pass(std::chrono::milliseconds span) = 0;
    virtual void end() = 0;
};

// Installs `teller` (not owned; nullptr: waits sleep untold) and returns the
// one it replaces.
WaitTeller *InstallWaitTeller(WaitTeller *teller);

// One wait, told from its construction to its end. Waits do not nest: a
// wait begun while another is told is told as part of it.
class ToldWait {
public:
    ToldWait(const QString &what, WaitTeller::Clock::time_point bound);
    ~ToldWait();
    ToldWait(const ToldWait &) = delete;
    ToldWait &operator=(const ToldWait &) = delete;
    void pass(std::chrono::milliseconds span);

private:
    bool counted_ = false;         // a wait of the program's thread
    WaitTeller *teller_ = nullptr; // the one told, when this wait told it
};

// Whether a told wait is under way: the program's own timers skip their
// ticks meanwhile, since what they do may need the connection that waits.
bool WaitUnderWay();

} // namespace platform
