/*
 * Prepares an empty embedded server in a temporary folder and makes the current-user component
 * connect to that folder. The fixture's own connection inserts the employees, while each component
 * gets a separate connection from the factory and finds the same rows there. Program state is
 * reset on both sides of a test.
 */
#include "fixture.h"

#include "support/program_fixture.h"

#include "server/procs/password_hash.h"

#include "support/ui.h"

LoginTest::LoginTest()
{
    ResetProgram();
    db = std::make_shared<server::EmbeddedConnection>(dir.path(), EmptyServer());
    db->Open();
    // The factory captures a copy of the path, so it does not depend on the fixture object.
    const QString folder = dir.path();
    KESTRA_User::clsCurrentUser::SetConnectionFactory(
        [folder] { return std::make_shared<server::EmbeddedConnection>(folder, EmptyServer()); });
}

LoginTest::~LoginTest()
{
    ResetProgram();
}

void LoginTest::addEmployee(const QString &code, const QString &password, const QString &department,
                            const QString &letterRights, bool canSetup, const QString &status)
{
    db->Execute(
        QStringLiteral("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, Initial, "
                       "OriginalDepartment, Password, UserRights, CanSetup, Status) VALUES "
                       "(%1, 'Cruz', 'Ana', 'AC', %2, %3, %4, %5, %6)")
            .arg(platform::SqlLiteral(code), platform::SqlLiteral(department),
                 platform::SqlLiteral(server::password::hash(password, server::password::Cost::Minimal)),
                 platform::SqlLiteral(letterRights), platform::SqlLiteral(canSetup ? "1" : "0"),
                 platform::SqlLiteral(status)));
}

void LoginTest::logInAs(const QString &code, const QString &password)
{
    // Captured by value, since the dialog opens after this method has returned.
    dialogs.OnShow<KESTRA_User::frmUserLogin>([code, password](KESTRA_User::frmUserLogin &w) {
        ui::Type(w.txtEmployeeCode, code);
        ui::Type(w.txtPassword, password);
        ui::Click(w.cmdOK);
    });
}
