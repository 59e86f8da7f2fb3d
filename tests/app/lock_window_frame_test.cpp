// The lock window offers no way past it but its three buttons: no title bar
// to close it from, and the window manager's close does nothing to it.
#include "startup_fixture.h"

#include "app/frmstandby.h"
#include "common/state.h"
#include "components/program.h"

namespace {

TEST_F(StartupTest, TheLockWindowHasNoTitleBarAndItsCloseIsIgnored)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());

    bool stayed = false;
    dialogs.OnShow<frmStandBy>([&](frmStandBy &w) {
        // No title bar: neither a caption nor a button for the window manager to draw.
        const Qt::WindowFlags flags = w.windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        for (Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                    Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
            EXPECT_FALSE(flags.testFlag(hint)) << std::hex << int(hint);
        // The close box or Alt+F4 the window manager would pass on.
        w.close();
        ui::Flush();
        stayed = w.IsLoaded() && w.isVisible();
        logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
        ui::Click(w.cmdOK);
    });
    ui::Click(main.mnuLock);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(frmStandBy::Default().IsLoaded());
    EXPECT_EQ(common::Prog.CurrentEmployeeCode, QStringLiteral("2001"));
    EXPECT_TRUE(main.tmrIdle->Enabled());
}

} // namespace
