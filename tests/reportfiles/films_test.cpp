// The film, stock and turnaround reports printed on the demo department as
// their callers open them: the launcher's code with a period typed, or the
// daily window's code with its day, Ok pressed, and the report window read
// back as the clerk sees it (its caption, its title, a film code, item or
// request the department holds, and the totals the tables give).
#include "support/demo_suite.h"
#include "support/report_text.h"

#include "app/hooks.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "components/inhouse.h"
#include "components/program.h"
#include "platform/services/services.h"
#include "reports/frmdaily.h"
#include "reports/frmdaterange.h"
#include "unitrequests/frmcancellation.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using common::Prog;

namespace {

// The first day of the results the demo department's files date themselves
// (a late chest X-ray of 8 December 2026 among them): a period from it to
// today holds them and those of the days the department was built around,
// whatever day the tests run.
const QDate DemoFilesFirstDay(2026, 12, 1);

// Every film used or spoilt and every stock posting, a line each, with who
// it was for (an admission number ends in a digit) and, for stock, its
// stock room and whether each consignment list holds its item. A posting the
// charges made without a revenue code belongs to the section of its slip.
const char *const kFilmAndStockLines =
    "(SELECT 'used' AS Kind, q.RevenueID, q.TransDate AS At, q.IdNum, n.Films AS Qty, '' AS Room, "
    "0 AS OnList, 0 AS OnCathList, '' AS Item FROM RADIOLOGY..tbRadiologyRequests q "
    "JOIN (SELECT RequestNum, ISNULL(CAST(Film1 AS INT), 0) + ISNULL(CAST(Film2 AS INT), 0) + "
    "ISNULL(CAST(Film3 AS INT), 0) + ISNULL(CAST(Film4 AS INT), 0) + ISNULL(CAST(Film5 AS INT), 0) + "
    "ISNULL(CAST(Film6 AS INT), 0) + ISNULL(CAST(Film7 AS INT), 0) + ISNULL(CAST(Film8 AS INT), 0) AS Films "
    "FROM RADIOLOGY..tbRadioRequestDetails) n ON n.RequestNum = q.RequestNum "
    "WHERE ISNULL(q.swfin, '') <> 'C' "
    "UNION ALL SELECT 'waste', w.RevenueID, w.TransDate, q.IdNum, w.Quantity, '', 0, 0, '' "
    "FROM RADIOLOGY..tbRadioFilmWaste w LEFT JOIN RADIOLOGY..tbRadiologyRequests q ON q.RequestNum = "
    "w.RequestNum "
    "UNION ALL SELECT 'stock', ISNULL(c.DepartmentCode, CASE WHEN ISNULL(k.RevenueID, '') IN ('', '*') THEN "
    "(SELECT MIN(s.RevenueID) FROM RADIOLOGY..tbRadiologyRequests q JOIN RADIOLOGY..tbRadiologyRevenues s ON "
    "s.RevenueID = q.RevenueID WHERE q.RefNum = k.Reference AND q.HospNum = k.HospNum) ELSE k.RevenueID "
    "END), "
    "k.PostedAt, k.IdNum, k.Quantity, "
    "ISNULL(l.Description, ''), (SELECT COUNT(*) FROM RADIOLOGY..tbInvConsignList g WHERE g.ItemCode = "
    "k.ItemID), (SELECT COUNT(*) FROM RADIOLOGY..tbInvCathLabConsignList h WHERE h.ItemCode = k.ItemID), "
    "k.ItemID FROM INVENTORY..tbInvStockCard k "
    "LEFT JOIN BUILD_FILE..tbcoRevenueCode c ON c.RevenueID = k.RevenueID "
    "LEFT JOIN INVENTORY..tbInvLocation l ON l.LocationID = k.LocationID) x";

enum class FilmCaller { Launcher, Daily };

struct FilmCase {
    const char *code;
    FilmCaller caller;
    const char *section; // the current section
    const char *caption; // the report window's
    QStringList texts;   // texts the report shows ("$MONTH", "$ASOF" as the period gives them)
    const char *where;   // the lines it counts, on kFilmAndStockLines x
    const char *known;   // a film or item the department holds, as the report names it
    bool daily = false;  // the period is the day only
};

class FilmStockFiles : public DemoSuite {
protected:
    FilmStockFiles() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        DemoSuite::SetUp();
        app::InstallProgramHooks();
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
        Prog.HospitalAddress = QStringLiteral("12 River Road");
        Prog.ClientCode = QStringLiteral("DEMO");
        components::Program.KestraClasses = std::make_shared<KESTRAClasses::clsKESTRA>();
        reporttext::ReadReports(dialogs, [this](const reporttext::ShownReport &r) {
            reporttext::ShownReport plain = r;
            plain.text.replace(QChar(0xFB01), QLatin1String("fi"))
                .replace(QChar(0xFB02), QLatin1String("fl"));
            shown.push_back(plain);
        });
    }
    void selectSection(const QString &revenueId)
    {
        platform::Recordset rs = common::Open(
            QStringLiteral(
                "SELECT Gtype, SectionName, Form FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = "
                "'%1'")
                .arg(revenueId));
        Prog.CurrentRevenueID = revenueId;
        Prog.CurrentGtype = rs.Text(0);
        Prog.CurrentSectionName = rs.Text(1);
        Prog.CurrentSectionForm = rs.Text(2);
    }
    static void typeDate(platform::MaskedEdit *box, const QDate &date)
    {
        ui::Focus(box);
        box->setCursorPosition(0);
        ui::Type(box, date.toString(QStringLiteral("MMddyyyy")));
    }
    // The launcher with `code`, the period typed, Ok pressed.
    void runLauncher(const QString &code, const QDate &from, const QDate &to)
    {
        reports::frmDateRange &w = reports::frmDateRange::Default();
        w.ReportCode = code;
        dialogs.OnShow<reports::frmDateRange>([&](reports::frmDateRange &shownWindow) {
            typeDate(shownWindow.mskRange1, from);
            typeDate(shownWindow.mskRange2, to);
            ui::Click(shownWindow.cmdOk);
            if (shownWindow.IsLoaded()) ui::Click(shownWindow.cmdCancel);
        });
        w.Show(platform::vbModal);
    }
    // The daily window with `code`, its day (the server's) as it opens.
    void runDaily(const QString &code)
    {
        Prog.CurrentReportCode = code;
        dialogs.OnShow<frmDaily>([&](frmDaily &w) {
            ui::Click(w.cmdOk);
            if (w.IsLoaded()) ui::Click(w.cmdCancel);
        });
        frmDaily::Default().Show(platform::vbModal);
    }

    ScriptedDialogs dialogs;
    std::vector<reporttext::ShownReport> shown;
};

} // namespace

TEST_F(FilmStockFiles, EachFileCountsItsFilmsOrItemsAndTotalsThem)
{
    const QDate today =
        QDate::fromString(scalar("SELECT convert(varchar(10), getdate(), 101)"), "MM/dd/yyyy");
    const QDate from = today.addDays(-7);
    const QString month = QLocale(QLocale::English).monthName(today.month());
    const QString asOfFrom = QStringLiteral("As of ") + from.toString(QStringLiteral("MMMM dd, yyyy"));
    const QString asOfToday = QStringLiteral("As of ") + today.toString(QStringLiteral("MMMM dd, yyyy"));
    const FilmCase cases[] = {
        {"MONTH",
         FilmCaller::Launcher,
         "XR",
         "Monthly Report",
         {"Monthly Film Report", "For the month of $MONTH", "Films used, X-Ray", "Films wasted, X-Ray"},
         "Kind IN ('used', 'waste') AND RevenueID = 'XR'",
         "10 X 12"},
        {"FILMINVENT",
         FilmCaller::Launcher,
         "XR",
         "Film Inventory Report",
         {"Film Inventory Report", "RADIOLOGY DEPARTMENT", "Subtotal, Films used, X-Ray:"},
         "Kind IN ('used', 'waste') AND RevenueID = 'XR'",
         "8 X 10"},
        {"FILMWASTE",
         FilmCaller::Launcher,
         "XR",
         "Spoilage Report",
         {"Spoilage Report", "Films wasted, X-Ray"},
         "Kind = 'waste'",
         "10 X 12"},
        {"XRAY-FILM",
         FilmCaller::Launcher,
         "XR",
         "Radio Daily Film",
         {"Daily Film Consumption", "Films used, X-Ray"},
         "Kind = 'used' AND RevenueID = 'XR'",
         "8 X 10"},
        // The launcher's wastage report reads what the waste statement put
        // in the work table for the clerk.
        {"XRAY-WASTE",
         FilmCaller::Launcher,
         "XR",
         "Daily Report",
         {"XRAY-FILM WASTAGE REPORT", "$ASOFFROM"},
         "Kind = 'waste'",
         "10 X 12"},
        {"STAT",
         FilmCaller::Launcher,
         "XR",
         "Inventory Report",
         {"Medicines and Supplies Report", "Medicines and supplies"},
         "Kind = 'stock' AND RevenueID = 'XR'",
         "X-ray film 14x17"},
        {"INVENTORYSUMMARY",
         FilmCaller::Launcher,
         "CT",
         "Procedure Report",
         {"Inventory Summary Report"},
         "Kind = 'stock' AND RevenueID = 'CT'",
         "Contrast medium 50 mL"},
        {"INVENTORYDETAILEDCONSIGN",
         FilmCaller::Launcher,
         "XR",
         "Inventory Report",
         {"Items not on consignment"},
         "Kind = 'stock' AND RevenueID = 'XR' AND OnList = 0",
         "Barium sulfate 200 g"},
        // Handed to the report component, which shows it on its own.
        {"INVENTORYDETAILED",
         FilmCaller::Launcher,
         "CT",
         "Inventory Report",
         {"Items on consignment", "STOCKWELL, MARIA", "STOCKWELL, JOSE"},
         "Kind = 'stock' AND RevenueID = 'CT' AND OnList > 0",
         "Syringe 10 mL"},
        {"CATHCONSIGN",
         FilmCaller::Launcher,
         "XR",
         "CathLabReport",
         {"Cath Lab Inventory Report, Consignment", "STOCKWELL, MARIA"},
         "Kind = 'stock' AND Room LIKE '%Cath lab%' AND OnCathList > 0",
         "CL9001"},
        {"CATHNONCONS",
         FilmCaller::Launcher,
         "XR",
         "CathLabReport",
         {"Cath Lab Inventory Report, Non-Consignment", "STOCKWELL, JOSE"},
         "Kind = 'stock' AND Room LIKE '%Cath lab%' AND OnCathList = 0",
         "Syringe 10 mL"},
        // The daily window: the consumption report by its fields' names, the
        // wastage report by position, both on the work table the procedure
        // filled; the 24 hours report on the X-ray requests of the day.
        {"XRAY-FILM",
         FilmCaller::Daily,
         "XR",
         "DAILY CENSUS REPORT ( $DAY)",
         {"XRAY-FILM CONSUMPTION REPORTS", "$ASOFTODAY", "Films used, X-Ray"},
         "Kind = 'used' AND RevenueID IN (SELECT RevenueID FROM RADIOLOGY..tbRadiologyRevenues)",
         "10 X 12",
         true},
        {"XRAY-WASTE",
         FilmCaller::Daily,
         "XR",
         "Daily Report",
         {"XRAY-FILM WASTAGE REPORT", "$ASOFTODAY", "Films wasted, X-Ray"},
         "Kind = 'waste'",
         "10 X 12",
         true},
        {"24HOURS",
         FilmCaller::Daily,
         "CT",
         "24 Hours Report",
         {"Xray Film 24 Hours Report", "Films used, X-Ray"},
         "Kind = 'used' AND RevenueID = 'XR'",
         "8 X 10",
         true},
    };
    for (const FilmCase &c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.caller == FilmCaller::Daily ? " (daily)" : ""));
        selectSection(QString::fromLatin1(c.section));
        shown.clear();
        if (c.caller == FilmCaller::Launcher)
            runLauncher(QString::fromLatin1(c.code), from, today);
        else
            runDaily(QString::fromLatin1(c.code));
        ASSERT_EQ(shown.size(), 1u);
        const reporttext::ShownReport &r = shown[0];
        EXPECT_EQ(r.caption, QString::fromLatin1(c.caption).replace(
                                 "$DAY", today.toString(QStringLiteral("MM/dd/yyyy"))));
        EXPECT_TRUE(r.text.contains(Prog.HospitalName)) << r.text.toStdString();
        for (QString t : c.texts) {
            t.replace("$MONTH", month).replace("$ASOFFROM", asOfFrom).replace("$ASOFTODAY", asOfToday);
            EXPECT_TRUE(r.text.contains(t)) << t.toStdString() << "\n" << r.text.toStdString();
        }
        const QDate first = c.daily ? today : from;
        const QString where =
            QStringLiteral(" FROM %1 WHERE At >= '%2' AND At < DATEADD(day, 1, '%3') AND %4")
                .arg(QLatin1String(kFilmAndStockLines), first.toString(Qt::ISODate),
                     today.toString(Qt::ISODate), QLatin1String(c.where));
        platform::Recordset sums = common::Open(
            QStringLiteral(
                "SELECT SUM(CASE WHEN RIGHT(ISNULL(IdNum, ''), 1) IN "
                "('0','1','2','3','4','5','6','7','8','9') THEN Qty ELSE 0 END), "
                "SUM(CASE WHEN RIGHT(ISNULL(IdNum, ''), 1) IN ('0','1','2','3','4','5','6','7','8','9') "
                "THEN 0 ELSE Qty END), SUM(Qty)") +
            where);
        ASSERT_GT(sums.Text(2).toInt(), 0) << "the demo department has lines for it";
        // Films are counted in whole numbers, stock in the stock card's
        // decimal quantities.
        const bool stock = QLatin1String(c.where).contains(QLatin1String("'stock'"));
        auto figure = [&](int column) {
            return stock ? QLocale(QLocale::English).toString(sums.Text(column).toDouble(), 'f', 2)
                         : QString::number(sums.Text(column).toInt());
        };
        const QRegularExpression total(
            QStringLiteral("Total:\\s+%1\\s+%2\\s+%3\\s").arg(figure(0), figure(1), figure(2)));
        EXPECT_TRUE(r.text.contains(total)) << total.pattern().toStdString() << "\n" << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(QLatin1String(c.known))) << c.known;
    }
}

// The section's supply reports on a department of the test's own, which the
// test changes by a cancellation.
class SupplyReportFiles : public FilmStockFiles {
protected:
    void SetUp() override
    {
        FilmStockFiles::SetUp();
        copyDepartmentTo(copy.path());
        mine = std::make_shared<server::EmbeddedConnection>(copy.path());
        mine->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(mine, QStringLiteral("2001")));
    }
    // The launcher's report for the section and period, its totals line
    // (in-patients, out-patients, total, amount) and whether it names each
    // item.
    void expectReport(const QString &code, const QString &section, int fromDaysAgo, int toDaysAgo,
                      const QString &totals, const QStringList &items, const QStringList &absent)
    {
        const QDate today =
            QDate::fromString(scalar("SELECT convert(varchar(10), getdate(), 101)"), "MM/dd/yyyy");
        selectSection(section);
        shown.clear();
        runLauncher(code, today.addDays(-fromDaysAgo), today.addDays(-toDaysAgo));
        ASSERT_EQ(shown.size(), 1u);
        const QString &text = shown[0].text;
        const QRegularExpression total(QStringLiteral("Total:\\s+") +
                                       totals.split(' ').join(QStringLiteral("\\s+")) +
                                       QStringLiteral("\\s"));
        EXPECT_TRUE(text.contains(total)) << totals.toStdString() << "\n" << text.toStdString();
        for (const QString &item : items)
            EXPECT_TRUE(text.contains(item)) << item.toStdString();
        for (const QString &item : absent)
            EXPECT_FALSE(text.contains(item)) << item.toStdString();
    }

    QTemporaryDir copy;
    std::shared_ptr<server::EmbeddedConnection> mine;
};

// The demo's supplies: under the X-ray supply code, 14x17 films (2 for an
// in-patient yesterday, 360.00; 1 for an out-patient today, 180.00) and a
// barium (the out-patient, today, 320.00); under the CT supply code, contrast
// medium (an in-patient two days ago, 1, 850.00) and syringes (an
// out-patient, 2, 50.00). The charges of Maricel Cruz's X-ray slip C3101X
// (admission 100015) posted today without a code: the exams' 3 built-in
// supplies at no charge and 2 syringes for 60.00. The cath lab's postings
// without a code are on no section's slip.
TEST_F(SupplyReportFiles, TheSectionsSupplyReportsCountWhatItsChargesPost)
{
    struct Case {
        const char *code, *section;
        int fromDaysAgo, toDaysAgo;
        const char *totals;
        QStringList items, absent;
    };
    const Case cases[] = {
        // 2 + 5 in-patients, 1 + 1 out-patients; 360 + 60 + 180 + 320.
        {"STAT",
         "XR",
         7,
         0,
         "7.00 2.00 9.00 920.00",
         {"Medicines and Supplies Report", "X-ray film 14x17", "Barium sulfate 200 g", "Syringe 10 mL"},
         {"Contrast medium 50 mL", "CL9001"}},
        // Yesterday and before: the in-patient's films only.
        {"STAT", "XR", 7, 1, "2.00 0.00 2.00 360.00", {"X-ray film 14x17"}, {"Syringe 10 mL", "Barium"}},
        // Today: the slip's 5 and the out-patient's 2; 60 + 180 + 320.
        {"INVENTORYSUMMARY",
         "XR",
         0,
         0,
         "5.00 2.00 7.00 560.00",
         {"Inventory Summary Report", "Syringe 10 mL", "Barium sulfate 200 g"},
         {"Contrast medium 50 mL"}},
        // CT: 1 in-patient, 2 out-patients; 850 + 50. The X-ray slip's
        // syringes are not CT's.
        {"INVENTORYSUMMARY",
         "CT",
         7,
         0,
         "1.00 2.00 3.00 900.00",
         {"Contrast medium 50 mL", "Syringe 10 mL"},
         {"Barium", "X-ray film"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.section + " " + std::to_string(c.fromDaysAgo) + ".." +
                     std::to_string(c.toDaysAgo));
        expectReport(c.code, c.section, c.fromDaysAgo, c.toDaysAgo, c.totals, c.items, c.absent);
    }

    // The slip cancelled from the cancellation window: its supplies go back
    // to the stock, and the X-ray report is down to its coded postings
    // (7 - 5 = 2 in-patients, 920.00 - 60.00 = 860.00).
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    bool cancelled = false;
    dialogs.OnShow<frmCancellation>([&](frmCancellation &w) {
        ASSERT_TRUE(w.cmdSave->Enabled());
        ui::Type(w.txtReason, "Requested for the wrong patient");
        dialogs.Answer("Record Successfully Cancelled.");
        ui::Click(w.cmdSave);
        cancelled = !w.IsLoaded();
    });
    frmCancellation::OpenFor("8310001", "C3101X", "100015", "8310001");
    ASSERT_TRUE(cancelled);
    expectReport("STAT", "XR", 7, 0, "2.00 2.00 4.00 860.00", {"X-ray film 14x17"}, {});
}

TEST_F(FilmStockFiles, TheTurnaroundFilesMeasureEachResultAgainstItsExamsTarget)
{
    const QDate today =
        QDate::fromString(scalar("SELECT convert(varchar(10), getdate(), 101)"), "MM/dd/yyyy");
    const QDate from = DemoFilesFirstDay;
    selectSection(QStringLiteral("XR"));
    // The results of the period with a target, the minutes from the request
    // to the result against the target for uncomplicated cases.
    const QString results = QStringLiteral(" FROM RADIOLOGY..tbRadiologyRequests r JOIN "
                                           "RADIOLOGY..tbBuildTAT t ON t.revenueid = r.RevenueID "
                                           "AND t.itemid = r.ItemID WHERE r.RevenueID = 'XR' AND "
                                           "r.ResultDate IS NOT NULL AND r.TransDate >= "
                                           "'%1' AND r.TransDate < DATEADD(day, 1, '%2'")
                                .arg(from.toString(Qt::ISODate), today.toString(Qt::ISODate)) +
                            QStringLiteral(")");
    const QString late = QStringLiteral(" AND DATEDIFF(minute, r.TransDate, r.ResultDate) > "
                                        "CAST(t.OutHours AS INT) * 60 + CAST(t.OutMinutes AS INT)");
    const int all = scalar(QStringLiteral("SELECT COUNT(*)") + results).toInt();
    const int lateOnes = scalar(QStringLiteral("SELECT COUNT(*)") + results + late).toInt();
    const QString lateRequest = scalar(QStringLiteral("SELECT MIN(r.RequestNum)") + results + late);
    const QString onTimeRequest = scalar(QStringLiteral("SELECT MIN(r.RequestNum)") + results +
                                         QStringLiteral(" AND NOT (") + late.mid(5) + QStringLiteral(")"));
    ASSERT_GT(lateOnes, 0) << "the demo department has a late result";
    ASSERT_GT(all, lateOnes) << "and one on time";
    const QString counts =
        QStringLiteral("Total results: %1, on time: %2, late: %3").arg(all).arg(all - lateOnes).arg(lateOnes);

    struct TatCase {
        const char *code, *caption;
        QStringList texts;
    };
    const TatCase cases[] = {
        // The summary's two subreports, prepared by the launcher, list the
        // late and the on-time results.
        {"TURN AROUND TIME - SUMMARY",
         "TURN AROUND TIME - SUMMARY",
         {"Turnaround Time Summary", "X-Ray, ", counts, QStringLiteral("Late results: %1").arg(lateOnes),
          QStringLiteral("Results on time: %1").arg(all - lateOnes), lateRequest, onTimeRequest}},
        {"TURN AROUND TIME - DETAILED",
         "TURN AROUND TIME - DETAILED",
         {"Turnaround Time, Detailed", counts, lateRequest + " ", onTimeRequest + " ", "Late", "On time"}},
        {"TURNAROUNDTIME",
         "TurnAroundTime",
         {"Turn Around Time", counts, lateRequest + " ", onTimeRequest + " "}},
    };
    for (const TatCase &c : cases) {
        SCOPED_TRACE(c.code);
        shown.clear();
        runLauncher(QString::fromLatin1(c.code), from, today);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, QLatin1String(c.caption));
        for (const QString &t : c.texts)
            EXPECT_TRUE(shown[0].text.contains(t)) << t.toStdString() << "\n" << shown[0].text.toStdString();
    }
    // The summary lists no request line of its own: the late request shows
    // once, in its subreport.
    runLauncher(QStringLiteral("TURN AROUND TIME - SUMMARY"), from, today);
    EXPECT_EQ(shown.back().text.count(lateRequest + QLatin1Char(' ')), 1) << shown.back().text.toStdString();
}

TEST_F(FilmStockFiles, TheConsignmentAndTurnaroundReportsExportALinePerRowUnderTheirHeadings)
{
    const QDate today =
        QDate::fromString(scalar("SELECT convert(varchar(10), getdate(), 101)"), "MM/dd/yyyy");
    const QString from = DemoFilesFirstDay.toString(QStringLiteral("MM/dd/yyyy"));
    const QString to = today.toString(QStringLiteral("MM/dd/yyyy"));
    struct ExportCase {
        const char *file;
        QStringList values;
        QStringList headings;
        const char *rows;   // how many lines the sheet holds below its headings
        QStringList texts;  // texts among its cells
        const char *number; // a number among its cells
    };
    const ExportCase cases[] = {
        {"InventoryReportWithPName.rpt",
         {"", "", "CT", from, to, "CT"},
         {"Code", "Description", "Patient", "In-patients", "Out-patients", "Total", "Amount"},
         "SELECT COUNT(DISTINCT k.ItemID + k.HospNum) FROM INVENTORY..tbInvStockCard k WHERE k.RevenueID = "
         "'CY' "
         "AND k.ItemID IN (SELECT ItemCode FROM RADIOLOGY..tbInvConsignList)",
         {"Contrast medium 50 mL", "STOCKWELL, MARIA"},
         "850"},
        {"TurnAroundTIme.rpt",
         {"XR", from, to, "XR", "0"},
         {"Request", "Requested", "Patient", "Result", "Target", "Minutes", "Status"},
         "SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests r JOIN RADIOLOGY..tbBuildTAT t ON t.revenueid "
         "= "
         "r.RevenueID AND t.itemid = r.ItemID WHERE r.RevenueID = 'XR' AND r.ResultDate IS NOT NULL AND "
         "r.TransDate >= '$FROM'",
         {"Late", "On time"},
         "60"},
    };
    for (const ExportCase &c : cases) {
        SCOPED_TRACE(c.file);
        platform::ReportEngine engine(&common::Db());
        auto report = engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + c.file);
        for (int p = 0; p < c.values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(c.values[p]);
        QTemporaryDir out;
        report->ExportOptions().FormatType = platform::ExportFormat::Excel;
        report->ExportOptions().DiskFileName = out.filePath(QStringLiteral("report.xlsx"));
        report->Export(false);
        auto unzip = [&](const char *entry) {
            QProcess p;
            p.start(QStringLiteral("unzip"),
                    {QStringLiteral("-p"), out.filePath(QStringLiteral("report.xlsx")),
                     QString::fromLatin1(entry)});
            EXPECT_TRUE(p.waitForFinished(-1));
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const QString strings = unzip("xl/sharedStrings.xml");
        const QString sheet = unzip("xl/worksheets/sheet1.xml");
        for (const QString &h : c.headings)
            EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(h))) << h.toStdString();
        const int rows =
            scalar(QString::fromLatin1(c.rows).replace("$FROM", DemoFilesFirstDay.toString(Qt::ISODate)))
                .toInt();
        ASSERT_GT(rows, 1) << "the demo department has lines for it";
        EXPECT_EQ(sheet.count(QLatin1String("<row ")), rows + 1) << sheet.left(2000).toStdString();
        for (const QString &t : c.texts)
            EXPECT_TRUE(strings.contains(t)) << t.toStdString();
        EXPECT_TRUE(sheet.contains(QStringLiteral("<v>%1</v>").arg(QLatin1String(c.number))))
            << sheet.left(3000).toStdString();
    }
}

TEST_F(FilmStockFiles, TheSpoilageReportListsEachPatientWhenItsSecondValueIsTrue)
{
    const QDate today =
        QDate::fromString(scalar("SELECT convert(varchar(10), getdate(), 101)"), "MM/dd/yyyy");
    const QString patient =
        scalar("SELECT q.LastName + ', ' + q.FirstName FROM RADIOLOGY..tbRadioFilmWaste w JOIN "
               "RADIOLOGY..tbRadiologyRequests q ON q.RequestNum = w.RequestNum ORDER BY w.TransDate DESC");
    ASSERT_FALSE(patient.isEmpty()) << "the demo department has a spoilt film";
    for (const bool perPatient : {false, true}) {
        SCOPED_TRACE(perPatient ? "a line per patient" : "a line per film code");
        platform::ReportEngine engine(&common::Db());
        auto report =
            engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/RadioSpoilageReport.rpt"));
        const QVariantList values = {QStringLiteral("Spoilage Report"),
                                     perPatient,
                                     today.addDays(-7).toString(QStringLiteral("MM/dd/yyyy")),
                                     today.toString(QStringLiteral("MM/dd/yyyy")),
                                     Prog.HospitalName,
                                     Prog.HospitalAddress};
        for (int p = 0; p < values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(values[p]);
        const QString text = reporttext::ReportText(*report);
        EXPECT_TRUE(text.contains(QLatin1String("Films wasted, X-Ray"))) << text.toStdString();
        EXPECT_EQ(text.contains(patient), perPatient) << text.toStdString();
    }
}
