#pragma once
// The mark-ups of a request's exam lines: which conditions hold (STAT,
// Portable, ER patient, holiday or Sunday, beyond regular hours), and their
// re-application to every line with the line's own section's settings. One
// implementation for both request windows; how the windows differ is a
// MarkUpStyle.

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
};
MarkUpStyle InPatientMarkUps();
MarkUpStyle OutPatientMarkUps();

// The request-wide conditions: the window's boxes and the time check.
struct Conditions {
    bool statBox = false, portableBox = false, erBox = false, holidayBox = false;
    bool beyondRegularHours = false;
};

// What one opening of a request window keeps of the mark-ups.
class MarkUpState {
public:
    MarkUpSettingsCache cache;
    MarkUpOption option;
    bool BeyondRegularHours = false;
};

// Messages of one re-application: each text is shown once per pass.
struct MarkUpMessages {
    std::function<void(const QString &)> show;
};

// Re-applies the mark-ups of every line with a code: Amount = Price ×
// Quantity, the line's mark-ups cleared and applied anew, the amount
// composed.
void ReapplyAll(common::GridCells &grid, const common::GridColumns &cols, const Conditions &conditions,
                MarkUpState &state, const MarkUpStyle &style, MarkUpMessages &messages);

// A ward request's STAT mark and requesting station.
struct WardFlags {
    QString stat;      // "Y" for a STAT request
    QString stationId; // "ER", "ICU", ...
};

// The boxes the evaluation at a window's loading ticks or unticks.
struct Evaluation {
    bool tickHoliday = false, tickStat = false, untickStat = false, tickER = false;
    bool beyond = false;           // beyond regular hours now
    bool timeSetupMissing = false; // the regular hours could not be read
};
Evaluation EvaluateConditions(const MarkUpSettings &settings, const QDateTime &server,
                              const std::vector<QDate> &fixedHolidays, bool holidayMarkUpEnabled,
                              const std::optional<WardFlags> &ward, const QString &clientCode,
                              common::RequestKind kind);

} // namespace charges
