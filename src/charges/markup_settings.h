#pragma once
// A section's mark-up settings: a rate and an operator for each mark-up, the
// mark-up limit, the regular hours, the company mark-up, the supply and
// doctor switches and the exceptions from the limit; and the department's
// mark-up option. Read from the section's set-up row, whole: a column that
// does not convert changes nothing.

#include <QString>
#include <QTime>

#include <map>
#include <optional>

namespace charges {

struct MarkUp {
    double rate = 0;
    QString op; // "+", "*", "-", "/" (anything else is refused when applied)
};

struct MarkUpSettings {
    QString section;
    MarkUp limit, beyond, stat, portable, er, holiday;
    QTime beyondFrom, beyondTo; // invalid when the set-up row holds none
    double companyMarkUp = 0;   // per cent
    double companyRateMode = 0; // the set-up's company rate mode
    // Switches the set-up row also carries (the program-wide Setup… values
    // follow the current section's).
    bool supplyNoPrice = false, allowZeroOnHand = false, itemReader = false, itemPF = false;
    bool exStat = false, exPortable = false, exBeyond = false, exER = false, exHoliday = false;
};

// A set-up column's time of day ("hh:mm:ss", "h:mm", or a date and time);
// invalid when the text holds none.
QTime SetupTimeOfDay(const QString &text);

// The section's settings; nothing when the section has no set-up row.
// Raises platform::DbError when a column does not convert.
std::optional<MarkUpSettings> ReadMarkUpSettings(const QString &section);

// The nine switches of the settings into the program-wide Setup… values.
void ApplySectionSwitches(const MarkUpSettings &settings);

// Which mark-up boxes may be ticked: a box is enabled by each load whose
// rate is not 0.
struct BoxEnabling {
    bool stat = true, portable = true, er = true, holiday = true;
};
BoxEnabling EnabledBoxes(const MarkUpSettings &settings);

// The settings of every section a request's lines belong to, read once per
// section per opening of the window.
class MarkUpSettingsCache {
public:
    // nullptr when the section has no set-up row. A column that does not
    // convert is told once in a message naming the value, and the section
    // then counts as having no set-up row; any other failure raises
    // (nothing cached then).
    const MarkUpSettings *For(const QString &section);
    void Clear() { sections_.clear(); }

private:
    std::map<QString, std::optional<MarkUpSettings>> sections_;
};

struct MarkUpOption {
    double markup = 0;
    QString op;
};
// The department's mark-up option; nothing when it has none.
std::optional<MarkUpOption> ReadMarkUpOption(const QString &department);

} // namespace charges
