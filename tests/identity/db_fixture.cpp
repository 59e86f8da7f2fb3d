/*
 * Gives each test an empty embedded server with E001 logged in, and takes the program-wide state
 * down again afterwards.
 */
#include "db_fixture.h"

#include "platform/forms/forms.h"

IdDbTest::IdDbTest()
{
    common::ResetProgramState();
    server::ServerOptions options;
    options.loadDemoData = false;
    db = std::make_shared<platform::EmbeddedConnection>(dir.path(), options);
    db->Open();
    session = std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001"));
    common::SetUserSession(session);
    common::Prog.CurrentEmployeeCode = QStringLiteral("E001");
}

IdDbTest::~IdDbTest()
{
    // Forms are destroyed while the session and program state they were opened under are still in
    // place.
    platform::DestroyAllForms();
    common::SetUserSession({});
    common::ResetProgramState();
}

void IdDbTest::exec(const QString &sql)
{
    db->Execute(sql);
}

QString IdDbTest::scalar(const QString &sql)
{
    return db->Execute(sql).Text(0);
}

void IdDbTest::logIn(const QString &code)
{
    // The code is held twice, so both copies change together.
    session->setEmployeeCode(code);
    common::Prog.CurrentEmployeeCode = code;
}
