#pragma once
// The demo department built once for a whole suite of tests, in a folder of
// its own that goes with the suite.
//
//   class DemoDepartment : public DemoDepartmentSuite<> {};

#include "server/connection/embedded_connection.h"
#include "server/dialect/dialect.h"
#include "support/dying_vfs.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

template <class Base = ::testing::Test> class DemoDepartmentSuite : public Base {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        madeAt = server::dialect::now();
        db = std::make_shared<server::EmbeddedConnection>(dir->path()); // with the demo department
        db->Open();
    }
    static void TearDownTestSuite()
    {
        db.reset();
        delete dir;
        dir = nullptr;
    }

    // A copy of the suite's department for one test, so that what the test
    // writes stays its own.
    static void copyDepartmentTo(const QString &to)
    {
        const QString from = dir->path();
        QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = to + path.mid(from.size());
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::remove(target);
            QFile::copy(path, target);
        }
    }
    // Such a copy opened on a disk the test can make fail
    // (servertest::failFileCalls).
    static std::shared_ptr<server::EmbeddedConnection> openCopyOnFailingDisk(const QString &to)
    {
        copyDepartmentTo(to);
        servertest::installDyingVfs();
        auto disk = std::make_shared<server::EmbeddedConnection>(to);
        disk->Open();
        return disk;
    }

    static inline QTemporaryDir *dir = nullptr;
    static inline std::shared_ptr<server::EmbeddedConnection> db;
    // When the department was made: its rows of today are of that day's
    // date, also for a test the suite runs after midnight.
    static inline QDateTime madeAt;
};
