// The doctors' fee and contribution reports on the department server: the
// family's queries (fees with the exams of their slips, discharges, the
// ranking of doctors by account type, the days) give there the totals the
// department's tables give.

#include "platform/report/report.h"
#include "server/connection/pg_connection.h"
#include "support/pg_demo_suite.h"
#include "support/pg_test.h"
#include "support/report_text.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class FeeReportsOnDepartment : public pgtest::DemoSuite {};

// One report to run and the independent query that must agree with it. The placeholders let both
// sides name the same days whatever date the test runs on.
struct OnDepartmentCase {
    const char *file;
    QStringList values; // by position: "$FROM", "$TO" the month, "$DAY" today, "$YESTERDAY"
    // Must return the count first and the sum second, since the test reads them by position.
    const char *sums;   // "SELECT COUNT(*), SUM(...) FROM ... WHERE ..." with the same placeholders
    // A further text the report must print; null when the totals line is the only check.
    const char *also = nullptr;
};

} // namespace

TEST_F(FeeReportsOnDepartment, TheFamilysQueriesGiveTheTablesTotals)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // Going through the next month's first day gives the right end for months of any length: from
    // 02/01/2024 to 03/01/2024, then back to 02/29/2024.
    const QDate last = first.addMonths(1).addDays(-1);
    // Takes its text by value, so the case table keeps its placeholders. "$DAY" cannot match
    // inside "$YESTERDAY", because the dollar sign is part of what is searched for.
    auto fill = [&](QString v) {
        return v.replace(QLatin1String("$FROM"), first.toString(QStringLiteral("MM/dd/yyyy")))
            .replace(QLatin1String("$TO"), last.toString(QStringLiteral("MM/dd/yyyy")))
            .replace(QLatin1String("$DAY"), today.toString(QStringLiteral("MM/dd/yyyy")))
            .replace(QLatin1String("$YESTERDAY"), today.addDays(-1).toString(QStringLiteral("MM/dd/yyyy")));
    };
    // Shared by both contribution reports. ISNULL keeps requests whose swfin is null, which a bare
    // <> 'C' would drop, and the bound below the day after $TO keeps rows timed late on the last
    // day.
    const char *requests =
        "SELECT COUNT(*), SUM(r.Amount) FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID "
        "= 'XR' AND ISNULL(r.swfin, '') <> 'C' AND r.TransDate >= '$FROM' AND r.TransDate < "
        "DATEADD(day, 1, '$TO')";
    const OnDepartmentCase cases[] = {
        {"ReportRadioPF.rpt",
         {"$FROM", "$TO", "US", "", ""},
         "SELECT COUNT(*), SUM(c.ItemPrice) FROM RADIOLOGY..tbRadDailyCensusPF c WHERE c.RevenueID = 'US' "
         "AND "
         "c.TransDate >= '$FROM' AND c.TransDate < DATEADD(day, 1, '$TO')",
         "MALIGAYA, TEODORA"},
        {"DailyCensusProfFee.rpt",
         {"", "", "2001", "$DAY", "1"},
         "SELECT COUNT(*), SUM(c.ItemPrice) FROM RADIOLOGY..tbRadDailyCensusPF c WHERE c.TransDate >= '$DAY' "
         "AND "
         "c.TransDate < DATEADD(day, 1, '$DAY')",
         "Chest PA"},
        {"DailyDischargePFMonitor.rpt",
         {"", "", "2001", "$YESTERDAY", "0"},
         "SELECT COUNT(*), SUM(c.ItemPrice) FROM RADIOLOGY..tbRadDailyCensusPF c JOIN "
         "PATIENT_DATA..tbPatient p ON "
         "p.IDNum = c.IDNum WHERE p.DcrDate >= '$YESTERDAY' AND p.DcrDate < DATEADD(day, 1, '$YESTERDAY')",
         "MAGSAYSAY, LORNA"},
        {"Report_DoctorsContribution_ByDate.rpt", {"", "", "$FROM", "$TO", "XR"}, requests},
        {"Report_DoctorsContribution_HMOType.rpt", {"$FROM", "$TO", "XR", "", ""}, requests, "Personal"},
    };
    for (const OnDepartmentCase &c : cases) {
        SCOPED_TRACE(c.file);
        platform::ReportEngine engine(db.get());
        auto report =
            engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + QLatin1String(c.file));
        // Report parameters count from 1 and the list from 0. Empty strings are set too, so the
        // later values keep their positions.
        for (int p = 0; p < c.values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(fill(c.values[p]));
        const QString text = reporttext::ReportText(*report);
        platform::Recordset sums = db->Execute(fill(QString::fromLatin1(c.sums)));
        // Without rows the comparison would prove nothing. A failure here ends the whole test, so
        // the cases after it do not run.
        ASSERT_GT(sums.Text(0).toInt(), 0);
        // A count of 3 and a sum of 1234.5 look for "Total:", "3" and "1,234.50" with white space
        // between. The amount is escaped so its point matches only a point, and the closing \s
        // refuses a longer number.
        const QRegularExpression total(
            QStringLiteral("\\bTotal:\\s+%1\\s+%2\\s")
                .arg(sums.Text(0), QRegularExpression::escape(
                                       QLocale(QLocale::English).toString(sums.Text(1).toDouble(), 'f', 2))));
        EXPECT_TRUE(text.contains(total)) << text.toStdString();
        if (c.also) {
            EXPECT_TRUE(text.contains(QLatin1String(c.also))) << text.toStdString();
        }
    }
}
