/*
 * Drives the log-in dialog through the current-user component and checks the identity, rights and
 * connection that result. Each test stores employees, queues a script for the next dialog and the
 * answers to expected message boxes, then calls ShowMain, during which the script types and
 * clicks. The queueing has to come first, because the assertions after ShowMain look at the
 * finished log-in. Refusals, cancelling and identifying again are covered as well as success.
 */
#include "fixture.h"

#include "common/password_check.h"

#include "support/ui.h"

using KESTRA_User::clsCurrentUser;
using KESTRA_User::frmUserLogin;

namespace {
// The department is set before any log-in, because an employee of another department is refused
// even with the right password.
std::shared_ptr<clsCurrentUser> newUser()
{
    auto user = components::CreateObject<clsCurrentUser>();
    user->PasswordDeptCode = QStringLiteral("IMG");
    return user;
}
} // namespace

TEST_F(LoginTest, RightPasswordConnectsAndBecomesTheSession)
{
    addEmployee("2001", "clerk", "IMG", "S", true);
    auto user = newUser();
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &w) { // at the keyboard: Enter is OK
        ui::Type(w.txtEmployeeCode, "2001");
        ui::Type(w.txtPassword, "clerk");
        ui::Press(w.txtPassword, platform::vbKeyReturn);
    });
    user->ShowMain();

    EXPECT_TRUE(user->Connected);
    EXPECT_EQ(user->employeecode(), "2001");
    EXPECT_EQ(user->employeename(), "Ana Cruz");
    EXPECT_EQ(user->Initial(), "AC");
    EXPECT_TRUE(user->CheckUserSettings());
    EXPECT_EQ(common::UserEmployeeCode(), "2001");
    // The addresses are compared: the session must use the component's own connection object, not
    // a second one to the same data.
    EXPECT_EQ(&common::Db(), &user->SQLConnection());
    EXPECT_EQ(user->SQLConnection().State(), 1);
    EXPECT_EQ(frmUserLogin::Default().Caption(), "Log In");
}

TEST_F(LoginTest, EveryNewComponentGetsTheStartUpConnectionSettings)
{
    // The second round shows that the settings belong to each new component and not just to the
    // first one created.
    for (int i = 0; i < 2; ++i) {
        auto user = newUser();
        EXPECT_EQ(user->SQLConnection().CommandTimeout, 120);
        EXPECT_EQ(user->SQLConnection().CursorLocationValue, platform::CursorLocation::Client);
        // Closed by a log-off and identified again: the settings come back.
        user->SQLConnection().Close();
        // A value other than the start-up 120, so that the later check can tell that ShowMain put
        // the setting back.
        user->SQLConnection().CommandTimeout = 30;
        dialogs.OnShow<frmUserLogin>([](frmUserLogin &w) { ui::Click(w.cmdCancel); });
        // Even a cancelled dialog leaves the connection open again, with its settings restored.
        user->ShowMain();
        EXPECT_EQ(user->SQLConnection().State(), 1);
        EXPECT_EQ(user->SQLConnection().CommandTimeout, 120);
    }
}

TEST_F(LoginTest, WrongPasswordIsToldAndTheDialogStaysForAnotherTry)
{
    addEmployee("2001", "clerk", "IMG");
    auto user = newUser();
    dialogs.Answer("Invalid employee code or password.", platform::vbOK);
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &w) {
        ui::Type(w.txtEmployeeCode, "2001");
        ui::Type(w.txtPassword, "CLERK"); // passwords are case-sensitive
        ui::Click(w.cmdOK);
        ASSERT_TRUE(w.IsLoaded());
        // After a refusal the password box is emptied while the code stays, so only the password
        // is typed again.
        EXPECT_EQ(w.txtPassword->Text(), "");
        ui::Type(w.txtPassword, "clerk");
        ui::Click(w.cmdOK);
    });
    user->ShowMain();
    EXPECT_TRUE(user->Connected);
    EXPECT_EQ(user->employeecode(), "2001");
}

TEST_F(LoginTest, ThirdFailureClosesTheDialogWithoutLoggingIn)
{
    addEmployee("2001", "clerk", "IMG");
    auto user = newUser();
    // The first two failures share one message and the third has its own, so three answers are
    // queued in that order.
    dialogs.Answer("Invalid employee code or password.").Answer("Invalid employee code or password.");
    dialogs.Answer("Log-in failed three times.");
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &w) {
        ui::Type(w.txtEmployeeCode, "2001");
        for (int i = 0; i < 3; ++i) {
            ui::Type(w.txtPassword, "guess");
            ui::Click(w.cmdOK);
        }
        // The dialog unloaded itself after the third failure; the script never clicks Cancel.
        EXPECT_FALSE(w.IsLoaded());
    });
    user->ShowMain();
    EXPECT_FALSE(user->Connected);
    EXPECT_FALSE(common::HasSession());
}

TEST_F(LoginTest, RefusedLogIns)
{
    addEmployee("2001", "clerk", "IMG");
    addEmployee("5001", "lab", "LAB");
    // The password is right and the department matches, so the status "I" alone causes this
    // refusal.
    addEmployee("6001", "gone", "IMG", {}, false, "I");
    struct Case {
        const char *name, *code, *password;
    };
    // All four cases expect the same message, so the dialog does not tell which part was wrong.
    // The last one has a quote in the code, which must be compared as plain data and match nobody.
    for (const Case &c :
         {Case{"unknown employee", "7777", "clerk"}, Case{"other department", "5001", "lab"},
          Case{"inactive employee", "6001", "gone"}, Case{"quote in the code", "2001' --", "clerk"}}) {
        SCOPED_TRACE(c.name);
        auto user = newUser();
        dialogs.Answer("Invalid employee code or password.");
        dialogs.OnShow<frmUserLogin>([&](frmUserLogin &w) {
            ui::Type(w.txtEmployeeCode, c.code);
            ui::Type(w.txtPassword, c.password);
            ui::Click(w.cmdOK);
            // One failure leaves the dialog open, so the script has to close it for ShowMain to
            // return.
            ui::Click(w.cmdCancel);
        });
        user->ShowMain();
        EXPECT_FALSE(user->Connected);
    }
}

// A password the cipher would have sent as "?" (any letter outside its code
// page) is refused with its message, not collapsed: two different Chinese
// passwords do not both open an account whose password reads "??". Blanks
// around a password are still trimmed.
TEST_F(LoginTest, PasswordLettersTheCipherCannotCarryAreRefusedNotCollapsed)
{
    addEmployee("2001", "??", "IMG");
    auto user = newUser();
    const QString message = common::PasswordNotCarriedMessage();
    // One answer for each of the three passwords typed below.
    dialogs.Answer(message).Answer(message).Answer(message);
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &w) {
        ui::Type(w.txtEmployeeCode, "2001");
        for (const QString &password :
             {QString::fromUtf8("密码"), QString::fromUtf8("口令"), QString::fromUtf8("пароль")}) {
            w.txtPassword->SetText(QString());
            ui::Type(w.txtPassword, password);
            ui::Click(w.cmdOK);
            ASSERT_TRUE(w.IsLoaded()); // no failed attempt counted
        }
        // A refused password is not assumed to have left the box, so it is emptied before the next
        // one is typed.
        w.txtPassword->SetText(QString());
        ui::Type(w.txtPassword, " ?? ");
        ui::Click(w.cmdOK);
    });
    user->ShowMain();
    EXPECT_TRUE(user->Connected);
    // Nothing left in the queue proves that each of the three refusals showed its message.
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The check behind the dialog refuses the password too, so a caller that skips the dialog gets
    // the same answer.
    EXPECT_FALSE(KESTRA_User::CheckLogin(user->SQLConnection(), "2001", QString::fromUtf8("密码"), "IMG"));
}

TEST_F(LoginTest, EscapeCancelsAndLeavesTheComponentUnconnected)
{
    addEmployee("2001", "clerk", "IMG");
    auto user = newUser();
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &w) {
        ui::Type(w.txtEmployeeCode, "2001");
        ui::Press(w.txtEmployeeCode, platform::vbKeyEscape);
    });
    user->ShowMain();
    EXPECT_FALSE(user->Connected);
    EXPECT_EQ(user->employeecode(), "");
    // Without an identity, rights questions answer false instead of failing.
    EXPECT_FALSE(user->HAVE_RIGHTS("A"));
    EXPECT_FALSE(user->CheckUserSettings());
}

TEST_F(LoginTest, IdentifyingAgainReplacesTheIdentityOrLeavesItOnCancel)
{
    addEmployee("2001", "clerk", "IMG");
    addEmployee("3001", "radio", "IMG");
    auto user = newUser();
    // A script serves the next dialog, so each ShowMain needs its own call before it.
    logInAs("2001", "clerk");
    user->ShowMain();
    logInAs("3001", "radio");
    user->ShowMain();
    EXPECT_TRUE(user->Connected);
    EXPECT_EQ(user->employeecode(), "3001");

    EXPECT_TRUE(user->Identified());

    // A cancel changes nothing of the session: still connected as 3001, and
    // only Identified() tells that nobody identified this time.
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &w) { ui::Click(w.cmdCancel); });
    user->ShowMain();
    EXPECT_TRUE(user->Connected);
    EXPECT_FALSE(user->Identified());
    EXPECT_EQ(user->employeecode(), "3001");
}

TEST_F(LoginTest, LetterRights)
{
    addEmployee("1001", "admin", "00", "AS");
    addEmployee("2001", "clerk", "IMG", "s");
    auto admin = newUser();
    logInAs("1001", "admin");
    admin->ShowMain();
    EXPECT_TRUE(admin->HAVE_RIGHTS("A"));
    // Letters match in either case: "s" finds the stored "AS" here, and "S" finds the clerk's
    // stored "s" below.
    EXPECT_TRUE(admin->HAVE_RIGHTS("s"));
    EXPECT_FALSE(admin->HAVE_RIGHTS("X"));
    EXPECT_FALSE(admin->HAVE_RIGHTS(""));
    // Permission for the settings comes from CanSetup, which addEmployee leaves off by default;
    // holding the letter A does not grant it.
    EXPECT_FALSE(admin->CheckUserSettings());

    auto clerk = newUser();
    logInAs("2001", "clerk");
    clerk->ShowMain();
    EXPECT_FALSE(clerk->HAVE_RIGHTS("A"));
    EXPECT_TRUE(clerk->HAVE_RIGHTS("S"));
}
