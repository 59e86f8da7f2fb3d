// The charge and income reports printed on the demo department: each file
// filled as its caller fills it, rendered to PDF and read back: its title, a
// charge line the department holds and the total, in money, that the bills
// give.
#include "support/demo_department.h"
#include "support/report_text.h"

#include "platform/report/report.h"

#include <QDate>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Checks printed charge reports against the tables they are drawn from. Each test opens a report
// file on the fixture's connection, sets its parameters, turns it into text and looks there for
// headings, lines and totals that a query on the same tables gives, so few amounts are written
// down here. The period and conditions of that query must match the parameters given to the
// report, or the two totals drift apart. The fixture adds only helpers: the path of a report file,
// its text with ligatures undone, and sums written as the reports print them. One test reads an
// exported workbook instead, and another inserts its own bill lines and removes them again.
class ChargeReportFiles : public DemoDepartmentSuite<> {
protected:
    // RAD_SOURCE_DIR must be a string literal, since it is joined to the path at compile time. The
    // file may carry a subfolder, as "customised/IncomeReport_Summary_Yearly.rpt" does.
    static QString reportPath(const QString &file)
    {
        return QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + file;
    }
    // Text taken from a PDF can hold "fi" and "fl" as single ligature characters. They are spelled
    // out here so that a plain search for a word with those letters finds it.
    static QString plainText(platform::Report &report)
    {
        return reporttext::ReportText(report)
            .replace(QChar(0xFB01), QLatin1String("fi"))
            .replace(QChar(0xFB02), QLatin1String("fl"));
    }
    // Gives a database sum the form it has in print: "7500" becomes "7,500.00". The English locale
    // is named outright so that the machine's own settings can't change the separators. Text that
    // is no number converts to 0 and so gives "0.00".
    static QString money(const QString &sum)
    {
        return QLocale(QLocale::English).toString(sum.toDouble(), 'f', 2);
    }
};

// The lines of both bills and of the cashier's assessments as one table, a
// cancelling line counted off whichever sign it was stored with.
const char *const kLines =
    "(SELECT 'bill' AS Src, b.RefNum, b.TransDate, b.HospNum, b.RevenueID, b.ItemID, b.Description AS Exam, "
    "b.DrCr, CASE WHEN b.DrCr = 'C' AND b.Amount > 0 THEN -b.Amount ELSE b.Amount END AS Net, "
    "'in' AS Kind, '' AS RecordStatus, '' AS FiledUnder FROM BILLING..tbBillDailyBill b "
    "UNION ALL SELECT 'bill', o.RefNum, o.TransDate, o.HospNum, o.RevenueID, o.ItemID, o.Description, "
    "o.DrCr, "
    "CASE WHEN o.DrCr = 'C' AND o.Amount > 0 THEN -o.Amount ELSE o.Amount END, 'out', '', '' "
    "FROM BILLING..tbBillOPDailyOut o "
    "UNION ALL SELECT 'cash', a.RefNum, a.TransDate, a.HospNum, a.RevenueID, a.ItemID, a.ItemID, 'D', "
    "a.Amount, "
    "'cash', ISNULL(a.RecordStatus, ''), ISNULL(a.DepartmentID, '') FROM BILLING..tbCashAssessment a) c";

// One report with the parameters its caller gives and what must be found in it. The values and the
// condition describe the same lines twice, once for the report and once for the query, so a change
// to one needs the same change to the other.
struct ChargeCase {
    const char *file;
    QStringList values;         // by position; "$FROM", "$TO", "$TODAYMDY" the period as the caller gives it
    const char *title;          // a text of the heading
    // It is joined to the period with AND, so a condition holding an OR needs its own parentheses;
    // without them the OR would let in lines from outside the period.
    const char *where;          // the lines the report shows, on kLines
    // Left null, the check is skipped.
    const char *also = nullptr; // another text the report shows
    // It moves only the query's first day to today; the report gets its one-day period from the
    // "$TODAYMDY" values, so both have to be set together.
    bool oneDay = false;        // the period is today only
};

} // namespace

// For each case the report is filled and read first; then the same lines are counted and summed by
// query, and the printed total, the title, the hospital and the first slip number are compared
// with the text.
TEST_F(ChargeReportFiles, EachReportShowsItsChargeLinesAndTotalsThem)
{
    // From the first of the bills the demo department's files date
    // themselves (the cancellations of 9 and 10 December 2026 among them) to
    // today: the period holds them and those of the days the department was
    // built around, whatever day the test runs.
    const QDate today = QDate::currentDate();
    const QDate from(2026, 12, 1);
    const QString hosp = QStringLiteral("Quillmere Medical Center");
    const QString addr = QStringLiteral("12 River Road");
    // The order of the values differs from file to file because they are set by position:
    // RadioAudit.rpt takes the hospital first, ReportIncome.rpt takes it last. Moving a value
    // within a list hands it to another parameter.
    const ChargeCase cases[] = {
        {"RadioAudit.rpt",
         {hosp, addr, "XRAY Audit Report", "XR", "$FROM", "$TO"},
         "XRAY Audit Report",
         "Src = 'bill' AND RevenueID = 'XR'",
         "Subtotal, in-patients:"},
        {"IncomeReport_Newer.rpt",
         {hosp, addr, "X-Ray", "XR", "$FROM", "$TO", "1"},
         "X-RAY INCOME REPORT",
         "Src = 'bill' AND RevenueID = 'XR'",
         "Subtotal, Chest PA:"},
        {"IncomeReport_BEX.rpt",
         {hosp, addr, "CT Scan", "CT", "$FROM", "$TO", "", "0"},
         "CT SCAN INCOME REPORT",
         "Src = 'bill' AND RevenueID = 'CT'",
         "Subtotal, out-patients:"},
        {"customised/IncomeReport_Summary_Yearly.rpt",
         {hosp, addr, "XR", "$FROM", "$TO", "0"},
         "Yearly Income Summary",
         "Src = 'bill' AND RevenueID = 'XR'"},
        {"ReportIncome.rpt",
         {"$FROM", "$TO", "XR", addr, hosp},
         "Income Report",
         "Src = 'bill' AND RevenueID = 'XR'"},
        {"RadioGrossIncomeZORP.rpt",
         {"$FROM", "$TO", "Juan Dela Cruz"},
         "Gross Income Report",
         "Src = 'bill'",
         "PROFESSIONAL FEE"},
        {"RadioProfessionalServicesZORP.rpt",
         {"$FROM", "$TO"},
         "Professional Services",
         "Src = 'bill' AND RevenueID = 'MD'"},
        {"RadioDailyChargesOPD.rpt",
         {"$TODAYMDY", "$TODAYMDY", "CT", hosp, addr, "CT Scan", "Juan Dela Cruz"},
         "CT SCAN DAILY OUT-PATIENT CHARGES",
         "Kind = 'out' AND RevenueID = 'CT'",
         nullptr,
         true},
        {"CancellationReport.rpt",
         {"$FROM", "$TO", hosp, addr, "XRAY Adjustment Report", "XR"},
         "XRAY Adjustment Report",
         "Src = 'bill' AND DrCr = 'C' AND RevenueID = 'XR'",
         "-520.00"},
        {"RebateReport.rpt",
         {hosp, addr, "$FROM", "$TO", "CT"},
         "Rebate Report",
         "Src = 'bill' AND DrCr = 'C' AND RevenueID = 'CT'"},
        {"ReportAssessmentPaid.rpt",
         {"1", "$FROM", "$TO", "XR", hosp, addr},
         "LIST OF ASSESSMENTS",
         "Src = 'cash' AND RecordStatus = '1' AND (RevenueID = 'XR' OR FiledUnder = 'XR')",
         "Subtotal, assessments:"},
        {"ReportAssessmentUnPaid.rpt",
         {"X", "$FROM", "$TO", "XR", hosp, addr},
         "LIST OF ASSESSMENTS",
         "Src = 'cash' AND RecordStatus = '' AND (RevenueID = 'XR' OR FiledUnder = 'XR')"},
        {"Rad-CardioAccountsRecivable.rpt",
         {"$FROM", "$TO", "XR"},
         "Accounts Receivable Report",
         "Kind = 'in' AND RevenueID = 'XR'"},
        {"RadRefFee.rpt", {"$FROM", "$TO", "CT"}, "Referral Fee Report", "Src = 'bill' AND RevenueID = 'CT'"},
    };
    for (const ChargeCase &c : cases) {
        // The checks below are mostly EXPECTs, which let the loop go on, so the file name is
        // needed to tell which report a failure belongs to.
        SCOPED_TRACE(c.file);
        // The engine works on the same connection that the expected sums are queried from, so the
        // report and the query see the same rows.
        platform::ReportEngine engine(db.get());
        auto report = engine.OpenReport(reportPath(QString::fromLatin1(c.file)));
        // Some cases, such as RadRefFee.rpt, have no hospital among their values, yet the
        // hospital's name is looked for in every report below.
        report->SetHospitalName(hosp);
        // The list counts from 0 and ParameterFields from 1, so the first value goes to field 1.
        for (int p = 0; p < c.values.size(); ++p) {
            // A copy, because the cases are const and the placeholders are replaced in place.
            QString v = c.values[p];
            // "$TODAYMDY" has to go first, since it begins with "$TO". With "$TO" replaced before
            // it, a run on 20 December 2026 would turn it into "2026-12-20DAYMDY".
            v.replace(QLatin1String("$TODAYMDY"), today.toString(QStringLiteral("MM/dd/yyyy")))
                .replace(QLatin1String("$FROM"), from.toString(Qt::ISODate))
                .replace(QLatin1String("$TO"), today.toString(Qt::ISODate));
            report->ParameterFields(p + 1).SetCurrentValue(v);
        }
        // The text is taken only after the last parameter is set, as it has to reflect them all.
        const QString text = plainText(*report);
        // The first day of the query has to follow the first day given to the report.
        const QDate first = c.oneDay ? today : from;
        // Shared by the sum and by the sample line below. The end is the day after today,
        // excluded, so that lines stamped at any hour of today still count; comparing with today's
        // date itself would drop all of them after midnight.
        const QString where =
            QStringLiteral(" FROM %1 WHERE TransDate >= '%2' AND TransDate < DATEADD(day, 1, '%3') "
                           "AND %4")
                .arg(QLatin1String(kLines), first.toString(Qt::ISODate), today.toString(Qt::ISODate),
                     QLatin1String(c.where));
        // Net already carries the sign of cancelling lines: a charge of 520 and its cancellation
        // add up to 0 while still counting as two lines.
        auto sums = db->Execute(QStringLiteral("SELECT COUNT(*), SUM(Net)") + where);
        // An assertion, because the checks that follow need at least one row to compare with. It
        // leaves the whole test, so the cases after this one are not run.
        ASSERT_GT(sums.Text(0).toInt(), 0) << "the demo department has lines for it";
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(hosp)) << text.toStdString();
        // The word boundary keeps the match off the end of a longer word, the escaping makes the
        // decimal point match only a point, and the closing space makes sure the printed amount
        // ends where the expected one does.
        const QRegularExpression total(QStringLiteral("\\bTotal:\\s+") +
                                       QRegularExpression::escape(money(sums.Text(1))) +
                                       QStringLiteral("\\s"));
        EXPECT_TRUE(text.contains(total)) << text.toStdString();
        if (c.also) {
            EXPECT_TRUE(text.contains(QLatin1String(c.also))) << text.toStdString();
        }
        // Sorting by slip number makes the sample a line with the lowest number instead of
        // whichever row the database returns first.
        auto known =
            db->Execute(QStringLiteral("SELECT RefNum, Exam") + where + QStringLiteral(" ORDER BY RefNum"));
        // The space after the number keeps a short one from being found inside a longer one:
        // "C1120 " does not match "C1120X ".
        EXPECT_TRUE(text.contains(known.Text(0) + QLatin1Char(' '))) << known.Text(0).toStdString();
        // For cashier's assessments kLines puts the item's code in the Exam column, not a
        // description, so only the lines of the bills have their examination looked for by name.
        if (!QLatin1String(c.where).startsWith(QLatin1String("Src = 'cash'"))) {
            EXPECT_TRUE(text.contains(known.Text(1))) << known.Text(1).toStdString();
        }
    }
}

// The period is the month up to today. Parameters are found by name for some reports and by
// position for others, and each report is then held against a query on kLines over the same days.
TEST_F(ChargeReportFiles, TheNamedAndOtherSectionsReportsTakeTheirFieldsAsTheirCallersGiveThem)
{
    const QDate today = QDate::currentDate();
    // The reports receive their dates as month/day/year here, while the query further down writes
    // the same days in ISO form. On 20 December 2026 the pair is "12/01/2026" and "12/20/2026".
    const QString first = QDate(today.year(), today.month(), 1).toString(QStringLiteral("MM/dd/yyyy"));
    const QString last = today.toString(QStringLiteral("MM/dd/yyyy"));
    const QString hosp = QStringLiteral("Quillmere Medical Center");
    // Each case fills either the named fields or the positional values and leaves the other empty,
    // so both loops below can run for every case and one of them does nothing.
    struct Named {
        const char *file;
        std::vector<std::pair<const char *, QString>> fields; // by name, exact case; else by position
        QStringList values;
        const char *title;
        const char *where; // on kLines, the month to date
        // A fixed text, unlike the sample line of the test above, which is queried; the demo
        // department must keep such a line within the month to date.
        const char *known; // a line the report shows
    };
    // The hospital's name and its address, in that order, for the cases to pick by index.
    const QString audit[] = {hosp, QStringLiteral("12 River Road")};
    const Named cases[] = {
        {"RadioAuditZORP.rpt",
         {{"Hospital", audit[0]},
          {"Address", audit[1]},
          {"@FirstDay", first},
          {"@LastDay", last},
          {"Title", QStringLiteral("X-RAY Audit Report")},
          {"@RevenueID", QStringLiteral("XR")}},
         {},
         "X-RAY Audit Report",
         "Src = 'bill' AND RevenueID = 'XR'",
         "Chest PA"},
        {"RadioAudit_MM.rpt",
         {{"Hospital", audit[0]},
          {"Address", audit[1]},
          {"@FirstDay", first},
          {"@LastDay", last},
          {"Title", QStringLiteral("MAMMOGRAPHY Audit Report")},
          {"@RevenueID", QStringLiteral("MM")}},
         {},
         "MAMMOGRAPHY Audit Report",
         "Src = 'bill' AND RevenueID = 'MM'",
         "Mammography, Bilateral"},
        {"BMDAudit.rpt",
         {{"Hospital", audit[0]},
          {"Address", audit[1]},
          {"@FirstDay", first},
          {"@LastDay", last},
          {"@RevenueID", QStringLiteral("BM")},
          {"Title", QStringLiteral("OSTEOPOROSIS Audit Report")}},
         {},
         "OSTEOPOROSIS Audit Report",
         "Src = 'bill' AND RevenueID = 'BM'",
         "Bone Densitometry (DEXA)"},
        {"MammographyReport.rpt",
         {{"Hospital", audit[0]}, {"Address", audit[1]}, {"@FirstDay", first}, {"@LastDay", last}},
         {},
         "Mammography Audit Report",
         "Src = 'bill' AND RevenueID = 'MM'",
         "Mammography, Bilateral"},
        {"RadioIncomeReportZORP.rpt",
         {{"Hospital", audit[0]},
          {"Address", audit[1]},
          {"@RevenueID", QStringLiteral("CT")},
          {"Department", QStringLiteral("Ct Scan")},
          {"@StartDate", first},
          {"@EndDate", last}},
         {},
         "CT SCAN INCOME REPORT",
         "Src = 'bill' AND RevenueID = 'CT'",
         "CT Brain Plain"},
        {"ReportIncome_Mammo.rpt",
         {},
         {first, last, "MM", audit[1], hosp},
         "Mammography Income Report",
         "Src = 'bill' AND RevenueID = 'MM'",
         "C430001"},
        {"RadCardio_IncomeReport.rpt",
         {},
         {hosp, audit[1], "Cardio Report", first, last, "HS"},
         "Cardio Report",
         "Src = 'bill' AND RevenueID = 'HS'",
         "2D Echocardiography"},
        {"Rad-CardioRefferal.rpt",
         {},
         {first, last, "HS"},
         "Referral Report",
         "Src = 'bill' AND RevenueID = 'HS'",
         "Electrocardiogram (ECG)"},
        {"Rad-CardioAccountsRecivable.rpt",
         {},
         {first, last, "MM"},
         "Accounts Receivable Report",
         "Kind = 'in' AND RevenueID = 'MM'",
         "Mammography, Bilateral"},
    };
    for (const Named &c : cases) {
        SCOPED_TRACE(c.file);
        platform::ReportEngine engine(db.get());
        auto report = engine.OpenReport(reportPath(QString::fromLatin1(c.file)));
        report->SetHospitalName(hosp);
        // With names the order does not matter: BMDAudit.rpt gets "Title" last and
        // RadioAuditZORP.rpt gets it before "@RevenueID".
        for (const auto &[name, value] : c.fields) {
            // The search minds the case, so a parameter renamed only in its capitals counts as not
            // found.
            platform::ParameterField *field =
                report->FindParameterField(QString::fromLatin1(name), Qt::CaseSensitive);
            // It has to stand before the pointer is used, and it names the parameter that was not
            // found.
            ASSERT_NE(field, nullptr) << name;
            field->SetCurrentValue(value);
        }
        for (int p = 0; p < c.values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(c.values[p]);
        const QString text = plainText(*report);
        // The days are formatted again from the dates, since the strings given to the report are
        // in the other form. The end is again the day after today, excluded.
        const QString where =
            QStringLiteral(" FROM %1 WHERE TransDate >= '%2' AND TransDate < DATEADD(day, 1, '%3') AND %4")
                .arg(QLatin1String(kLines), QDate(today.year(), today.month(), 1).toString(Qt::ISODate),
                     today.toString(Qt::ISODate), QLatin1String(c.where));
        auto sums = db->Execute(QStringLiteral("SELECT COUNT(*), SUM(Net)") + where);
        // Without a line in the period the total would be compared with an empty sum and prove
        // nothing.
        ASSERT_GT(sums.Text(0).toInt(), 0) << "the demo department has lines for it";
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.known))) << text.toStdString();
        // Same pattern as in the test above: whole word, literal decimal point and a space after
        // the amount.
        const QRegularExpression total(QStringLiteral("\\bTotal:\\s+") +
                                       QRegularExpression::escape(money(sums.Text(1))) +
                                       QStringLiteral("\\s"));
        EXPECT_TRUE(text.contains(total)) << text.toStdString();
    }
}

// Exports the income report as a workbook, unpacks two of its parts and compares the number of
// rows and the largest net amount with a query over the same period.
TEST_F(ChargeReportFiles, TheIncomeReportExportsAChargeLinePerRowWithItsAmountsAsNumbers)
{
    const QDate today = QDate::currentDate();
    const QDate from(today.year(), today.month(), 1);
    platform::ReportEngine engine(db.get());
    auto report = engine.OpenReport(reportPath(QStringLiteral("IncomeReport_Newer.rpt")));
    // The hospital and address are left empty, as nothing below looks for them. The dates are in
    // ISO form, as in the first test's case for this file.
    const QStringList values = {
        "", "", "Cardiology", "HS", from.toString(Qt::ISODate), today.toString(Qt::ISODate), "0"};
    for (int p = 0; p < values.size(); ++p)
        report->ParameterFields(p + 1).SetCurrentValue(values[p]);
    // The folder is deleted with everything in it when the test ends, so the workbook has to be
    // read before then.
    QTemporaryDir out;
    // Format and file name have to be set before Export is called, since the call itself names
    // neither.
    report->ExportOptions().FormatType = platform::ExportFormat::Excel;
    report->ExportOptions().DiskFileName = out.filePath(QStringLiteral("income.xlsx"));
    report->Export(false);

    // An xlsx file is a ZIP archive, and "unzip -p" writes one entry of it to standard output. The
    // tool must be installed: if it can't be started, waitForFinished returns false and the check
    // fails. EXPECT is used because ASSERT can't stand in a function that returns a value.
    auto unzip = [&](const char *entry) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), out.filePath(QStringLiteral("income.xlsx")),
                                          QString::fromLatin1(entry)});
        EXPECT_TRUE(p.waitForFinished(-1));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Headings and other shared texts are looked for here; the sheet is used for its rows and
    // numbers.
    const QString strings = unzip("xl/sharedStrings.xml");
    const QString sheet = unzip("xl/worksheets/sheet1.xml");
    // With the tags around it a heading must fill its whole entry, so "Net" is not satisfied by a
    // longer text containing it.
    for (const char *heading : {"Slip", "Date", "Patient", "Examination", "Qty", "Amount", "Net"})
        EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(QLatin1String(heading)))) << heading;
    const QString where =
        QStringLiteral(
            " FROM %1 WHERE Src = 'bill' AND RevenueID = 'HS' AND TransDate >= '%2' AND TransDate < "
            "DATEADD(day, 1, '%3')")
            .arg(QLatin1String(kLines), from.toString(Qt::ISODate), today.toString(Qt::ISODate));
    // The largest amount is taken as the sample because it needs no particular row of the sheet.
    auto lines = db->Execute(QStringLiteral("SELECT COUNT(*), MAX(Net)") + where);
    ASSERT_GT(lines.Text(0).toInt(), 0);
    // The headings' row and a row per charge line; the amounts are numbers.
    EXPECT_EQ(sheet.count(QLatin1String("<row ")), lines.Text(0).toInt() + 1)
        << sheet.left(2000).toStdString();
    // The number is written without thousands separators or padded decimals: 2500.00 is looked for
    // as "<v>2500</v>".
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>%1</v>").arg(lines.Text(1).toDouble())))
        << sheet.left(3000).toStdString();
    EXPECT_TRUE(strings.contains(QLatin1String("2D Echocardiography")));
}

// The charge slips as their callers fill them: a slip lists the lines its
// number went under for the patient it is printed for (a section's
// in-patient and out-patient slip counters may come to the same number),
// an assessment's revoked lines ("R") left out, and totals them.
TEST_F(ChargeReportFiles, TheChargeSlipsListTheLinesOfTheirNumberAndPatientWithoutRevokedOnes)
{
    // A slip is filled by position or by name, with the other list left empty, and the query in
    // lines says what it must print.
    struct SlipCase {
        const char *name, *file;
        QStringList values;                                  // by position
        std::vector<std::pair<const char *, QString>> named; // by name
        QString lines;                                       // the lines it lists: SELECT Description, Amount
    };
    // The patient's ID is part of the condition because C990001X is used by both 199001 and
    // 990002OPD; the number alone would mix their lines. A line without a description falls back
    // to its item code.
    const QString requestLines = QStringLiteral("SELECT ISNULL(r.Description, r.ItemID), r.Amount FROM "
                                                "RADIOLOGY..tbRadiologyRequests r WHERE r.RefNum = "
                                                "'%1' AND r.IdNum = '%2'");
    // ISNULL matters here: a comparison of NULL with 'R' is not true in SQL, so without it lines
    // with no status would be dropped along with the revoked ones.
    const QString assessmentLines =
        QStringLiteral("SELECT a.ItemID, a.Amount FROM BILLING..tbCashAssessment a WHERE a.RefNum = '%1' AND "
                       "ISNULL(a.RecordStatus, '') <> 'R'");
    // Reads the ID stored with the assessment instead of writing it into the cases. MAX brings the
    // assessment's several lines down to one row.
    const auto idOf = [this](const char *assessment) {
        return db
            ->Execute(QStringLiteral("SELECT MAX(IDNum) FROM BILLING..tbCashAssessment WHERE RefNum = '%1'")
                          .arg(QLatin1String(assessment)))
            .Text(0);
    };
    const QString hosp = QStringLiteral("Quillmere Medical Center"), addr = QStringLiteral("12 River Road");
    const SlipCase cases[] = {
        {"in-patient's slip",
         "ChargeSlip_NewFormat.rpt",
         {"C990001X", "199001", "XR", addr, hosp, "Juan Dela Cruz", "0"},
         {},
         requestLines.arg("C990001X", "199001")},
        {"out-patient's slip of the same number",
         "ChargeSlip_NewFormat.rpt",
         {"C990001X", "990002OPD", "XR", addr, hosp, "Juan Dela Cruz", "0"},
         {},
         requestLines.arg("C990001X", "990002OPD")},
        {"cost-center slip of the out-patient",
         "ChargeSlip.rpt",
         {},
         {{"COSTCENTERNUM", "C990001X"}, {"TITLE", "COST CENTER SLIP"}, {"ADMNO", "990002OPD"}},
         requestLines.arg("C990001X", "990002OPD")},
        {"an unpaid assessment",
         "ChargeSlip_NewFormat.rpt",
         {"XR1501", idOf("XR1501"), "XR", addr, hosp, "Juan Dela Cruz", "1"},
         {},
         assessmentLines.arg("XR1501")},
        {"an unpaid assessment, cost-center slip",
         "ChargeSlip.rpt",
         {"XR1501", "CASH", "XR"},
         {},
         assessmentLines.arg("XR1501")},
        {"a revoked assessment",
         "ChargeSlip_NewFormat.rpt",
         {"XR1504", idOf("XR1504"), "XR", addr, hosp, "Juan Dela Cruz", "1"},
         {},
         assessmentLines.arg("XR1504")},
        {"a revoked assessment, cost-center slip",
         "ChargeSlip.rpt",
         {"XR1504", "CASH", "XR"},
         {},
         assessmentLines.arg("XR1504")},
    };
    for (const SlipCase &c : cases) {
        SCOPED_TRACE(c.name);
        platform::ReportEngine engine(db.get());
        auto report = engine.OpenReport(reportPath(QString::fromLatin1(c.file)));
        report->SetHospitalName(hosp);
        for (int p = 0; p < c.values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(c.values[p]);
        for (const auto &[name, value] : c.named) {
            platform::ParameterField *field =
                report->FindParameterField(QString::fromLatin1(name), Qt::CaseSensitive);
            ASSERT_NE(field, nullptr) << name;
            field->SetCurrentValue(value);
        }
        const QString text = plainText(*report);
        // Total and count come from the same pass over the expected lines. Were none left, the
        // slip would have to show "0.00" and no detail line.
        double total = 0;
        int lines = 0;
        for (auto rs = db->Execute(c.lines); !rs.Eof(); rs.MoveNext(), ++lines)
            total += rs.Text(1).toDouble();
        EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("TOTAL\\s+") + QRegularExpression::escape(money(QString::number(total))))))
            << money(QString::number(total)).toStdString() << "\n"
            << text.toStdString();
        // Keeps what lies between the first "Amount" and the first "TOTAL" after it, so that
        // figures in the heading or in the total are not counted as lines.
        const QString detail =
            text.section(QStringLiteral("Amount"), 1).section(QStringLiteral("TOTAL"), 0, 0);
        // In multiline mode the end mark matches at each line's end, so a line closing with a sum
        // such as "350.00" counts once, whatever numbers stand before it.
        EXPECT_EQ(detail.count(QRegularExpression(QStringLiteral("\\d\\.\\d\\d\\s*$"),
                                                  QRegularExpression::MultilineOption)),
                  lines)
            << text.toStdString();
    }
}

// A quantity prints with the decimals it holds, a whole one as before: on
// 20 November 2026 X-ray's out-patient bill holds Skull AP/Lateral 1.5 x
// 87.50 = 131.25 and Chest PA 2 x 350.00 = 700.00; the income report lists
// them as "1.5" and "2" (not "2" and "2"), and its total is 831.25.
TEST_F(ChargeReportFiles, AQuantityPrintsTheDecimalsItHolds)
{
    // Each text fills four columns at once: item, description, quantity and amount. Both rows
    // share one slip number, by which they are deleted below.
    for (const char *line : {"'XR003', 'Skull AP/Lateral', 1.5, 131.25", "'XR001', 'Chest PA', 2, 700"})
        db->Execute(QStringLiteral(
                        "INSERT INTO BILLING..tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                        "Description, Quantity, Amount, TransDate, UserID, DrCr) VALUES ('930003OPD', "
                        "'H930003', 'C1120X', 'XR', %1, '2026-11-20 10:00:00.000', '2001', 'D')")
                        .arg(QLatin1String(line)));
    platform::ReportEngine engine(db.get());
    auto report = engine.OpenReport(reportPath(QStringLiteral("IncomeReport_Newer.rpt")));
    // The same day is given as beginning and end, which limits the report to 20 November 2026. The
    // total checked below holds only while no other XR bill line carries that date.
    const QStringList values = {"", "", "X-Ray", "XR", "2026-11-20", "2026-11-20", "0"};
    for (int p = 0; p < values.size(); ++p)
        report->ParameterFields(p + 1).SetCurrentValue(values[p]);
    const QString text = plainText(*report);
    // The text is already read, so the rows are removed before the checks; a failing check then
    // leaves none of them behind.
    db->Execute(QStringLiteral("DELETE FROM BILLING..tbBillOPDailyOut WHERE RefNum = 'C1120X'"));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Skull AP/Lateral\\s+1\\.5\\s+131\\.25"))))
        << text.toStdString();
    // Only spaces may stand between the 2 and the amount, so a quantity printed as "2.0" or "2.00"
    // fails here.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Chest PA\\s+2\\s+700\\.00"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total:\\s+831\\.25"))))
        << text.toStdString();
}
