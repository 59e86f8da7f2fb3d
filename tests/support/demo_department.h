#pragma once
// The demo department built once for a whole suite of tests, in a folder of
// its own that goes with the suite.
//
//   class DemoDepartment : public DemoDepartmentSuite<> {};

#include "server/connection/embedded_connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

template <class Base = ::testing::Test> class DemoDepartmentSuite : public Base {
protected:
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

    static inline QTemporaryDir *dir = nullptr;
    static inline std::shared_ptr<server::EmbeddedConnection> db;
};
