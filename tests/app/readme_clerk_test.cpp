// What the README promises the demo's clerk 2001 ("requests, charging,
// films, slips, ledger, census"; the cashier's windows on his "Maintenance"
// panel, "Credit Memo" in the "Request" menu; the first walk's "Assessment"
// and "Pending Request"), each command found where the README says and open
// to him.
#include "startup_fixture.h"

#include "app/hooks.h"
#include "common/state.h"
#include "reports/frmdaily.h"
#include "reports/frmreportbrowser.h"

namespace {

struct Promise {
    const char *what;
    std::function<QWidget *(frmMain &)> command;
    std::function<QWidget *(frmMain &)> panel; // where it lies; nullptr: the main window's top
};

} // namespace

TEST_F(StartupTest, TheReadmesClerkFindsEveryCommandItPromisesHim)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    app::InstallProgramHooks();
    auto request = [](frmMain &m) -> QWidget * { return m.pctRequest; };
    auto maintenance = [](frmMain &m) -> QWidget * { return m.pctMaintenance; };
    const Promise promises[] = {
        {"requests: the Request panel", [](frmMain &m) -> QWidget * { return m.cmdMain(1); }, nullptr},
        {"requests: Assessment (F6)", [](frmMain &m) -> QWidget * { return m.btnAssessment; }, request},
        {"charging: InPatient Request (F4)", [](frmMain &m) -> QWidget * { return m.btnInRequest; }, request},
        {"charging: OUTPATIENT (ER,HMO) (F5)", [](frmMain &m) -> QWidget * { return m.cmdCharge; }, request},
        {"films: Films", [](frmMain &m) -> QWidget * { return m.btnFilms; }, maintenance},
        {"films: Borrow/Return", [](frmMain &m) -> QWidget * { return m.btnBorrow; }, request},
        {"slips: Slip Verification", [](frmMain &m) -> QWidget * { return m.cmdSlip; }, maintenance},
        {"slips: Charge Slip Duplicate", [](frmMain &m) -> QWidget * { return m.cmdDuplicate; }, maintenance},
        {"ledger: Patient's Ledger", [](frmMain &m) -> QWidget * { return m.cmdLedger; }, maintenance},
        {"the cashier's Discharge Notice", [](frmMain &m) -> QWidget * { return m.btnDischargePatient; },
         maintenance},
    };
    for (const Promise &p : promises) {
        SCOPED_TRACE(p.what);
        QWidget *command = p.command(main);
        EXPECT_TRUE(command->isEnabled());
        if (p.panel) {
            EXPECT_TRUE(p.panel(main)->isAncestorOf(command));
            // The panel's button shows it.
            if (!p.panel(main)->isVisible())
                ui::Click(main.cmdMain(p.panel(main) == main.pctRequest.get() ? 1 : 2));
        }
        EXPECT_TRUE(command->isVisible());
    }
    for (platform::Menu *item :
         {main.mnuCreditMemo.get(), main.mnuPendingRequest.get(), main.mnuAssessment.get()}) {
        SCOPED_TRACE(item->Name().toStdString());
        EXPECT_TRUE(item->Enabled());
        EXPECT_TRUE(item->Visible());
    }

    // census: "Reports", the census group, and its daily census opens.
    ui::Click(main.cmdMain(3));
    frmReportBrowser &browser = frmReportBrowser::Default();
    ASSERT_TRUE(browser.isVisible());
    ASSERT_TRUE(browser.btnMenu1(1)->isEnabled()) << "the census group is closed to the clerk";
    ui::Click(browser.btnMenu1(1));
    QStringList opened;
    dialogs.OnShow<frmDaily>([&](frmDaily &w) {
        opened << common::Prog.CurrentReportCode;
        ui::Click(w.cmdCancel);
    });
    ASSERT_TRUE(browser.cmdInDaily->isVisible() && browser.cmdInDaily->isEnabled());
    ui::Click(browser.cmdInDaily);
    ui::Click(browser.cmdOutDaily);
    EXPECT_EQ(opened, (QStringList{"IN", "OUT"}));
}
