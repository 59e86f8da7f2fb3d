#pragma once
// The number and description of an error, whatever kind it is, and what
// happens to an error that no procedure traps.
//
// Every event procedure of a window (a click, a key, a change, a timer
// tick, the window's load ...) runs through RunEvent. An error that escapes
// the procedure the user's action or the clock started does not end the
// program: RunEvent shows its number, its description and the procedure it
// came from through the Dialogs, and the program goes on.
//
// An event that code raises inside another procedure (a text set from code
// raising Change, a window loaded because code touched it) hands its error
// back to that procedure, as the language does, so a trap there still sees
// it; the message then names the procedure the error came from.
//
//   try { ... } catch (...) {
//       const platform::ErrorInfo e = platform::CurrentError();   // e.Number, e.Description
//   }

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace platform {

struct ErrorInfo {
    long Number = 0;
    QString Description;
};

// The error being handled; call only inside a catch block.
ErrorInfo CurrentError();
ErrorInfo DescribeError(const std::exception_ptr &error);

// Teaches CurrentError an error kind of a layer above the platform: the
// describer answers for its own kinds and nullopt for every other.
using ErrorDescriber = std::function<std::optional<ErrorInfo>(const std::exception_ptr &)>;
void AddErrorDescriber(ErrorDescriber describer);

// Runs one event procedure; `procedure` names it for the message
// ("frmMain.cmdSave_Click") and is asked only when an error needs it.
void RunEvent(const std::function<QString()> &procedure, const std::function<void()> &handler);

// Runs one step of a procedure that attempts each step by itself and skips
// the ones that fail (the language's resume-next): an error the step raises
// is dropped and the caller goes on with its next step. Only the program's
// own errors are dropped; anything else still travels.
void AttemptStep(const std::function<void()> &step);

// Thrown where a procedure cannot go on because the workstation changed
// hands while it waited (forms.h: a modal window closed for the next user):
// the event procedure ends there, with no message. It is no std::exception,
// so that no procedure's own trap takes it for an error and goes on.
struct ProcedureAbandoned {};
// Whether an event procedure runs now, outside any nested event loop.
bool InsideEventProcedure();

// The message of an error no procedure trapped: "Run-time error 'N' in
// <procedure>" with its description; the refusal of a database a newer
// release upgraded (ErrNewerRelease) in its own words alone.
QString UntrappedErrorText(const ErrorInfo &error, const QString &procedure);

// Held while a nested event loop runs inside a procedure (a modal window, a
// message box, DoEvents): the events it delivers start afresh, so their
// errors are shown there instead of travelling into the waiting procedure.
class EventLoopBoundary {
public:
    EventLoopBoundary();
    ~EventLoopBoundary();
    EventLoopBoundary(const EventLoopBoundary &) = delete;
    EventLoopBoundary &operator=(const EventLoopBoundary &) = delete;
};

} // namespace platform
