#pragma once
// How long ago something started, as a clock on a window shows it.

#include <QDateTime>
#include <QString>
#include <QVariant>

class ElapseTimer {
public:
    // From `tmrStartTime` (a date) to now, shown as `timeDisPlay` says:
    // 1 the seconds within the minute ("00".."59"), 2 the whole minutes
    // (60 shows "00"), 3 the whole hours, 4 "ss", "m min ss" or
    // "h hr m min ss". Anything else, or no date, gives "".
    QString Elapsed(const QVariant &tmrStartTime, int timeDisPlay) const;
    // The same for a number of whole seconds.
    static QString FormatElapsed(qint64 seconds, int timeDisPlay);
};
