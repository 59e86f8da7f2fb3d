#pragma once
// The request windows on the demo department, worked as clerk 2001 works them
// after the start-up: the X-ray section current with its set-up, the
// hospital's and department's settings loaded, the patient and code searches
// made, the program's hooks installed, the forms' report files found, and the
// server's clock on a working morning (a weekday at 10:00 that is no fixed
// holiday, so no Sunday, holiday or after-hours mark-up is added whenever
// the suite runs). Windows are opened as the program opens them, and the
// clerk's part is given as the user of the window shown modal:
//
//   class SaveTest : public RequestWindowSuite {};
//   TEST_F(SaveTest, ...) {
//       openAdmission("100025", [&](frmInPatient &w) {
//           const common::GridColumns &c = common::InPatientColumns();
//           requestingDoctor(w, "D004");
//           typeExam(w, c, 1, "XR003");
//           typeCell(w, 1, c.quantity, "2");
//           ui::Click(w.cmdSave);
//       });
//       EXPECT_EQ(scalar("SELECT Status FROM ..."), "X");
//   }

#include "common/request_grid.h"
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"

#include "support/demo_suite.h"
#include "support/dialog_script.h"

#include <QString>

#include <functional>

// What the start-up leaves for the clerk: the settings, the section
// `revenueId` current with its set-up, the patient and code searches, the
// program's hooks and the forms' report files.
void StartUpForTheClerk(const QString &revenueId);

class RequestWindowSuite : public DemoSuite {
    friend void StartUpForTheClerk(const QString &revenueId);

protected:
    enum class Clock {
        WorkingMorning, // a weekday at 10:00, no fixed holiday
        AsItIs,         // the workstation's own clock
    };
    explicit RequestWindowSuite(Clock clock = Clock::WorkingMorning);

    void SetUp() override;
    // The clock and the report printer back as they were.
    void TearDown() override;

    // Makes the section current with its set-up, as the section switch does.
    static void enterSection(const QString &revenueId);

    // --- The windows, opened as the program opens them ---------------------
    // F4: the in-patient window, the admission picked by its number typed in
    // the surname box; then `user` works the window.
    void openAdmission(const QString &admission, const std::function<void(frmInPatient &)> &user);
    // The visit picked in the main window, opened in the out-patient window.
    void openVisit(const QString &registration, const std::function<void(frmOutPatient &)> &user);
    // Either window on its stay: an admission in the in-patient window, a
    // visit in the out-patient one; `user` gets the window and its columns.
    using Clerk = std::function<void(requests::frmRequestWindow &, const common::GridColumns &)>;
    void openStay(bool inPatient, const QString &stay, const Clerk &user);

    // --- What the clerk types ----------------------------------------------
    // The admission number typed in the surname box, Enter: the admission is
    // the window's patient.
    static void pickAdmission(frmInPatient &w, const QString &admission);
    // The requesting doctor by code, Enter.
    static void requestingDoctor(requests::frmRequestWindow &w, const QString &code);
    // A cell of the grid: clicked (unless its entry box is up already), its
    // box emptied and the text typed, no Enter.
    static void typeInto(requests::frmRequestWindow &w, int row, int col, const QString &text);
    // The same, then Enter.
    static void typeCell(requests::frmRequestWindow &w, int row, int col, const QString &text);
    // Enter through the rest of the line, as the clerk confirms each cell
    // (the film button clicked: the films window is the test's to answer),
    // until the department of the next line.
    static void enterToNextLine(requests::frmRequestWindow &w, const common::GridColumns &c);
    // An exam on a new line: the department the grid offers (the current
    // section's), Enter, then the code, Enter.
    static void typeExam(requests::frmRequestWindow &w, const common::GridColumns &c, int row,
                         const QString &code);

    // --- What the department's tables say ----------------------------------
    // An amount as the grid shows it ("0.00").
    static QString money(double value);
    // The price list's rate of an exam for a rate class ("A", "B" ...).
    static double rate(const QString &section, const QString &item, const QString &rateClass);
    // The rate class of the admission's room.
    static QString roomClassOf(const QString &admission);
    // The exam a ward's request asks for.
    static QString wardItem(const QString &requestNum);

    ScriptedDialogs dialogs;

private:
    Clock clock_;
};
