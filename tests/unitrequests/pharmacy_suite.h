#pragma once
// The pharmacy and supply request windows on the demo department, as clerk
// 2001 works them after the start-up (the X-ray section current, the patient,
// code and drug searches made): the window opened from the main window's
// command, the patient picked, items typed into the grid's entry box, and
// the nursing log book read back.
//
//   class SomeTest : public PharmacySuite {};
//   TEST_F(SomeTest, ...) {
//       openPharmacy([&](frmPHEntry &w) {
//           pickConfined(w, "100020");
//           enter(w, "200101");               // the code, Enter
//           ui::Click(w.cmdMedOption(0));      // Save
//       });
//       EXPECT_EQ(logBook("100020"), "...");
//   }

#include "unitrequests/frmmedentry.h"

#include "support/request_window_suite.h"

#include <QString>

#include <functional>

class PharmacySuite : public RequestWindowSuite {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window's commands, the window's user given.
    void openPharmacy(const std::function<void(frmPHEntry &)> &user);
    void openSupply(const std::function<void(frmCSEntry &)> &user);

    // "&Confined Patients" (as the window opens) and the admission number
    // typed in the name box, Enter.
    static void pickConfined(unitrequests::frmMedEntry &w, const QString &admission);
    // "&OPD Patients", Enter in the name box; the registration is picked from
    // the registered out-patients list when it opens (the pharmacy window's
    // look-up), typed when it does not (the supply window's).
    void pickVisit(unitrequests::frmMedEntry &w, const QString &registration);
    // The entry box emptied, the text typed, Enter.
    static void enter(unitrequests::frmMedEntry &w, const QString &text);
    // Whether the entry box stands, visible, over this cell.
    static bool editing(unitrequests::frmMedEntry &w, int row, int col);
    // A grid row's cells from Code to Unit price, "|" between them.
    static QString line(unitrequests::frmMedEntry &w, int row);
    // The numbers of column # from row 1 on, "," between them.
    static QString numbers(unitrequests::frmMedEntry &w);

    // An in-patient's medicine (20101, BID, the quantity proposed) with
    // `pasted` pasted into its Remarks cell, Enter, saved: what the cell's
    // entry box held, and the remarks the log book stored.
    struct Remarks {
        QString held, stored;
    };
    Remarks pasteRemarks(const QString &admission, const QString &pasted);

    // The log book's lines of a patient, oldest first, one a line: item,
    // patient type, request type, quantity, amount, dosage, doctor,
    // employee, remarks, name, section, generic flag.
    static QString logBook(const QString &idNum);
    static int logBookCount();
};
