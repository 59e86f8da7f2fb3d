// The lock window: by the menu the polls stop until the new log-in; by the
// key combination they go on behind it.
#include "startup_fixture.h"

#include "app/frmstandby.h"
#include "app/placeholders.h"
#include "components/program.h"

TEST_F(StartupTest, LockByMenuStopsThePollsUntilTheNewLogIn)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    const QString initial = components::Program.CurrentUser->Initial();

    dialogs.OnShow<frmStandBy>([&](frmStandBy &w) {
        EXPECT_EQ(w.lblUser->Caption(), QStringLiteral("Current User Initials: ") + initial);
        EXPECT_FALSE(main.tmrIdle->Enabled());
        EXPECT_FALSE(main.tmrTimer->Enabled());
        logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
        ui::Click(w.cmdOK);
    });
    ui::Click(main.mnuLock);
    EXPECT_FALSE(frmStandBy::Default().IsLoaded());
    EXPECT_FALSE(main.mnuLock->Checked());
    EXPECT_TRUE(main.tmrIdle->Enabled());
    EXPECT_TRUE(main.tmrTimer->Enabled());
    EXPECT_TRUE(components::Program.CurrentUser->Connected);

    // Ctrl+Shift: the lock window over running polls; Exit ends at once.
    dialogs.OnShow<frmStandBy>([&](frmStandBy &w) {
        EXPECT_TRUE(main.tmrIdle->Enabled());
        ui::Click(w.cmdExit);
        w.Unload(); // the program would be gone; the test's end only records it
    });
    ui::Press(main.cmdExit, platform::vbKeyShift, platform::vbCtrlMask);
    EXPECT_TRUE(ended);
}
