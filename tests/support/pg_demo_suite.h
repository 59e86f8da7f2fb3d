#pragma once
// A suite of tests sharing one copy of the demo department on the department
// server: the copy is made once for the suite and dropped after it; each
// test opens its own connection to it.

#include "server/connection/pg_connection.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"

#include <gtest/gtest.h>

#include <memory>

namespace pgtest {

class DemoSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database_ = new Database(Template::Demo); }
    static void TearDownTestSuite()
    {
        delete database_;
        database_ = nullptr;
    }
    void SetUp() override
    {
        db = std::make_unique<server::PgConnection>(database_->settings());
        db->Open();
        pgcalls::record(*db);
    }

    static inline Database *database_ = nullptr;
    std::unique_ptr<server::PgConnection> db;
};

} // namespace pgtest
