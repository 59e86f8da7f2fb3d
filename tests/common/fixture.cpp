/*
 * Gives each test its own embedded server without demo data and publishes its connection as the
 * signed-in session; program state is reset at both ends so no values carry over.
 */
#include "fixture.h"

namespace {
server::ServerOptions testOptions()
{
    server::ServerOptions options;
    options.loadDemoData = false;
    return options;
}
} // namespace

CoreTest::CoreTest()
{
    common::ResetProgramState();
    db = std::make_shared<platform::EmbeddedConnection>(dir.path(), testOptions());
    db->Open();
    session = std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001"));
    common::SetUserSession(session);
}

CoreTest::~CoreTest()
{
    // Runs before the members are destroyed, so the program-wide session is let go first.
    common::SetUserSession({});
    common::ResetProgramState();
}

void CoreTest::exec(const QString &sql) { db->Execute(sql); }

std::shared_ptr<platform::EmbeddedConnection> CoreTest::openAnother()
{
    auto other = std::make_shared<platform::EmbeddedConnection>(dir.path(), testOptions());
    other->Open();
    return other;
}

void CoreTest::setEmployee(const QString &code) { session->setEmployeeCode(code); }
