// The choices a user makes for the request lists and the counts (the
// company, the account type, the statistics' sub-code) on the department
// server: each report gives there the totals the department's tables give.

#include "platform/report/report.h"
#include "server/connection/pg_connection.h"
#include "support/pg_demo_suite.h"
#include "support/pg_test.h"
#include "support/report_text.h"

#include <QDate>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class ReportChoicesOnDepartment : public pgtest::DemoSuite {};

// The company a request's registration is charged to, and whether the
// registration has a company fund account.
const char *const kCompany =
    "ISNULL((SELECT MAX(p.AccountNum) FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = r.IdNum), "
    "(SELECT MAX(o.AccountNum) FROM PATIENT_DATA..tbOutPatient o WHERE o.IDNum = r.IdNum))";
const char *const kFund = "EXISTS (SELECT 1 FROM BILLING..tbParsCompany pc JOIN BILLING..tbPDAFAccount fa ON "
                          "fa.AccountNum = pc.AccountNum WHERE pc.IDNum = r.IdNum)";

struct ChoiceCase {
    const char *file;
    QVariantList values; // by position, as the launcher or the daily window gives them
    QString where;       // the requests the report takes, on RADIOLOGY..tbRadiologyRequests r
    const char *total;   // the total's words before the number
    bool oneDay;         // yesterday only, else the last fourteen days
};

} // namespace

TEST_F(ReportChoicesOnDepartment, TheCompanyTheAccountTypeAndTheSubCodeGiveTheTablesTotals)
{
    const QDate today = QDate::currentDate();
    const QDate yesterday = today.addDays(-1);
    const QString from = today.addDays(-14).toString(QStringLiteral("MM/dd/yyyy"));
    const QString to = today.toString(QStringLiteral("MM/dd/yyyy"));
    const ChoiceCase cases[] = {
        {"LogbookReport.rpt",
         {from, to, QStringLiteral("XR"), QStringLiteral("H0001"), QStringLiteral("A")},
         QStringLiteral("r.RevenueID = 'XR' AND %1 = 'H0001'").arg(QLatin1String(kCompany)),
         "Total requests: ",
         false},
        {"DailySummaryPerPatientType.rpt",
         {QString(), QString(), QStringLiteral("DAILY SUMMARY OF PATIENTS"),
          yesterday.toString(QStringLiteral("MM/dd/yyyy")), QStringLiteral("B"), QStringLiteral("XR")},
         QStringLiteral("r.RevenueID = 'XR' AND %1").arg(QLatin1String(kFund)),
         "Total requests: ",
         true},
        {"Radiology_StatiscalReports.rpt",
         {QString(), QString(), QStringLiteral("3"), QStringLiteral("X-Ray"), QStringLiteral("XR"), from, to},
         QStringLiteral("r.RevenueID = 'XR'"),
         "Total +",
         false},
    };
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.file);
        platform::ReportEngine engine(db.get());
        auto report =
            engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + QLatin1String(c.file));
        for (int p = 0; p < c.values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(c.values[p]);
        const QString text = reporttext::ReportText(*report);
        const QDate first = c.oneDay ? yesterday : today.addDays(-14);
        const QDate last = c.oneDay ? yesterday : today;
        const QString total =
            db->Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests r WHERE "
                                       "r.TransDate >= '%1' AND r.TransDate < DATEADD(day, 1, '%2') AND %3")
                            .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate), c.where))
                .Text(0);
        ASSERT_GT(total.toInt(), 0);
        EXPECT_TRUE(text.contains(QRegularExpression(QLatin1String(c.total) + total + QStringLiteral("\\b"))))
            << total.toStdString() << "\n"
            << text.toStdString();
    }
}

// The X-ray supply and film reports on the department server. The supplies:
// besides the postings under the X-ray supply code (2 films for an
// in-patient yesterday, 360.00; a film and a barium for an out-patient
// today, 180.00 + 320.00), what the charges of the X-ray slip C3101X posted
// without a code (an in-patient's 3 built-in supplies at no charge and 2
// syringes for 60.00). The films of the last week: used, Pedro Daylo's 1 + 2,
// Lourdes Filmore's 2 and admission 100002's 1 (in-patients) and an
// out-patient's 1 (a cancelled request's 2 not counted); spoilt, Pedro's
// 10x12 and an out-patient's 8x10.
TEST_F(ReportChoicesOnDepartment, TheSectionsSupplyAndFilmReportsRunThere)
{
    const QDate today = QDate::fromString(db->Execute("SELECT convert(varchar(10), getdate(), 101)").Text(0),
                                          QStringLiteral("MM/dd/yyyy"));
    const QString from = today.addDays(-7).toString(QStringLiteral("MM/dd/yyyy"));
    const QString to = today.toString(QStringLiteral("MM/dd/yyyy"));
    struct FileCase {
        const char *file;
        QVariantList values;
        const char *total, *item;
    };
    const FileCase cases[] = {
        {"Report_inventory.rpt",
         {QStringLiteral("XR"), from, to, QString(), QString()},
         "Total:\\s+7.00\\s+2.00\\s+9.00\\s+920.00\\s",
         "Syringe 10 mL"},
        {"FilmInventory.rpt",
         {from, to, QString(), QString(), QStringLiteral("RADIOLOGY DEPARTMENT"), QStringLiteral("XR")},
         "Total:\\s+7\\s+2\\s+9\\s",
         "Films used, X-Ray"},
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.file);
        platform::ReportEngine engine(db.get());
        auto report =
            engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + QLatin1String(c.file));
        for (int p = 0; p < c.values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(c.values[p]);
        const QString text = reporttext::ReportText(*report);
        EXPECT_TRUE(text.contains(QRegularExpression(QLatin1String(c.total)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.item))) << text.toStdString();
    }
}
