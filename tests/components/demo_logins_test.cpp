/*
 * Logs in as two demo employees through the real dialog, on a server opened in a fresh folder with
 * default options, and compares their letter right and setup permission with the expected table.
 */
#include "fixture.h"

#include "support/ui.h"

// The demo department's log-ins, as its README gives them, through the dialog.
TEST_F(FormsTest, DemoLogIns)
{
    QTemporaryDir demo;
    KESTRA_User::clsCurrentUser::SetConnectionFactory(
        [folder = demo.path()] { return std::make_shared<server::EmbeddedConnection>(folder); });
    struct Case {
        const char *code, *password;
        bool letterA, canSetup;
    };
    for (const Case &c : {Case{"1001", "admin", true, true}, Case{"2001", "clerk", false, false}}) {
        SCOPED_TRACE(c.code);
        auto user = components::CreateObject<KESTRA_User::clsCurrentUser>();
        user->PasswordDeptCode = "IMG";
        dialogs.OnShow<KESTRA_User::frmUserLogin>([&](KESTRA_User::frmUserLogin &w) {
            ui::Type(w.txtEmployeeCode, c.code);
            ui::Type(w.txtPassword, c.password);
            ui::Click(w.cmdOK);
        });
        user->ShowMain();
        EXPECT_TRUE(user->Connected);
        EXPECT_EQ(user->HAVE_RIGHTS("A"), c.letterA);
        EXPECT_EQ(user->CheckUserSettings(), c.canSetup);
    }
    // The factory names a folder that is removed when this test ends, so it must not stay
    // installed for later tests.
    KESTRA_User::clsCurrentUser::SetConnectionFactory({});
    common::SetUserSession({});
}
