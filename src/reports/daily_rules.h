#pragma once
// The daily report window's rules: which report a code asks for, and the
// forms its date takes. The window compares codes exactly, letter case
// included (unlike the date-range launcher, which upper-cases them).

#include <QString>

namespace reports::daily {

enum class DailyReport {
    FilmConsumption,     // "XRAY-FILM"
    FilmWastage,         // "XRAY-WASTE"
    Dips,                // "DIPS-REPORT"
    TwentyFourHours,     // "24HOURS"
    AccountOptions,      // "DailySummaryPatientType": Ok only shows the account panel
    ProfFees,            // "DAILYPROFFEES"
    DischargePFMonitor,  // "DAILYDISCHARGEPF"
    DischargeList,       // "DAILYDISCHARGE"
    DischargeNoticeList, // "DISCHARGENOTICE"
    Census               // any other code, "IN" and "OUT" among them
};
DailyReport ReportOfCode(const QString &code);
// The census's patient type: "I" for exactly "IN", else "O".
QString CensusPatientType(const QString &code);
// The "Group by Exam Section" panel shows for exactly "IN" and "OUT".
bool ShowsSectionGrouping(const QString &code);
// The census's grouping value: "2" grouped by exam section, else "1".
QString SectionGroupingValue(bool ticked);
// The account-type code of account option 0, 1 or 2 ("A" HMO, "B" PDAF,
// "C" Corporate Accounts).
QString AccountTypeOfOption(int index);

// A date box's text through "mm/dd/yyyy": a text that is no date comes out unchanged.
QString DateFormatted(const QString &typed);
// "As of December 13, 2026" (a text that is no date stays as typed after "As of ").
QString AsOfDate(const QString &typed);

} // namespace reports::daily
