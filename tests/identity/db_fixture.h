#pragma once
// A fresh embedded server on a temporary folder, installed as the logged-in
// user's session (employee E001), with the program state reset, message
// boxes and modal windows answered from a script, and windows destroyed
// afterwards.

#include "common/session.h"
#include "common/state.h"
#include "server/connection/embedded_connection.h"

#include "support/dialog_script.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class IdDbTest : public ::testing::Test {
protected:
    IdDbTest();
    ~IdDbTest() override;

    void exec(const QString &sql);
    QString scalar(const QString &sql);
    // Logs another employee in on the same session.
    void logIn(const QString &code);

    QTemporaryDir dir;
    std::shared_ptr<platform::EmbeddedConnection> db;
    std::shared_ptr<common::FixedUserSession> session;
    ScriptedDialogs dialogs;
};
