#pragma once
// A suite of tests that read the demo department: the department is built
// once for the suite, and each test runs logged in as the clerk given (1001
// unless named), the program put back as it starts before and after
// (ResetProgram).
//
//   class DemoListsTest : public DemoSuite {};

#include "common/session.h"
#include "server/connection/embedded_connection.h"

#include "support/program_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class DemoSuite : public ::testing::Test {
protected:
    explicit DemoSuite(QString employee = QStringLiteral("1001")) : employee_(std::move(employee)) {}

    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        db = std::make_shared<server::EmbeddedConnection>(dir->path()); // with the demo department
        db->Open();
    }
    static void TearDownTestSuite()
    {
        db.reset();
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ResetProgram();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, employee_));
    }
    void TearDown() override { ResetProgram(); }

    static inline QTemporaryDir *dir = nullptr;
    static inline std::shared_ptr<server::EmbeddedConnection> db;

private:
    QString employee_;
};
