#pragma once
// The request windows' suite (request_window_suite.h) on a copy of the demo
// department of the test's own, on the server of the test's case
// (demo_on_server.h). A suite of it is registered for the department
// server with rad_pg_test in tests/CMakeLists.txt.
//
//   class Balances : public EitherServerWindows {};
//   TEST_P(Balances, ...) { openVisit(...); }
//   INSTANTIATE_TEST_SUITE_P(Servers, Balances, EitherServer(), ServerName);

#include "support/demo_on_server.h"
#include "support/request_window_suite.h"

class EitherServerWindows : public RequestWindowSuite, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    DemoOnServer place_;
};
