#pragma once
// The request windows' suite (request_window_suite.h) on a copy of the demo
// department of the test's own, on the server of the test's case: the
// embedded server, or the department server on the test cluster
// (pg_test.h). A suite of it is registered for the department server with
// rad_pg_test in tests/CMakeLists.txt.
//
//   class Balances : public EitherServerWindows {};
//   TEST_P(Balances, ...) { openVisit(...); }
//   INSTANTIATE_TEST_SUITE_P(Servers, Balances, EitherServer, EitherServerName);

#include "support/pg_test.h"
#include "support/request_window_suite.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

enum class DemoServer { Embedded, Department };
void PrintTo(DemoServer server, std::ostream *os);

class EitherServerWindows : public RequestWindowSuite, public ::testing::WithParamInterface<DemoServer> {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    QTemporaryDir folder_;
    std::unique_ptr<pgtest::Database> database_;
};

// Both cases, and their names ("Embedded", "Department").
inline const auto EitherServer = ::testing::Values(DemoServer::Embedded, DemoServer::Department);
std::string EitherServerName(const ::testing::TestParamInfo<DemoServer> &info);
