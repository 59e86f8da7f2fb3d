// The radiation-oncology procedure reports on the department server: the
// counts family's filters (the section by its name, the procedure group of
// the price list, in- or out-patients by a Boolean) and its rows by
// procedure group give there the totals the department's tables give.

#include "platform/report/report.h"
#include "server/connection/pg_connection.h"
#include "support/pg_demo_suite.h"
#include "support/pg_test.h"
#include "support/report_text.h"

#include <QDate>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class OncoReportsOnDepartment : public pgtest::DemoSuite {};

struct OncoCase {
    const char *file;
    QVariantList values; // by position, as the procedure report launcher gives them
    const char *where;   // the requests counted, on RADIOLOGY..tbRadiologyRequests r
    const char *row;     // a row the report shows, with its requests
};

} // namespace

TEST_F(OncoReportsOnDepartment, TheFiltersGiveTheTablesTotals)
{
    const QDate today = QDate::currentDate();
    const QString from = today.addDays(-14).toString(QStringLiteral("MM/dd/yyyy"));
    const QString to = today.toString(QStringLiteral("MM/dd/yyyy"));
    // An admission's number ends in a digit, an out-patient registration's in letters.
    const char *dailyTreatment =
        "NOT (RIGHT(ISNULL(r.IdNum, ''), 1) IN ('0','1','2','3','4','5','6','7','8','9')) "
        "AND r.ItemID IN (SELECT b.ItemID FROM "
        "RADIOLOGY..tbBillExamListing b WHERE b.RevenueID = 'RO' AND "
        "b.ReportGroupName = 'Daily Treatment')";
    const OncoCase cases[] = {
        {"RadOncoReport.rpt",
         {from, to, QStringLiteral("All Procedures"), true},
         "r.RevenueID = 'RO' AND RIGHT(ISNULL(r.IdNum, ''), 1) IN ('0','1','2','3','4','5','6','7','8','9')",
         "Daily Treatment, IMRT +3 "},
        {"RadOncoReport.rpt",
         {from, to, QStringLiteral("Daily Treatment"), false},
         dailyTreatment,
         "Daily Treatment, 3D Conformal +2 "},
        {"RadOncoReportStatistical.rpt",
         {QString(), QString(), QString(), from, to, QStringLiteral("All Procedures")},
         "r.RevenueID = 'RO'",
         "Daily Treatment +5 "},
    };
    for (const OncoCase &c : cases) {
        SCOPED_TRACE(c.file);
        platform::ReportEngine engine(db.get());
        auto report =
            engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + QLatin1String(c.file));
        for (int p = 0; p < c.values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(c.values[p]);
        const QString text = reporttext::ReportText(*report);
        const QString total =
            db->Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests r WHERE "
                                       "r.TransDate >= '%1' AND r.TransDate < DATEADD(day, 1, '%2') AND %3")
                            .arg(today.addDays(-14).toString(Qt::ISODate), today.toString(Qt::ISODate),
                                 QLatin1String(c.where)))
                .Text(0);
        ASSERT_GT(total.toInt(), 0);
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n *Total +%1 ").arg(total))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QLatin1String(c.row)))) << text.toStdString();
    }
}
