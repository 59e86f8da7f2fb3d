// The main menu: the menus switched by the numbered settings and the items
// that run the panel buttons' actions.
#include "startup_fixture.h"

#include "app/placeholders.h"
#include "common/messages.h"
#include "components/program.h"
#include "results/frmrequestnumentry.h"
#include "worklist/frmstatuspatientlist.h"

// Each test logs in as a known employee, starts the main window through the fixture and checks
// which menus are shown or enabled and what a click on them does. Settings are written to the
// database before start(), and the window is unloaded between cases so that each one begins with a
// newly loaded window. Where a click brings up a dialog, its answer or handler is queued first,
// because the dialog runs inside the click.
TEST_F(StartupTest, ToolsAndProfessionalFeeMenusFollowSettings39To42)
{
    // Values as stored, in the order of settings 39, 40, 41 and 42.
    struct Case {
        const char *pf, *rp, *cath, *inv;
    };
    // The first row turns on inv alone, which must be enough to show cmbTools. The third turns on
    // pf alone, so cmbTools must stay hidden while the cmdPF group shows.
    for (const Case &c : {Case{"0", "0", "0", "1"}, Case{"1", "1", "1", "0"}, Case{"1", "0", "0", "0"}}) {
        // Names the row in a failure message, such as "0001" for the first.
        const QString label = QStringLiteral("%1%2%3%4").arg(c.pf, c.rp, c.cath, c.inv);
        SCOPED_TRACE(label.toStdString());
        const std::pair<int, const char *> values[] = {{39, c.pf}, {40, c.rp}, {41, c.cath}, {42, c.inv}};
        for (const auto &[id, value] : values)
            exec(
                QStringLiteral("UPDATE RADIOLOGY..tbrissettings SET SettingValue = '%1' WHERE SettingID = %2")
                    .arg(QLatin1String(value))
                    .arg(id));
        logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
        frmMain &main = start();
        ASSERT_TRUE(main.IsLoaded());
        // Only the exact text "1" counts as on.
        auto on = [](const char *v) { return QLatin1String(v) == QLatin1String("1"); };
        EXPECT_EQ(main.cmdPF->Visible(), on(c.pf));
        EXPECT_EQ(main.DoctorPF->Visible(), on(c.pf));
        EXPECT_EQ(main.DoctorPFReport->Visible(), on(c.pf));
        // The parent menu follows its three items: one visible item is enough, and with none it is
        // hidden.
        EXPECT_EQ(main.cmbTools->Visible(), on(c.rp) || on(c.cath) || on(c.inv));
        EXPECT_EQ(main.cmbModifyRP->Visible(), on(c.rp));
        EXPECT_EQ(main.cmbCathAdd->Visible(), on(c.cath));
        EXPECT_EQ(main.inv->Visible(), on(c.inv));
        main.Unload();
    }
}

TEST_F(StartupTest, MenuRightsOfAClerkAndAnAdministrator)
{
    // The admin flag is the expected state of mnuCancelResult, the one right here that differs
    // between the two users.
    struct Case {
        const char *employee, *password;
        bool admin;
    };
    for (const Case &c : {Case{"2001", "clerk", false}, Case{"1001", "admin", true}}) {
        SCOPED_TRACE(c.employee);
        logInAs(QString::fromLatin1(c.employee), QString::fromLatin1(c.password));
        frmMain &main = start();
        ASSERT_TRUE(main.IsLoaded());
        for (auto *menu : {main.mnuAssessment.get(), main.mnuOutPatient.get(), main.mnuInPatient.get(),
                           main.mnuRequestForm.get(), main.mnuPatientLedger.get()})
            EXPECT_TRUE(menu->Enabled()) << menu->objectName().toStdString();
        EXPECT_EQ(main.mnuCancelResult->Enabled(), c.admin);
        EXPECT_FALSE(main.mnuTat->Visible()); // reached by nobody
        EXPECT_FALSE(main.mnuChangeDefaultDept->Enabled());
        main.Unload();
    }
}

TEST_F(StartupTest, ResultEntryItemClosesTheOpenPanel)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ui::Click(main.cmdMain(1));
    // The panel has to be open first, or finding it closed after the menu click would prove
    // nothing.
    ASSERT_TRUE(main.pctRequest->Visible());
    ui::Click(main.mnuResultEntry);
    EXPECT_FALSE(main.pctRequest->Visible());
    EXPECT_FALSE(main.pctMaintenance->Visible());
    // The worklist opens modeless; the menu item and "&Results" show the one
    // instance again.
    frmStatusPatientList &list = frmStatusPatientList::Default();
    ASSERT_TRUE(list.Visible());
    EXPECT_FALSE(list.IsShownModal());
    // A marker typed into the window: if it survives the second click, the worklist was shown
    // again and not loaded afresh.
    list.txtSearch->SetText("kept");
    ui::Click(main.cmdMain(0));
    EXPECT_EQ(&frmStatusPatientList::Default(), &list);
    EXPECT_EQ(list.txtSearch->Text(), "kept");
    list.Unload();
}

TEST_F(StartupTest, CancelResultAtOneSiteAsksNoNewLogIn)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET ClientName = 'FUSK'"));
    // Matches the remark anywhere in the text and for any employee, so the test compares counts
    // before and after instead of expecting a fixed number.
    const QString logged = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiology_UserLogin WHERE "
                                          "Remarks LIKE '%Tried opening cancel result.%'");
    // A radiologist with the cancel-result right who may not change settings:
    // refused and logged, without a new log-in.
    logInAs(QStringLiteral("3001"), QStringLiteral("radio"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_TRUE(main.mnuCancelResult->Enabled());
    const long before = count(logged);
    dialogs.Answer(QStringLiteral("Access Denied!"));
    ui::Click(main.mnuCancelResult);
    // Nothing pending means the queued refusal was really shown and answered.
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(count(logged), before + 1);
    EXPECT_EQ(dialogs.Messages().back().title, common::ProgramTitle);
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(components::Program.CurrentUser->employeecode(), QStringLiteral("3001"));
    main.Unload();

    // Who may change settings goes straight to the cancellation.
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &again = start();
    ASSERT_TRUE(again.IsLoaded());
    // Cancels the request number window as soon as it shows, so the modal click returns.
    dialogs.OnShow<frmRequestNumEntry>([](frmRequestNumEntry &w) { ui::Click(w.cmdCancel); });
    ui::Click(again.mnuCancelResult);
    EXPECT_EQ(dialogs.ShownModal().count("frmRequestNumEntry"), 1);
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Still one more than at the start: the administrator's click logged no refusal.
    EXPECT_EQ(count(logged), before + 1);
}
