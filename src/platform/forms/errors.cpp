#include "platform/forms/errors.h"

#include "platform/database/database.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/checked_file.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "platform/printer/printer.h"
#include "platform/report/report.h"
#include "platform/settings/settings.h"
#include "platform/vb/vb.h"

#include <QStringList>
#include <QThread>

#include <new>
#include <vector>

namespace platform {

namespace {

std::vector<ErrorDescriber> &describers()
{
    static std::vector<ErrorDescriber> list;
    return list;
}

std::optional<ErrorInfo> describePlatform(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DbError &e) {
        return ErrorInfo{e.Number(), DbErrorText(e)};
    } catch (const VbError &e) {
        return ErrorInfo{e.Number(), e.Description()};
    } catch (const PictureError &e) {
        return ErrorInfo{e.Number(), QString::fromUtf8(e.what())};
    } catch (const ObjectUnloadedError &e) {
        return ErrorInfo{e.Number(), QString::fromUtf8(e.what())};
    } catch (const CancelError &e) {
        return ErrorInfo{e.Number(), QString::fromUtf8(e.what())};
    } catch (const PrinterError &e) {
        return ErrorInfo{e.Number(), QString::fromUtf8(e.what())};
    } catch (const ReportError &e) {
        return ErrorInfo{0, e.message()};
    } catch (const SettingsError &e) {
        return ErrorInfo{75, e.message()}; // "Path/File access error"
    } catch (const FileWriteError &e) {
        return ErrorInfo{75, e.message()};
    } catch (...) {
        return std::nullopt;
    }
}

// Event procedures running now, innermost last; a boundary starts afresh.
struct EventFrame {
    bool boundary;
    int loopLevel;
};

std::vector<EventFrame> &frames()
{
    static std::vector<EventFrame> stack;
    return stack;
}

int loopLevel()
{
    QThread *t = QThread::currentThread();
    return t ? t->loopLevel() : 0;
}

// Whether a procedure starting now was started by the user or the clock
// (nothing of ours below it, or only a nested event loop) rather than by
// code of another procedure.
bool startsAfresh()
{
    const auto &f = frames();
    return f.empty() || f.back().boundary || f.back().loopLevel != loopLevel();
}

// The procedure an error travelling back through callers came from.
struct Origin {
    std::exception_ptr error;
    QString procedure;
};

Origin &origin()
{
    static Origin o;
    return o;
}

class FramePush {
public:
    explicit FramePush(bool boundary) { frames().push_back({boundary, loopLevel()}); }
    ~FramePush() { frames().pop_back(); }
    FramePush(const FramePush &) = delete;
    FramePush &operator=(const FramePush &) = delete;
};

} // namespace

ErrorInfo DescribeError(const std::exception_ptr &error)
{
    for (const ErrorDescriber &d : describers())
        if (auto info = d(error)) return *info;
    if (auto info = describePlatform(error)) return *info;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        return {7, QStringLiteral("Out of memory")};
    } catch (const std::exception &e) {
        return {0, QString::fromUtf8(e.what())};
    } catch (...) {
        return {0, QStringLiteral("Unexpected error")};
    }
}

ErrorInfo CurrentError()
{
    return DescribeError(std::current_exception());
}

void AddErrorDescriber(ErrorDescriber describer)
{
    describers().push_back(std::move(describer));
}

void AttemptStep(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &) {
        // Skipped: the procedure goes on with its next step.
    }
}

QString UntrappedErrorText(const ErrorInfo &error, const QString &procedure)
{
    // A database a newer release upgraded refuses whatever the procedure
    // asked of it before doing any of it, in words naming the release it
    // needs: those words are the message, no fault of the procedure's.
    if (error.Number == ErrNewerRelease) return error.Description;
    return QStringLiteral("Run-time error '%1' in %2:\n\n%3")
        .arg(error.Number)
        .arg(procedure, error.Description);
}

void RunEvent(const std::function<QString()> &procedure, const std::function<void()> &handler)
{
    if (!startsAfresh()) {
        FramePush frame(false);
        try {
            handler();
        } catch (...) {
            // The caller's trap sees it; the message, if it comes to one,
            // names the innermost procedure.
            Origin &o = origin();
            if (o.error != std::current_exception()) o = {std::current_exception(), procedure()};
            throw;
        }
        return;
    }
    std::exception_ptr failed;
    {
        FramePush frame(false);
        try {
            handler();
        } catch (...) {
            failed = std::current_exception();
        }
    }
    if (!failed) return;
    try {
        std::rethrow_exception(failed);
    } catch (const ProcedureAbandoned &) {
        origin() = {};
        return;
    } catch (...) {
    }
    Origin &o = origin();
    const QString where = o.error == failed ? o.procedure : procedure();
    o = {};
    // A timer failing again while its message is still open adds no second
    // message over the first.
    static QStringList showing;
    if (showing.contains(where)) return;
    showing << where;
    try {
        MsgBox(UntrappedErrorText(DescribeError(failed), where), vbCritical);
    } catch (...) {
        // Nothing is left to report a failing report to.
    }
    showing.removeOne(where);
}

bool InsideEventProcedure()
{
    return !frames().empty() && !frames().back().boundary;
}

EventLoopBoundary::EventLoopBoundary()
{
    frames().push_back({true, loopLevel()});
}

EventLoopBoundary::~EventLoopBoundary()
{
    frames().pop_back();
}

} // namespace platform
