#include "support/two_workstations.h"

#include "server/connection/pg_connection.h"

void TwoWorkstationsSuite::SetUp()
{
    copy_ = std::make_unique<pgtest::Database>(pgtest::Template::Demo);
    department = workstation();
    other = workstation();
    DemoSuite::SetUp();
}

void TwoWorkstationsSuite::TearDown()
{
    DemoSuite::TearDown();
    other.reset();
    department.reset();
    copy_.reset();
}

std::shared_ptr<platform::Connection> TwoWorkstationsSuite::workstation()
{
    auto c = std::make_shared<server::PgConnection>(copy_->settings());
    c->Open();
    return c;
}
