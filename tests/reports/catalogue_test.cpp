// Every report code of the launcher, as the clerk runs it: the file opened,
// its values in order, the viewer's title, option and buttons, per client;
// and the codes that ask something first or say nothing of a missing file.
#include "launcher_fixture.h"

#include "support/full_disk.h"

#include "components/inhouse.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmsearch.h"
#include "platform/settings/settings.h"
#include "reports/frmdaterange.h"

#include <QApplication>

using reports::frmDateRange;

namespace {

// One row as the user sees its report. Values are written "a|b|c" with
// F, T (the period typed), HN, HA (the hospital), RV, SN, SF (the section's
// code, name and form), UC, UN (the user) standing for what they are.
struct Expected {
    // Rows fill these fields by position. A new field therefore belongs after the last one, with a
    // default of its own; placed earlier, it would shift the values in each row.
    const char *code;
    // Goes into common::Prog.ClientCode before the click. Some codes have a row for a named client
    // and another with an empty one: STATREPORTPERCLASS opens RadioStatisticalNew.rpt at GELDAN
    // and StatisticalReport_perRoomClass.rpt with no client.
    const char *client;
    // The bare file name, without a folder, even for INCOMESUMMARYYEARLY, whose file the test
    // writes under customised/.
    const char *file;
    // The whole list is compared, so the number of values counts as much as their order. An empty
    // piece is a value too: "F|T||HN|HA|DAILY CENSUS REPORT|" means seven values, the third and
    // the seventh empty.
    const char *values;
    // Compared character by character, so leading and doubled spaces matter, as in " Commission
    // Report" and "Income  Report".
    const char *caption;
    // A row that ends at its caption expects all three flags to be false. To set a later flag a
    // row must also write the ones before it, as CATHNONCONS does with true, false, true.
    bool viewerOption = false;
    bool exportButton = false;
    // CATHNONCONS is the one row that expects this button; CATHCONSIGN, otherwise alike, expects
    // it to be absent.
    bool consignmentButton = false;
};

// The rows run from top to bottom in a single open launcher, so whatever one report leaves set in
// the window is still there for the next. A piece that expand does not know, such as HS, 1 or
// February, is expected literally.
const Expected catalogue[] = {
    {"RESULTSCLASSIFICATION", "", "ResultType.rpt", "HN|HA|RESULTS|F|T|RV", "RESULTS"},
    {"statiscalreports", "", "Radiology_StatiscalReports.rpt", "HN|HA|SUB7|SN|RV|F|T", "STATISTICAL REPORT"},
    {"STATISTICALMODALITY", "", "Radiology_StatisticalReportPerModality.rpt", "HN|HA|UC|F|T",
     "STATISTICAL SUMMARY REPORT"},
    {"PATIENTCENSUS", "", "PatientCensus.rpt", "F|T|HN|HA|PATIENT CENSUS|RV", "PATIENT CENSUS"},
    {"MONTH", "", "XRMonth.rpt", "February|F|T|RV|HN|HA|UC", "Monthly Report"},
    {"AUDIT", "", "RadioAudit.rpt", "HN|HA| Audit Report|RV|F|T", "Audit Report"},
    {"procedure", "", "RadioProcedure.rpt", "HN|HA|X-Ray|RV|F|T", "Procedure Report", false, true},
    {"ADJUSTMENT", "", "CancellationReport.rpt", "F|T|HN|HA| Adjustment Report|RV", "Cancellation Report"},
    {"LOGBOOK", "", "LogbookReport.rpt", "F|T|RV", "Logbook Report", false, true},
    {"TURN AROUND TIME - DETAILED", "", "Report_TurnAroundTime_detailed.rpt", "RV|F|T|1|HN|HA",
     "TURN AROUND TIME - DETAILED"},
    {"PAIDASSESSMENT", "", "ReportAssessmentPaid.rpt", "1|F|T|RV|HN|HA", "LIST OF ASSESSMENTS"},
    {"UNPAIDASSESSMENT", "", "ReportAssessmentUnPaid.rpt", "X|F|T|RV|HN|HA", "LIST OF ASSESSMENTS"},
    {"STAT", "", "Report_inventory.rpt", "RV|F|T|HN|HA", "Inventory Report"},
    {"STATREPORTPERCLASS", "GELDAN", "RadioStatisticalNew.rpt", "F|T|RV|HN|HA", "Statistical Report"},
    {"STATREPORTPERCLASS", "", "StatisticalReport_perRoomClass.rpt", "F|T|HN|HA|RV",
     "Statistical Report per room Report"},
    {"Women_commission", "", "UltrasoundProfessionalFeeReportWomenCentre.rpt", "F|T|RV|HA|HN",
     " Commission Report"},
    {"us_paidcommission", "", "UltrasoundProfessionalFeeReportPaid.rpt", "F|T|HN|RADIOLOGY DEPARTMENT",
     "Monthly Commission Census of Doctors"},
    {"us_commission", "", "UltrasoundProfessionalFeeReport.rpt", "F|T|HN|RADIOLOGY DEPARTMENT",
     "Monthly Commission Census of Doctors"},
    {"commission_PD", "", "DoctorsCommisionPaid.rpt", "F|T|RV|HN|HA|UN",
     "Monthly Commission Census of Doctors"},
    {"STATDOC", "", "RadioStatDoc.rpt", "HN|HA|RV|F|T", "Statistical Report by Referring Doctor"},
    {"filminvent", "", "FilmInventory.rpt", "F|T|HA|HN|RADIOLOGY DEPARTMENT|RV", "Film Inventory Report"},
    {"DocContribution", "", "Report_DoctorsContribution.rpt", "HN|HA|F|T|RV", "Doctors Contribution"},
    {"DOCCONTRIBUTIONBYGENDER", "", "Report_DoctorsContribution_ByGender.rpt", "HN|HA|F|T|RV",
     "Doctors Contribution By Gender"},
    {"BYSPECIALTY", "", "Report_DoctorsContribution_Specialty.rpt", "HN|HA|F|T|RV",
     "Doctors Contribution By Specialty"},
    {"FilmWaste", "", "RadioSpoilageReport.rpt", "Spoilage Report|False|F|T|HN|HA", "Spoilage Report"},
    {"XRAY-FILM", "", "RadioDailyFilm.rpt", "F|HN|HA|UN|RV|T", "Radio Daily Film"},
    {"CENSUSPERITEM", "VAD", "Rad-CardioRefferal.rpt", "F|T|RV", "Logbook Report", true, true},
    {"CENSUSPERITEM", "TIW", "MonthlyReportCalbrenta.rpt", "F|T|RV", "Logbook Report", true, true},
    {"CENSUSPERITEM", "", "CensusReportPerItem.rpt", "HN|HA|F|T|RV|", "Census Report Per Item", true},
    {"REBATE", "", "RebateReport.rpt", "HN|HA|F|T|RV", "Rebate Report", true},
    {"CENSUS", "", "Radiology_CensusReport.rpt", "F|T|RV|HN|HA|X-Ray Section Patient Census", "Census Report",
     false, true},
    {"CENSUSV2", "", "RadioCensusV2Count.rpt", "F|T|RV", "Logbook Report", true, true},
    {"TOPDOCHMO", "", "Report_DoctorsContribution_HMOType.rpt", "F|T|RV|HN|HA",
     "Doctors' Contribution Report"},
    {"WEEKLYRADS", "", "RadioWeeklyRadiologists.rpt", "HN|HA| Radiologists Report|RV|F|T|I", "Audit Report"},
    {"DAILY CENSUS REPORT", "", "DailyCensus_TAUN.rpt", "F|T||HN|HA|DAILY CENSUS REPORT|",
     "DAILY CENSUS REPORT"},
    {"RAD-TECH ON CALL REPORT", "", "OnCallReports.rpt", "F|T||HN|HA|Rad-Tech On-Call Report|",
     "RAD-TECH ON CALL REPORT"},
    {"RADLOGBOOK", "GELDAN", "LogbookReport.rpt", "F|T|RV|HN|HA|XRAY Logbook Report", "Logbook Report", false,
     true},
    {"RADLOGBOOK", "ROX", "LogbookReport.rpt", "F|T|RV|HN|HA|XRAY Logbook Report", "Logbook Report", false,
     true},
    {"RADLOGBOOK", "BEX", "LogbookReportBEX.rpt", "F|T|RV|HN|HA|XRAY Logbook Report||||A", "Logbook Report",
     false, true},
    {"RADLOGBOOK", "", "LogbookReport.rpt", "F|T|RV||A|HN|HA|XRAY Logbook Report|", "Logbook Report", false,
     true},
    {"INCOME_MAMMO", "", "ReportIncome_Mammo.rpt", "F|T|RV|HA|HN", "Income Report"},
    {"MONTHLY_MAMMO", "", "ReportStatistical_Mammo.rpt", "F|T|RV|HA|HN", "Statistical Report"},
    {"PF_REPORT", "", "ReportRadioPF.rpt", "F|T|RV|HA|HN", "PF Report"},
    {"INCOME_NEW", "", "ReportIncome.rpt", "F|T|RV|HA|HN", "Statistical Report"},
    {"STATGROUPEDEXAMS", "", "RadioStatisticalGroupedExams.rpt", "RV|F|T|HN|HA|UN", "Statistical Report"},
    {"STATMEROVIN", "", "RadioStatMerovin.rpt", "F|T|RV|UN", "Statistical Report (MEROVIN)"},
    {"professional", "", "RadioProfessionalServicesZORP.rpt", "F|T", "Professional Services"},
    {"GROSSINCOME", "", "RadioGrossIncomeZORP.rpt", "F|T|UN", "Gross Income Report"},
    {"DAILYSUMMARY_OPD", "", "RadioDailyChargesOPD.rpt", "F|F|RV|HN|HA|SN|UN", "List of Discharge Notices"},
    {"statzorp", "", "RadioStatZORP.rpt", "RV|F|T|HN|HA|SN", "Statistical Report"},
    {"statdoczorp", "", "RadioStatDocZORP.rpt", "RV|F|T|HN|HA|SN", "Statistical Report by Referring Doctor"},
    {"doctorcontribution", "", "DoctorsContribution_NoHeadingZORP.rpt", "F|F|RV|HN|HA|SN",
     "Doctor's Contribution Report"},
    {"OTHERSTATISCALREPORTS", "", "Radiology_OtherStatiscalReports.rpt", "HN|HA|SUB7|SN|RV|F|T",
     "STATISCAL REPORT"},
    {"EFFICIENCY", "VAD", "Rad-CardioAccountsRecivable.rpt", "F|T|RV", "Logbook Report", true, true},
    {"EFFICIENCY", "", "Radiology_efficiencyReport.rpt", "HN|HA|SUB7|SN|RV|F|T", "STATISCAL REPORT"},
    {"RESULTRELEASING", "", "PrintReleasedResultLogsByUser.rpt", "HN|HA|SF|F|T", "STATISCAL REPORT", true},
    {"REFERRAL SUMMARY", "", "ReferralSummary.rpt", "HN|HA|F|T", "Referral Summary Report", true},
    {"PORTABLE_EXAMS", "VAD", "RadRefFee.rpt", "F|T|RV", "Logbook Report", true, true},
    {"PORTABLE_EXAMS", "", "PortableRequests.rpt", "HN|HA|RV|F|T", "PORTABLE REQUESTS", true},
    {"OUTPATIENTLIST", "", "OutpatientList.rpt", "F|T|RV|HN|HA|SN", "OutpatientList", false, true},
    {"ALLPROCEDUREREPORT", "", "Report_Procedure_All.rpt", "HN|HA|RV|F|T|RV", "Procedure Report", false,
     true},
    {"INVENTORYSUMMARY", "", "InventoryReport.rpt", "HN|HA|RV|F|T|RV", "Procedure Report"},
    {"PERCONSULTANT", "", "PerConsultant.rpt", "HN|HA|RV|F|T|RV", "STATISCAL REPORT"},
    {"PROCEDUREREPORTDETAILED", "", "Report_Procedure_Detailed.rpt", "HN|HA|RV|F|T|RV", "Procedure Report",
     false, true},
    {"TURNAROUNDTIME", "", "TurnAroundTIme.rpt", "RV|F|T|RV|0", "TurnAroundTime", false, true},
    {"INVENTORYDETAILEDCONSIGN", "", "InventoryReportNonConsignment.rpt", "HN|HA|RV|F|T|RV",
     "Inventory Report"},
    {"CATHCONSIGN", "", "CathlabInventoryReportConsignment.rpt", "|||F|T|1", "CathLabReport", true},
    {"CATHNONCONS", "", "CathlabInventoryReportNonConsignment.rpt", "|||F|T|2", "CathLabReport", true, false,
     true},
    {"INCOMESUMMARYYEARLY", "", "IncomeReport_Summary_Yearly.rpt", "HN|HA|RV|F|T|0", "Income  Report", true},
    {"REQUESTINGPHYSICIAN", "", "CensusReport_ByRequestingPhysician.rpt", "HN|HA|F|T|RV", "Income  Report",
     true},
    {"CARDIOLOGBOOK", "", "RadCardioLogbook.rpt", "F|T|RV", "Logbook Report", true, true},
    {"CARDIOINCOME", "", "RadCardio_IncomeReport.rpt", "HN|HA|Cardio Report|F|T|HS", "Income  Report", true},
    {"ACCOUNTSRECIVABLEREPORTCARDIO", "", "Rad-CardioAccountsRecivable.rpt", "F|T|HS", "Logbook Report", true,
     true},
    {"MONTHLYCARDIOREFFFEE", "", "RadRefFee.rpt", "F|T|HS", "Logbook Report", true, true},
    {"CARDIOREFFFEEE", "", "Rad-CardioRefferal.rpt", "F|T|HS", "Logbook Report", true, true},
    // Handed to the report component, which shows them on its own.
    {"INVENTORYDETAILED", "", "InventoryReportWithPName.rpt", "HN|HA|RV|F|T|RV", "Inventory Report"},
    {"PETCTSCANREPORT", "", "ProcedureReportPet.rpt", "F|T|RV", "ProcedureReportPet"},
};

// Turns a row's values into the list the viewer should have received: "RV|F|T|1" becomes XR,
// 02/01/2028, 02/29/2028, 1.
QStringList expand(const char *values)
{
    // The period is the whole of February 2028, a leap year, hence the 29th; the MONTH row's
    // literal "February" depends on it. UN maps to an empty text, so a row with UN expects an
    // empty value in that place.
    const std::map<QString, QString> stand = {{"F", "02/01/2028"},
                                              {"T", "02/29/2028"},
                                              {"HN", "Quillmere General"},
                                              {"HA", "12 Alder Street"},
                                              {"RV", "XR"},
                                              {"SN", "X-Ray"},
                                              {"SF", "XRAY"},
                                              {"UC", "E001"},
                                              {"UN", ""}};
    QStringList out;
    // split keeps empty pieces by default, and the rows rely on it: "|||F|T|1" gives three empty
    // values, the two dates and 1.
    for (const QString &v : QString::fromLatin1(values).split(QLatin1Char('|'))) {
        // Only a whole piece is replaced, and case counts. "X-Ray Section Patient Census"
        // therefore stays as written, and so does the A in the RADLOGBOOK rows.
        const auto it = stand.find(v);
        out << (it == stand.end() ? v : it->second);
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so the constructor's settings are applied again
// before each one, over whatever the previous test left in the global objects.
class Catalogue : public LauncherTest {
protected:
    Catalogue()
    {
        // Both pointers are assigned anew for each test because
        // AFailingStepIsToldWithTheReportAndTheLauncherStaysOpen resets them; without this a test
        // running after it would have neither object.
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        components::Program.KestraClasses = std::make_shared<KESTRAClasses::clsKESTRA>();
        frmDateRange &w = frmDateRange::Default();
        // Expected as the third value of statiscalreports, OTHERSTATISCALREPORTS and the
        // EFFICIENCY row without a client.
        w.ReportSubCode = QStringLiteral("SUB7");
        // Expected as the last value of WEEKLYRADS.
        w.PatientType = QStringLiteral("I");
    }
    // Runs the code at the client as the clerk does, in the launcher open now.
    void run(frmDateRange &w, const QString &code, const QString &client)
    {
        // Client and code are both set on each call, before the click that reads them, because the
        // window stays open between runs and would otherwise keep those of the previous one.
        common::Prog.ClientCode = client;
        w.ReportCode = code;
        // The whole report runs inside this click, so answers to its dialogs and handlers for its
        // windows must be registered before run is called.
        ui::Click(w.cmdOk);
        // Checked on each path that goes through run: a report shown, a quiet end, a refusal or a
        // failure must all give the ordinary pointer back.
        EXPECT_EQ(w.MousePointer(), platform::vbDefault);
    }
};

} // namespace

// Works in two passes over the catalogue: first it writes the report files, then it runs the rows
// in one launcher. The code the launcher is opened with does not matter to the rows, since run
// replaces it each time.
TEST_F(Catalogue, EveryCodeOpensItsFileWithItsValuesInOrderUnderItsTitle)
{
    // The files must exist before the first click, as a code whose file is absent opens no viewer.
    // Rows that share a file, such as those with LogbookReport.rpt, write it again.
    // INCOMESUMMARYYEARLY has its file only under customised/, so its row passes only if the
    // report is found there.
    for (const Expected &e : catalogue)
        writeReport(QString::fromLatin1(e.code) == QLatin1String("INCOMESUMMARYYEARLY")
                        ? QStringLiteral("customised/") + QString::fromLatin1(e.file)
                        : QString::fromLatin1(e.file));
    useLauncher<frmDateRange>("PATIENTCENSUS", [&](frmDateRange &w) {
        for (const Expected &e : catalogue) {
            // Names the row in a failure, for example "RADLOGBOOK at BEX"; without it the loop's
            // failures could not be told apart.
            SCOPED_TRACE(std::string(e.code) + " at " + e.client);
            // Emptied for each row, so that a size of 1 means this row showed exactly one report
            // and index 0 is that report.
            reportsShown.clear();
            run(w, QString::fromLatin1(e.code), QString::fromLatin1(e.client));
            // Guards the index below. ASSERT leaves the lambda, so a row that shows no report, or
            // two, ends the run for the rows after it, while a failed EXPECT lets them continue.
            ASSERT_EQ(reportsShown.size(), 1u);
            const SeenReport &seen = reportsShown[0];
            EXPECT_EQ(seen.file, e.file);
            EXPECT_EQ(seen.parameters, expand(e.values));
            EXPECT_EQ(seen.caption, e.caption);
            EXPECT_EQ(seen.viewerOption, e.viewerOption);
            EXPECT_EQ(seen.exportButton, e.exportButton);
            EXPECT_EQ(seen.consignmentButton, e.consignmentButton);
            // The next row clicks in this same window, so there is no point in going on once it
            // has closed.
            ASSERT_TRUE(w.Visible());
        }
    });
}

// This test writes no report files, so each known code meets an absent one. The quiet codes come
// first, then one message from the launcher and one from the opener.
TEST_F(Catalogue, AMissingFileIsToldOnceOrNotAtAllAsTheReportSays)
{
    useLauncher<frmDateRange>("PATIENTCENSUS", [&](frmDateRange &w) {
        // Said nothing of: these reports end quietly.
        const std::pair<const char *, const char *> quiet[] = {{"STATREPORTPERCLASS", "GELDAN"},
                                                               {"CENSUSPERITEM", "VAD"},
                                                               {"CENSUSPERITEM", "TIW"},
                                                               {"EFFICIENCY", "VAD"},
                                                               {"PORTABLE_EXAMS", "VAD"},
                                                               {"REQUESTINGPHYSICIAN", ""},
                                                               {"CARDIOLOGBOOK", ""},
                                                               {"CARDIOINCOME", ""},
                                                               {"ACCOUNTSRECIVABLEREPORTCARDIO", ""},
                                                               {"MONTHLYCARDIOREFFFEE", ""},
                                                               {"CARDIOREFFFEEE", ""},
                                                               {"NOSUCHCODE", ""},
                                                               {"STATISTICALPAYCHARITY", ""}};
        // No answer is queued for these runs. The last two codes have no row in the catalogue;
        // they too must end without a word.
        for (const auto &[code, client] : quiet)
            run(w, QString::fromLatin1(code), QString::fromLatin1(client));
        // Has to stand before the two runs below, whose dialogs would add messages to this list.
        EXPECT_TRUE(dialogs.Messages().empty());

        // The launcher's own message, with the path it looked at.
        dialogs.Answer("The file " + reportPath("StatisticalReport_perRoomClass.rpt") +
                       " does not exists. Please inform Technical Support.");
        // The same code that ended quietly at GELDAN speaks up here: the client decides the file,
        // and with it how its absence is treated.
        run(w, "STATREPORTPERCLASS", "");
        // The opener finds this one itself and says so.
        dialogs.Answer("RadioGrossIncomeZORP.rpt not exists. Please contact IT Department.");
        run(w, "GROSSINCOME", "");
        EXPECT_TRUE(reportsShown.empty());
        EXPECT_TRUE(w.Visible());
    });
    // No answer may be left over, which shows that both expected dialogs really appeared.
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The order of the steps matters: the refusal needs a database without a radiologist, and the
// picks after it need the doctor inserted in between. The reports are not cleared, so the expected
// size grows from 1 to 3 and the indexes follow.
TEST_F(Catalogue, APickedDoctorIsPassedAndARefusedPickOpensNothing)
{
    writeReport("PendingReaderReport.rpt");
    writeReport("RadiologistPatientList.rpt");
    writeReport("RadioRadReport.rpt");
    useLauncher<frmDateRange>("PENDINGRESULTS", [&](frmDateRange &w) {
        // No doctor to pick: refused.
        dialogs.Answer("Invalid Doctor Code.");
        // Runs before the insert, while the look-up has nobody to offer; with D071 already there
        // the list would open instead of the refusal.
        run(w, "PENDINGRESULTS", "");
        EXPECT_TRUE(reportsShown.empty());

        // The radiologist flag is set to Y because the pick is among radiologists. This one doctor
        // serves both picks in the test.
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, radiologist) VALUES "
             "('D071', 'Reyes', 'Ana', 'Y')");
        // Registered before run, because the list opens and must be answered while the click on Ok
        // is still in progress.
        dialogs.OnShow<frmSearch>([](frmSearch &list) {
            // Row 1 holds the doctor inserted above, which the D071 in the expected values
            // confirms.
            ui::ClickCell(list.grdDispWindow, 1, 1);
            ui::Click(list.cmdSelect);
        });
        run(w, "PENDINGRESULTS", "");
        ASSERT_EQ(reportsShown.size(), 1u);
        // The picked doctor's code comes last, after the six ordinary values.
        EXPECT_EQ(reportsShown[0].parameters, expand("HN|HA|PATIENT CENSUS|F|T|RV|D071"));

        // The radiologist list closed without a pick: the report all the same,
        // with no radiologist.
        dialogs.OnShow<frmSearch>([](frmSearch &list) { ui::Click(list.cmdCancel); });
        run(w, "RADIOLOGISTPATIENTLIST", "");
        ASSERT_EQ(reportsShown.size(), 2u);
        // The leading bar stands for the radiologist: a cancelled pick passes an empty first value
        // and leaves the other five in their places.
        EXPECT_EQ(reportsShown[1].parameters, expand("|F|T|RV|HN|HA"));
        EXPECT_EQ(reportsShown[1].caption, "Radiologist Patient List REPORT");

        dialogs.OnShow<frmSearch>([](frmSearch &list) {
            ui::ClickCell(list.grdDispWindow, 1, 1);
            ui::Click(list.cmdSelect);
        });
        // At TALVUR this code asks for a doctor and shows another report than the catalogue's row
        // without a client: the title is "Professional Fee" and there are four values instead of
        // six, with the doctor first. OutpatientList.rpt is not written in this test, so it cannot
        // be the file shown.
        run(w, "OUTPATIENTLIST", "TALVUR");
        ASSERT_EQ(reportsShown.size(), 3u);
        EXPECT_EQ(reportsShown[2].parameters, expand("D071|F|T|RV"));
        EXPECT_EQ(reportsShown[2].caption, "Professional Fee");
        EXPECT_TRUE(reportsShown[2].exportButton);
    });
}

// Runs the same report twice, answering Yes and then No to the export question, with the setting
// that makes the question appear.
TEST_F(Catalogue, TheRadiologistListOffersItsExportWhenTheWorkstationAllowsIt)
{
    QTemporaryDir settings;
    // Comes before SaveSetting, so that the value is written to the temporary folder and not to
    // the settings of whoever runs the tests.
    platform::SetSettingsRoot(settings.path());
    platform::SaveSetting("KESTRARADIOLOGY", "REPORTING", "EXPORTENABLE", "1");
    writeReport("RadiologistPatientList.rpt");
    useLauncher<frmDateRange>("RADIOLOGISTPATIENTLIST", [&](frmDateRange &w) {
        // No radiologist at all: the look-up says so, and the list goes on.
        dialogs.Answer("Item does not exists.");
        // Answers are queued in the order the dialogs appear: the empty look-up, the question,
        // then the outcome.
        dialogs.Answer("Do you want to export the file?", platform::vbYes);
        // The name carries a stamp of date and time, 2028.02.15 and 10.30.00, so this expectation
        // holds only while the launcher's clock stands at that moment.
        dialogs.Answer("Report was successfully exported to " + platform::ProgramFolder() +
                       "\\RadiologisPatientList_2028.02.15.10.30.00.xls");
        run(w, "RADIOLOGISTPATIENTLIST", "");
        ASSERT_EQ(reportsShown.size(), 1u);
        // Looks on the disk as well, since the message alone would not prove that a workbook was
        // written.
        EXPECT_TRUE(QFileInfo::exists(program.filePath("RadiologisPatientList_2028.02.15.10.30.00.xls")));

        dialogs.Answer("Item does not exists.");
        // After a No there is no third answer to queue: no outcome is reported. The first run's
        // workbook is still on the disk, so its presence says nothing about this run.
        dialogs.Answer("Do you want to export the file?", platform::vbNo);
        run(w, "RADIOLOGISTPATIENTLIST", "");
        // Two reports in all: declining the export does not hold back the report itself.
        EXPECT_EQ(reportsShown.size(), 2u);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The program folder's disk is full: the radiologist list's workbook is
// told not exported, naming the file and the cause, never "successfully
// exported", and no workbook bears its name.
TEST_F(Catalogue, TheRadiologistListsExportToAFullDiskIsToldNotDone)
{
    QTemporaryDir settings;
    platform::SetSettingsRoot(settings.path());
    platform::SaveSetting("KESTRARADIOLOGY", "REPORTING", "EXPORTENABLE", "1");
    writeReport("RadiologistPatientList.rpt");
    // Used both in the expected message and in the last check, so the two speak of the same path.
    const QString file = program.filePath("RadiologisPatientList_2028.02.15.10.30.00.xls");
    useLauncher<frmDateRange>("RADIOLOGISTPATIENTLIST", [&](frmDateRange &w) {
        // Created only after the report file has been written to this same folder, which needs
        // room on the disk. It lasts until the lambda ends, so it covers the whole run.
        FullDisk full(program.path());
        dialogs.Answer("Item does not exists.");
        dialogs.Answer("Do you want to export the file?", platform::vbYes);
        // The two-argument arg fills %1 with the workbook's path and %2 with the program folder.
        dialogs.Answer(QStringLiteral("The file %1 could not be written: the disk holding %2 is full")
                           .arg(file, program.path()));
        run(w, "RADIOLOGISTPATIENTLIST", "");
        EXPECT_EQ(reportsShown.size(), 1u); // the report is shown all the same
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Searches all messages joined together, so a success told before or after the failure would
    // be caught as well.
    EXPECT_FALSE(dialogs.MessageTexts().join(" | ").contains("successfully"));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(Catalogue, ProfessionalFeesAskForTheRadiologistFirst)
{
    useLauncher<frmDateRange>("PROFFEES", [&](frmDateRange &w) {
        // Blanks only: the field must count as empty although it holds three characters.
        ui::Type(w.txtRadioID, "   ");
        dialogs.Answer("Provide criteria for Radiologist field.");
        // Clicks directly instead of calling run, as the code given to useLauncher is the one
        // wanted and no client matters here.
        ui::Click(w.cmdOk);
        // Lets pending events run first, so that the check below sees where the focus finally
        // settles.
        ui::Flush();
        // Compares with the widget that receives the keys for the control, which need not be the
        // control object itself.
        EXPECT_EQ(QApplication::focusWidget(), ui::KeyTarget(w.txtRadioID));
        EXPECT_TRUE(reportsShown.empty());
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(Catalogue, TheTurnaroundSummaryPreparesBothSubreportsWithTheirOwnValues)
{
    const QStringList subs = {"Report_TurnAroundTime_Late.rpt", "Report_TurnAroundTime_OnTime.rpt"};
    // The main report has to name both subreports, since their values are looked up by these same
    // file names below.
    writeReportWithSubreports("Report_TurnAroundTime_Summary.rpt", subs);
    useLauncher<frmDateRange>("TURN AROUND TIME - SUMMARY", [&](frmDateRange &w) {
        ui::Click(w.cmdOk);
        ASSERT_EQ(reportsShown.size(), 1u);
        const SeenReport &seen = reportsShown[0];
        EXPECT_EQ(seen.caption, "TURN AROUND TIME - SUMMARY");
        // The main report takes seven values. Each subreport takes the first four of them: XR,
        // 02/01/2028, 02/29/2028 and 1.
        EXPECT_EQ(seen.parameters, expand("RV|F|T|1|HN|HA|SN"));
        for (const QString &sub : subs)
            EXPECT_EQ(seen.subreports.at(sub), expand("RV|F|T|1")) << sub.toStdString();
    });
}

// Three different failures in one launcher: no look-up object, no report component, and a report
// file that cannot be read. The window must outlive all three.
TEST_F(Catalogue, AFailingStepIsToldWithTheReportAndTheLauncherStaysOpen)
{
    writeReport("PendingReaderReport.rpt");
    writeReport("InventoryReportWithPName.rpt");
    // Written by hand instead of through writeReport, because the file has to exist and yet hold a
    // section the engine does not accept.
    QFile broken(program.filePath("Reports/PatientCensus.rpt"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("section nowhere-header height=10\n");
    // Closed before the launcher starts, so that the text is on the disk when the engine reads it.
    broken.close();
    // Undoes what the fixture's constructor set up. PENDINGRESULTS needs the look-up to pick a
    // doctor, and INVENTORYDETAILED is handed to the report component, so each loses the object it
    // works through.
    components::Program.CodeSearch.reset();
    components::Program.KestraClasses.reset();
    useLauncher<frmDateRange>("PENDINGRESULTS", [&](frmDateRange &w) {
        dialogs.Answer("The report \"RESULTS\" could not be produced.");
        run(w, "PENDINGRESULTS", "");
        dialogs.Answer("could not be produced.");
        run(w, "INVENTORYDETAILED", "");
        // The engine refuses the file: the opener says so.
        dialogs.Answer("Cannot open the report PatientCensus.rpt.");
        run(w, "PATIENTCENSUS", "");
        // Checked after the third failure, so none of them may have closed the window.
        EXPECT_TRUE(w.Visible());
        EXPECT_TRUE(reportsShown.empty());
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}
