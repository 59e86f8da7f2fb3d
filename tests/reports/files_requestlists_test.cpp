// The request lists printed on the demo department: each file filled as its
// caller fills it, rendered to PDF and read back: its title, a request the
// department holds and the total the tables give.
#include "support/demo_department.h"
#include "support/report_text.h"

#include "platform/report/report.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Renders the request list reports against the demo database, reads the PDF text back and compares
// it with what direct SQL on the same connection finds. The expected totals are counted at run
// time, so the checks follow the current date and the demo's rows. One test runs a table of lists
// whose parameters go in by position, one covers reports for a single day, filled by position or
// by name, and one exports the logbook and reads the workbook's XML. In each of them the
// parameters must be set before the report is rendered or exported.
class RequestListFiles : public DemoDepartmentSuite<> {
protected:
    // The path is built on the source folder fixed at compile time, so the reports tested are
    // those of the source tree, whatever folder the test is started from.
    static QString reportPath(const QString &file)
    {
        return QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + file;
    }
    // The printed text with the PDF's "fi" and "fl" ligatures spelled out.
    static QString plainText(platform::Report &report)
    {
        // The checks search for plain letters coming from SQL or literals. Without the replacement
        // a description holding "fi" would come back with one ligature character in its place and
        // not be found.
        return reporttext::ReportText(report)
            .replace(QChar(0xFB01), QLatin1String("fi"))
            .replace(QChar(0xFB02), QLatin1String("fl"));
    }
};

// One row per report file. The last two members have defaults, so a row that needs neither ends
// after its condition.
struct ListCase {
    const char *file;
    QStringList values;         // by position; "$FROM" and "$TO" the period, "$FROMMDY", "$TOMDY" as typed
    const char *title;          // a text of the heading
    // The text is put after "AND" at the end of the WHERE clause, so a condition with an OR at its
    // top level needs its own parentheses, as the on-call row has. Columns must carry the alias r.
    const char *where;          // the requests the list shows, on RADIOLOGY..tbRadiologyRequests r
    const char *also = nullptr; // another text the list shows
    // False only drops the demand for at least one row. The printed total must still equal the SQL
    // count, even when that is 0.
    bool demoHasRows = true;    // false: the demo's rows may all fall in office hours
};

} // namespace

TEST_F(RequestListFiles, EachListShowsItsRequestsAndCountsThem)
{
    // The date is read once and used for both the parameters and the SQL, so the two cannot differ
    // if midnight passes during the test. With both ends included the period covers eight days:
    // for 2026-12-10 it starts on 2026-12-03.
    const QDate today = QDate::currentDate();
    const QDate from = today.addDays(-7);
    const QString hosp = QStringLiteral("Quillmere Medical Center");
    const QString addr = QStringLiteral("12 River Road");
    // The order of the values belongs to each report and cannot be made uniform: the hospital name
    // is the sixth value of LogbookReport.rpt, the fourth of LogbookReportBEX.rpt and the first of
    // CensusReportPerItem.rpt. Conditions on swfin go through ISNULL because in SQL a NULL
    // compared with 'C' is not true, and such requests would drop out of the count. The logbook
    // rows have no such condition, so their totals include requests marked 'C'.
    const ListCase cases[] = {
        {"LogbookReport.rpt",
         {"$FROM", "$TO", "XR", "", "", hosp, addr, "XRAY Logbook Report", "Juan Dela Cruz"},
         "XRAY Logbook Report",
         "r.RevenueID = 'XR'",
         "12 River Road"},
        {"LogbookReportBEX.rpt",
         {"$FROM", "$TO", "CT", hosp, addr, "CTSCAN Logbook Report", "", "", "Juan Dela Cruz", ""},
         "CTSCAN Logbook Report",
         "r.RevenueID = 'CT'"},
        {"RadCardioLogbook.rpt", {"$FROM", "$TO", "US"}, "Cardiology Logbook", "r.RevenueID = 'US'"},
        {"MonthlyReportCalbrenta.rpt",
         {"$FROM", "$TO", "MR"},
         "Monthly Logbook Report",
         "r.RevenueID = 'MR'"},
        {"RadioCensusV2.rpt",
         {"$FROM", "$TO", "MM"},
         "Section Census",
         "r.RevenueID = 'MM' AND ISNULL(r.swfin, '') <> 'C'"},
        {"Radiology_CensusReport.rpt",
         {"$FROM", "$TO", "XR", hosp, addr, "XRAY Section Patient Census"},
         "XRAY Section Patient Census",
         "r.RevenueID = 'XR' AND ISNULL(r.swfin, '') <> 'C'",
         "Out-patient"},
        {"CensusReportPerItem.rpt",
         {hosp, addr, "$FROM", "$TO", "XR", "XR001"},
         "Census Report Per Item",
         "r.RevenueID = 'XR' AND r.ItemID = 'XR001' AND ISNULL(r.swfin, '') <> 'C'"},
        {"CensusReport_ByRequestingPhysician.rpt",
         {hosp, addr, "$FROM", "$TO", "CT"},
         "Census Report by Requesting Physician",
         "r.RevenueID = 'CT' AND ISNULL(r.swfin, '') <> 'C'",
         "Dr. "},
        {"PatientCensus.rpt",
         {"$FROM", "$TO", hosp, addr, "PATIENT CENSUS", "US"},
         "PATIENT CENSUS",
         "r.RevenueID = 'US' AND ISNULL(r.swfin, '') <> 'C'"},
        {"OutpatientList.rpt",
         {"$FROMMDY", "$TOMDY", "XR", hosp, addr, "X-RAY"},
         "Out-patient List",
         "r.RevenueID = 'XR' AND NOT (RIGHT(ISNULL(r.IdNum, ''), 1) IN "
         "('0','1','2','3','4','5','6','7','8','9'))"},
        {"RadiologistPatientList.rpt",
         {"D001", "$FROMMDY", "$TOMDY", "CT", hosp, addr},
         "Radiologist Patient List",
         "r.RevenueID = 'CT' AND r.RadCode = 'D001'"},
        {"PendingReaderReport.rpt",
         {hosp, addr, "PATIENT CENSUS", "$FROM", "$TO", "XR", "D001"},
         "PATIENT CENSUS",
         "r.RevenueID = 'XR' AND r.RadCode = 'D001' AND r.Status <> 'V' AND ISNULL(r.swfin, '') <> 'C'"},
        {"PortableRequests.rpt",
         {hosp, addr, "XR", "$FROMMDY", "$TOMDY"},
         "Portable Requests",
         "r.RevenueID = 'XR' AND r.RequestNum IN (SELECT RequestNum FROM RADIOLOGY..tbRadioRequestDetails "
         "WHERE "
         "Portable = '1')"},
        {"RadioCanceledRequests.rpt",
         {"Requests With No Results", "As of December 06, 2026", hosp, addr, "2001", "Juan Dela Cruz",
          "$FROM", "$TO", "US"},
         "Requests With No Results",
         "r.RevenueID = 'US' AND r.Status = 'X' AND ISNULL(r.swfin, '') <> 'C'"},
        {"DailyCensus_TAUN.rpt",
         {"$FROM", "$TO", "", hosp, addr, "DAILY CENSUS REPORT", ""},
         "DAILY CENSUS REPORT",
         "ISNULL(r.swfin, '') <> 'C'"},
        {"OnCallReports.rpt",
         {"$FROM", "$TO", "", hosp, addr, "Rad-Tech On-Call Report", ""},
         "Rad-Tech On-Call Report",
         "(DATEPART(hour, r.TransDate) < 8 OR DATEPART(hour, r.TransDate) >= 17)",
         nullptr,
         false},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.file);
        platform::ReportEngine engine(db.get());
        auto report = engine.OpenReport(reportPath(QString::fromLatin1(c.file)));
        // Set apart from the parameters because some rows, such as RadCardioLogbook.rpt, pass no
        // hospital name, while the name is expected in the text of every list.
        report->SetHospitalName(hosp);
        // The list counts from 0 and ParameterFields from 1, so values[0] goes to field 1.
        for (int p = 0; p < c.values.size(); ++p) {
            QString v = c.values[p];
            // The longer placeholders must be replaced first. If "$FROM" went first, "$FROMMDY"
            // would become "2026-12-03MDY" instead of "12/03/2026"; the same holds for "$TO" and
            // "$TOMDY".
            v.replace(QLatin1String("$FROMMDY"), from.toString(QStringLiteral("MM/dd/yyyy")))
                .replace(QLatin1String("$TOMDY"), today.toString(QStringLiteral("MM/dd/yyyy")))
                .replace(QLatin1String("$FROM"), from.toString(Qt::ISODate))
                .replace(QLatin1String("$TO"), today.toString(Qt::ISODate));
            report->ParameterFields(p + 1).SetCurrentValue(v);
        }
        const QString text = plainText(*report);
        // The upper bound is the midnight after the last day, not included. For a period ending
        // 2026-12-10 a request at 23:30 that day counts and one at 00:00 on the 11th does not. The
        // clause is shared by the count and the sample query below, so both see the same requests.
        const QString where =
            QStringLiteral("FROM RADIOLOGY..tbRadiologyRequests r WHERE r.TransDate >= '%1' "
                           "AND r.TransDate < DATEADD(day, 1, '%2') AND %3")
                .arg(from.toString(Qt::ISODate), today.toString(Qt::ISODate), QString::fromLatin1(c.where));
        // Kept as text because it is appended to the total's label as it stands.
        const QString count = db->Execute(QStringLiteral("SELECT COUNT(*) ") + where).Text(0);
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(hosp)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Total requests: ") + count)) << text.toStdString();
        if (c.also) {
            EXPECT_TRUE(text.contains(QLatin1String(c.also))) << text.toStdString();
        }
        // Only the first row is read: the request with the lowest number in the sort order serves
        // as the sample that must appear in print.
        auto known = db->Execute(QStringLiteral("SELECT r.RequestNum, r.LastName, r.Description ") + where +
                                 QStringLiteral(" ORDER BY r.RequestNum"));
        if (c.demoHasRows) {
            EXPECT_GT(count.toInt(), 0);
        }
        // With a count of 0 the sample query has no row to read, which can happen where
        // demoHasRows is false.
        if (count.toInt() > 0) {
            // The space after the number keeps it from matching the start of a longer one, as
            // XR100 would in XR1001.
            EXPECT_TRUE(text.contains(known.Text(0) + QLatin1Char(' '))) << known.Text(0).toStdString();
            EXPECT_TRUE(text.contains(known.Text(1))) << known.Text(1).toStdString();
            EXPECT_TRUE(text.contains(known.Text(2))) << known.Text(2).toStdString();
        }
    }
}

TEST_F(RequestListFiles, TheDayListsTakeTheirDayOnceOrByName)
{
    const QDate today = QDate::currentDate();
    const QString hosp = QStringLiteral("Quillmere Medical Center");
    // The lambda is called on the spot, so count holds the resulting text and not a function. Both
    // places of '%1' take the same date, which makes the period a single day.
    const QString count = [&](const char *where) {
        return db
            ->Execute(
                QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests r WHERE r.TransDate >= "
                               "'%1' AND r.TransDate < DATEADD(day, 1, '%1') AND %2")
                    .arg(today.toString(Qt::ISODate), QString::fromLatin1(where)))
            .Text(0);
    }("r.RevenueID = 'XR'");
    // Stops the test here, since a total of 0 would not show that the report finds the day's
    // requests.
    ASSERT_GT(count.toInt(), 0);
    // Yesterday's X-rays of HMO patients (the demo X-rays one patient of each
    // account type that day): the registration's company is of class "P"
    // and has no company fund account.
    const QDate yesterday = today.addDays(-1);
    // The account number is looked up among the in-patients first, and ISNULL turns to the
    // out-patients when none is found there. The company must have that class, and no company
    // linked to the registration may have a row in tbPDAFAccount.
    const QString hmoCount =
        db->Execute(
              QStringLiteral(
                  "SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID = 'XR' AND "
                  "r.TransDate >= '%1' AND r.TransDate < DATEADD(day, 1, '%1') AND (SELECT c.HMOClass FROM "
                  "BUILD_FILE..tbCoCompany c WHERE c.AccountNum = ISNULL((SELECT p.AccountNum FROM "
                  "PATIENT_DATA..tbPatient p WHERE p.IDNum = r.IdNum), (SELECT o.AccountNum FROM "
                  "PATIENT_DATA..tbOutPatient o WHERE o.IDNum = r.IdNum))) = 'P' AND NOT EXISTS (SELECT 1 "
                  "FROM "
                  "BILLING..tbParsCompany pc JOIN BILLING..tbPDAFAccount fa ON fa.AccountNum = pc.AccountNum "
                  "WHERE pc.IDNum = r.IdNum)")
                  .arg(yesterday.toString(Qt::ISODate)))
            .Text(0);
    ASSERT_GT(hmoCount.toInt(), 0);

    platform::ReportEngine engine(db.get());
    // The day's summary: one day, typed as the window shows it, both ends of the period.
    auto summary = engine.OpenReport(reportPath(QStringLiteral("DailySummaryPerPatientType.rpt")));
    // The day is passed once, as the fourth value. For 2026-12-09 it goes in as "12/09/2026" and
    // is expected in the heading as "December 9, 2026".
    const QStringList values = {hosp,
                                QStringLiteral("River Road"),
                                QStringLiteral("DAILY SUMMARY OF PATIENTS"),
                                yesterday.toString(QStringLiteral("MM/dd/yyyy")),
                                QStringLiteral("A"),
                                QStringLiteral("XR")};
    for (int p = 0; p < values.size(); ++p)
        summary->ParameterFields(p + 1).SetCurrentValue(values[p]);
    QString text = plainText(*summary);
    EXPECT_TRUE(text.contains(QLatin1String("DAILY SUMMARY OF PATIENTS")));
    EXPECT_TRUE(text.contains(yesterday.toString(QStringLiteral("MMMM d, yyyy"))));
    // The whole printed text is searched, so a label or demo value containing " to " would fail
    // this check as well.
    EXPECT_FALSE(text.contains(QLatin1String(" to "))) << "one day, not a period";
    EXPECT_TRUE(text.contains(QStringLiteral("Total requests: ") + hmoCount)) << text.toStdString();

    // The DIPS report: its fields by the names its caller gives them.
    auto dips = engine.OpenReport(reportPath(QStringLiteral("RadioDailyDIPSReport.rpt")));
    // Names are paired with values, so their order here does not matter. Both ends of the period
    // are today, to agree with count above.
    const std::pair<const char *, QString> named[] = {
        {"@STARTDATE", today.toString(QStringLiteral("MM/dd/yyyy"))},
        {"@ENDDATE", today.toString(QStringLiteral("MM/dd/yyyy"))},
        {"@REVENUEID", QStringLiteral("XR")},
        {"HOSPITALNAME", hosp},
        {"HOSPITALADDRESS", QStringLiteral("River Road")},
        {"PREPAREDBY", QStringLiteral("Juan Dela Cruz")}};
    for (const auto &[name, value] : named) {
        platform::ParameterField *field =
            dips->FindParameterField(QString::fromLatin1(name), Qt::CaseInsensitive);
        // A name the report lacks gives a null pointer, so the test must stop before the value is
        // set.
        ASSERT_NE(field, nullptr) << name;
        field->SetCurrentValue(value);
    }
    text = plainText(*dips);
    EXPECT_TRUE(text.contains(QLatin1String("DIPS Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total requests: ") + count)) << text.toStdString();
}

TEST_F(RequestListFiles, TheLogbookExportsARowPerRequestUnderItsHeadings)
{
    const QDate today = QDate::currentDate();
    const QDate from = today.addDays(-7);
    platform::ReportEngine engine(db.get());
    auto report = engine.OpenReport(reportPath(QStringLiteral("LogbookReport.rpt")));
    // Only the period and the section are given; the values for the headings are left unset
    // because this test looks at rows and column headings.
    report->ParameterFields(1).SetCurrentValue(from.toString(Qt::ISODate));
    report->ParameterFields(2).SetCurrentValue(today.toString(Qt::ISODate));
    report->ParameterFields(3).SetCurrentValue(QStringLiteral("CT"));
    // The folder and the workbook go when this object leaves scope, so all reading has to happen
    // within the test.
    QTemporaryDir out;
    report->ExportOptions().FormatType = platform::ExportFormat::Excel;
    report->ExportOptions().DiskFileName = out.filePath(QStringLiteral("logbook.xlsx"));
    report->Export(false);

    // An xlsx file is a zip archive, and "unzip -p" writes one entry to standard output. The
    // program must be installed: if it cannot start, waitForFinished returns false and the check
    // fails.
    auto unzip = [&](const char *entry) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), out.filePath(QStringLiteral("logbook.xlsx")),
                                          QString::fromLatin1(entry)});
        EXPECT_TRUE(p.waitForFinished(-1));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Texts are looked for in the shared strings table and rows in the sheet, which refers to
    // shared texts by index.
    const QString strings = unzip("xl/sharedStrings.xml");
    const QString sheet = unzip("xl/worksheets/sheet1.xml");
    // The surrounding tags demand that the heading is the entire text, so "Date" is not satisfied
    // by a longer text containing it.
    for (const char *heading : {"Request", "Date", "Patient", "Examination", "Requesting doctor", "Status"})
        EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(QLatin1String(heading)))) << heading;
    const QString where = QStringLiteral("FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID = 'CT' AND "
                                         "r.TransDate >= '%1' AND r.TransDate < DATEADD(day, 1, '%2')")
                              .arg(from.toString(Qt::ISODate), today.toString(Qt::ISODate));
    const int count = db->Execute(QStringLiteral("SELECT COUNT(*) ") + where).Text(0).toInt();
    // Without requests, a sheet holding the headings alone would pass the row check. With 12
    // requests that check expects 13 rows; the space in "<row " keeps other elements starting with
    // "row" out of the count.
    ASSERT_GT(count, 0);
    // The headings' row and a row per request.
    EXPECT_EQ(sheet.count(QLatin1String("<row ")), count + 1) << sheet.left(2000).toStdString();
    const QString first = db->Execute(QStringLiteral("SELECT r.Description ") + where +
                                      QStringLiteral(" ORDER BY r.RequestNum"))
                              .Text(0);
    EXPECT_TRUE(strings.contains(first)) << first.toStdString();
}
