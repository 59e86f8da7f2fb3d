#include "platform/database/told_wait.h"

#include <QCoreApplication>
#include <QThread>

#include <thread>

namespace platform {

namespace {

WaitTeller *installedTeller = nullptr;
int waitsUnderWay = 0; // told waits of the program's thread

// The windows are the program's thread's: a wait of another thread (a
// worker's connection) sleeps untold.
bool onTheProgramsThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

WaitTeller *InstallWaitTeller(WaitTeller *teller)
{
    WaitTeller *previous = installedTeller;
    installedTeller = teller;
    return previous;
}

ToldWait::ToldWait(const QString &what, WaitTeller::Clock::time_point bound) : counted_(onTheProgramsThread())
{
    if (counted_ && waitsUnderWay++ == 0 && installedTeller) {
        teller_ = installedTeller;
        teller_->begin(what, bound);
    }
}

ToldWait::~ToldWait()
{
    if (teller_) teller_->end();
    if (counted_) --waitsUnderWay;
}

void ToldWait::pass(std::chrono::milliseconds span)
{
    if (WaitTeller *teller = teller_ ? teller_ : counted_ ? installedTeller : nullptr)
        teller->pass(span);
    else
        std::this_thread::sleep_for(span);
}

bool WaitUnderWay()
{
    return waitsUnderWay > 0;
}

} // namespace platform
