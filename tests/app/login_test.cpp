// Log-off and a new log-in, the re-identification before a result
// cancellation, the client-switch gesture and the main window's keys.
#include "startup_fixture.h"

#include "app/frmstandby.h"
#include "app/placeholders.h"
#include "common/clsfunction.h"
#include "common/institution.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "platform/settings/settings.h"
#include "results/frmrequestnumentry.h"
#include "setup/frmclientswitch.h"

using common::Prog;

namespace {
const QString kLoginRows = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiology_UserLogin");
}

TEST_F(StartupTest, LogOffReplacesTheUserAndTheRights)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    const auto *clerk = components::Program.CurrentUser.get();
    EXPECT_TRUE(main.btnInRequest->Enabled()); // a clerk charges
    EXPECT_FALSE(Prog.RightVerifyResult);
    const long rows = count(kLoginRows);

    // The log-in dialog of the new component: the rights are reset while it
    // is open, so nothing of the clerk's stays usable behind it.
    bool resetWhileAsking = false;
    dialogs.OnShow<KESTRA_User::frmUserLogin>([&](KESTRA_User::frmUserLogin &w) {
        resetWhileAsking =
            !main.tmrIdle->Enabled() && !main.btnInRequest->Enabled() && !Prog.RightRequestEntry;
        ui::Type(w.txtEmployeeCode, QStringLiteral("3001"));
        ui::Type(w.txtPassword, QStringLiteral("radio"));
        ui::Click(w.cmdOK);
    });
    ui::Click(main.cmdLogOff);

    ASSERT_TRUE(main.IsLoaded());
    EXPECT_TRUE(resetWhileAsking);
    EXPECT_NE(components::Program.CurrentUser.get(), clerk);
    EXPECT_TRUE(components::Program.CurrentUser->Connected);
    EXPECT_EQ(Prog.LoginEmployeeCode, QStringLiteral("3001"));
    EXPECT_EQ(count(kLoginRows), rows + 1);
    EXPECT_FALSE(main.btnInRequest->Enabled()); // taken away by the reset
    EXPECT_TRUE(Prog.RightVerifyResult);        // granted to the radiologist
    EXPECT_TRUE(main.tmrIdle->Enabled());
    EXPECT_TRUE(main.lblUser->Caption().endsWith(QStringLiteral(" - DOCTOR")));
    // The search components search on the session, which is the new user's.
    EXPECT_EQ(&common::Db(), &components::Program.CurrentUser->SQLConnection());
    ASSERT_TRUE(components::Program.RadioSearch);
    ASSERT_TRUE(components::Program.CodeSearch);
    EXPECT_TRUE(components::Program.CodeSearch->SearchListing(QStringLiteral("D004"), 1));
    EXPECT_EQ(components::Program.CodeSearch->DoctorRecord().LastName, QStringLiteral("Garcia"));
    EXPECT_FALSE(ended);
}

TEST_F(StartupTest, CancellingTheNewLogInEndsTheProgram)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    cancelLogIn();
    ui::Click(main.cmdLogOff);
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_TRUE(ended);
}

TEST_F(StartupTest, ReidentificationWithoutRight35IsRefusedAndLogged)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    const QString logged = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiology_UserLogin WHERE "
                                          "Remarks LIKE '%Tried opening cancel result.%'");
    const long before = count(logged);
    dialogs.Answer(QStringLiteral("Access Denied!"));
    ui::Click(main.cmdDeleteResult); // the clerk identifies again
    EXPECT_EQ(count(logged), before + 1);
    EXPECT_EQ(Prog.LoginEmployeeCode, QStringLiteral("2001"));

    // Cancelling the dialog refuses without a remark and keeps the clerk.
    cancelLogIn();
    dialogs.Answer(QStringLiteral("Access Denied!"));
    ui::Click(main.cmdDeleteResult);
    EXPECT_EQ(count(logged), before + 1);
    EXPECT_TRUE(components::Program.CurrentUser->Connected);
    EXPECT_EQ(components::Program.CurrentUser->employeecode(), QStringLiteral("2001"));
    EXPECT_EQ(common::UserEmployeeCode(), QStringLiteral("2001"));
    EXPECT_EQ(components::Program.CurrentUser->SQLConnection().CommandTimeout, 120);
}

// The radiologist who identifies before a result cancellation serves that one
// action: afterwards the clerk logged in is the current user again in every
// place, with the rights, labels and log-in row that were his all along.
TEST_F(StartupTest, ReidentificationServesOnlyTheCancellation)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    const auto clerk = components::Program.CurrentUser;
    const QString label = main.lblUser->Caption();
    const long rows = count(kLoginRows);

    logInAs(QStringLiteral("3001"), QStringLiteral("radio"));
    // Right 35: the cancellation window, used by the radiologist who
    // identified; closed without cancelling.
    QString inWindow;
    dialogs.OnShow<frmRequestNumEntry>([&](frmRequestNumEntry &w) {
        inWindow = common::UserEmployeeCode();
        EXPECT_FALSE(w.cmdDelete->Enabled());
        ui::Click(w.cmdCancel);
    });
    ui::Click(main.cmdDeleteResult);
    EXPECT_EQ(inWindow, QStringLiteral("3001"));

    EXPECT_EQ(components::Program.CurrentUser, clerk);
    EXPECT_TRUE(clerk->Connected);
    EXPECT_EQ(clerk->employeecode(), QStringLiteral("2001"));
    EXPECT_EQ(common::UserEmployeeCode(), QStringLiteral("2001"));
    EXPECT_EQ(Prog.CurrentEmployeeCode, QStringLiteral("2001"));
    EXPECT_EQ(Prog.LoginEmployeeCode, QStringLiteral("2001"));
    EXPECT_EQ(main.lblUser->Caption(), label);
    EXPECT_EQ(count(kLoginRows), rows);
    EXPECT_EQ(clerk->SQLConnection().CommandTimeout, 120);
    // The clerk's connection works again: the next poll reaches the server.
    main.tmrTimer_Timer();
    EXPECT_EQ(Prog.PollingErrorText, QString());
}

// Identifying someone again on the program's current-user component (as
// result entry does before verifying) and cancelling changes nothing of the
// session: the polls go on and the set-up windows stay open to the user.
TEST_F(StartupTest, CancelledIdentificationLeavesTheSessionAsItWas)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    auto &user = *components::Program.CurrentUser;
    ASSERT_TRUE(user.CheckUserSettings());

    cancelLogIn();
    user.PasswordDeptCode = Prog.CurrentSectionID;
    user.ShowMain();
    EXPECT_FALSE(user.Identified());
    EXPECT_TRUE(user.Connected);
    EXPECT_EQ(user.employeecode(), QStringLiteral("1001"));
    EXPECT_TRUE(user.CheckUserSettings());
    main.tmrTimer_Timer();
    EXPECT_EQ(Prog.PollingErrorText, QString());
}

// No log-out time is ever written: both log-in rows of a start stay open, and
// the remarks of the period go to the newest one.
TEST_F(StartupTest, LogInRowsStayOpenAndRemarksGoToTheNewest)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadiology_UserLogin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiology_UserLogin WHERE EmployeeID = "
                                   "'2001' AND LogOutDate IS NULL")),
              2);
    common::FunctionLib().Update_LogFile(QStringLiteral("2001"), QStringLiteral("Open frmSetup Form; "));
    common::FunctionLib().Update_LogFile(QStringLiteral("2001"), QStringLiteral("Click Save; "));
    auto rs = db->Execute(QStringLiteral("SELECT Remarks, LogOutDate FROM RADIOLOGY..tbRadiology_UserLogin "
                                         "WHERE EmployeeID = '2001' ORDER BY logsequence"));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Text(QStringLiteral("Remarks")), QStringLiteral("LogIn:"));
    EXPECT_TRUE(rs.IsNull(QStringLiteral("LogOutDate")));
    rs.MoveNext();
    EXPECT_EQ(rs.Text(QStringLiteral("Remarks")), QStringLiteral("LogIn:Open frmSetup Form; Click Save; "));
    EXPECT_TRUE(rs.IsNull(QStringLiteral("LogOutDate")));
}

TEST_F(StartupTest, EveryFifthDoubleClickOpensTheClientSwitches)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    const QString prompt = QStringLiteral("Enter password to access Client Switch:");
    for (int i = 0; i < 4; ++i)
        ui::DoubleClick(main.Picture2);
    EXPECT_FALSE(frmCLIENTSWITCH::Default().IsLoaded());
    dialogs.AnswerInput(prompt, QStringLiteral("#@#@#"));
    ui::DoubleClick(main.Picture2);
    EXPECT_TRUE(frmCLIENTSWITCH::Default().IsLoaded());
    frmCLIENTSWITCH::Default().Unload();
    dialogs.AnswerInput(prompt, QStringLiteral("#@#@#"));
    for (int i = 0; i < 5; ++i)
        ui::DoubleClick(main.Picture2);
    EXPECT_TRUE(frmCLIENTSWITCH::Default().IsLoaded());
}

TEST_F(StartupTest, HotKeys)
{
    // A radiologist: the request entries that share F2, F3 and F5 are not
    // his, so those keys reach the window; an enabled entry takes its key.
    logInAs(QStringLiteral("3001"), QStringLiteral("radio"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());

    for (int key : {platform::vbKeyF2, platform::vbKeyF3, platform::vbKeyF5}) {
        dialogs.Answer(QStringLiteral("Hello"));
        ui::Press(main.cmdExit, key);
    }
    dialogs.Answer(QStringLiteral("System Settings Access Denied!")); // F12: not his to change
    ui::Press(main.cmdExit, platform::vbKeyF12);
    EXPECT_EQ(dialogs.Messages().size(), 4u);

    // Ctrl held, then Shift pressed: the lock window.
    int locked = 0;
    dialogs.OnShow<frmStandBy>([&](frmStandBy &w) {
        ++locked;
        EXPECT_TRUE(w.lblUser->Caption().startsWith(QStringLiteral("Current User Initials: ")));
        w.Unload();
    });
    ui::Press(main.cmdExit, platform::vbKeyShift, platform::vbCtrlMask);
    EXPECT_EQ(locked, 1);
    ui::Press(main.cmdExit, platform::vbKeyA, platform::vbCtrlMask);
    EXPECT_EQ(locked, 1);

    // Esc leaves without asking.
    ui::Press(main.cmdExit, platform::vbKeyEscape);
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_TRUE(ended);
    EXPECT_FALSE(components::Program.CurrentUser);
}

TEST_F(StartupTest, ExitAsksFirst)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    dialogs.Answer(QStringLiteral("Want to Exit Program?"), platform::vbNo);
    ui::Click(main.cmdExit);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(main.tmrIdle->Enabled());
    dialogs.Answer(QStringLiteral("Want to Exit Program?"), platform::vbYes);
    ui::Click(main.cmdExit);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(main.tmrIdle->Enabled());
}
