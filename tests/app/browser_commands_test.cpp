// The report browser and the daily reports as the main window opens them:
// "Reports" after a real log-in, with the user's rights and the site's
// adjustments applied; the daily items of the hidden "Old Reports" menu.
#include "startup_fixture.h"

#include "app/hooks.h"
#include "common/state.h"
#include "reports/frmdaily.h"
#include "reports/frmreportbrowser.h"

namespace {

struct RightsCase {
    const char *name, *employee, *password;
    // Group buttons 0 to 4 enabled, "List of Exams" and "Census Report".
    std::vector<int> groups;
    bool listOfExams, census;
};

class BrowserRights : public StartupTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(BrowserRights, TheUsersRightsEnableTheBrowsersGroupsAndCommands)
{
    const RightsCase &c = GetParam();
    logInAs(c.employee, c.password);
    frmMain &main = start();
    app::InstallProgramHooks();
    ui::Click(main.cmdMain(3));
    frmReportBrowser &browser = frmReportBrowser::Default();
    ASSERT_TRUE(browser.isVisible());
    EXPECT_EQ(browser.parentWidget(), &main); // owned by the main window
    std::vector<int> enabled;
    for (int i = 0; i <= 4; ++i)
        if (browser.btnMenu1(i)->isEnabled()) enabled.push_back(i);
    EXPECT_EQ(enabled, c.groups);
    EXPECT_EQ(browser.cmdRadReport(0)->isEnabled(), c.listOfExams);
    EXPECT_EQ(browser.mnuCen->isEnabled(), c.census);
    // The last group is no right's.
    EXPECT_TRUE(browser.btnMenu1(5)->isEnabled());
    // Pressing "Reports" again keeps the one window.
    ui::Click(main.cmdMain(3));
    int browsers = 0;
    for (platform::Form *form : platform::LoadedForms())
        if (form->Name() == "frmReportBrowser") ++browsers;
    EXPECT_EQ(browsers, 1);
}

INSTANTIATE_TEST_SUITE_P(
    DemoUsers, BrowserRights,
    ::testing::Values(RightsCase{"Administrator", "1001", "admin", {0, 1, 2, 3, 4}, true, true},
                      RightsCase{"ClerkWithTheCensusOnly", "2001", "clerk", {1}, false, true},
                      RightsCase{"RadiologistWithReportsAndCensus", "3001", "radio", {0, 1, 2}, true, true},
                      RightsCase{"RadiologistWithReportsOnly", "3002", "radio2", {0, 2}, true, false}),
    [](const ::testing::TestParamInfo<RightsCase> &info) { return std::string(info.param.name); });

struct SiteCase {
    const char *client;
    int group;
    const char *command; // the command looked at in that group's panel
    bool reachable;
    const char *caption; // when not null: the command's caption at that site
};

class BrowserSites : public StartupTest, public ::testing::WithParamInterface<SiteCase> {};

// Seen and usable: shown and not cut off by the panel it lies in.
bool reachableIn(QWidget *command)
{
    return command->isVisible() && !command->visibleRegion().isEmpty();
}

TEST_P(BrowserSites, TheSitesPanelHeightsAndCaptionsReachTheBrowser)
{
    const SiteCase &c = GetParam();
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET ClientName = '%1'").arg(c.client));
    logInAs("1001", "admin");
    frmMain &main = start();
    ASSERT_EQ(common::Prog.ClientCode, c.client);
    ui::Click(main.cmdMain(3));
    frmReportBrowser &browser = frmReportBrowser::Default();
    ui::Click(browser.btnMenu1(c.group));
    platform::CommandButton *command = nullptr;
    for (platform::ControlEvents *e : browser.Controls())
        if (auto *b = dynamic_cast<platform::CommandButton *>(e); b && b->objectName() == c.command)
            command = b;
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(reachableIn(command), c.reachable);
    if (c.caption) {
        EXPECT_EQ(command->Caption(), c.caption);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sites, BrowserSites,
    ::testing::Values(SiteCase{"DEMO", 0, "cmdRadReport(9)", false, "Xray Film 24 Hours Report"},
                      SiteCase{"TIW", 0, "cmdRadReport(9)", true, nullptr},
                      SiteCase{"ZORP", 2, "cmdStatisticalReports", true, "Other Statistical Reports >"},
                      SiteCase{"FUSK", 1, "cmdInDaily", true, "In-Patient Monthly Census"},
                      SiteCase{"FUSK", 3, "cmdRadReport(17)", false, nullptr},
                      SiteCase{"VAD", 3, "cmdRadReport(19)", true, "Monthly Referral Fee Report"},
                      // The browser was first loaded at log-in, before the site
                      // was known: its census panel keeps three commands.
                      SiteCase{"NIBEL", 1, "cmdOutpatientCensus", false, nullptr}),
    [](const ::testing::TestParamInfo<SiteCase> &info) {
        return std::string(info.param.client) + "_" + std::to_string(info.index);
    });

class DailyCommands : public StartupTest {};

TEST_F(DailyCommands, TheOldReportsItemsAndTheCensusCommandsOpenTheDailyWindowWithTheirCode)
{
    logInAs("1001", "admin");
    frmMain &main = start();
    app::InstallProgramHooks();
    EXPECT_FALSE(main.mnuOptions->Visible());
    QStringList codes;
    dialogs.OnShow<frmDaily>([&](frmDaily &w) {
        codes << common::Prog.CurrentReportCode;
        ui::Click(w.cmdCancel);
    });
    for (platform::Menu *item : {main.mnuDailyProfFees2.get(), main.mnuDischargePF.get(),
                                 main.mnuDailyDischargeList.get(), main.mnuDischargeNotice.get()})
        ui::Click(item);
    ui::Click(main.cmdMain(3));
    frmReportBrowser &browser = frmReportBrowser::Default();
    ui::Click(browser.btnMenu1(1));
    ui::Click(browser.cmdInDaily);
    ui::Click(browser.cmdOutDaily);
    EXPECT_EQ(codes, (QStringList{"DAILYPROFFEES", "DAILYDISCHARGEPF", "DAILYDISCHARGE", "DISCHARGENOTICE",
                                  "IN", "OUT"}));
}

} // namespace
