// The daily report window as the clerk uses it on the demo department: the
// command's code is set, a date typed, Ok pressed; each report opens in its
// viewer with its file, caption and parameter values, on the rows its
// procedure put in the work table. The report files are small stand-ins
// written by the test, their parameters named as the window sets them.
#include "support/demo_suite.h"

#include "app/hooks.h"
#include "common/state.h"
#include "platform/services/services.h"
#include "reports/daily_rules.h"
#include "reports/frmdaily.h"
#include "reports/launcher_window.h"
#include "support/report_text.h"

#include <QDir>
#include <QFile>

using common::Prog;

namespace {

// A report whose parameters are text fields p1..pN, listing a work table's rows.
QString positionalReport(int parameters, const QString &table = {}, const QString &query = {},
                         const QString &columns = {})
{
    // Parameters are declared in order, so p1 takes the window's first value, and a query can use
    // one of them, as {?p3} does.
    QString text;
    for (int i = 1; i <= parameters; ++i)
        text += QStringLiteral("parameter p%1 text\n").arg(i);
    // Without a table the report has no query and prints one fixed line, which is enough for tests
    // that check only caption and values.
    if (!table.isEmpty()) {
        // The table argument holds an alias and a full name parted by a space; the first word
        // becomes %1 and the rest %2. A single arg call fills all three places, so the percent
        // sign in a query's 'H98%' is not taken for a marker.
        text += QStringLiteral("table %1 %2\nquery\n  %3\nend\nsection details height=6\n")
                    .arg(table.section(' ', 0, 0), table.section(' ', 1), query);
        int x = 0;
        // Columns are set 60 apart: "RequestNum,PatientName" gives fields at x=0 and x=60.
        for (const QString &c : columns.split(',')) {
            text += QStringLiteral("  field x=%1 w=60 = {%2}\n").arg(x).arg(c);
            x += 60;
        }
    } else {
        text += QStringLiteral("section report-header height=6\n  text w=60 \"stand-in\"\n");
    }
    return text;
}

// Each test writes the report files it needs, runs the window through withWindow and then checks
// what was collected in shown.
class DailyReportsTest : public DemoSuite {
protected:
    // This user number comes back as a parameter value, and the work tables' rows are selected by
    // it.
    DailyReportsTest() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        DemoSuite::SetUp();
        app::InstallProgramHooks();
        // Creates Reports and its customised subfolder in one go; write does not create folders
        // itself.
        QDir(program.path()).mkpath("Reports/customised");
        platform::SetProgramFolder(program.path());
        // These values return in the expected parameters: hospital and address in many reports, XR
        // in the DIPS report and the daily summary, and the type 2 as the first value of the
        // census.
        Prog.HospitalName = "Quillmere Medical Center";
        Prog.HospitalAddress = "1 River Road";
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentGtype = "2";
        Prog.ClientCode = "DEMO";
        // The server's date as text; style 101 gives mm/dd/yyyy, the form the date boxes show, so
        // the two compare directly.
        today = scalar("SELECT convert(varchar(10), getdate(), 101)");
        reporttext::ReadReports(dialogs, [this](const reporttext::ShownReport &r) { shown.push_back(r); });
    }
    // The name is relative to Reports and may include a subfolder, such as customised/. A failed
    // open ends only this helper, though the test is still marked as failed.
    void write(const QString &name, const QString &text)
    {
        QFile f(program.filePath("Reports/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    static void typeDate(platform::MaskedEdit *box, const QString &date)
    {
        // Typing must start at the first place of the mask, so the cursor goes Home first. The box
        // supplies the slashes itself, so only the digits are typed: 01/01/2020 goes in as
        // 01012020.
        ui::Focus(box);
        ui::PressQt(box, Qt::Key_Home);
        ui::Type(box, QString(date).remove('/'));
    }
    // Shows the window for `code` as its commands do, and acts as its user.
    void withWindow(const QString &code, const std::function<void(frmDaily &)> &user)
    {
        // Set before the window is shown, because the window arranges its controls by this code.
        Prog.CurrentReportCode = code;
        dialogs.OnShow<frmDaily>([&](frmDaily &w) {
            user(w);
            // Show is modal and returns only when the window has gone, so a window the user's
            // steps left open is closed here.
            if (w.IsLoaded()) ui::Click(w.cmdCancel);
        });
        frmDaily::Default().Show(platform::vbModal);
    }

    QTemporaryDir program;
    ScriptedDialogs dialogs;
    // Grows with each report shown; tests that loop over cases clear it before each one.
    std::vector<reporttext::ShownReport> shown;
    QString today;
};

// Alias and full name, in the form positionalReport splits.
const char *censusTable = "tbRadioDailyCensusRep RADIOLOGY.dbo.tbRadioDailyCensusRep";

TEST_F(DailyReportsTest, CensusOfTheDayListsTheSectionGroupsPatientsOfTheType)
{
    // The user is the third of the seven values, hence p3. The pattern limits the list to patients
    // whose hospital numbers begin with H98, so other rows in the work table do not appear.
    const QString query = "SELECT RequestNum, PatientName FROM {tbRadioDailyCensusRep} WHERE UserID = {?p3} "
                          "AND HospNum LIKE 'H98%' ORDER BY RequestNum";
    write("DailyReportUngroup.rpt", positionalReport(7, censusTable, query, "RequestNum,PatientName"));
    struct Case {
        const char *name;
        QString code;
        // groupShown is whether the grouping choice is offered; tick is whether the user takes it,
        // which turns the last parameter from 1 into 2.
        bool groupShown, tick;
        QString type, grouping, listed, notListed;
    };
    // Each patient type must list its own request and leave out the other's: RD980001 for I,
    // RD980002 for O.
    const Case cases[] = {
        {"in-patients grouped by section", "IN", true, true, "I", "2", "RD980001", "RD980002"},
        {"out-patients", "OUT", true, false, "O", "1", "RD980002", "RD980001"},
        // Codes are compared exactly: any other code is the out-patient census.
        {"a code in other letters", "in", false, false, "O", "1", "RD980002", "RD980001"},
        {"no code", "", false, false, "O", "1", "RD980002", "RD980001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        withWindow(c.code, [&](frmDaily &w) {
            EXPECT_EQ(w.mskRange1->Text(), today); // the server's date
            EXPECT_FALSE(w.mskRange2->isVisibleTo(&w) && w.Label1(1)->isVisibleTo(&w));
            // isVisibleTo asks whether the control would show within the window, whatever the
            // state of the window itself.
            EXPECT_EQ(w.Picture3->isVisibleTo(&w), c.groupShown);
            if (c.tick) ui::Click(w.chkSection);
            ui::Click(w.cmdOk);
        });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Audit Report");
        // For the first case this reads 2, today, 2001, I, the hospital, its address and 2: the
        // section type, the day, the user, the patient type and the grouping at the end.
        EXPECT_EQ(shown[0].parameters, (QStringList{"2", today, "2001", c.type, "Quillmere Medical Center",
                                                    "1 River Road", c.grouping}));
        EXPECT_TRUE(shown[0].text.contains(c.listed)) << shown[0].text.toStdString();
        EXPECT_FALSE(shown[0].text.contains(c.notListed));
    }
    // shown still holds the last case here, so this checks the patient's name in an out-patient
    // census.
    EXPECT_TRUE(shown[0].text.contains("DAYLO, ISABEL"));
}

TEST_F(DailyReportsTest, AtFuskTheCensusCoversThePeriodTyped)
{
    // Replaces the DEMO that SetUp stored, and must do so before the window opens, as the client
    // decides whether the second date appears.
    Prog.ClientCode = "FUSK";
    // With two dates ahead of it the user moves from third to fourth place, hence p4 here and p3
    // in the census of one day.
    const QString query = "SELECT RequestNum FROM {tbRadioDailyCensusRep} WHERE UserID = {?p4} "
                          "AND HospNum LIKE 'H98%' ORDER BY RequestNum";
    write("MonthlyCensusUngroup.rpt", positionalReport(8, censusTable, query, "RequestNum"));
    const QDate now = QDate::currentDate();
    withWindow("IN", [&](frmDaily &w) {
        EXPECT_EQ(w.Label1(0)->Caption(), "Start Date (mm/dd/yyyy)");
        EXPECT_TRUE(w.mskRange2->isVisibleTo(&w));
        // The window proposes the whole current month; the test then types a longer period over
        // it.
        EXPECT_EQ(w.mskRange1->Text(), reports::FirstOfMonthText(now));
        EXPECT_EQ(w.mskRange2->Text(), reports::LastOfMonthText(now));
        typeDate(w.mskRange1, "01/01/2020");
        // Enter moves on through the date boxes to Ok.
        ui::Press(w.mskRange1, platform::vbKeyReturn);
        // The focus is checked after each Enter, which shows that the keyboard alone leads from
        // the first date to the second and on to Ok.
        EXPECT_TRUE(w.mskRange2->hasFocus());
        typeDate(w.mskRange2, today);
        ui::Press(w.mskRange2, platform::vbKeyReturn);
        EXPECT_TRUE(w.cmdOk->hasFocus());
        ui::Click(w.cmdOk);
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Audit Report");
    // Eight values, one more than the one-day census, because of the second date. The grouping
    // stays 1, as the section box was not ticked.
    EXPECT_EQ(shown[0].parameters, (QStringList{"2", "01/01/2020", today, "2001", "I",
                                                "Quillmere Medical Center", "1 River Road", "1"}));
    EXPECT_TRUE(shown[0].text.contains("RD980001"));
    EXPECT_FALSE(shown[0].text.contains("RD980002"));
}

TEST_F(DailyReportsTest, ReportsByPositionGetTheirFileCaptionAndValues)
{
    write("RadioFilm.rpt", positionalReport(5));
    write("DailyCensusProfFee.rpt", positionalReport(5));
    write("DailyDischargePFMonitor.rpt", positionalReport(5));
    write("DischargeNoticeMonitoring.rpt", positionalReport(1));
    write(
        "DailyDischargeList.rpt",
        positionalReport(2, "tbAdmDailyDischargeRep PATIENT_DATA.dbo.tbAdmDailyDischargeRep",
                         "SELECT IDNum, PatientName FROM {tbAdmDailyDischargeRep} WHERE HospNum LIKE 'H98%'",
                         "IDNum,PatientName"));
    // The film report receives the user as its fifth value, hence p5.
    write("RadioDaily.rpt",
          positionalReport(6, "tbRadioDailyFilmRep RADIOLOGY.dbo.tbRadioDailyFilmRep",
                           "SELECT Kind, Film FROM {tbRadioDailyFilmRep} WHERE UserID = {?p5}", "Kind,Film"));
    // The day is written out with two digits: 02/05/2028 becomes "As of February 05, 2028".
    const QString asOf = "As of " + QDate::fromString(today, "MM/dd/yyyy").toString("MMMM dd, yyyy");
    struct Case {
        const char *code;
        // An answer is queued only when this is not 0. Yes shows up as a last parameter of 1 and
        // No as 0.
        int answer; // to "Do you want to include patients exam requests?", 0 when not asked
        QString caption;
        QStringList parameters;
        QString text;
    };
    const Case cases[] = {
        // The one date is the period's start and end.
        {"24HOURS", 0, "24 Hours Report", {"Quillmere Medical Center", "1 River Road", "", today, today}, ""},
        {"DAILYPROFFEES",
         platform::vbYes,
         "Daily Summary of Professional Fees",
         {"Quillmere Medical Center", "1 River Road", "2001", today, "1"},
         ""},
        {"DAILYDISCHARGEPF",
         platform::vbNo,
         "Daily Summary of Professional Fees",
         {"Quillmere Medical Center", "1 River Road", "2001", today, "0"},
         ""},
        {"DAILYDISCHARGE", 0, "Daily Discharge List", {today, ""}, "DAYLO, CARMEN"},
        {"DISCHARGENOTICE", 0, "List of Discharge Notices", {today}, ""},
        {"XRAY-WASTE",
         0,
         "Daily Report",
         {"XRAY-FILM WASTAGE REPORT", asOf, "Quillmere Medical Center", "1 River Road", "2001", ""},
         "10 X 12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        shown.clear();
        // Queued before the window opens, because the question comes up during the click on Ok.
        if (c.answer) dialogs.Answer("Do you want to include patients exam requests?", c.answer);
        withWindow(c.code, [&](frmDaily &w) { ui::Click(w.cmdOk); });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, c.caption);
        EXPECT_EQ(shown[0].parameters, c.parameters);
        // An empty expected text is contained in any text, so only the cases with a text of their
        // own check the rows.
        EXPECT_TRUE(shown[0].text.contains(c.text)) << shown[0].text.toStdString();
    }
    // The question's default is No.
    const platform::Message &asked = dialogs.Messages().back();
    // The last message recorded is the question for DAILYDISCHARGEPF, since the codes after it ask
    // nothing.
    EXPECT_EQ(asked.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(asked.icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(asked.defaultButton, 2);
}

TEST_F(DailyReportsTest, FilmConsumptionAndDipsSetTheirFieldsByName)
{
    // Names are matched upper-cased; a field the window does not name keeps its default.
    write("RadioDaily.rpt",
          "parameter strCensus text\nparameter StrAsOf text\nparameter Hospital text\n"
          "parameter ADDRESS text\nparameter UserID text\nparameter Encoder text\n"
          "parameter Other text default=\"kept\"\n"
          "table tbRadioDailyFilmRep RADIOLOGY.dbo.tbRadioDailyFilmRep\n"
          "query\n  SELECT Kind, Film, PatientType, Quantity FROM {tbRadioDailyFilmRep} WHERE "
          "UserID = {?UserID} AND RevenueID = 'XR' ORDER BY Film, PatientType\nend\n"
          "section details height=6\n  field w=40 = {Kind}\n  field x=40 w=40 = {Film}\n"
          "  field x=80 w=20 = {PatientType}\n");
    // This report's names differ from the film report's, some with a leading @, and each must
    // receive its value all the same.
    write("RadioDailyDIPSReport.rpt", "parameter @StartDate text\nparameter @EndDate text\n"
                                      "parameter @RevenueID text\nparameter HospitalName text\n"
                                      "parameter HospitalAddress text\nparameter PreparedBy text\n"
                                      "section report-header height=6\n  text w=60 \"DIPS\"\n");
    const QString asOf = "As of " + QDate::fromString(today, "MM/dd/yyyy").toString("MMMM dd, yyyy");
    withWindow("XRAY-FILM", [&](frmDaily &w) { ui::Click(w.cmdOk); });
    withWindow("DIPS-REPORT", [&](frmDaily &w) { ui::Click(w.cmdOk); });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "DAILY CENSUS REPORT ( " + today + ")");
    // The values appear in the order the file declares them. Other is a name the window does not
    // set, so its default "kept" comes through unchanged.
    EXPECT_EQ(shown[0].parameters,
              (QStringList{"XRAY-FILM CONSUMPTION REPORTS", asOf, "Quillmere Medical Center", "1 River Road",
                           "2001", "", "kept"}));
    EXPECT_TRUE(shown[0].text.contains("USED")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains("10 X 12"));
    EXPECT_EQ(shown[1].caption, "DIPS REPORT");
    // One date is typed and fills both @StartDate and @EndDate.
    EXPECT_EQ(shown[1].parameters,
              (QStringList{today, today, "XR", "Quillmere Medical Center", "1 River Road", ""}));
}

// The accounts are offered only after Ok, and each click on one shows a report. Choosing the same
// account again after coming back must show it again, so three clicks give B, B and C.
TEST_F(DailyReportsTest, DailySummaryRunsForTheAccountChosenAndAgainForTheSameOne)
{
    write("DailySummaryPerPatientType.rpt", positionalReport(6));
    withWindow("DailySummaryPatientType", [&](frmDaily &w) {
        EXPECT_FALSE(w.pctPatientType->isVisibleTo(&w));
        // This first Ok only opens the panel of accounts; the reports come from the options inside
        // it.
        ui::Click(w.cmdOk);
        EXPECT_TRUE(shown.empty()); // Ok only offers the accounts
        ASSERT_TRUE(w.pctPatientType->isVisibleTo(&w));
        ui::Click(w.optPatientType(1));
        // Without this step the option would still be selected, and the second click on it would
        // be no new choice.
        ui::Activate(w); // back from the viewer
        ui::Click(w.optPatientType(1));
        ui::Activate(w);
        ui::Click(w.optPatientType(2));
        // Closes the panel of accounts and leaves the window itself open.
        ui::Click(w.Image2);
        EXPECT_FALSE(w.pctPatientType->isVisibleTo(&w));
    });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].caption, "DAILY SUMMARY OF PATIENTS");
    EXPECT_EQ(shown[0].parameters, (QStringList{"Quillmere Medical Center", "1 River Road",
                                                "DAILY SUMMARY OF PATIENTS", today, "B", "XR"}));
    // The fifth value is the account: option 1 passes B and option 2 passes C.
    EXPECT_EQ(shown[1].parameters[4], "B");
    EXPECT_EQ(shown[2].parameters[4], "C");
}

TEST_F(DailyReportsTest, AMissingFileOrABadDateOpensNothingAndTheWindowStaysOpen)
{
    // The customised copy does not count for the window's own test.
    write("customised/DailyDischargeList.rpt", positionalReport(2));
    // Emptied so that rows found later can only come from the procedure run by the first Ok.
    scalar("DELETE FROM PATIENT_DATA..tbAdmDailyDischargeRep");
    dialogs.Answer("The file " + platform::ProgramFolder() +
                   "\\Reports\\DailyDischargeList.rpt does not exists. "
                   "Please inform Technical Support.");
    // The answers follow the order of the three clicks on Ok: the absent file, the half-typed day,
    // the film report.
    dialogs.Answer("is not a date"); // the census of a half-typed day
    dialogs.Answer("The X-ray film consumption report could not be produced.");
    withWindow("DAILYDISCHARGE", [&](frmDaily &w) {
        ui::Click(w.cmdOk);
        // The list's procedure ran before the file was missed.
        EXPECT_NE(scalar("SELECT COUNT(*) FROM PATIENT_DATA..tbAdmDailyDischargeRep"), "0");
        // Changed while the window is open: the next Ok acts on the new code without the window
        // being shown again.
        Prog.CurrentReportCode = "IN";
        // The day half typed over an emptied box.
        ui::Focus(w.mskRange1);
        // Selecting all and deleting leaves only the mask, so typing 12 fills the month and
        // nothing else.
        ui::PressQt(w.mskRange1, Qt::Key_A, Qt::ControlModifier);
        ui::PressQt(w.mskRange1, Qt::Key_Delete);
        ui::PressQt(w.mskRange1, Qt::Key_Home);
        ui::Type(w.mskRange1, "12");
        EXPECT_EQ(w.mskRange1->Text(), "12/__/____");
        ui::Click(w.cmdOk);
        // The date box still holds 12/__/____ for this third attempt.
        Prog.CurrentReportCode = "XRAY-FILM";
        ui::Click(w.cmdOk);
        EXPECT_TRUE(w.IsLoaded());
    });
    EXPECT_TRUE(shown.empty());
    // Each of the three messages must carry the error icon, not only the last one.
    for (const platform::Message &m : dialogs.Messages())
        EXPECT_EQ(m.icon, platform::MsgIcon::Critical) << m.text.toStdString();
}

} // namespace

// The department's own census files, as the program folder holds them: the
// window's values by position reach the family's queries and headings.
TEST_F(DailyReportsTest, TheDepartmentsCensusFilesListWhatTheWindowPrepared)
{
    // QFile::copy does not create folders, so the families folder has to exist before the first
    // copy.
    QDir(program.path()).mkpath("Reports/families");
    // The family file is copied along with the reports, because they take their queries and
    // headings from it.
    for (const char *name : {"families/WorkTableCensus.rpt", "DailyReportUngroup.rpt",
                             "DailyDischargeList.rpt", "DischargeNoticeMonitoring.rpt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + QLatin1String(name),
                                program.filePath(QStringLiteral("Reports/") + QLatin1String(name))))
            << name;
    struct Case {
        const char *code;
        const char *title;
        // Left empty for IN, whose rows can be counted only after the window has filled the work
        // table. The other two counts are taken from the source tables while the cases are built.
        QString count; // the rows the list counts
        const char *total;
        const char *row;
    };
    // Today's rows run from midnight up to, but not including, the next midnight, so an entry at
    // 23:59 counts and one at 00:00 tomorrow does not.
    const Case cases[] = {
        {"IN", "Daily Census Report", "", "Total patients: ", "RD980001"},
        {"DAILYDISCHARGE", "Daily Discharge List",
         scalar(
             "SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate >= CONVERT(VARCHAR(10), GETDATE(), "
             "120) AND DcrDate < DATEADD(day, 1, CONVERT(VARCHAR(10), GETDATE(), 120))"),
         "Total patients: ", "DAYLO, CARMEN"},
        {"DISCHARGENOTICE", "List of Discharge Notices",
         scalar(
             "SELECT COUNT(*) FROM STATION..tbnursedischargenotice WHERE NoticeDate >= CONVERT(VARCHAR(10), "
             "GETDATE(), 120) AND NoticeDate < DATEADD(day, 1, CONVERT(VARCHAR(10), GETDATE(), 120))"),
         "Total notices: ", "May go home once the X-ray bill is settled."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        shown.clear();
        withWindow(c.code, [&](frmDaily &w) { ui::Click(w.cmdOk); });
        ASSERT_EQ(shown.size(), 1u);
        // For IN the number is read after the window has run: the rows the procedure wrote for
        // user 2001 and patient type I.
        const QString count =
            QString(c.count).isEmpty()
                ? scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioDailyCensusRep WHERE UserID = "
                         "'2001' AND PatientType = 'I'")
                : c.count;
        // With no rows the total would prove little, so the demo data must supply at least one for
        // each report.
        EXPECT_GT(count.toInt(), 0);
        EXPECT_TRUE(shown[0].text.contains(c.title)) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains("Quillmere Medical Center")) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains(c.total + count)) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains(c.row)) << shown[0].text.toStdString();
    }
}

// The daily summary prints from the request lists' family under the
// window's log-on: its doctors' names come from the masters all the same.
TEST_F(DailyReportsTest, TheDepartmentsDailySummaryListsTheDaysRequests)
{
    // The folder must exist before the copies, as QFile::copy will not create it.
    QDir(program.path()).mkpath("Reports/families");
    for (const char *name : {"families/RequestLists.rpt", "DailySummaryPerPatientType.rpt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + QLatin1String(name),
                                program.filePath(QStringLiteral("Reports/") + QLatin1String(name))))
            << name;
    // Yesterday's HMO patients (the demo X-rays one patient of each account
    // type that day): the registration's company is of class "P" and has no
    // company fund account.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    withWindow("DailySummaryPatientType", [&](frmDaily &w) {
        // The window opens on today, so the day is changed before Ok.
        typeDate(w.mskRange1, yesterday.toString("MM/dd/yyyy"));
        ui::Click(w.cmdOk);
        // Option 0 stands for the HMO patients, whose requests the query below counts for itself.
        ui::Click(w.optPatientType(0));
        ui::Activate(w);
        ui::Click(w.Image2);
    });
    ASSERT_EQ(shown.size(), 1u);
    // States the account rule independently of the report. The company comes from the in-patient
    // registration or, where that gives none, from the out-patient one; its class must be P, and
    // none of the patient's companies may have a fund account. One arg call fills both places that
    // hold the day.
    const QString hmo =
        QStringLiteral(
            "r.RevenueID = 'XR' AND r.TransDate >= '%1' AND r.TransDate < DATEADD(day, 1, '%1') "
            "AND (SELECT c.HMOClass FROM BUILD_FILE..tbCoCompany c WHERE c.AccountNum = "
            "ISNULL((SELECT p.AccountNum FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = r.IdNum), "
            "(SELECT o.AccountNum FROM PATIENT_DATA..tbOutPatient o WHERE o.IDNum = r.IdNum))) = 'P' "
            "AND NOT EXISTS (SELECT 1 FROM BILLING..tbParsCompany pc JOIN BILLING..tbPDAFAccount fa "
            "ON fa.AccountNum = pc.AccountNum WHERE pc.IDNum = r.IdNum)")
            .arg(yesterday.toString(Qt::ISODate));
    const QString count = scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests r WHERE " + hmo);
    // Keeps the test from passing on a day without HMO requests, when a total of 0 would match.
    EXPECT_GT(count.toInt(), 0);
    EXPECT_TRUE(shown[0].text.contains("Total requests: " + count)) << shown[0].text.toStdString();
    // Takes the alphabetically first doctor among the same requests, so the name looked for
    // belongs to a row that must be on the report.
    const QString doctor =
        scalar("SELECT MIN(d.Lastname + ', ' + d.Firstname) FROM RADIOLOGY..tbRadiologyRequests r JOIN "
               "BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.RequestDoctorCode WHERE " +
               hmo);
    EXPECT_TRUE(shown[0].text.contains(doctor)) << doctor.toStdString();
}
