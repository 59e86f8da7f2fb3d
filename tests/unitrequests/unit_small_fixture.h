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

#include "support/noon_main_fixture.h"

class UnitSmallTest : public NoonMainTest {};
