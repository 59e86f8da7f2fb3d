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

#include "support/noon_main_fixture.h"

namespace platform {
class ListView;
}

// Clicks a list's row as the mouse does; rows count from 1.
void ClickListRow(platform::ListView *list, int row);

class CashFeesTest : public NoonMainTest {
protected:
    // Clicks (or double-clicks) a list's row as the mouse does; rows count
    // from 1.
    static void clickRow(platform::ListView *list, int row);
    static void doubleClickRow(platform::ListView *list, int row);
    // A list's row as its cells joined by "|".
    static QString rowText(platform::ListView *list, int row);
};
