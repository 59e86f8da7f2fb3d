#pragma once
// A temporary data folder whose employees log in through the current-user
// component; every new component connects to it.

#include "common/session.h"
#include "common/state.h"
#include "components/currentuser.h"
#include "components/logindialog.h"
#include "components/program.h"
#include "components/registry.h"
#include "server/connection/embedded_connection.h"

#include "support/forms_fixture.h"

#include <QTemporaryDir>

class LoginTest : public FormsTest {
protected:
    LoginTest();
    ~LoginTest() override;

    // An employee with a password (stored as a hash) and letter rights.
    void addEmployee(const QString &code, const QString &password, const QString &department,
                     const QString &letterRights = {}, bool canSetup = false, const QString &status = "A");
    // The user of the next log-in dialog: types and presses OK once.
    void logInAs(const QString &code, const QString &password);

    QTemporaryDir dir;
    std::shared_ptr<server::EmbeddedConnection> db;
};
