/*
 * Gives tests a connection to a demo department on either server: a folder for the embedded one, a
 * test database for the other. Both belong to the object.
 */
#include "support/demo_on_server.h"

#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"

void PrintTo(Server server, std::ostream *os)
{
    *os << (server == Server::Embedded ? "the embedded server" : "the department server");
}

std::string ServerName(const ::testing::TestParamInfo<Server> &info)
{
    return info.param == Server::Embedded ? "Embedded" : "Department";
}

std::shared_ptr<platform::Connection> DemoOnServer::open(Server server)
{
    if (server == Server::Department) {
        // Made at the first call and kept, so later connections reach the same rows.
        if (!database_) database_ = std::make_unique<pgtest::Database>(pgtest::Template::Demo);
        auto c = std::make_shared<server::PgConnection>(database_->settings());
        c->Open();
        return c;
    }
    auto c = std::make_shared<server::EmbeddedConnection>(folder_.path());
    c->Open();
    return c;
}
