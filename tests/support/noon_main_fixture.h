#pragma once
// The real main window on a copy of the demo department the start-up
// walk-throughs run on (built once per suite, on the clock of noon of
// today): a suite's fixture derives from it, starts the program logged in
// as the administrator 1001 and clicks the main window's commands as the
// user does.
//
//   class CashFeesTest : public NoonMainTest {};
//   frmMain &main = start();
//   dialogs.OnShow<frmDoctorPF>([&](frmDoctorPF &w) { ...; w.Unload(); });
//   ui::Click(main.DoctorPF);

#include "app/frmmain.h"

#include "support/forms_fixture.h"

#include <QTemporaryDir>

#include <memory>

namespace platform {
class Connection;
}

class NoonMainTest : public FormsTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Logs in as 1001 and starts the program: the main window loads and shows.
    frmMain &start();

    // A statement on the test's own connection to the data folder (another
    // workstation), and the first column of its first row.
    void exec(const QString &sql);
    QString scalar(const QString &sql);

    QTemporaryDir data, settings;
    std::shared_ptr<platform::Connection> db;
};
