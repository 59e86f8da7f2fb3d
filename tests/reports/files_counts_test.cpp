// The counts printed on the demo department: each file filled as its caller
// fills it (the radiation-oncology reports through their own launcher, as
// the clerk asks for them), rendered to PDF and read back: its title, the
// busiest row with its counts and the total, each against the tables.
#include "support/demo_suite.h"
#include "support/dialog_script.h"
#include "support/report_text.h"

#include "app/hooks.h"
#include "common/state.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "reports/frmdaterangeprocedure.h"
#include "reports/frmreport.h"
#include "support/ui.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A report's text is reached in two ways: a test opens the file on an engine itself, or
// throughProcedureLauncher drives the real windows. On the second way the viewer's handler, set in
// SetUp, leaves the text in shownText.
class CountFiles : public DemoSuite {
protected:
    CountFiles() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        DemoSuite::SetUp();
        app::InstallProgramHooks();
        // The program folder holds the department's report files.
        reporttext::CopyDepartmentReports(program.path());
        // Reports opened through the launcher come from this temporary copy, while the ones opened
        // directly use countsPath and the source tree.
        platform::SetProgramFolder(program.path());
        // The launcher cases never call SetHospitalName, so this is where the name they are
        // checked for is given. It must stay the same text as hosp in the test.
        common::Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
        common::Prog.HospitalAddress = QStringLiteral("12 River Road");
        // The launcher cases count requests with RevenueID 'RO', so the current section has to be
        // that one.
        common::Prog.CurrentRevenueID = QStringLiteral("RO");
        common::Prog.CurrentSectionName = QStringLiteral("RADONCO");
        // The text is taken before the viewer is closed, while its report is still there to
        // render. It goes into a member because the launcher itself hands nothing back.
        dialogs.OnShow<reports::frmReport>([this](reports::frmReport &viewer) {
            shownText = countsText(*viewer.crvReport->reportSource());
            ui::Click(viewer.cmdClose);
        });
    }
    // The procedure report launcher shown with the code, the period typed
    // and the procedure group chosen, Ok pressed: the report's text.
    QString throughProcedureLauncher(const char *code, const char *group, const QDate &from, const QDate &to)
    {
        // If no viewer opens, the caller gets an empty text and its checks fail, instead of
        // passing on the previous case's report.
        shownText.clear();
        // This is the form's shared instance, so the code is set anew on each call, before the
        // form is shown.
        reports::frmDateRangeProcedure &w = reports::frmDateRangeProcedure::Default();
        w.ReportCode = QString::fromLatin1(code);
        // The handler must be registered before Show, which is modal and returns only once the
        // form is closed. It refers to this call's arguments, which stay valid because the form is
        // shown and closed within the call.
        dialogs.OnShow<reports::frmDateRangeProcedure>([&](reports::frmDateRangeProcedure &l) {
            // The cursor goes to the start so that the eight digits fill the mask from its first
            // place. They are typed without separators: the fifth of March begins 0305.
            auto typeDay = [](platform::MaskedEdit *box, const QDate &day) {
                ui::Focus(box);
                box->setCursorPosition(0);
                ui::Type(box, day.toString(QStringLiteral("MMddyyyy")));
            };
            typeDay(l.mskRange1, from);
            typeDay(l.mskRange2, to);
            ui::Choose(l.cmbSearch, QString::fromLatin1(group));
            // Ok brings up the viewer, whose handler stores the text and closes it. Cancel then
            // closes the launcher so that Show can return; pressed first, it would end the dialog
            // without a report.
            ui::Click(l.cmdOk);
            ui::Click(l.cmdCancel);
        });
        w.Show(platform::vbModal);
        return shownText;
    }

    // The program folder points into this directory, so it is a member and lasts as long as the
    // fixture.
    QTemporaryDir program;
    ScriptedDialogs dialogs;
    // Written by the viewer's handler and read once the launcher has closed.
    QString shownText;

    static QString countsPath(const QString &file)
    {
        return QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + file;
    }
    static QString countsText(platform::Report &report)
    {
        // Each joined letter group is a character of its own, so the order of the replacements
        // does not matter. Unreplaced, a title such as "Efficiency Report" could be missed, its
        // "ffi" being one character.
        return reporttext::ReportText(report)
            .replace(QChar(0xFB00), QLatin1String("ff"))
            .replace(QChar(0xFB03), QLatin1String("ffi"))
            .replace(QChar(0xFB04), QLatin1String("ffl"))
            .replace(QChar(0xFB01), QLatin1String("fi"))
            .replace(QChar(0xFB02), QLatin1String("fl"));
    }
    // The value typed into a field: "$FROM"/"$TO" the period, "$FROMMDY"/"$TOMDY" as the window types it.
    static QString typed(QString v, const QDate &from, const QDate &to)
    {
        // The longer tokens go first. Replacing $FROM before $FROMMDY would leave an ISO date with
        // "MDY" stuck to it, and $TOMDY would go the same way.
        return v.replace(QLatin1String("$FROMMDY"), from.toString(QStringLiteral("MM/dd/yyyy")))
            .replace(QLatin1String("$TOMDY"), to.toString(QStringLiteral("MM/dd/yyyy")))
            .replace(QLatin1String("$FROM"), from.toString(Qt::ISODate))
            .replace(QLatin1String("$TO"), to.toString(Qt::ISODate));
    }
};

// What a row stands for, on RADIOLOGY..tbRadiologyRequests r with the
// requesting doctor d and the radiologist g (BUILD_FILE..tbCoDoctor).
constexpr const char *kSection = "r.RevenueID";
constexpr const char *kExam = "r.Description";
// The name is null when the request's code matches no doctor, since joining text to null gives
// null. The busiest-row query leaves such keys out.
constexpr const char *kDoctor = "d.Lastname + ', ' + d.Firstname";
// Doctor and radiologist come from the same table, joined twice under the names d and g, so the
// two must not be mixed up in a key.
constexpr const char *kRadiologist = "g.Lastname + ', ' + g.Firstname";
constexpr const char *kRoom = "r.RoomID";
// An admission's number ends in a digit, an out-patient registration's in letters.
constexpr const char *kClass =
    "CASE WHEN RIGHT(ISNULL(r.IdNum, ''), 1) IN ('0','1','2','3','4','5','6','7','8','9') "
    "THEN 'In-patient' ELSE 'Out-patient' END";
constexpr const char *kUser = "r.UserID";
// Any status other than V or Y, a null one included, falls under 'No result'.
constexpr const char *kResult =
    "CASE WHEN r.Status = 'V' THEN 'Verified' WHEN r.Status = 'Y' THEN 'Result drafted' ELSE 'No result' END";
constexpr const char *kVerifier = "r.verifiedby";
// An item can be listed more than once, and MAX reduces its group names to one, so the subquery
// yields a single value for each request.
constexpr const char *kGroup = "(SELECT MAX(b.ReportGroupName) FROM RADIOLOGY..tbBillExamListing b "
                               "WHERE b.RevenueID = r.RevenueID AND b.ItemID = r.ItemID)";

// The key and where members are pieces of SQL put into the test's queries, so they may use only
// the names r, d and g joined there.
struct CountCase {
    const char *file;
    QStringList values; // by position, as the caller gives them
    const char *title;  // a text of the heading
    // The value of this expression is also the text the printed row must start with, so it has to
    // be spelled as the report shows it.
    const char *key;    // what a row counts
    // This is added after the period with AND, which is why a case that counts everything says "1
    // = 1". A condition with OR at its top level would need brackets.
    const char *where;  // the requests counted
    // Shown through the procedure report launcher with this code and the
    // procedure group chosen (the values are then the launcher's own).
    const char *procedureCode = nullptr;
    // Required whenever procedureCode is set, and not read otherwise.
    const char *group = nullptr;
    const char *also = nullptr; // another text the report shows
};

} // namespace

// For each case the requests are counted straight from the tables, and the printed total and the
// row with the most requests must agree with them.
TEST_F(CountFiles, EachFileCountsItsRowsAndTotals)
{
    const QDate today = QDate::currentDate();
    // Both ends of the period count, so it covers eight calendar days. The two dates are taken
    // once and used for the parameters, the launcher and the queries alike.
    const QDate from = today.addDays(-7);
    const QString hosp = QStringLiteral("Quillmere Medical Center");
    const QString addr = QStringLiteral("12 River Road");
    // The order of the values differs from file to file, and so does the form of the period: some
    // take $FROM, others $FROMMDY. Where the title repeats one of the values, as with "RESULTS",
    // the case checks that the report prints the heading it was given.
    const CountCase cases[] = {
        {"Radiology_StatiscalReports.rpt",
         {hosp, addr, "", "X-RAY", "XR", "$FROM", "$TO"},
         "Statistical Report",
         kExam,
         "r.RevenueID = 'XR'"},
        {"Radiology_OtherStatiscalReports.rpt",
         {hosp, addr, "", "CT-SCAN", "CT", "$FROMMDY", "$TOMDY"},
         "Statistical Report per Patient Class",
         kClass,
         "r.RevenueID = 'CT'"},
        {"Radiology_efficiencyReport.rpt",
         {hosp, addr, "", "X-RAY", "XR", "$FROMMDY", "$TOMDY"},
         "Efficiency Report",
         kResult,
         "r.RevenueID = 'XR'"},
        {"Radiology_StatisticalReportPerModality.rpt",
         {hosp, addr, "2001", "$FROM", "$TO"},
         "Statistical Summary Report",
         kSection,
         "1 = 1"},
        {"StatisticalReport_perRoomClass.rpt",
         {"$FROM", "$TO", hosp, addr, "XR"},
         "Statistical Report per Room",
         kRoom,
         "r.RevenueID = 'XR'"},
        {"RadioStatisticalNew.rpt",
         {"$FROM", "$TO", "US", hosp, addr},
         "Statistical Report per Class",
         kClass,
         "r.RevenueID = 'US'"},
        {"RadioStatisticalGrouped.rpt",
         {"", "$FROM", "$TO", hosp, addr, "Juan Dela Cruz"},
         "Statistical Report by Section",
         kSection,
         "1 = 1"},
        {"RadioStatisticalGroupedExams.rpt",
         {"CT", "$FROM", "$TO", hosp, addr, "Juan Dela Cruz"},
         "Statistical Report by Examination",
         kExam,
         "r.RevenueID = 'CT'"},
        {"RadioStatMerovin.rpt",
         {"$FROM", "$TO", "XR", "Juan Dela Cruz"},
         "Statistical Report",
         kExam,
         "r.RevenueID = 'XR'"},
        {"RadioStatZORP.rpt",
         {"US", "$FROM", "$TO", hosp, addr, "ULTRASOUND"},
         "Statistical Report",
         kExam,
         "r.RevenueID = 'US'"},
        {"RadioStatDocZORP.rpt",
         {"XR", "$FROM", "$TO", hosp, addr, "X-RAY"},
         "Statistical Report by Referring Doctor",
         kDoctor,
         "r.RevenueID = 'XR'"},
        {"RadioStatDoc.rpt",
         {hosp, addr, "CT", "$FROM", "$TO"},
         "Statistical Report by Referring Doctor",
         kDoctor,
         "r.RevenueID = 'CT'"},
        {"ReportStatistical.rpt",
         {"$FROM", "$TO", "XR", addr, hosp},
         "Statistical Report",
         kExam,
         "r.RevenueID = 'XR'"},
        {"ReportStatistical_Mammo.rpt",
         {"$FROM", "$TO", "MM", addr, hosp},
         "Mammography Statistical Report",
         kExam,
         "r.RevenueID = 'MM'"},
        {"PrintReleasedResultLogsByUser.rpt",
         {hosp, addr, "XRAY", "$FROMMDY", "$TOMDY"},
         "Released Results by User",
         kVerifier,
         "r.SectionForm = 'XRAY' AND r.isReleased = '1'"},
        // The consultants ("A") who verified the results; the receptionists
        // ("E") who entered the requests.
        {"StatisticalSummaryPerUser.rpt",
         {hosp, addr, "RESULTS", "$FROM", "$TO", "A"},
         "RESULTS",
         "ISNULL(r.verifiedby, r.VerifyByID)",
         "ISNULL(r.verifiedby, ISNULL(r.VerifyByID, '')) <> ''"},
        {"StatisticalSummaryPerUser.rpt",
         {hosp, addr, "RESULTS", "$FROM", "$TO", "E"},
         "RESULTS",
         kUser,
         "1 = 1"},
        {"ReferralSummary.rpt",
         {hosp, addr, "$FROMMDY", "$TOMDY"},
         "Referral Summary Report",
         kDoctor,
         "1 = 1"},
        {"RadioWeeklyRadiologists.rpt",
         {hosp, addr, "X-RAY Radiologists Report", "XR", "$FROM", "$TO", "O"},
         "X-RAY Radiologists Report",
         kRadiologist,
         "r.RevenueID = 'XR' AND NOT (RIGHT(ISNULL(r.IdNum, ''), 1) IN "
         "('0','1','2','3','4','5','6','7','8','9'))"},
        {"ResultType.rpt",
         {hosp, addr, "RESULTS", "$FROM", "$TO", "US"},
         "RESULTS",
         kResult,
         "r.RevenueID = 'US'"},
        {"RadioCensusV2Count.rpt",
         {"$FROM", "$TO", "MR"},
         "Section Census Count",
         kExam,
         "r.RevenueID = 'MR'"},
        {"RadioProcedure.rpt",
         {hosp, addr, "CT-SCAN", "CT", "$FROM", "$TO"},
         "CT-SCAN",
         kExam,
         "r.RevenueID = 'CT'"},
        {"Report_Procedure_All.rpt",
         {hosp, addr, "XR", "$FROMMDY", "$TOMDY", "XR"},
         "Procedure Report",
         kExam,
         "r.RevenueID = 'XR'"},
        {"Report_Procedure_Detailed.rpt",
         {hosp, addr, "CT", "$FROMMDY", "$TOMDY", "CT"},
         "Procedure Report per Radiologist",
         kRadiologist,
         "r.RevenueID = 'CT'"},
        {"PerConsultant.rpt",
         {hosp, addr, "XR", "$FROMMDY", "$TOMDY", "XR"},
         "Statistical Report per Consultant",
         kRadiologist,
         "r.RevenueID = 'XR'"},
        {"ProcedureReportPet.rpt",
         {"$FROMMDY", "$TOMDY", "CT"}, // as the report component fills it
         "PET-CT Procedure Report",
         kExam,
         "r.RevenueID = 'CT'"},
        {"RadOncoReport.rpt",
         {},
         "Radiation Oncology Procedure Report",
         kExam,
         "r.RevenueID = 'RO' AND RIGHT(ISNULL(r.IdNum, ''), 1) IN ('0','1','2','3','4','5','6','7','8','9')",
         "RADONCOREPORT",
         "All Procedures",
         "In-patients, All Procedures"},
        {"RadOncoReport.rpt",
         {},
         "Radiation Oncology Procedure Report",
         kExam,
         "r.RevenueID = 'RO' AND NOT (RIGHT(ISNULL(r.IdNum, ''), 1) IN "
         "('0','1','2','3','4','5','6','7','8','9')) AND r.ItemID IN (SELECT b.ItemID FROM "
         "RADIOLOGY..tbBillExamListing b WHERE b.RevenueID = 'RO' AND b.ReportGroupName = 'Daily Treatment')",
         "radoncoreport_out",
         "Daily Treatment",
         "Out-patients, Daily Treatment"},
        {"RadOncoReportStatistical.rpt",
         {},
         "Radiation Oncology Statistical Report",
         kGroup,
         "r.RevenueID = 'RO'",
         "RADONCOREPORTSTATISTICAL",
         "All Procedures",
         "Procedure group"},
    };
    for (const CountCase &c : cases) {
        // RadOncoReport.rpt stands in the table twice, so the launcher cases are named by their
        // code, which differs.
        SCOPED_TRACE(c.procedureCode ? c.procedureCode : c.file);
        QString text;
        // The launcher fills in the parameters itself, so these cases leave values empty and
        // nothing is set here for them.
        if (c.procedureCode) {
            text = throughProcedureLauncher(c.procedureCode, c.group, from, today);
        } else {
            platform::ReportEngine engine(db.get());
            auto report = engine.OpenReport(countsPath(QString::fromLatin1(c.file)));
            // Some files, RadioStatMerovin.rpt among them, have no hospital name among their
            // values, yet the name is checked on every report.
            report->SetHospitalName(hosp);
            for (int p = 0; p < c.values.size(); ++p)
                report->ParameterFields(p + 1).SetCurrentValue(typed(c.values[p], from, today));
            text = countsText(*report);
        }
        if (c.also) {
            EXPECT_TRUE(text.contains(QLatin1String(c.also))) << text.toStdString();
        }

        // The end of the period is the midnight after today, so today's requests count whatever
        // their time. The left joins keep requests without a known doctor or radiologist, which an
        // inner join would take out of the total.
        const QString from_where =
            QStringLiteral("FROM RADIOLOGY..tbRadiologyRequests r "
                           "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.RequestDoctorCode "
                           "LEFT JOIN BUILD_FILE..tbCoDoctor g ON g.DoctorID = r.RadCode "
                           "WHERE r.TransDate >= '%1' AND r.TransDate < DATEADD(day, 1, '%2') AND %3")
                .arg(from.toString(Qt::ISODate), today.toString(Qt::ISODate), QString::fromLatin1(c.where));
        const QString total = db->Execute(QStringLiteral("SELECT COUNT(*) ") + from_where).Text(0);
        // Without requests there would be no busiest row to read below, so the test stops here.
        ASSERT_GT(total.toInt(), 0) << "the demo department has rows for " << c.file;
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(hosp)) << text.toStdString();
        // The total must open its line. The space after the number keeps 12 from matching 120.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n *Total +%1 ").arg(total))))
            << text.toStdString();

        // The busiest row, with its requests, verified, pending and cancelled.
        const QString key = QString::fromLatin1(c.key);
        // Cancelled requests are kept out of the verified and pending sums: 10 requests with 2
        // cancelled, 5 others verified and 3 not give 10, 5, 3, 2. Ties are settled by the key, so
        // the same row is read each time. The clause already ends in its WHERE conditions, so AND
        // continues it.
        auto busiest = db->Execute(
            QStringLiteral("SELECT %1, COUNT(*), "
                           "SUM(CASE WHEN r.Status = 'V' AND ISNULL(r.swfin, '') <> 'C' THEN 1 ELSE 0 END), "
                           "SUM(CASE WHEN r.Status <> 'V' AND ISNULL(r.swfin, '') <> 'C' THEN 1 ELSE 0 END), "
                           "SUM(CASE WHEN r.swfin = 'C' THEN 1 ELSE 0 END) %2 AND %1 IS NOT NULL "
                           "GROUP BY %1 ORDER BY COUNT(*) DESC, %1")
                .arg(key, from_where));
        // A name or description may hold brackets, dots or plus signs, which a pattern would read
        // as operators, so the key is escaped. The gaps between columns may be any number of
        // spaces.
        const QString row = QStringLiteral("%1 +%2 +%3 +%4 +%5")
                                .arg(QRegularExpression::escape(busiest.Text(0)), busiest.Text(1),
                                     busiest.Text(2), busiest.Text(3), busiest.Text(4));
        // The row has to fill its whole line. A longer key ending in the same words does not
        // match, nor does a last count of 25 where 2 is expected.
        EXPECT_TRUE(
            text.contains(QRegularExpression(QStringLiteral("(^|\\n) *") + row + QStringLiteral(" *\\n"))))
            << row.toStdString() << "\n"
            << text.toStdString();
    }
}

// The report is exported and its XML read back: the headings first, then the number of rows
// against the number of distinct doctors.
TEST_F(CountFiles, TheCountsExportARowPerGroupUnderTheirHeadings)
{
    const QDate today = QDate::currentDate();
    const QDate from = today.addDays(-7);
    platform::ReportEngine engine(db.get());
    auto report = engine.OpenReport(countsPath(QStringLiteral("RadioStatDoc.rpt")));
    // The hospital's name and address stay empty, as the checks below look only at the headings
    // and the number of rows.
    const QStringList values = {"", "", "XR", "$FROM", "$TO"};
    for (int p = 0; p < values.size(); ++p)
        report->ParameterFields(p + 1).SetCurrentValue(typed(values[p], from, today));
    QTemporaryDir out;
    report->ExportOptions().FormatType = platform::ExportFormat::Excel;
    // Both options are needed before Export runs, because they tell it the format and where to
    // write.
    report->ExportOptions().DiskFileName = out.filePath(QStringLiteral("counts.xlsx"));
    report->Export(false);

    // Reads one entry of the workbook, a ZIP archive, from the output of unzip. An entry that is
    // not there gives no text, and the searches below then fail.
    auto unzip = [&](const char *entry) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), out.filePath(QStringLiteral("counts.xlsx")),
                                          QString::fromLatin1(entry)});
        EXPECT_TRUE(p.waitForFinished(-1));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Cell texts are kept apart from the sheet in a workbook, so the headings are looked for here
    // and the rows in the sheet.
    const QString strings = unzip("xl/sharedStrings.xml");
    const QString sheet = unzip("xl/worksheets/sheet1.xml");
    for (const char *heading : {"Grouping", "Requests", "Verified", "Pending", "Cancelled"})
        EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(QLatin1String(heading)))) << heading;
    const QString doctors =
        QStringLiteral(
            "FROM RADIOLOGY..tbRadiologyRequests r LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = "
            "r.RequestDoctorCode "
            "WHERE r.RevenueID = 'XR' AND r.TransDate >= '%1' AND r.TransDate < DATEADD(day, 1, '%2')")
            .arg(from.toString(Qt::ISODate), today.toString(Qt::ISODate));
    // A request without a known doctor is grouped by its code, and one without a code under the
    // empty text. COUNT(DISTINCT) skips nulls, so without the ISNULL calls those groups would be
    // lost. Two requests of one doctor, one with an unknown code and one with no code make 3
    // groups.
    const int groups =
        db->Execute(QStringLiteral("SELECT COUNT(DISTINCT ISNULL(d.Lastname + ', ' + d.Firstname, "
                                   "ISNULL(r.RequestDoctorCode, ''))) ") +
                    doctors)
            .Text(0)
            .toInt();
    // An empty period would leave only the headings to compare, so at least one group is required.
    ASSERT_GT(groups, 0);
    // The headings' row and a row per referring doctor.
    EXPECT_EQ(sheet.count(QLatin1String("<row ")), groups + 1) << sheet.left(2000).toStdString();
}
