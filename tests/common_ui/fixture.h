#pragma once
// A fresh embedded server on a temporary folder installed as the session,
// with message boxes and modal windows answered from the script.

#include "common/session.h"
#include "common/state.h"
#include "server/connection/embedded_connection.h"

#include "support/forms_fixture.h"

#include <QTemporaryDir>

class SharedUiTest : public FormsTest {
protected:
    SharedUiTest();
    ~SharedUiTest() override;
    void exec(const QString &sql) { db->Execute(sql); }
    void addEmployee(const QString &code, const QString &password, const QString &department);

    QTemporaryDir dir;
    std::shared_ptr<platform::EmbeddedConnection> db;
    std::shared_ptr<common::FixedUserSession> session;
};
