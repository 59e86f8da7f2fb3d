#pragma once
// The package and prepaid list, the change of a slip's doctor, the ER
// charges of admitted patients and the new charge-slip number, on a copy of
// the demo department: the real main window started and logged in as the
// administrator 1001 (X-ray current), its commands clicked as the clerk
// does. The demo department is built once for the suite on the clock the
// start-up walk-throughs run on (noon of today).
//
//   frmMain &main = start();
//   dialogs.OnShow<frmAdmittedER>([&](frmAdmittedER &w) { ...; w.Unload(); });
//   ui::Click(main.Command1);

#include "app/frmmain.h"

#include "support/forms_fixture.h"

#include <QTemporaryDir>

#include <memory>

namespace platform {
class Connection;
}

class UnitSmallTest : public FormsTest {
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
