// Idle time since the last keyboard or mouse input.
//
// On an X11 desktop the screen-saver extension knows the idle time of the
// whole desktop, as the workstation's own last-input query does. The
// libraries are opened at run time so that the program runs (with its own
// input as the measure) where they are missing.

#include "platform/devices/idle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace platform {

std::uint32_t TickCount()
{
#ifdef Q_OS_WIN
    return GetTickCount();
#else
    // The steady clock does not jump when the wall clock is set, so a time change cannot look like
    // input or like a long idle spell.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    // Keeps the low 32 bits. Past the wrap a tick of 5 against a last input at 4294967290 still
    // gives IdleElapsed 11.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
#endif
}

namespace {

// --- The desktop's idle time (X11) -------------------------------------------
#ifndef Q_OS_WIN
class DesktopIdle {
public:
    // Each early return leaves available_ false, and the destructor releases whatever was opened
    // up to then. Only a run to the end makes the desktop's time usable.
    DesktopIdle()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xss_ = dlopen("libXss.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!x11_ || !xss_) return;
        openDisplay_ = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
        closeDisplay_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
        rootWindow_ = reinterpret_cast<RootWindow>(dlsym(x11_, "XDefaultRootWindow"));
        free_ = reinterpret_cast<Free>(dlsym(x11_, "XFree"));
        queryExtension_ = reinterpret_cast<QueryExtension>(dlsym(xss_, "XScreenSaverQueryExtension"));
        allocInfo_ = reinterpret_cast<AllocInfo>(dlsym(xss_, "XScreenSaverAllocInfo"));
        queryInfo_ = reinterpret_cast<QueryInfo>(dlsym(xss_, "XScreenSaverQueryInfo"));
        if (!openDisplay_ || !closeDisplay_ || !rootWindow_ || !free_ || !queryExtension_ || !allocInfo_ ||
            !queryInfo_)
            return;
        // A connection of its own, apart from Qt's; a null name means the display in DISPLAY.
        display_ = openDisplay_(nullptr);
        if (!display_) return;
        int event = 0, error = 0;
        // The library may be present while the X server lacks the extension, so the server is
        // asked too.
        if (!queryExtension_(display_, &event, &error)) return;
        info_ = allocInfo_();
        available_ = info_ != nullptr;
    }
    // The order matters: the record and the display are released through functions inside the
    // libraries, so both libraries must stay loaded until then.
    ~DesktopIdle()
    {
        if (info_) free_(info_);
        if (display_) closeDisplay_(display_);
        if (xss_) dlclose(xss_);
        if (x11_) dlclose(x11_);
    }
    DesktopIdle(const DesktopIdle &) = delete;
    DesktopIdle &operator=(const DesktopIdle &) = delete;

    bool available() const { return available_; }
    // Milliseconds since the desktop's last input, if the server answers.
    bool idle(std::uint32_t *ms)
    {
        // One connection and one reply record serve all callers, so a query and the reading of its
        // result must not overlap another.
        std::lock_guard guard(mutex_);
        if (!available_ || !queryInfo_(display_, rootWindow_(display_), info_)) return false;
        *ms = static_cast<std::uint32_t>(info_->idle);
        return true;
    }

private:
    // The extension's reply record, as the extension defines it.
    struct Info {
        // The library writes into this record, so field order and types must match its own layout,
        // though only idle is read.
        unsigned long window;
        int state;
        int kind;
        unsigned long tilOrSince;
        unsigned long idle;
        unsigned long eventMask;
    };
    using OpenDisplay = void *(*)(const char *);
    using CloseDisplay = int (*)(void *);
    using RootWindow = unsigned long (*)(void *);
    using Free = int (*)(void *);
    using QueryExtension = int (*)(void *, int *, int *);
    using AllocInfo = Info *(*)();
    using QueryInfo = int (*)(void *, unsigned long, Info *);

    std::mutex mutex_;
    void *x11_ = nullptr;
    void *xss_ = nullptr;
    void *display_ = nullptr;
    Info *info_ = nullptr;
    bool available_ = false;
    OpenDisplay openDisplay_ = nullptr;
    CloseDisplay closeDisplay_ = nullptr;
    RootWindow rootWindow_ = nullptr;
    Free free_ = nullptr;
    QueryExtension queryExtension_ = nullptr;
    AllocInfo allocInfo_ = nullptr;
    QueryInfo queryInfo_ = nullptr;
};
#else
// Windows knows the tick of the desktop's last input itself.
class DesktopIdle {
public:
    // No set-up is needed here; a failed query shows in the result of idle().
    bool available() const { return true; }
    bool idle(std::uint32_t *ms)
    {
        LASTINPUTINFO info{};
        // GetLastInputInfo requires the size to be filled in before the call.
        info.cbSize = sizeof(info);
        if (!GetLastInputInfo(&info)) return false;
        *ms = GetTickCount() - info.dwTime;
        return true;
    }
};
#endif

// Built on first use and kept, so the constructor's finding holds for the rest of the run.
DesktopIdle &desktopIdle()
{
    static DesktopIdle idle;
    return idle;
}

// --- The program's own last input --------------------------------------------
std::atomic<std::uint32_t> lastOwnInput{0};

class InputTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod: // typing through dead keys or an input method
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TabletPress:
            // Relaxed order is enough: the tick stands alone and announces no other data.
            lastOwnInput.store(TickCount(), std::memory_order_relaxed);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Becomes null when the application deletes the tracker it owns, so the test for an existing
// tracker never sees a dangling pointer.
QPointer<InputTracker> tracker;
} // namespace

void InstallInputTracker()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Qt requires an event filter to live in the thread of the object it watches, so a call from
    // another thread installs nothing.
    if (!app || tracker || QThread::currentThread() != app->thread()) return;
    // Counting starts now; from the initial 0 the idle time would come out as the whole tick
    // count.
    lastOwnInput.store(TickCount(), std::memory_order_relaxed);
    tracker = new InputTracker(app);
    app->installEventFilter(tracker);
}

bool DesktopIdleAvailable()
{
    // The application is tested first so that desktopIdle() is not built, and its finding fixed,
    // before there is a platform name to read.
    return QGuiApplication::instance() && desktopIdle().available();
}

std::uint32_t LastInputTick()
{
    // Converts an idle span back to a tick: at tick 10000 with 3000 ms idle the last input was at
    // 7000. If the query fails, the program's own record is used instead.
    const std::uint32_t now = TickCount();
    std::uint32_t idle = 0;
    if (DesktopIdleAvailable() && desktopIdle().idle(&idle)) return now - idle;
    InstallInputTracker();
    return lastOwnInput.load(std::memory_order_relaxed);
}

std::uint32_t IdleMilliseconds()
{
    // The last input is read before the current tick. The other way round, input arriving in
    // between could be later than "now", and the unsigned difference would be close to 2^32.
    const std::uint32_t last = LastInputTick();
    return IdleElapsed(TickCount(), last);
}

} // namespace platform
