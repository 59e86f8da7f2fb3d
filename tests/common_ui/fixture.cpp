/*
 * Surrounds each shared-UI test with process-wide state of its own: the constructor resets program
 * and rights state, opens an embedded server without demo data and installs a session on it, and
 * the destructor undoes the globals.
 */
#include "fixture.h"

#include "common/rights.h"
#include "components/program.h"
#include "components/registry.h"
#include "server/procs/password_hash.h"

SharedUiTest::SharedUiTest()
{
    common::ResetProgramState();
    common::ResetRightsRegistry();
    server::ServerOptions options;
    options.loadDemoData = false;
    db = std::make_shared<platform::EmbeddedConnection>(dir.path(), options);
    db->Open();
    session = std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001"));
    common::SetUserSession(session);
}

SharedUiTest::~SharedUiTest()
{
    components::ReleaseComponents();
    components::ClearFaults();
    common::ResetRightsRegistry();
    common::SetUserSession({});
    common::ResetProgramState();
}

void SharedUiTest::addEmployee(const QString &code, const QString &password, const QString &department)
{
    // SqlLiteral supplies the quoting, so the placeholders stand bare; the password is stored as a
    // hash, made at minimal cost.
    exec(QStringLiteral(
             "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, OriginalDepartment, "
             "Password, Status) VALUES (%1, 'Lim', 'Grace', %2, %3, 'A')")
             .arg(platform::SqlLiteral(code), platform::SqlLiteral(department),
                  platform::SqlLiteral(server::password::hash(password, server::password::Cost::Minimal))));
}
