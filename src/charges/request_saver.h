#pragma once
// Saving a request: one walk over its lines for both windows, in one
// transaction with the numbers it draws (slips from the server's counters),
// the stock cards, the e-mail addresses, the ward and schedule marks, the
// file number and the fund postings. A failure rolls everything back, names
// the step that failed and gives the section that was current back.

#include "charges/save_checks.h"
#include "charges/save_snapshot.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Connection;
}
namespace common {
class StockCardPoster;
}

namespace charges {

class FundService;

// The sections a request's lines belong to, as saving needs them. Served by
// the program's section list; the section catalog may serve it instead.
struct SectionFacts {
    QString revenueId, gtype, form, refNumSuffix;
};
class SectionPort {
public:
    virtual ~SectionPort() = default;
    virtual SectionFacts Current() const = 0;
    // Makes the code's section current with its set-up row; false (the
    // current section stays) for a code that names no section.
    virtual bool Switch(const QString &revenueId) = 0;
};
// Over the program state's current section and the shared section switch.
SectionPort &ProgramSections();

// What saving writes through. A null member takes the program's own: the
// session's connection, the drug component's stock cards, the program's
// sections, the installed fund services.
struct SavePorts {
    platform::Connection *db = nullptr;
    common::StockCardPoster *stockCards = nullptr;
    SectionPort *sections = nullptr;
    FundService *fund = nullptr;
};

struct SaveOutcome {
    bool saved = false;
    QString slip, readerFeeSlip;
    std::optional<Refusal> refusal; // refused before anything was written
    QString failedStep, error;      // a failure: everything rolled back
    QStringList droppedLines;       // lines left out by the cash-basis rule (named before writing)
};

// Saves the request (the checks of CheckBeforeSave already passed).
SaveOutcome SaveRequest(const RequestSnapshot &snapshot, SavePorts &ports);

} // namespace charges
