// A workstation that changes hands: whatever the last user opened (a report
// panel, the worklist, a result window holding its request) is closed when
// someone else logs in, whether by the lock window, the idle lock or Log Off,
// so the next user has only his own rights; the same user logging in again
// finds his windows as he left them.
#include "startup_fixture.h"

#include "app/frmstandby.h"
#include "app/hooks.h"
#include "app/timer_logic.h"
#include "common/state.h"
#include "reports/frmreportbrowser.h"
#include "results/frmresultentry.h"
#include "worklist/frmstatuspatientlist.h"
#include "worklist/worklist_query.h"

#include <QApplication>
#include <QPointer>

using common::Prog;

namespace {

// What a user can click: shown in a shown window, and enabled.
bool usable(QWidget *control)
{
    return control->isVisible() && control->isEnabled();
}

class NextUserTest : public StartupTest {
protected:
    frmMain &startAs(const char *employee, const char *password)
    {
        logInAs(QString::fromLatin1(employee), QString::fromLatin1(password));
        frmMain &main = start();
        EXPECT_TRUE(main.IsLoaded());
        app::InstallProgramHooks();
        return main;
    }
    // The report browser, opened from the main window, on one of its groups.
    frmReportBrowser &reportsOn(frmMain &main, int group)
    {
        ui::Click(main.cmdMain(3));
        frmReportBrowser &browser = frmReportBrowser::Default();
        if (group >= 0) ui::Click(browser.btnMenu1(group));
        return browser;
    }
    QString holdOf(const QString &request)
    {
        auto rs = db->Execute(
            QStringLiteral(
                "SELECT isnull(isResultOngoing, '') FROM RADIOLOGY..tbXRRequest WHERE RequestNum = ") +
            platform::SqlLiteral(request));
        return rs.Eof() ? QStringLiteral("(no request)") : rs.Value(0).toString();
    }
    void TearDown() override
    {
        app::SetIdleSource({});
        StartupTest::TearDown();
    }
};

} // namespace

// The administrator leaves the report browser on "Financial Reports" and
// locks with Ctrl+Shift; the clerk (no right 31) logs in from the lock
// window and finds no Audit Report to open.
TEST_F(NextUserTest, TheLockWindowsNextUserMeetsNoneOfTheReportsLeftOpen)
{
    frmMain &main = startAs("1001", "admin");
    frmReportBrowser &browser = reportsOn(main, 3);
    ASSERT_TRUE(usable(browser.cmdRadReport(13))) << "the administrator's Audit Report";

    dialogs.OnShow<frmStandBy>([&](frmStandBy &w) {
        logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
        ui::Click(w.cmdChangeUser);
    });
    ui::Press(main.cmdExit, platform::vbKeyShift, platform::vbCtrlMask);
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_EQ(Prog.CurrentEmployeeCode, QStringLiteral("2001"));
    EXPECT_FALSE(browser.isVisible());

    // The clerk opens "Reports" himself: his browser, with nothing chosen.
    reportsOn(main, -1);
    ASSERT_TRUE(browser.isVisible());
    EXPECT_FALSE(browser.btnMenu1(3)->isEnabled());
    EXPECT_FALSE(usable(browser.cmdRadReport(13)));
    EXPECT_FALSE(usable(browser.cmdRadReport(14)));
}

// The idle lock hands the workstation to the technologist (no right 10): the
// administrator's "Statistical Reports" panel is gone with the browser.
TEST_F(NextUserTest, AfterTheIdleLockTheStatisticalReportsLeftOpenAreGone)
{
    frmMain &main = startAs("1001", "admin");
    frmReportBrowser &browser = reportsOn(main, 2);
    ASSERT_TRUE(usable(browser.cmdProcedureReport));

    Prog.RisIdleTimeLock = QStringLiteral("5");
    app::SetIdleSource([] { return app::IdleSample{1'000'000 + 300'000, 1'000'000}; });
    logInAs(QStringLiteral("4001"), QStringLiteral("tech"));
    main.tmrIdle->fire();
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_EQ(Prog.CurrentEmployeeCode, QStringLiteral("4001"));
    EXPECT_FALSE(browser.isVisible());

    reportsOn(main, -1);
    EXPECT_FALSE(browser.btnMenu1(2)->isEnabled());
    for (QWidget *command :
         {browser.cmdProcedureReport.get(), browser.cmdTopTen.get(), browser.cmdStatisticalReports.get()})
        EXPECT_FALSE(usable(command)) << command->objectName().toStdString();
}

namespace {

struct NextUserCase {
    const char *name, *employee, *password;
    bool windowsStay;
};

class LogOffHandsOver : public NextUserTest, public ::testing::WithParamInterface<NextUserCase> {};

} // namespace

// The radiologist opens patient H009504's X-ray request from the worklist
// (its result window holds the request) and logs off. Another user (the
// clerk, no right 4) finds neither the worklist's Select nor the result, and
// the request is free; the radiologist himself finds both as he left them.
TEST_P(LogOffHandsOver, TheWorklistAndTheResultWindowGoOnlyWithTheirUser)
{
    const NextUserCase &c = GetParam();
    frmMain &main = startAs("3001", "radio");
    ui::Click(main.cmdMain(0));
    frmStatusPatientList &list = frmStatusPatientList::Default();
    ASSERT_TRUE(list.isVisible());
    // X-ray instead of the first section, every date.
    ui::Click(list.chkRevenues(1));
    ui::Click(list.chkRevenues(8));
    ui::Click(list.chkAllDates);
    ui::Click(list.cmdSearchPatients);
    int row = -1;
    for (int r = 1; r < list.grdRequest->Rows(); ++r)
        if (list.grdRequest->TextMatrix(r, worklist::ColAccession) == QLatin1String("8200001")) row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(list.grdRequest->TextMatrix(row, worklist::ColPatientName).trimmed(),
              QStringLiteral("Miranda, Joy"));
    ui::ClickCell(list.grdRequest, row, worklist::ColPatientName);
    ui::Click(list.cmdSelectPatient);
    QPointer<::frmResultEntry> result;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *w = dynamic_cast<::frmResultEntry *>(top);
            w && w->IsLoaded() && w->ReqRequestNum == "8200001")
            result = w;
    ASSERT_FALSE(result.isNull());
    ASSERT_EQ(holdOf("8200001"), QStringLiteral("3001"));

    logInAs(QString::fromLatin1(c.employee), QString::fromLatin1(c.password));
    ui::Click(main.cmdLogOff);
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_EQ(Prog.CurrentEmployeeCode, QString::fromLatin1(c.employee));

    if (c.windowsStay) {
        EXPECT_TRUE(usable(list.cmdSelectPatient));
        ASSERT_FALSE(result.isNull());
        EXPECT_TRUE(result->isVisible());
        EXPECT_EQ(holdOf("8200001"), QStringLiteral("3001"));
    } else {
        // Closed as its Close closes it (touching a control would load it).
        EXPECT_FALSE(list.IsLoaded());
        EXPECT_FALSE(list.isVisible());
        EXPECT_TRUE(result.isNull() || !result->IsLoaded());
        EXPECT_EQ(holdOf("8200001"), QString());
        // Without right 4 the worklist's own command stays shut to him.
        EXPECT_FALSE(main.cmdMain(0)->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(NextUsers, LogOffHandsOver,
                         ::testing::Values(NextUserCase{"TheClerk", "2001", "clerk", false},
                                           NextUserCase{"TheSameRadiologist", "3001", "radio", true}),
                         [](const ::testing::TestParamInfo<NextUserCase> &info) {
                             return std::string(info.param.name);
                         });
