#pragma once
// A copy of the demo department of its own on either server, for window
// tests run on both: the embedded server's data folder, or a database of
// the test cluster (pg_test.h; the test is registered with rad_pg_test).
//
//   class MyWindow : public RequestWindowSuite, public ::testing::WithParamInterface<Server> {
//       void SetUp() override { department = place_.open(GetParam()); RequestWindowSuite::SetUp(); }
//       DemoOnServer place_;
//   };
//   INSTANTIATE_TEST_SUITE_P(Servers, MyWindow, EitherServer(), ServerName);

#include "platform/database/database.h"
#include "support/pg_test.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

enum class Server { Embedded, Department };

void PrintTo(Server server, std::ostream *os);
// "Embedded" or "Department", for the tests' names.
std::string ServerName(const ::testing::TestParamInfo<Server> &info);
inline auto EitherServer()
{
    return ::testing::Values(Server::Embedded, Server::Department);
}

class DemoOnServer {
public:
    // The copy on the server given, and a workstation's connection to it,
    // open; called again, another workstation's connection to the same copy.
    std::shared_ptr<platform::Connection> open(Server server);

private:
    QTemporaryDir folder_;
    std::unique_ptr<pgtest::Database> database_;
};
