// Who the program takes the user for: the employee's code as stored,
// whatever case he typed it in, in the log-in row and the session; and the
// verified-result cancellation opened by identifying at another user's
// workstation only to an employee whose rights row is in force.
#include "startup_fixture.h"

#include "components/program.h"
#include "results/frmrequestnumentry.h"

#include "support/stored_employee.h"
#include "support/ui.h"

namespace {

class WhoLoggedInTest : public StartupTest {
protected:
    QString text(const QString &sql)
    {
        platform::Recordset rs = db->Execute(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }
};

TEST_F(WhoLoggedInTest, TheCodeTypedInSmallLettersLogsInTheStoredCode)
{
    rows::addStoredEmployee(*db, "QA01", "Quinto", "Alma", "secret");
    exec("INSERT INTO RADIOLOGY..tbRadioUserRights (EmployeeID, RadioSectionID, EmployeeRights, isActive, "
         "UpdatedBy) VALUES ('QA01', '|XR', '|1|2|3', 1, '1001')");
    const QString before = text("SELECT MAX(logsequence) FROM RADIOLOGY..tbRadiology_UserLogin");
    logInAs("qa01", "secret");
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_EQ(components::Program.CurrentUser->employeecode(), "QA01");
    // Every row the log-in wrote, in the case the master stores.
    QStringList written;
    for (platform::Recordset rs = db->Execute(
             "SELECT EmployeeID FROM RADIOLOGY..tbRadiology_UserLogin WHERE logsequence > " + before);
         !rs.Eof(); rs.MoveNext())
        written << rs.Text(0);
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(written.filter("QA01").size(), written.size()) << written.join(",").toStdString();
    main.Unload();
}

// 3002 holds right 35 in a rights row set aside: identifying at the
// administrator's "Cancel Result" does not open the cancellation for him;
// with the row in force it does.
TEST_F(WhoLoggedInTest, TheResultCancellationNeedsARightsRowInForce)
{
    const struct {
        const char *name;
        int active;
        bool opens;
    } cases[] = {{"row set aside", 0, false}, {"row in force", 1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioUserRights SET isActive = %1 WHERE EmployeeID = '3002'")
                 .arg(c.active));
        logInAs("1001", "admin");
        frmMain &main = start();
        ASSERT_TRUE(main.IsLoaded());
        // The one who identifies for the cancellation.
        logInAs("3002", "radio2");
        const auto shown = dialogs.ShownModal().count("frmRequestNumEntry");
        if (c.opens)
            dialogs.OnShow<frmRequestNumEntry>([](frmRequestNumEntry &w) { ui::Click(w.cmdCancel); });
        else
            dialogs.Answer(QStringLiteral("Access Denied!"));
        ui::Click(main.mnuCancelResult);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(dialogs.ShownModal().count("frmRequestNumEntry") - shown, c.opens ? 1 : 0);
        main.Unload();
    }
}

// A rights row is read one way wherever it decides: in force when its
// isActive is 1. 3002's row (right 35 among his rights) with NULL, as a tool
// outside the program may leave it, or 0: his own log-in grants him none of
// them and tells him why, and identifying at the administrator's "Cancel
// Result" is refused as well; in force, both give him right 35.
TEST_F(WhoLoggedInTest, ARightsRowIsInForceOnlyWithOneAndTheUserIsToldOtherwise)
{
    const struct {
        const char *name, *active;
        bool inForce;
    } cases[] = {{"NULL", "NULL", false}, {"set aside", "0", false}, {"in force", "1", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioUserRights SET isActive = %1 WHERE EmployeeID = '3002'")
                 .arg(QLatin1String(c.active)));
        logInAs("3002", "radio2");
        if (!c.inForce)
            dialogs.Answer(
                QStringLiteral("Your user rights are set aside (not in force): no command that needs "
                               "a right is open to you.\nAsk an administrator to save your rights "
                               "again in the User Rights window."),
                platform::vbOK);
        frmMain &main = start();
        ASSERT_TRUE(main.IsLoaded());
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(main.mnuCancelResult->Enabled(), c.inForce);
        EXPECT_EQ(main.cmdMain(0)->Enabled(), c.inForce); // right 4, result entry
        main.Unload();

        logInAs("1001", "admin");
        frmMain &admin = start();
        ASSERT_TRUE(admin.IsLoaded());
        logInAs("3002", "radio2");
        if (c.inForce)
            dialogs.OnShow<frmRequestNumEntry>([](frmRequestNumEntry &w) { ui::Click(w.cmdCancel); });
        else
            dialogs.Answer(QStringLiteral("Access Denied!"));
        ui::Click(admin.mnuCancelResult);
        EXPECT_EQ(dialogs.Pending(), 0u);
        admin.Unload();
    }
}

} // namespace
