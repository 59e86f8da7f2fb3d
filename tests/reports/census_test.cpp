// The in-patient census as a clerk prints it: View prepares the server's
// day and shows the chosen arrangement's report with that day.
#include "viewer_fixture.h"

#include "common/server_time.h"
#include "reports/frmcensus.h"
#include "reports/frmreport.h"

#include "support/report_text.h"

using common::Prog;

namespace {

// The census rows of one arrangement as a report lists them.
QByteArray censusReport(const char *arrangement)
{
    // The arrangement is pasted into the query, so each report lists only the rows prepared for
    // its own letter, A or S. CensusDate is declared first because the fixture reads the day as
    // parameter 1. A row prints as "SANTOS in 201 at Second West", the form the tests search for.
    return QByteArray(R"(parameter CensusDate date
table tbCensusReport PATIENT_DATA.dbo.tbCensusReport
query
  SELECT LastName, Station, RoomID FROM {tbCensusReport} WHERE Arrangement = ')") +
           arrangement + R"(' ORDER BY Station, LastName
end
section details height=6
  field w=150 = {LastName} & " in " & {RoomID} & " at " & {Station}
)";
}

// Holds copies taken while the viewer is open, so the tests can check them after it has closed.
struct SeenCensus {
    QString caption, file, database, text;
    QDate day;
};

// Sets up four patients on two stations, both census reports, and a handler that reads and closes
// each viewer.
class CensusTest : public ViewerTest {
protected:
    CensusTest()
    {
        exec("INSERT INTO BUILD_FILE..tbCoStation (StationID, Description) VALUES ('2W', 'Second West'), "
             "('ICU', 'Intensive Care')");
        exec("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, stationID) VALUES "
             "('201', 'Ward 201', 'A', '2W'), ('ICU1', 'ICU bed 1', 'C', 'ICU')");
        addPatient("H1", "SANTOS", "Ana");
        addPatient("H2", "O'NEIL", "Bea");
        addPatient("H3", "REYES", "Carl");
        addPatient("H4", "LIM", "Dina");
        // Taken from the server's clock and not the test machine's, since the census is prepared
        // for the server's day.
        const QString today = StoredProcs::GetServerDate().date().toString("yyyy-MM-dd");
        const QString lastWeek = StoredProcs::GetServerDate().date().addDays(-7).toString("yyyy-MM-dd");
        // Three of the four count as in the hospital at the end of the day: H1 and H2, admitted a
        // week ago, and H4, who arrives today at 23:00. H3 left today at 07:00 and must not be
        // listed.
        exec(QStringLiteral(
                 "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID, AdmDate, DcrDate) VALUES "
                 "('100001', 'H1', '201', '%1 08:00', NULL), ('100002', 'H2', 'ICU1', '%1 09:00', NULL), "
                 "('100003', 'H3', '201', '%1 09:00', '%2 07:00'), "
                 "('100004', 'H4', '201', '%2 23:00', NULL)")
                 .arg(lastWeek, today));
        write(QStringLiteral("Reports/GrandCensus_ZUP.RPT"), censusReport("A"));
        write(QStringLiteral("Reports/CensusStation.RPT"), censusReport("S"));
        // Registered once, this handler serves each viewer a test opens. The report is reached
        // through the window, so everything is read before the click on Close.
        dialogs.OnShow<reports::frmReport>([this](reports::frmReport &w) {
            platform::Report &r = *w.crvReport->reportSource();
            seen.push_back({w.Caption(), QFileInfo(r.FilePath()).fileName(), r.Tables(1).LogOnDatabaseName(),
                            reporttext::ReportText(r), r.ParameterFields(1).Value().toDate()});
            ui::Click(w.cmdClose);
        });
    }
    std::vector<SeenCensus> seen;
};

} // namespace

TEST_F(CensusTest, ViewShowsTheChosenCensusOfTheServersDay)
{
    struct Case {
        // At -1 no option is clicked, which checks the choice the window starts with.
        int option; // -1: as the window opens
        const char *file, *database, *caption;
    };
    // The alphabetical census is prepared twice, at the start and again after the station one. The
    // count of 3 rows at the end, and not 6, shows that the second preparation replaced the first.
    const Case cases[] = {
        {-1, "GrandCensus_ZUP.RPT", "Patient_Data", "InPatient Census"},
        {1, "CensusStation.RPT", "patient_data", "Census Report"},
        {0, "GrandCensus_ZUP.RPT", "Patient_Data", "InPatient Census"},
    };
    reports::frmCensus &w = ui::Open<reports::frmCensus>();
    EXPECT_EQ(w.Caption(), "Inpatient Census");
    EXPECT_EQ(w.Label6->Caption(), "Inpatient Census");
    EXPECT_EQ(w.optCensus(0)->Caption(), "All patients arranged alphabetically");
    EXPECT_EQ(w.optCensus(1)->Caption(), "All patients grouped by station");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        seen.clear();
        if (c.option >= 0) ui::Click(w.optCensus(c.option));
        ui::Click(w.cmdView);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].file, c.file);
        // Compared with case: the two arrangements log on under differently written names,
        // Patient_Data and patient_data.
        EXPECT_EQ(seen[0].database, c.database);
        EXPECT_EQ(seen[0].caption, c.caption);
        EXPECT_EQ(seen[0].day, StoredProcs::GetServerDate().date());
        // In the hospital at the day's end: not the one discharged today.
        EXPECT_TRUE(seen[0].text.contains("SANTOS in 201 at Second West"));
        EXPECT_TRUE(seen[0].text.contains("O'NEIL in ICU1 at Intensive Care"));
        EXPECT_TRUE(seen[0].text.contains("LIM in 201"));
        EXPECT_FALSE(seen[0].text.contains("REYES"));
        EXPECT_TRUE(w.IsLoaded()); // for the next census
        EXPECT_EQ(w.MousePointer(), platform::vbDefault);
    }
    // Each preparation replaces the day's earlier one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusReport WHERE Arrangement = 'A'"), "3");
    ui::Click(w.cmdClose);
    EXPECT_FALSE(w.IsLoaded());
}

// The three rows found at the end show that the procedure runs before the report file is looked
// for.
TEST_F(CensusTest, AMissingReportIsToldAfterTheCensusWasPrepared)
{
    QFile::remove(program.filePath(QStringLiteral("Reports/CensusStation.RPT")));
    dialogs.Answer(QStringLiteral("CensusStation.RPT not exists. Please contact IT Department."));
    reports::frmCensus &w = ui::Open<reports::frmCensus>();
    ui::Click(w.optCensus(1));
    ui::Click(w.cmdView);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusReport WHERE Arrangement = 'S'"), "3");
}

TEST_F(CensusTest, ACensusTheServerCannotPrepareIsToldAndOpensNothing)
{
    // Without its work table the procedure fails on the server, so the error comes from the
    // preparation and not from the report.
    exec("DROP TABLE PATIENT_DATA..tbCensusReport");
    dialogs.Answer(QStringLiteral("The census for the InPatient Census could not be prepared."));
    reports::frmCensus &w = ui::Open<reports::frmCensus>();
    ui::Click(w.cmdView);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.MousePointer(), platform::vbDefault);
}

TEST_F(CensusTest, TheProceduresTakeADayAndAnEmptyValue)
{
    // The trailing space separates the procedure's name from the arguments added below.
    const QString census = QStringLiteral("Patient_Data..sp_adm_censusallpatient ");
    // A day long before the first admission is valid and simply prepares no rows.
    EXPECT_NO_THROW(exec(census + "'2000/01/03', ''"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusReport"), "0"); // nobody in then
    EXPECT_THROW(exec(census + "'not a day', ''"), platform::DbError);
    // The second argument may be empty but not left out.
    EXPECT_THROW(exec(census + "'2000/01/03'"), platform::DbError);
}
