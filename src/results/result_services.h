#pragma once
// What result entry needs of the windows and folders above it, and what it
// offers them. The program installs the services at start-up
// (app/hooks.cpp); each is empty until then, and result entry then behaves
// as a workstation without that device or window would.
//
//   results::Services().verifyFingerprint = [] { ... frmFingerPrintScan ... };
//   results::AfterResultSaved() = [] { worklist.Search(); };
//   results::SetResultPrinter(std::make_shared<MyPrinter>());

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class frmResultEntry;

namespace results {

struct FingerprintAnswer {
    bool accepted = false;
    // The code the fingerprint window accepted last (kept across showings).
    QString verifier;
};

struct ResultEntryServices {
    // Shows the fingerprint window modal and answers what it accepted.
    std::function<FingerprintAnswer()> verifyFingerprint;
    // The code and password dialog: the accepted employee code, or nullopt
    // when the check failed or was closed. It leaves the logged-in user and
    // the connection as they are.
    std::function<std::optional<QString>()> checkPassword;
    // The administrator's second log-in.
    std::function<bool()> authorizeAdministrator;
    // The shortcut-key help window, on its result-entry tab.
    std::function<void()> showHelp;
    // The main window's polling timer back on.
    std::function<void()> switchMainTimerOn;
    // Hands a viewer address to the workstation's shell.
    std::function<void(const QString &address)> openAddress;
    // The film windows, modal, for one request: the films used and wasted
    // ("Films Used") and the release of films and result ("Films Released").
    // Empty, the command shows "This command is not available yet.".
    std::function<void(const QString &requestNum)> showFilmInventory;
    std::function<void(const QString &requestNum)> showFilmsReleased;
};
ResultEntryServices &Services();

// Empties the services, the after-save hook and the printer (tests, a new
// log-in).
void ResetResultEntryHooks();

// Called after every saved draft or verification, so that the worklist
// searches again (when its automatic search is on). Empty by default.
std::function<void()> &AfterResultSaved();

// Printing from result entry. The default prints through result printing:
// Draft & Print, Verify & Print and the preview command by its preview
// command with the window's composer; the direct print stages the result and
// prints the result report. A test may install its own.
class ResultPrinter {
public:
    virtual ~ResultPrinter() = default;
    // Draft & Print and the preview command.
    virtual void PrintDraft(frmResultEntry &window) = 0;
    // Verify & Print, after the verified save.
    virtual void PrintVerified(frmResultEntry &window) = 0;
    // Direct Print/Verify, after the verified save.
    virtual void PrintDirect(frmResultEntry &window) = 0;
};
ResultPrinter &CurrentResultPrinter();
// nullptr puts the default back.
void SetResultPrinter(std::shared_ptr<ResultPrinter> printer);

// The credential of the image viewer: the viewer link and closing pass this
// one value as user name and password; it is never written to a log.
QString ViewerCredential();

// Opens a new modeless result-entry window for a request, with what the
// worklist hands over; false when the window could not open the request
// (it showed why).
struct OpenRequest {
    QString requestNum, revenueId, gtype, hospNum, status, procedureDate;
    // The request hold the opener took for the window (common::TakeRequestHold).
    QString heldBy;
};
bool OpenResultEntry(const OpenRequest &request);
// The same, answering the window (nullptr when it did not open).
frmResultEntry *OpenResultEntryWindow(const OpenRequest &request);

} // namespace results
