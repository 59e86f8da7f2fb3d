#pragma once
// The charge-slip look-up, the professional fees and the cash back-log on a
// copy of the demo department: the real main window started and logged in
// as the administrator 1001 (CT current), its commands clicked as the
// cashier does. The demo department is built once for the suite on the
// clock the start-up walk-throughs run on (noon of today).
//
//   frmMain &main = start();
//   dialogs.OnShow<frmDoctorPF>([&](frmDoctorPF &w) { ...; w.Unload(); });
//   ui::Click(main.DoctorPF);

#include "app/frmmain.h"

#include "support/forms_fixture.h"

#include <QTemporaryDir>

#include <memory>

namespace platform {
class Connection;
class ListView;
} // namespace platform

class CashFeesTest : public FormsTest {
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

    // Clicks (or double-clicks) a list's row as the mouse does; rows count
    // from 1.
    static void clickRow(platform::ListView *list, int row);
    static void doubleClickRow(platform::ListView *list, int row);
    // A list's row as its cells joined by "|".
    static QString rowText(platform::ListView *list, int row);

    QTemporaryDir data, settings;
    std::shared_ptr<platform::Connection> db;
};
