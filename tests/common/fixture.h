#pragma once
// A fresh embedded server on a temporary data folder, installed as the
// logged-in user's session, with the program-wide state reset and message
// boxes answered from a script (an unexpected one fails the test).

#include "common/session.h"
#include "common/state.h"
#include "server/connection/embedded_connection.h"

#include "support/dialog_script.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class CoreTest : public ::testing::Test {
protected:
    CoreTest();
    ~CoreTest() override;

    // Runs T-SQL on the session's connection (fixture rows).
    void exec(const QString &sql);
    // A second connection on the same data folder (another workstation).
    std::shared_ptr<platform::EmbeddedConnection> openAnother();
    void setEmployee(const QString &code);

    QTemporaryDir dir;
    std::shared_ptr<platform::EmbeddedConnection> db;
    std::shared_ptr<common::FixedUserSession> session;
    ScriptedDialogs dialogs;
};
