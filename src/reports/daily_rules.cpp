/*
 * Turns a report code, option number or typed date into the values the daily reports take. The
 * functions change no state and compare codes exactly, so "in" is not "IN".
 */
#include "reports/daily_rules.h"

#include "platform/vb/vb.h"

namespace reports::daily {

DailyReport ReportOfCode(const QString &code)
{
    static const struct {
        const char *code;
        DailyReport report;
    } codes[] = {{"XRAY-FILM", DailyReport::FilmConsumption},
                 {"XRAY-WASTE", DailyReport::FilmWastage},
                 {"DIPS-REPORT", DailyReport::Dips},
                 {"24HOURS", DailyReport::TwentyFourHours},
                 {"DailySummaryPatientType", DailyReport::AccountOptions},
                 {"DAILYPROFFEES", DailyReport::ProfFees},
                 {"DAILYDISCHARGEPF", DailyReport::DischargePFMonitor},
                 {"DAILYDISCHARGE", DailyReport::DischargeList},
                 {"DISCHARGENOTICE", DailyReport::DischargeNoticeList}};
    // Codes are matched whole, so "DAILYDISCHARGE" does not catch "DAILYDISCHARGEPF" and row order
    // has no effect.
    for (const auto &c : codes)
        if (code == QLatin1String(c.code)) return c.report;
    return DailyReport::Census;
}

QString CensusPatientType(const QString &code)
{
    // A code that is neither "IN" nor "OUT" also gives "O".
    return code == QLatin1String("IN") ? QStringLiteral("I") : QStringLiteral("O");
}

bool ShowsSectionGrouping(const QString &code)
{
    return code == QLatin1String("IN") || code == QLatin1String("OUT");
}

QString SectionGroupingValue(bool ticked)
{
    return ticked ? QStringLiteral("2") : QStringLiteral("1");
}

QString AccountTypeOfOption(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("A");
    case 1:
        return QStringLiteral("B");
    // Takes 2 and also an index out of range, such as -1.
    default:
        return QStringLiteral("C");
    }
}

QString DateFormatted(const QString &typed)
{
    // This is a Visual Basic pattern, where mm here means the month; Qt would read it as minutes.
    return platform::vb::Format(typed, QStringLiteral("mm/dd/yyyy"));
}

QString AsOfDate(const QString &typed)
{
    return QStringLiteral("As of ") + platform::vb::Format(typed, QStringLiteral("mmmm dd, yyyy"));
}

} // namespace reports::daily
