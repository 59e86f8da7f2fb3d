#pragma once
// The discharge sequence on a copy of the demo department: the real main
// window started and logged in as the administrator 1001, its discharge
// button clicked as the clerk does, the notice list and the clearance
// window answered as the user answers them. The demo department is built
// once for the suite on the clock the start-up walk-throughs run on (noon
// of today). Its discharge notices (admissions 920001 to 920005): 920001
// ready to be cleared, 920002 with laboratory work pending in X-ray, 920003
// cleared in X-ray, 920004 with an X-ray request not yet done, 920005
// without a notice time.
//
//   frmMain &main = startInXRay();
//   dialogs.OnShow<frmDischargeNotice>([&](frmDischargeNotice &w) { pick(w, "920001"); });
//   dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) { ...; ui::Click(w.cmdSave); });
//   ui::Click(main.btnDischargePatient);

#include "app/frmmain.h"
#include "cashier/frmclearpatient.h"
#include "cashier/frmdischargenotice.h"

#include "support/noon_main_fixture.h"

class DischargeTest : public NoonMainTest {
protected:
    // Logs in as 1001 and starts the program: the main window loads and
    // shows. Then X-ray is made the current section, as the user makes it
    // from the main window.
    frmMain &startInXRay();

    // The list's row of an admission (0: none).
    static int rowOf(frmDischargeNotice &w, const QString &idNum);
    // Clicks the admission's row (twice over: a double-click).
    static void clickRow(frmDischargeNotice &w, const QString &idNum, bool twice = false);
    // Clicks the admission's row and Select.
    static void pick(frmDischargeNotice &w, const QString &idNum);

    // A statement's every row on the test's own connection, as "a|b;c|d".
    QString rows(const QString &sql);
    // The X-ray clearance of an admission: "status|by|remarks", "" when none.
    QString clearance(const QString &idNum, const QString &section = QStringLiteral("XR"));
    // The audit rows of clearances, newest first: "employee|module|activity".
    QString clearanceAudits();
};
