#pragma once
// The exam master of exam_fixture.h on the server of the case: the
// embedded demo, or a copy of the demo on the department server with the
// administrator's start-up made again there.

#include "exam_fixture.h"

#include "server/connection/pg_connection.h"
#include "support/demo_on_server.h"
#include "support/pg_test.h"

#include <memory>

class ExamMasterOnEitherServerTest : public ExamMasterTest, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override
    {
        ExamMasterTest::SetUp();
        if (GetParam() != Server::Department) return;
        // The administrator's start-up again, on a copy of the demo on the department server.
        department_ = std::make_unique<pgtest::Database>(pgtest::Template::Demo);
        pg_ = std::make_shared<server::PgConnection>(department_->settings());
        pg_->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(pg_, employee));
        rows::openLogin(*pg_, employee);
        section(QStringLiteral("XR"));
    }
    void TearDown() override
    {
        ExamMasterTest::TearDown();
        pg_.reset();
    }
    // Every row as "a|b;c|d", from the server of the case.
    QString stored(const QString &sql) { return pg_ ? rows::allRows(*pg_, sql) : rowsOf(sql); }

    std::unique_ptr<pgtest::Database> department_;
    std::shared_ptr<server::PgConnection> pg_;
};
