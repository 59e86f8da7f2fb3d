#include "support/either_server_windows.h"

#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"

void PrintTo(DemoServer server, std::ostream *os)
{
    *os << (server == DemoServer::Embedded ? "the embedded server" : "the department server");
}

void EitherServerWindows::SetUp()
{
    if (GetParam() == DemoServer::Department) {
        database_ = std::make_unique<pgtest::Database>(pgtest::Template::Demo);
        auto c = std::make_shared<server::PgConnection>(database_->settings());
        c->Open();
        department = c;
    } else {
        auto c = std::make_shared<server::EmbeddedConnection>(folder_.path());
        c->Open();
        department = c;
    }
    RequestWindowSuite::SetUp();
}

void EitherServerWindows::TearDown()
{
    RequestWindowSuite::TearDown();
    department.reset();
}

std::string EitherServerName(const ::testing::TestParamInfo<DemoServer> &info)
{
    return info.param == DemoServer::Embedded ? "Embedded" : "Department";
}
