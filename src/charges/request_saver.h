#pragma once
// Saving a request: one walk over its lines for both windows, in one
// transaction with the numbers it draws (slips from the server's counters),
// the stock cards, the e-mail addresses, the ward and schedule marks, the
// file number, the fund postings and the command's audit row. A failure
// rolls everything back, names the step that failed and gives the program
// back the section (and its set-up and slip numbers) it had before.
//
// Saving runs on the session's connection, as every shared procedure it
// calls (section switch, stock cards, audit remarks) does.

#include "charges/save_checks.h"
#include "charges/save_snapshot.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class Transaction;
} // namespace platform

namespace charges {

class FundService;

// The sections a request's lines belong to, as saving needs them. Served by
// the program's section list; the section catalog may serve it instead.
struct SectionFacts {
    QString revenueId, gtype, form, refNumSuffix;
    // The patient's cash-basis flag column for the section (patient_data..
    // tbpatient2), "" when the section has none.
    QString cashBasisFlag;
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
// A line's department as the item's section (`ItemRevenueID`), made current
// with its set-up when it is another section; a doctor's department leaves
// the current section. True when the section changed.
bool EnterSectionOf(SectionPort &sections, const QString &department);

// What saving reaches outside itself. A null member takes the program's own.
struct SavePorts {
    SectionPort *sections = nullptr; // the program's sections
    FundService *fund = nullptr;     // the installed fund services
    // The window's GetDiagnosis: refills the reason and history boxes from
    // the patient's record, and the copy given with them. Run before the
    // reason check; none leaves the copy as it stands.
    std::function<void(RequestSnapshot &)> getDiagnosis;

    SectionPort &Sections() const;
    FundService *Fund() const;
};

struct SaveOutcome {
    bool saved = false;
    QString slip, readerFeeSlip;
    std::optional<Refusal> refusal; // refused before anything was kept
    QString failedStep, error;      // a failure: everything rolled back
    QStringList droppedLines;       // lines left out by the cash-basis rule (named before writing)
    // The save's own mark (WriteInOneTransaction makes it; the writer stores
    // it with WriteSaveToken), read back when the connection went while the
    // server had the commit.
    QString token;
    bool tokenWritten = false;
    // The connection went while the server had the commit: `saved` then
    // tells what the mark said; `endUnknown`, that it could not be read
    // either (the server still out of reach), so whether anything was kept
    // is not known and the window must not offer to save again. The disk
    // refusing part of the commit with no later commit reaching it leaves
    // `endUnknown` without `lostAtCommit`: no look can tell yet.
    bool lostAtCommit = false;
    bool endUnknown = false;
    bool Failed() const { return !error.isEmpty(); }
};

// Stores the save's mark in the save's transaction with the number it goes
// under (a provisional slip is stamped with the rest).
void WriteSaveToken(SaveOutcome &out, const QString &refNum, const QString &readerRefNum = {});
// Reads the mark of a save whose end is not known (lostAtCommit), on a new
// connection: found, the save is `saved` under the slips it holds; not
// found, nothing of it was kept. When the read fails too, `endUnknown`
// stays. False while the end is still not known.
bool LookUpSaveToken(SaveOutcome &out);
// What the clerk is told of a save whose connection went at its commit,
// once its mark was read: "Saved as slip C101X" or "Not saved"; `what`
// names the thing saved ("request", "assessment"), `numberName` its number
// ("slip", "assessment number").
QString EndLearnedMessage(const SaveOutcome &outcome, const QString &what, const QString &numberName);

// Checks the request (PlanSave) and saves it; nothing is shown.
SaveOutcome SaveRequest(const RequestSnapshot &snapshot, SavePorts &ports);
// Saves a request whose checks passed with `plan`; `auditRemark`, when given,
// is written as the command's audit row inside the same transaction.
SaveOutcome SaveRequest(const RequestSnapshot &snapshot, const SavePlan &plan, SavePorts &ports,
                        const QString &auditRemark = {});

// Runs checks that read the database: a read that fails makes `out` a
// failed save (nothing was written) and gives false.
bool CheckingReads(const std::function<void()> &check, SaveOutcome &out);

// What the clerk is told of a failed save: the step and the error, and
// "Nothing was saved" only when it is so (a commit the disk refused part
// of, whose end the server could not settle, is told not known).
// `doing` names what failed ("saving the assessment").
QString FailureMessage(const SaveOutcome &outcome,
                       const QString &doing = QStringLiteral("saving the request"));

// Thrown by a writer to refuse what it is writing: nothing of it is kept.
struct SaveRefused {
    Refusal refusal;
};
// Runs `write` in one transaction on the session's connection. `write` names
// each step in `step` before taking it and puts what it drew into `out`.
// When it raises (or refuses with SaveRefused) everything is rolled back and
// the program state it changed (the current section and its set-up, the
// slip numbers kept per section) is given back; the outcome then names the
// step and the error (or carries the refusal).
SaveOutcome WriteInOneTransaction(const std::function<void(QString &step, SaveOutcome &out)> &write);
// The same; `write` may end the transaction itself with its last batch
// (platform::Transaction::CommitWith), which is then the commit.
SaveOutcome WriteInOneTransaction(
    const std::function<void(QString &step, SaveOutcome &out, platform::Transaction &transaction)> &write);

} // namespace charges
