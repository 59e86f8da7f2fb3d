#pragma once
// The program on a fresh, empty server: a temporary data folder with every
// database and no demo rows, a logged-in session (the employee given, E001
// unless named), message boxes and modal windows answered from the script.
// Before and after each test the program is put back as it starts: its state
// reset, every window destroyed, every hook and component released
// (ResetProgram). Row builders put the rows a test needs:
//
//   class ResultsTest : public ProgramTest {};
//   TEST_F(ResultsTest, ...) {
//       addPatient("H1", "SANTOS", "Ana");
//       addExam("XR", "XR001", "Chest PA", 350);
//       addRequest("R1", "C901X", "H1", "SANTOS", "XR001", "Chest PA");
//       ...
//   }

#include "common/session.h"
#include "common/state.h"
#include "server/connection/embedded_connection.h"

#include "support/dialog_script.h"
#include "support/qt_print.h"
#include "support/ui.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A server with every database and no demo rows.
server::ServerOptions EmptyServer();

// Puts the program back as it starts: program state, rights registry, grid
// sorting, components and their faults, the session, every hook the
// program or a test installs, and every window.
void ResetProgram();

class ProgramTest : public ::testing::Test {
protected:
    explicit ProgramTest(const QString &employeeCode = QStringLiteral("E001"));
    ~ProgramTest() override;
    // Every window goes before the test's own members do.
    void TearDown() override;

    // Runs T-SQL on the session's connection (fixture rows).
    void exec(const QString &sql);
    // The first column of the first row.
    QString scalar(const QString &sql);
    // A second connection on the same data folder (another workstation).
    std::shared_ptr<server::EmbeddedConnection> openAnother();
    // Another employee logs in on the same session.
    void logIn(const QString &code);

    // --- Rows -------------------------------------------------------------
    // An active employee of the password master with a stored password.
    void addEmployee(const QString &code, const QString &password, const QString &department);
    // A patient of the patient master: hospital number, names, birth date
    // and social-service class.
    void addPatient(const QString &hosp, const QString &last, const QString &first,
                    const QString &birth = QStringLiteral("1980-05-01"), const QString &mss = QString());
    // An X-ray request of an out-patient visit, requested by D001.
    void addRequest(const QString &request, const QString &slip, const QString &hosp, const QString &last,
                    const QString &code, const QString &exam,
                    const QString &when = QStringLiteral("2026-12-10 09:30:00"));
    // An active exam of a section's price list at one rate for every class.
    void addExam(const QString &revenueId, const QString &itemId, const QString &description, double rate);

    QTemporaryDir dir;
    std::shared_ptr<server::EmbeddedConnection> db;
    std::shared_ptr<common::FixedUserSession> session;
    ScriptedDialogs dialogs;
};
