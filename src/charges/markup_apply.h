#pragma once
// The mark-ups of a request's exam lines: which conditions hold (STAT,
// Portable, ER patient, holiday or Sunday, beyond regular hours), and their
// re-application to every line with the line's own section's settings. One
// implementation for both request windows; how the windows differ is a
// MarkUpStyle.
//
// A window keeps one MarkUpState per opening. On loading and on a section
// switch it reads the current section's settings (GetMarkUps: the boxes to
// enable, the program-wide switches) and evaluates the conditions
// (ReadConditionInputs, EvaluateConditions: the boxes to tick). On any
// change of a box, a quantity, a price or a line's type it re-applies every
// line (ReapplyAll) and refreshes its totals (totals.h).

#include "charges/markup_compute.h"
#include "charges/markup_settings.h"
#include "common/request_grid.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace charges {

struct MarkUpStyle {
    bool perQuantity = false;          // a mark-up counts once per unit (out-patient)
    bool exceptionsLeaveCount = false; // an exception from the limit does not count toward it (out-patient)
    bool writesStatText = false;       // the STAT operator and rate go into the line's type (in-patient)
    // The cash assessment's (assess_markups.h):
    bool boxesOnlyDisabled = false;   // a box of a zero-value mark-up is disabled, never enabled again
    bool settingsAtCellEntry = false; // settings read anew at each cell entry, none kept per opening
    bool assessmentFold = false;      // the limit where two or more mark-ups meet, folded per line
    bool totalOfAmountOnly = false;   // the total is the amounts alone, the readers' fees apart
    // The late-charge window's (receivable_markups.h):
    bool portablePerQuantity = false; // the portable mark-up too is taken once per unit
    bool boxesHidden = false;         // a box of a zero-value mark-up is hidden for the opening
    bool settingsOnce = false;        // the settings of the section current at opening, for every line
    bool receivableFold = false;      // the late-charge blocks: the limit where two or more mark-ups count
};
MarkUpStyle InPatientMarkUps();
MarkUpStyle OutPatientMarkUps();
const MarkUpStyle &MarkUpsOf(common::RequestKind kind);

// What one opening of a request window keeps of the mark-ups.
class MarkUpState {
public:
    MarkUpSettingsCache cache;
    MarkUpOption option;
    bool BeyondRegularHours = false;
};

// The current section's settings through the opening's cache: the section's
// switches become the program's, and the boxes whose rate is not 0 may be
// ticked. Nothing (and nothing changes) when the section has no set-up
// row. Raises platform::DbError, changing nothing, when a column of the row
// does not convert.
std::optional<BoxEnabling> GetMarkUps(MarkUpState &state, const QString &section);
// The department's mark-up option into the state; kept when it has none.
void LoadMarkUpOption(MarkUpState &state, const QString &department);

// Messages of one re-application: each text is shown once per pass.
struct MarkUpMessages {
    std::function<void(const QString &)> show; // empty: a message box
};

// Re-applies the mark-ups of every line with a code: Amount = Price ×
// Quantity, the line's mark-ups cleared and applied anew, the amount
// composed (a line with a stock location keeps its mark-up cells), the
// line's type following its STAT mark ("Stat" or the STAT
// rate while the line or the box is STAT, "Routine" after). A line
// whose price or quantity is not a number keeps its cells; the error is
// shown once.
void ReapplyAll(common::GridCells &grid, const common::GridColumns &cols, const Conditions &conditions,
                MarkUpState &state, const MarkUpStyle &style, MarkUpMessages &messages);
// The same for the lines first..last only (rows of the grid, 1 the first
// line); the other lines keep their cells.
void ReapplyLines(common::GridCells &grid, const common::GridColumns &cols, const Conditions &conditions,
                  MarkUpState &state, const MarkUpStyle &style, MarkUpMessages &messages, int first,
                  int last);

// A ward request's STAT mark and requesting station.
struct WardFlags {
    QString stat;      // "Y" for a STAT request
    QString stationId; // "ER", "ICU", ...
};

// What the evaluation reads from the server: its date and time, the fixed
// active holidays and the ward communication of the request the window took
// over ("" for none). Raises platform::DbError.
struct ConditionInputs {
    QDateTime server;
    std::vector<QDate> fixedHolidays;
    std::optional<WardFlags> ward;
};
ConditionInputs ReadConditionInputs(const QString &nurseRequestNum);

// The boxes the evaluation at a window's loading ticks or unticks.
struct Evaluation {
    bool tickHoliday = false, tickStat = false, untickStat = false;
    bool beyond = false;           // beyond regular hours now
    bool timeSetupMissing = false; // the regular hours could not be read
};
Evaluation EvaluateConditions(const MarkUpSettings &settings, const QDateTime &server,
                              const std::vector<QDate> &fixedHolidays, bool holidayMarkUpEnabled,
                              const std::optional<WardFlags> &ward, const QString &clientCode,
                              common::RequestKind kind);
// What the window says when the regular hours could not be read.
QString TimeSetupMissingText(const QString &sectionForm);

// The whole evaluation at a window's loading: the section's settings
// (GetMarkUps), the server's date, time and holidays, the ward request's
// STAT; the state keeps whether the request is beyond regular hours. The
// window enables and ticks its boxes from the answer and then re-applies
// every line (ReapplyAll). Raises platform::DbError.
struct MarkUpEvaluation {
    std::optional<BoxEnabling> boxes; // nothing: the section has no set-up row
    Evaluation ticks;
};
MarkUpEvaluation EvaluateMarkUps(MarkUpState &state, const QString &section, const QString &nurseRequestNum,
                                 common::RequestKind kind);

} // namespace charges
