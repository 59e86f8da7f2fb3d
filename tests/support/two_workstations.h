#pragma once
// Two workstations on one copy of the demo department on the department
// server, for a window test in which the clerk's window and another
// workstation save the same entry at the same moment: the session (and
// `department`) is the clerk's workstation, `other` the second one, on a
// connection of its own.

#include "support/at_once.h"
#include "support/demo_suite.h"
#include "support/pg_test.h"

#include <memory>

class TwoWorkstationsSuite : public DemoSuite {
protected:
    explicit TwoWorkstationsSuite(QString employee) : DemoSuite(std::move(employee)) {}
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<platform::Connection> other;

    // Runs `here` on the clerk's workstation and, at `moment`, `there` on a
    // thread of its own, as pgtest::RunAtOnce does, watched on the copy.
    pgtest::AtOnceOutcome RunAtOnce(const pgtest::Moment &moment, const pgtest::Step &here,
                                    const pgtest::Step &there);

private:
    std::shared_ptr<platform::Connection> workstation();

    std::unique_ptr<pgtest::Database> copy_;
};
