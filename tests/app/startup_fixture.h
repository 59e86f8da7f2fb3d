#pragma once
// The real main window started on a copy of the demo department in a
// temporary data folder, with its own settings store and program folder.
// The log-in dialog is answered by the script (logInAs), message boxes too,
// and the end of the program is recorded instead of quitting.

#include "app/frmmain.h"
#include "components/logindialog.h"
#include "platform/database/database.h"

#include "support/forms_fixture.h"
#include "support/pg_test.h"

#include <QTemporaryDir>

#include <memory>

class StartupTest : public FormsTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The next log-in dialog logs this employee in (or is cancelled).
    void logInAs(const QString &employee, const QString &password);
    void cancelLogIn();
    // The next registered out-patients' list finds the registration by its
    // number (Enter in the search box) and picks its row.
    void pickVisit(const QString &idNum);
    // Starts the program: the main window loads and shows.
    frmMain &start();

    // The workstation's connections, and `db`, go to a copy of the demo
    // department on the department server instead of the data folder.
    void useDepartmentServer();

    // A statement on the test's own connection to the data folder.
    void exec(const QString &sql);
    long count(const QString &sql);

    QTemporaryDir data, settings, program;
    std::shared_ptr<platform::Connection> db;
    bool ended = false;
    std::unique_ptr<pgtest::Database> department;
};
