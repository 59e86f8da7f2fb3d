// The command panels and the out-patient charge command: what a clerk and an
// administrator may press, the refusals, and the windows the commands open.
#include "startup_fixture.h"

#include "app/command_checks.h"
#include "app/frmaccess.h"
#include "app/placeholders.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/frmpatientlistopd.h"
#include "lookups/frmradiologist.h"
#include "lookups/frmrequestmaster.h"
#include "lookups/frmsearchrequest.h"
#include "masters/frmbuildtat.h"
#include "receivables/frmreceivablesearch.h"
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "setup/frmsetup.h"
#include "setup/frmuserlogs.h"
#include "setup/frmuserrights.h"
#include "unitrequests/frmnursingrequest.h"

using common::Prog;

// Each pass logs in, starts the main window and presses the same commands, first as clerk 2001 and
// then as administrator 1001. An expected refusal is queued with dialogs.Answer before the press
// that raises it, and an expected window is met by an OnShow handler that closes it. The handlers
// capture variables of the current pass, so they are registered again in the next one.
TEST_F(StartupTest, PanelRightsOfAClerkAndAnAdministrator)
{
    struct Case {
        const char *employee, *password;
        bool setup, receivable;
    };
    for (const Case &c : {Case{"2001", "clerk", false, false}, Case{"1001", "admin", true, true}}) {
        SCOPED_TRACE(c.employee);
        logInAs(QString::fromLatin1(c.employee), QString::fromLatin1(c.password));
        frmMain &main = start();
        ASSERT_TRUE(main.IsLoaded());
        // Both charge and handle films.
        for (auto *button : {main.cmdCharge.get(), main.btnInRequest.get(), main.btnAssessment.get(),
                             main.btnCancellation.get(), main.cmdLedger.get()})
            EXPECT_TRUE(button->Enabled()) << button->objectName().toStdString();
        // The menu items hold an enabled state of their own, apart from the buttons, so both sets
        // are checked.
        for (auto *menu :
             {main.mnuOutPatient.get(), main.mnuInPatient.get(), main.mnuRequestCancellation.get()})
            EXPECT_TRUE(menu->Enabled()) << menu->objectName().toStdString();

        // The set-up windows and the receivable entry test the user themselves.
        QStringList editors;
        // Registered for the clerk too: a window that opened in spite of the missing right would
        // put its name in the list and fail the comparison below.
        dialogs.OnShow<frmUserRights>([&](frmUserRights &w) {
            editors << w.Name();
            ui::Click(w.cmdClose);
        });
        dialogs.OnShow<frmVerifyRights>([&](frmVerifyRights &w) {
            editors << w.Name();
            ui::Click(w.Command2);
        });
        // The clerk is refused at each press, so one answer is queued per button, two in all. The
        // order of the buttons gives the order of names expected in the list.
        for (auto *button : {main.cmdVerifyRights.get(), main.cmdUserRights.get()}) {
            if (!c.setup) dialogs.Answer(QStringLiteral("Access Denied!"));
            button->Click();
        }
        EXPECT_EQ(editors, c.setup ? QStringList({"frmVerifyRights", "frmUserRights"}) : QStringList());
        bool logsShown = false;
        dialogs.OnShow<frmUserLogs>([&](frmUserLogs &w) {
            logsShown = true;
            ui::Click(w.cmdClose);
        });
        if (!c.setup) dialogs.Answer(QStringLiteral("Access Denied!"));
        main.cmdUserlogs->Click();
        EXPECT_EQ(logsShown, c.setup);
        bool searchShown = false;
        dialogs.OnShow<frmReceivableSearch>([&](frmReceivableSearch &s) {
            searchShown = true;
            ui::Click(s.cmdClose);
        });
        // This refusal has its own wording and its own column in the table, because the receivable
        // right is tested separately from the set-up right.
        if (!c.receivable) dialogs.Answer(QStringLiteral("Unauthorized Access."));
        main.cmdReceivableEntry->Click();
        EXPECT_EQ(searchShown, c.receivable);
        // "Radiology Setup" opens the set-up window for who may change settings.
        bool setupShown = false;
        // Only one outcome is prepared for each user: the window for the administrator, the
        // refusal for the clerk.
        if (c.setup)
            dialogs.OnShow<frmSetup>([&](frmSetup &w) {
                setupShown = true;
                ui::Click(w.Command2);
            });
        else
            dialogs.Answer(QStringLiteral("System Settings Access Denied!"));
        ui::Click(main.mnuSetup);
        EXPECT_EQ(setupShown, c.setup);
        // Each queued answer must have been used. The clerk's pass queues five: two for the rights
        // buttons and one each for the logs, the receivable entry and the set-up. The
        // administrator's pass queues none.
        EXPECT_EQ(dialogs.Pending(), 0u);
        // The set-up menu was pressed last, so in the clerk's pass the last message is its
        // refusal.
        if (!c.setup) {
            const auto &last = dialogs.Messages().back();
            EXPECT_EQ(last.title, common::ProgramTitle);
            EXPECT_EQ(last.icon, platform::MsgIcon::Critical);
        }
        // The window is unloaded before the next pass logs in as another user and calls start()
        // again.
        main.Unload();
    }
}

// Even the administrator is stopped when the password window is closed unanswered. The counter
// shows that the command asks once and does not ask again after the refusal.
TEST_F(StartupTest, TurnaroundTimeNeedsThePasswordAndRightA)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    int asked = 0;
    dialogs.OnShow<frmAccess>([&](frmAccess &w) {
        ++asked;
        w.Unload(); // closed without the password
    });
    // Queued before the click, because the password window and the refusal both come up before the
    // click returns.
    dialogs.Answer(QStringLiteral("Access Denied!"));
    ui::Click(main.mnuTat);
    EXPECT_EQ(asked, 1);
    // Title and icon differ from the set-up refusal in the panel rights test, which carries the
    // program's title and the Critical icon.
    EXPECT_EQ(dialogs.Messages().back().title, QStringLiteral("Message"));
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Exclamation);
}

// The counterpart of the refusal: the password typed and confirmed with Enter lets the same menu
// item go on to its window.
TEST_F(StartupTest, TurnaroundTimeOpensItsWindowForTheAdministrator)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    dialogs.OnShow<frmAccess>([](frmAccess &w) {
        ui::Type(w.txtPassword, "opd2026");
        ui::Press(w.txtPassword, platform::vbKeyReturn);
    });
    // Checks inside a handler run only if the window opens, so the flag is needed to notice a
    // window that never came.
    bool shown = false;
    dialogs.OnShow<frmBuildTAT>([&](frmBuildTAT &w) {
        shown = true;
        EXPECT_EQ(w.lblBanner->Caption(), "Build File - Radiology Turn Around Time");
        w.Unload();
    });
    ui::Click(main.mnuTat);
    EXPECT_TRUE(shown);
}

// The empty message list matters as much as the flag: the administrator gets the window without a
// refusal or a question on the way.
TEST_F(StartupTest, DoctorTaggingOpensTheRadiologistWindow)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    bool shown = false;
    dialogs.OnShow<frmRadiologist>([&](frmRadiologist &w) {
        shown = true;
        w.Unload();
    });
    main.btnDefault->Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(StartupTest, CancellationPickClosedRunsNothing)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    // Blanked on purpose, so that a repair made too early leaves a trace: the count at the end
    // would then be 0 instead of 1.
    exec(QStringLiteral("UPDATE Build_File..tbcorevenuecode SET DepartmentCode = '' WHERE RevenueID = '%1'")
             .arg(Prog.CurrentRevenueID));
    int lists = 0;
    dialogs.OnShow<frmSearchRequest>([&](frmSearchRequest &w) {
        ++lists;
        EXPECT_EQ(w.FormTitle, QStringLiteral("Request Cancellation"));
        w.Unload();
    });
    ui::Click(main.mnuRequestCancellation); // the menu runs the button's entry
    main.btnCancellation->Click();
    // One list from the menu item and one from the button. Closing the first must not keep the
    // second from opening.
    EXPECT_EQ(lists, 2);
    EXPECT_TRUE(dialogs.Messages().empty());
    // The department code is mended only once a request is in hand.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbcorevenuecode WHERE RevenueID = '%1' "
                                   "AND DepartmentCode = ''")
                        .arg(Prog.CurrentRevenueID)),
              1);
}

// The result of RepairDepartmentCode tells whether it filled in a code: true for the blank one,
// false when there is nothing to mend.
TEST_F(StartupTest, BlankDepartmentCodeTakesTheRevenueCodeOnce)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    const QString rev = Prog.CurrentRevenueID;
    // Two spaces rather than an empty string, so that a code made only of spaces has to count as
    // blank too.
    exec(QStringLiteral("UPDATE Build_File..tbcorevenuecode SET DepartmentCode = '  ' WHERE RevenueID = '%1'")
             .arg(rev));
    EXPECT_TRUE(app::RepairDepartmentCode(*db, rev));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Build_File..tbcorevenuecode WHERE RevenueID = '%1' "
                                   "AND DepartmentCode = RevenueID")
                        .arg(rev)),
              1);
    // The first call stored the revenue code, so the same call now finds a filled code and reports
    // no change.
    EXPECT_FALSE(app::RepairDepartmentCode(*db, rev));
    EXPECT_FALSE(app::RepairDepartmentCode(*db, QStringLiteral("O'NO"))); // no row, quoted safely
}

// The F5 key and the button must each lead to the visit list. Closing the list ends the command
// with no message and no request window.
TEST_F(StartupTest, OutPatientChargeOpensTheVisitListAndClosingItSaysNothing)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    int lists = 0;
    dialogs.OnShow<frmPatientListOPD>([&](frmPatientListOPD &w) {
        ++lists;
        EXPECT_EQ(w.ListCaption, QStringLiteral("Registered Outpatients"));
        w.Unload();
    });
    // The key goes to a button other than the charge command, so it has to work wherever the focus
    // is in the main window.
    ui::Press(main.cmdExit, platform::vbKeyF5); // the menu's key, with the request panel hidden
    main.cmdCharge->Click();
    EXPECT_EQ(lists, 2);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_FALSE(main.pctRequest->Visible());
}

// Each press records its caller in FilmAdjustOrWaste even though no request is picked: 1 after
// btnAdjust, 2 after btnWaste. For btnBorrow only the third request list is checked.
TEST_F(StartupTest, FilmButtonsRememberWhichCalledAndAnEmptyPickEndsSilently)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    int picks = 0; // each button asks for a request first; the clerk picks none
    dialogs.OnShow<frmRequestMaster>([&](frmRequestMaster &w) {
        ++picks;
        ui::Click(w.cmdClose);
    });
    main.btnAdjust->Click();
    EXPECT_EQ(main.FilmAdjustOrWaste, 1);
    main.btnWaste->Click();
    EXPECT_EQ(main.FilmAdjustOrWaste, 2);
    main.btnBorrow->Click();
    EXPECT_EQ(picks, 3);
    EXPECT_TRUE(dialogs.Messages().empty());
}

// The rule gets its dates, numbers and setting as arguments, so this test needs neither the
// start-up fixture nor a database.
TEST(OutpatientCharge, RefusalsFollowTheBillingDateAndThePersonalAccountSetting)
{
    using app::ChargeRefusal;
    // One row per case; the name is printed when the row fails, since the loop reports the same
    // source line for all of them.
    struct Case {
        const char *name, *billing, *hosp, *account;
        bool setting27;
        ChargeRefusal expected;
    };
    const QString today = QStringLiteral("03/14/2026");
    for (const Case &c : {
             // A bill closes the visit only on its own day: with today as 03/14/2026, a billing
             // date of 03/14 refuses and 03/13 does not. An account number equal to the hospital
             // number, H1 and H1, marks a personal account, refused only while the setting is on.
             // The last row meets both conditions and must give ClosedBill, which fixes the order
             // of the tests.
             Case{"billed today", "03/14/2026", "H1", "A1", false, ChargeRefusal::ClosedBill},
             Case{"billed yesterday", "03/13/2026", "H1", "A1", false, ChargeRefusal::None},
             Case{"not billed", "", "H1", "A1", true, ChargeRefusal::None},
             Case{"personal account, setting on", "", "H1", "H1", true, ChargeRefusal::PersonalAccount},
             Case{"personal account, setting off", "", "H1", "H1", false, ChargeRefusal::None},
             Case{"closed bill first", "03/14/2026", "H1", "H1", true, ChargeRefusal::ClosedBill},
         }) {
        EXPECT_EQ(app::OutpatientChargeRefusal(QString::fromLatin1(c.billing), today,
                                               QString::fromLatin1(c.hosp), QString::fromLatin1(c.account),
                                               c.setting27),
                  c.expected)
            << c.name;
    }
}

// A visit of the demo's first patient, picked by its number from the
// out-patient list.
TEST_F(StartupTest, OutPatientChargeRefusesAVisitBilledToday)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    // The hospital number is taken from an existing patient, so the visit has a master record
    // behind it. The billing date is not given, which leaves the visit open for the first press.
    exec(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, RegDate, OPDStatus) "
        "SELECT TOP 1 'OPTEST1', HospNum, 'ACC9', GETDATE(), 'A' FROM PATIENT_DATA..tbMaster"));

    pickVisit(QStringLiteral("OPTEST1")); // registered today, still open: the request window opens for it
    dialogs.OnShow<frmOutPatient>([](frmOutPatient &w) {
        EXPECT_EQ(w.txtOPDNo->Text(), QStringLiteral("OPTEST1"));
        EXPECT_EQ(w.txtRoomNo->Text(), QStringLiteral("OPD"));
        w.Unload();
    });
    main.cmdCharge->Click();

    // GETDATE() brings the time of day with it, so the refusal below also shows that the day alone
    // decides.
    exec(QStringLiteral(
        "UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = GETDATE() WHERE IDNum = 'OPTEST1'"));
    // Every press of the command goes through the visit list again, so the pick is arranged a
    // second time.
    pickVisit(QStringLiteral("OPTEST1"));
    dialogs.Answer(
        QStringLiteral("Cannot post charges because the patient's account has already been closed. \n"
                       "Please contact BILLING DEPARTMENT for further instructions."));
    main.cmdCharge->Click();
    EXPECT_EQ(dialogs.Messages().back().title, QStringLiteral("Closed Bill"));
    // The handler for the request window is still registered, so the used-up answer is what proves
    // that the refusal came.
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(StartupTest, HoveringTheMainButtonsSwitchesThePanels)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    // Calls the mouse handler directly with a button's index: 0 is Results, 1 Request, 2
    // Maintenance and 3 Reports.
    auto hover = [&](int index) { main.cmdMain.MouseMove(index, 0, 0, 0, 0); };
    main.pctRequest->SetVisible(true); // the remembered index starts as Results
    // The index equals the remembered one, so nothing changes and the panel shown by hand stays.
    // Without that comparison the move would count as a switch.
    hover(0);
    EXPECT_TRUE(main.pctRequest->Visible());
    hover(1);
    EXPECT_TRUE(main.pctRequest->Visible());
    EXPECT_FALSE(main.pctMaintenance->Visible());
    // A switch has two halves: the old panel goes and the new one comes, so the two are not
    // visible together.
    hover(2);
    EXPECT_FALSE(main.pctRequest->Visible());
    EXPECT_TRUE(main.pctMaintenance->Visible());
    hover(3); // Reports closes the panel without opening anything
    EXPECT_FALSE(main.pctRequest->Visible());
    EXPECT_FALSE(main.pctMaintenance->Visible());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(StartupTest, HolidayMarkUpIsSwitchedOffOnlyOnYes)
{
    // Inserted before start(), since the mark-up is expected to be on as soon as the main window
    // is loaded. The date comes from the server, so the holiday falls on the day of the run.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbcoHolidays (HolidayName, HolidayDate, Status) "
                        "VALUES ('Founders Day', CONVERT(date, GETDATE()), '1')"));
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_TRUE(main.HolidayMarkUpEnabled);
    const QString question = QStringLiteral("Do you want to disable Holiday Mark-up?");
    // No is tried first because it must leave everything as it was, and the same window can then
    // serve for Yes.
    dialogs.Answer(question, platform::vbNo);
    ui::DoubleClick(main.lblHoliday);
    EXPECT_TRUE(main.HolidayMarkUpEnabled);
    EXPECT_TRUE(main.lblHoliday->Visible());
    EXPECT_TRUE(main.tmrHolidayNotice->Enabled());
    dialogs.Answer(question, platform::vbYes);
    ui::DoubleClick(main.lblHoliday);
    // The flag, the label and the timer go off together; a timer left running would work for a
    // notice that is no longer shown.
    EXPECT_FALSE(main.HolidayMarkUpEnabled);
    EXPECT_FALSE(main.lblHoliday->Visible());
    EXPECT_FALSE(main.tmrHolidayNotice->Enabled());
}

TEST_F(StartupTest, ReceivableEntryTakesEitherLetterRight)
{
    // The IT staff member holds "S" but not "A" (and works in no section).
    logInAs(QStringLiteral("9001"), QStringLiteral("itstaff"));
    // This message comes up during start(), because the user belongs to no section, so its answer
    // must be waiting before the main window is made.
    dialogs.Answer(QStringLiteral("Default department activated."));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    bool searchShown = false;
    dialogs.OnShow<frmReceivableSearch>([&](frmReceivableSearch &s) {
        searchShown = true;
        ui::Click(s.cmdClose);
    });
    main.cmdReceivableEntry->Click();
    EXPECT_TRUE(searchShown);
    // Shows that the start-up message did appear and used its answer; none is queued for a
    // refusal, since "S" alone is enough.
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The clerk's two request commands open the request windows: the in-patient
// one plain, the out-patient one for the visit picked.
TEST_F(StartupTest, TheInPatientRequestCommandOpensThePlainRequestWindow)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    int shown = 0;
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        ++shown;
        // An empty surname and no nursing request mean that the window was opened plain, with
        // nothing carried over from a patient or a ward request.
        EXPECT_EQ(w.txtSname->Text(), QString());
        EXPECT_FALSE(w.Opening.NursingRequest);
        ui::Press(w.txtSname, platform::vbKeyEscape); // no patient yet: closes without asking
    });
    main.btnInRequest->Click();
    ui::Click(main.mnuInPatient);
    // One handler serves both routes, so the count of two covers the button and the menu item.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(dialogs.Messages().empty());
}

// "Pending Requests" and its menu item show the ward-request list with the
// hourglass on the main window while it is open.
TEST_F(StartupTest, ThePendingRequestsCommandAndMenuShowTheWardRequestList)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    // Enabled by hand, so that the click does not depend on the state start-up gave the menu item.
    main.mnuPendingRequest->SetEnabled(true);
    int shown = 0;
    dialogs.OnShow<frmNursingRequest>([&](frmNursingRequest &list) {
        ++shown;
        // The first showing is the button's. The pointer has to be read here, while the list is
        // open, because it is back to the default once the command returns.
        if (shown == 1) {
            EXPECT_EQ(main.MousePointer(), platform::vbHourglass);
        }
        ui::Click(list.cmdClose);
    });
    main.cmdPendingReq->Click();
    EXPECT_EQ(main.MousePointer(), platform::vbDefault);
    ui::Click(main.mnuPendingRequest);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(dialogs.Messages().empty());
}
