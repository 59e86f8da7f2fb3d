// The report browser as a user works it on the demo department: the group
// buttons and their panels, which commands a site's panel heights leave
// within reach, the department buttons and the section reports, the
// descriptions under the mouse, the list of exams, and the census commands
// handing their code to the daily report window.
#include "support/demo_suite.h"

#include "app/hooks.h"
#include "common/rights.h"
#include "common/state.h"
#include "platform/services/services.h"
#include "reports/browser_rules.h"
#include "reports/frmdaily.h"
#include "reports/frmdaterange.h"
#include "reports/frmdaterangeprocedure.h"
#include "reports/frmreportbrowser.h"
#include "support/report_text.h"

#include <QDir>
#include <QFile>

using common::Prog;

namespace {

// Prog, the default browser window and the named control heights are shared by the whole program,
// so each test sets its client code, rights and heights before it calls open().
class BrowserTest : public DemoSuite {
protected:
    BrowserTest() : DemoSuite(QStringLiteral("3001")) {}
    void SetUp() override
    {
        DemoSuite::SetUp();
        app::InstallProgramHooks();
        // The program folder is a fresh temporary one with an empty Reports folder, so a report
        // file exists there only once a test has written it.
        QDir(program.path()).mkpath("Reports");
        platform::SetProgramFolder(program.path());
        Prog.HospitalName = "Quillmere Medical Center";
        Prog.HospitalAddress = "1 River Road";
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentGtype = "2";
        Prog.CurrentSectionName = "X-Ray";
        // Each report shown is kept in the order it came, with its caption, parameters and text,
        // for the tests to read afterwards.
        reporttext::ReadReports(dialogs, [this](const reporttext::ShownReport &r) { shown.push_back(r); });
    }
    // The browser as the program first loads it (the rights reach it at
    // log-in) and then shows it.
    frmReportBrowser &open()
    {
        frmReportBrowser &w = frmReportBrowser::Default();
        w.Load();
        return ui::Open<frmReportBrowser>();
    }
    // Seen and usable by the user: shown, and not cut off by its panel.
    static bool reachable(QWidget *control)
    {
        // Qt calls a child visible even when it lies wholly below the edge of its panel; only its
        // visible region is then empty. A button that is cut off in part still counts as
        // reachable.
        return control->isVisible() && !control->visibleRegion().isEmpty();
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The file is closed on
    // return, so its text is complete before a report opens it.
    void write(const QString &name, const QString &text)
    {
        QFile f(program.filePath("Reports/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    QTemporaryDir program;
    ScriptedDialogs dialogs;
    std::vector<reporttext::ShownReport> shown;
};

TEST_F(BrowserTest, EachGroupShowsItsPanelAndPressingItAgainChangesNothing)
{
    frmReportBrowser &w = open();
    EXPECT_EQ(w.Caption(), "Quillmere Medical Center -  Report Browser");
    EXPECT_EQ(w.CurrentGroup, -1);
    // In the order of the group buttons: panels[3] belongs to btnMenu1(3). The sixth button, for
    // the section reports, has its own test below.
    QWidget *panels[] = {w.mnuOtherReports, w.pctDailyCensus, w.pctRadiologyReport, w.pctFinancialReport,
                         w.pctInventory};
    for (QWidget *panel : panels)
        EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(w.txtDescription->Text(), "");
    for (int group = 0; group < 5; ++group) {
        SCOPED_TRACE(group);
        ui::Click(w.btnMenu1(group));
        // All five panels are checked after each press, so one left open from the group before
        // would fail here.
        for (int other = 0; other < 5; ++other)
            EXPECT_EQ(panels[other]->isVisible(), other == group);
    }
    // The description of the command under the mouse; the same group again
    // keeps it.
    ui::Click(w.btnMenu1(0));
    ui::MoveMouse(w.cmdRadReport(7));
    const QString described = w.txtDescription->Text();
    EXPECT_TRUE(described.startsWith("Radiologist Patient List\nDetermines which patient has already paid"))
        << described.toStdString();
    EXPECT_TRUE(described.endsWith("filtered by radiologists and given date range."));
    // Changing to another group empties the description, as group 3 does below; a second press of
    // group 0 must not be taken for such a change.
    ui::Click(w.btnMenu1(0));
    EXPECT_EQ(w.txtDescription->Text(), described);
    EXPECT_TRUE(w.mnuOtherReports->isVisible());

    // Over "&Assessment Reports..." the assessment panel shows; over the
    // next command it goes.
    ui::Click(w.btnMenu1(3));
    EXPECT_EQ(w.txtDescription->Text(), "");
    ui::MoveMouse(w.cmdRadReport(12));
    EXPECT_EQ(w.txtDescription->Text(), "Assessment Reports...\n");
    EXPECT_TRUE(w.pctAssessmentReport->isVisible());
    ui::MoveMouse(w.cmdRadReport(13));
    EXPECT_FALSE(w.pctAssessmentReport->isVisible());

    // Close and Esc only hide it, and so does its close box.
    ui::Click(w.cmdClose);
    EXPECT_FALSE(w.isVisible());
    w.Show();
    EXPECT_TRUE(w.pctFinancialReport->isVisible());
    w.close();
    // The window is hidden but not unloaded, so it keeps its group. That is why showing it again
    // after Close brought back the financial panel.
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.CurrentGroup, 3);
}

TEST_F(BrowserTest, ThePanelHeightsOfASiteDecideWhichCommandsAreWithinReach)
{
    struct Case {
        const char *client;
        int group;
        const char *command;
        bool reachable;
    };
    // The site's heights as the main window's start-up sets them (other
    // panels: by the browser itself).
    auto startUpHeights = [](const QString &client) {
        // Only these two clients get a height here. For the others the lambda does nothing, and
        // BEX and VAD rely on what the browser does itself.
        if (client == "TIW") common::SetNamedControlHeight("frmReportBrowser.mnuOtherReports", 4860);
        if (client == "ZORP") common::SetNamedControlHeight("frmReportBrowser.pctRadiologyReport", 6945);
    };
    // Most commands out of reach for DEMO are paired with a site where they are within reach, so
    // the pair shows that the site's height makes the difference and not the command.
    const Case cases[] = {
        {"DEMO", 0, "cmdRadReport(9)", false},
        {"TIW", 0, "cmdRadReport(9)", true},
        {"DEMO", 2, "cmdStatisticalReports", false},
        {"ZORP", 2, "cmdStatisticalReports", true},
        {"DEMO", 3, "cmdRadReport(21)", false},
        {"BEX", 3, "cmdRadReport(21)", true},
        {"BEX", 3, "cmdRadReport(22)", true},
        {"VAD", 3, "cmdRadReport(20)", true},
        {"DEMO", 3, "cmdRadReport(17)", true},
        {"DEMO", 1, "mnuCen", true},
        {"DEMO", 1, "mnuCenSec", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.client) + " " + c.command);
        // The cases share one program state, so each starts from a reset. The session has to be in
        // place before the rights are applied, and the client code and heights before the browser
        // is loaded.
        ResetProgram();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, "1001"));
        ModFunc::ApplyUserRights();
        Prog.ClientCode = c.client;
        startUpHeights(c.client);
        frmReportBrowser &w = open();
        ui::Click(w.btnMenu1(c.group));
        QWidget *command = nullptr;
        // Not every control is a command button; for the others the cast gives null and they are
        // passed over. The name includes the index of a control array, as in "cmdRadReport(9)".
        for (platform::ControlEvents *e : w.Controls())
            if (auto *b = dynamic_cast<platform::CommandButton *>(e); b && b->objectName() == c.command)
                command = b;
        // Without this, a misspelt name would reach the visibility check as a null pointer.
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(reachable(command), c.reachable);
    }
}

TEST_F(BrowserTest, ZorpsOtherStatisticalReportsToggleTheirPanel)
{
    ModFunc::ApplyUserRights();
    Prog.ClientCode = "ZORP";
    // The taller panel is needed to press the command at all: the cases above show it out of reach
    // at the usual height.
    common::SetNamedControlHeight("frmReportBrowser.pctRadiologyReport", 6945);
    frmReportBrowser &w = open();
    ui::Click(w.btnMenu1(2));
    ui::Click(w.cmdStatisticalReports);
    EXPECT_TRUE(reachable(w.cmdReceptionist));
    ui::Click(w.cmdStatisticalReports);
    EXPECT_FALSE(w.pctStatisticalReports->isVisible());
}

TEST_F(BrowserTest, DepartmentButtonsSwitchTheSectionAndItsReports)
{
    // The department has its radiation-oncology section (RO) already.
    scalar("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Description, Form, DeptNum, "
           "SectionName, Active) VALUES ('PT', 22, 'PET CT', 'PETCT', 'IMG', 'PETCTSCAN', '1'), "
           "('CL', 23, 'Cath Lab', 'CATHLAB', 'IMG', 'CATHETERIZATION LAB', '1')");
    // Set before the browser is opened, since the department buttons are expected as soon as it
    // shows.
    Prog.SetupUnifiedSections = true;
    frmReportBrowser &w = open();
    // One button per section of the user's department, the current one chosen.
    QStringList captions;
    for (int i = 1; i <= 11; ++i)
        if (w.optDepartment(i)->isVisible()) captions << w.optDepartment(i)->Caption();
    // Ten of the eleven buttons are in use: the two sections inserted above and eight the
    // department had already, RO among them.
    EXPECT_EQ(captions.size(), 10);
    EXPECT_TRUE(captions.contains("RO"));
    EXPECT_FALSE(w.optDepartment(0)->isVisible());
    EXPECT_EQ(w.lblLabel(11)->Caption(), "(X-Ray)");
    // X-Ray has no section reports of its own, so the sixth group button stays hidden until RO, PT
    // or CL is chosen.
    EXPECT_FALSE(w.btnMenu1(5)->isVisible());

    struct Case {
        const char *section;
        const char *label;
        std::vector<const char *> commands;
        int height;
    };
    const Case cases[] = {
        {"RO", "Rad Onco Report", {"cmdRadOnco", "RadOncoReportOut", "cmdRadOncoStat"}, 2610},
        {"PT", "PetCT", {"cmdPetCT"}, 1410},
        {"CL", "CathLab Report", {"cmbCathCon", "cmbCathNonCon"}, 2010},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section);
        // The button is found by its caption, because its position depends on which sections the
        // department has.
        for (int i = 1; i <= 11; ++i)
            if (w.optDepartment(i)->Caption() == c.section) ui::Click(w.optDepartment(i));
        EXPECT_EQ(Prog.CurrentRevenueID, c.section);
        EXPECT_EQ(w.lblLabel(14)->Caption(), c.label);
        ui::Click(w.btnMenu1(5));
        // The expected heights grow by 600 for each command: 810 + 600 = 1410 for PT's one, 2010
        // for CL's two and 2610 for RO's three.
        EXPECT_EQ(w.pctRadAndPet->Height(), c.height);
        QStringList reached;
        // The names are the outer loop, so the reached commands come out in this fixed order
        // whatever the order of Controls(). The comparison below depends on the order, and each
        // case lists its commands the same way.
        for (const char *name :
             {"cmdRadOnco", "RadOncoReportOut", "cmdRadOncoStat", "cmdPetCT", "cmbCathCon", "cmbCathNonCon"})
            for (platform::ControlEvents *e : w.Controls())
                if (auto *b = dynamic_cast<platform::CommandButton *>(e);
                    b && b->objectName() == name && reachable(b))
                    reached << name;
        QStringList expected;
        for (const char *name : c.commands)
            expected << name;
        EXPECT_EQ(reached, expected);
        ui::Click(w.btnMenu1(0)); // another group, so that group 5 shows again
    }
    // Another section hides the section reports.
    for (int i = 1; i <= 11; ++i)
        if (w.optDepartment(i)->Caption() == "CT") ui::Click(w.optDepartment(i));
    EXPECT_FALSE(w.btnMenu1(5)->isVisible());
    EXPECT_FALSE(w.pctRadAndPet->isVisible());
    EXPECT_EQ(w.lblLabel(11)->Caption(), "(CT Scan)");
    scalar("DELETE FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID IN ('RO', 'PT', 'CL')");
}

TEST_F(BrowserTest, CensusCommandsHandTheirCodeToTheDailyReportWindow)
{
    write("DailyReportUngroup.rpt",
          "parameter p1 text\nparameter p2 text\nparameter p3 text\nparameter p4 text\n"
          "section report-header height=6\n  field w=60 = {?p4}\n");
    ModFunc::ApplyUserRights();
    frmReportBrowser &w = open();
    ui::Click(w.btnMenu1(1));
    QStringList codes;
    // Registered before the clicks, as it runs while the daily window is open. The code is read
    // first, then OK prints the report and Cancel closes the window.
    dialogs.OnShow<frmDaily>([&](frmDaily &daily) {
        codes << Prog.CurrentReportCode;
        ui::Click(daily.cmdOk);
        ui::Click(daily.cmdCancel);
    });
    ui::Click(w.cmdInDaily);
    ui::Click(w.cmdOutDaily);
    EXPECT_EQ(codes, (QStringList{"IN", "OUT"}));
    // Stops the test before shown[0] and shown[1] are read if a report did not appear. Index 3 is
    // the fourth parameter, p4: "I" for IN and "O" for OUT.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].parameters[3], "I");
    EXPECT_EQ(shown[1].parameters[3], "O");
}

TEST_F(BrowserTest, ReportCommandsSetTheirCodeOnTheLauncherAndLeaveTheRest)
{
    ModFunc::ApplyUserRights();
    Prog.ClientCode = "ZORP";
    common::SetNamedControlHeight("frmReportBrowser.pctRadiologyReport", 6945);
    frmReportBrowser &w = open();
    struct Seen {
        QString code, subCode, revId;
        bool search;
    };
    std::vector<Seen> seen;
    // The launcher's values are copied before Cancel is pressed, because closing it changes some
    // of them.
    dialogs.OnShow<reports::frmDateRange>([&](reports::frmDateRange &launcher) {
        seen.push_back(
            {launcher.ReportCode, launcher.ReportSubCode, launcher.RevID, launcher.SearchSwitch()});
        ui::Click(launcher.cmdCancel);
    });
    struct Case {
        int group;
        const char *command;
        Seen expected;
    };
    // The order of the rows matters. The sub-code is empty until Command1 sets it to "2", and
    // every row after that expects the "2" left behind; moving a row across Command1 changes what
    // it should see.
    const Case cases[] = {
        {0, "cmdRadReport(1)", {"MONTH", "", "", false}},
        // Logbook searches by company; the switch is cleared when the launcher closes.
        {0, "cmdRadReport(2)", {"RADLOGBOOK", "", "", true}},
        {0, "cmdRadReport(7)", {"RadiologistPatientList", "", "", false}},
        {2, "Command1", {"STATISCALREPORTS", "2", "", false}},
        // A command sets nothing but its code: the sub-code stays.
        {2, "cmdStatisticalbyDoc", {"statdoc", "2", "", false}},
        {1, "mnuCen", {"CENSUS", "2", "", false}},
        {3, "cmdRadReport(13)", {"audit", "2", "", false}},
        {3, "cmdRadReport(14)", {"income", "2", "", false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        ui::Click(w.btnMenu1(c.group));
        platform::CommandButton *command = nullptr;
        for (platform::ControlEvents *e : w.Controls())
            if (auto *b = dynamic_cast<platform::CommandButton *>(e); b && b->objectName() == c.command)
                command = b;
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(reachable(command));
        // Emptied for each command, so that a count of one means this click opened the launcher
        // exactly once.
        seen.clear();
        ui::Click(command);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].code, c.expected.code);
        EXPECT_EQ(seen[0].subCode, c.expected.subCode);
        EXPECT_EQ(seen[0].search, c.expected.search);
    }
    // The other statistics' sub-panel, and Rad Onco's procedure launcher.
    ui::Click(w.btnMenu1(2));
    ui::Click(w.cmdStatisticalReports);
    seen.clear();
    ui::Click(w.cmdConsultant);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, "OTHERSTATISCALREPORTS");
    // This command does set a sub-code, so "4" replaces the "2" left by the cases above.
    EXPECT_EQ(seen[0].subCode, "4");
    QString procedureCode;
    dialogs.OnShow<reports::frmDateRangeProcedure>([&](reports::frmDateRangeProcedure &launcher) {
        procedureCode = launcher.ReportCode;
        ui::Click(launcher.cmdCancel);
    });
    // Clicked through the control itself and not with the mouse, since the section panel it sits
    // on has not been opened in this test.
    w.cmdRadOnco->Click();
    EXPECT_EQ(procedureCode, "RADONCOREPORT");
}

TEST_F(BrowserTest, ListOfExamsPrintsTheSectionsExamsOrSaysTheFileIsMissing)
{
    ModFunc::ApplyUserRights();
    frmReportBrowser &w = open();
    ui::Click(w.btnMenu1(0));
    // The answer has to be waiting before the click that raises the message. The text must match
    // in full, including the backslashes after the program folder.
    dialogs.Answer("The file " + platform::ProgramFolder() +
                   "\\Reports\\ListExams.rpt does not exists. Please inform Technical Support.");
    ui::Click(w.cmdRadReport(0));
    EXPECT_TRUE(shown.empty());

    // The file is written while the browser stays open, so the second click succeeds only if the
    // command looks for the file each time it is pressed.
    write("ListExams.rpt",
          "parameter Section text\nparameter Address text\nparameter RevenueID text\n"
          "parameter Zero text\nparameter Hospital text\n"
          "table tbCoXrayExam BUILD.dbo.tbCoXrayExam\n"
          "query\n  SELECT XrayExamID, Description FROM {tbCoXrayExam} ORDER BY XrayExamID\nend\n"
          "section details height=6\n  field w=30 = {XrayExamID}\n  field x=30 w=80 = {Description}\n");
    ui::Click(w.cmdRadReport(0));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "LIST OF ASSESSMENTS");
    // In the order the report file declares them: Section, Address, RevenueID, Zero, Hospital.
    EXPECT_EQ(shown[0].parameters,
              (QStringList{"X-Ray", "1 River Road", "XR", "0", "Quillmere Medical Center"}));
    // The exam comes from the department's own table through the report's query, so this also
    // shows that the query ran.
    EXPECT_TRUE(shown[0].text.contains("Chest PA"));
}

} // namespace
