/*
 * Gives a test two open connections to one copy of the demo database, so that two steps can be run
 * against each other on the same data.
 */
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
    // Both connections are let go before the copy they were opened on, the reverse of SetUp.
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

pgtest::AtOnceOutcome TwoWorkstationsSuite::RunAtOnce(const pgtest::Moment &moment, const pgtest::Step &here,
                                                      const pgtest::Step &there)
{
    auto *pg = dynamic_cast<server::PgConnection *>(department.get());
    return pgtest::RunAtOnce(pg->settings(), *pg->departmentServer(), *department, moment, here, there);
}
