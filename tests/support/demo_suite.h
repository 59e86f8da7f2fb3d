#pragma once
// A suite of tests that read the demo department: the department is built
// once for the suite, and each test runs logged in as the clerk given (1001
// unless named), the program put back as it starts before and after
// (ResetProgram).
//
//   class DemoListsTest : public DemoSuite {};
//   EXPECT_EQ(scalar("SELECT COUNT(*) FROM ..."), "3");

#include "common/session.h"

#include "support/demo_department.h"
#include "support/program_fixture.h"

#include <memory>

class DemoSuite : public DemoDepartmentSuite<> {
protected:
    explicit DemoSuite(QString employee = QStringLiteral("1001")) : employee_(std::move(employee)) {}

    void SetUp() override
    {
        ResetProgram();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(
            department ? department : std::static_pointer_cast<platform::Connection>(db), employee_));
    }
    void TearDown() override { ResetProgram(); }

    // The department the test works on: the suite's (built once for it)
    // unless the test gives another before SetUp (a copy of the demo
    // department on the department server).
    std::shared_ptr<platform::Connection> department;

    // The first column of the first row, on the session's connection ("" when
    // no row comes back).
    static QString scalar(const QString &sql)
    {
        platform::Recordset rs = common::Open(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }

private:
    QString employee_;
};
