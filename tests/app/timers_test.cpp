// The main window's polls on the demo department: pending requests and the
// result-entry switch-off, a disconnected user, and the idle lock.
#include "startup_fixture.h"

#include "app/timer_logic.h"
#include "common/state.h"
#include "components/program.h"
#include "server/dialect/dialect.h"

using common::Prog;

namespace {
// Stands for the result-entry window: only its name matters to the poll.
class frmResultEntry : public platform::Form {
    RAD_FORM(frmResultEntry)
};
} // namespace

// Tests mostly call the timer handlers directly instead of waiting for real intervals. Time comes
// from two replaceable sources, the idle sample and the server clock, so a test can move minutes
// ahead with one assignment.
class TimersTest : public StartupTest {
protected:
    // The log-in details are set before start() because start-up uses them. The check that the
    // form is loaded does not stop the test, so a failed log-in shows up as a failure here and
    // possibly more further down.
    frmMain &startAsClerk()
    {
        logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
        frmMain &main = start();
        EXPECT_TRUE(main.IsLoaded());
        return main;
    }
    // Empties the whole table before adding rows, so the count is exactly the argument and
    // repeated calls don't add up. Rows carry the current revenue ID, so call this after
    // startAsClerk(). setPending(2) leaves R0 and R1.
    void setPending(int rows)
    {
        exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile"));
        for (int i = 0; i < rows; ++i)
            exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, Revenueid, "
                                "RecordStatus) VALUES ('R%1', %2, '')")
                     .arg(i)
                     .arg(platform::SqlLiteral(Prog.CurrentRevenueID)));
    }
    void TearDown() override
    {
        // Tests install lambdas that hold references to their own locals, and those locals are
        // gone by the time TearDown runs. Both sources are therefore cleared before the base class
        // shuts down, and the next test starts without them.
        app::SetIdleSource({});
        server::dialect::setClock({});
        StartupTest::TearDown();
    }
};

TEST_F(TimersTest, PendingPollFollowsTheCountAndRestsWhileResultsAreEntered)
{
    frmMain &main = startAsClerk();
    setPending(0);
    main.tmrTimer_Timer();
    EXPECT_FALSE(main.cmdPendingReq->Visible());
    // A failed poll also leaves the button hidden, so the empty error text is what shows that the
    // zero was really read.
    EXPECT_TRUE(Prog.PollingErrorText.isEmpty()) << Prog.PollingErrorText.toStdString();

    setPending(2);
    // The direct call below works whether or not the timer is enabled. Enabling it gives the later
    // check for a switched-off timer a known starting point.
    main.tmrTimer->SetEnabled(true);
    main.tmrTimer_Timer();
    EXPECT_TRUE(main.cmdPendingReq->Visible());
    EXPECT_TRUE(main.tmrLight->Enabled());
    EXPECT_TRUE(main.mnuPendingRequest->Enabled());

    // While results are entered the tick switches the poll off and reads nothing.
    frmResultEntry::Default().Load();
    // The count drops to zero while the button is showing. Had the next tick read the table, the
    // button would disappear, so its staying visible proves that nothing was read.
    setPending(0);
    main.tmrTimer_Timer();
    EXPECT_FALSE(main.tmrTimer->Enabled());
    EXPECT_TRUE(main.cmdPendingReq->Visible());

    // The window closes and switches the poll on: the next tick reads again.
    frmResultEntry::Default().Unload();
    main.tmrTimer->SetEnabled(true);
    main.tmrTimer_Timer();
    EXPECT_TRUE(main.tmrTimer->Enabled());
    EXPECT_FALSE(main.cmdPendingReq->Visible());
    // Not pending leaves the light as it was.
    EXPECT_TRUE(main.tmrLight->Enabled());
}

TEST_F(TimersTest, DisconnectedUserIsAFailedPollThatShowsNothing)
{
    frmMain &main = startAsClerk();
    setPending(1);
    // One request is pending, so a successful poll would show the button. Hiding it first makes
    // any change visible.
    main.cmdPendingReq->SetVisible(false);
    components::Program.CurrentUser->Connected = false;
    main.tmrTimer_Timer();
    main.tmrNotice_Timer(); // nobody to ask: nothing happens
    main.tmrAppointment_Timer();
    // Restored before the checks, because the second poll below needs a connected user to succeed.
    components::Program.CurrentUser->Connected = true;
    EXPECT_EQ(Prog.PollingErrorText, QStringLiteral("error loading  OPD requests. "));
    EXPECT_FALSE(main.cmdPendingReq->Visible());
    // The next tick tries again and clears the failure.
    main.tmrTimer_Timer();
    EXPECT_TRUE(Prog.PollingErrorText.isEmpty());
    EXPECT_TRUE(main.cmdPendingReq->Visible());
}

TEST_F(TimersTest, IdleLockLogsOffOnceTheLimitIsReached)
{
    frmMain &main = startAsClerk();
    ASSERT_TRUE(main.IsLoaded());
    Prog.RisIdleTimeLock = QStringLiteral("5");
    std::uint32_t idleMs = 299'000;
    // The idle time is the first value minus the second: 349,000 - 50,000 = 299,000 ms, shown as
    // 299. Because idleMs is captured by reference, assigning to it later changes what the next
    // tick sees.
    app::SetIdleSource([&idleMs] { return app::IdleSample{50'000 + idleMs, 50'000}; });

    const auto *before = components::Program.CurrentUser.get();
    main.tmrIdle_Timer();
    EXPECT_EQ(main.lblCaption->Caption(), QStringLiteral("299"));
    EXPECT_EQ(components::Program.CurrentUser.get(), before);

    // A late tick past the limit still locks: a new log-in, a new user.
    idleMs = 301'000;
    // The lock asks for a new log-in inside the tick itself, so the answer has to be ready before
    // the handler is called.
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    main.tmrIdle_Timer();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_NE(components::Program.CurrentUser.get(), before);
    EXPECT_TRUE(components::Program.CurrentUser->Connected);
    EXPECT_TRUE(main.tmrIdle->Enabled());

    // Switched off: the label keeps what it showed and nothing locks.
    Prog.RisIdleTimeLock = QStringLiteral("0");
    idleMs = 900'000;
    const auto *after = components::Program.CurrentUser.get();
    main.tmrIdle_Timer();
    EXPECT_EQ(main.lblCaption->Caption(), QStringLiteral("301"));
    EXPECT_EQ(components::Program.CurrentUser.get(), after);
}

TEST_F(TimersTest, AppointmentPollShowsTheButtonOnlyWithAppointmentsToday)
{
    frmMain &main = startAsClerk();
    exec(QStringLiteral("DELETE FROM RADIOLOGY..tbUltraAppointment"));
    main.tmrAppointment_Timer();
    EXPECT_FALSE(main.cmdAppoint->Visible());
    EXPECT_FALSE(main.TimerLightAppt->Enabled());
    EXPECT_TRUE(main.tmrAppointment->Enabled());

    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbUltraAppointment (PatientName, RevenueID, Status, "
                        "AppointmentDate) VALUES ('DOE, JANE', %1, '', GETDATE())")
             .arg(platform::SqlLiteral(Prog.CurrentRevenueID)));
    main.tmrAppointment_Timer();
    EXPECT_TRUE(main.cmdAppoint->Visible());
    EXPECT_TRUE(main.TimerLightAppt->Enabled());
    // Its light now blinks from the resting colour.
    main.TimerLightAppt_Timer();
    EXPECT_EQ(main.cmdAppoint->BackColor(), 0x0080FF);
}

TEST_F(TimersTest, EachTimerTickReachesItsHandler)
{
    frmMain &main = startAsClerk();
    // fire() goes through the timer's own connection, so this test also covers the wiring that
    // direct handler calls bypass. The resting colour goes to 0xE0E0E0 first, then to white.
    main.cmdPendingReq->SetBackColor(0xEEEEEE);
    main.tmrLight->fire();
    EXPECT_EQ(main.cmdPendingReq->BackColor(), 0xE0E0E0);
    main.tmrLight->fire();
    EXPECT_EQ(main.cmdPendingReq->BackColor(), 0xFFFFFF);

    main.tmrLightRequest->fire();
    EXPECT_EQ(main.lblRequest->BackColor(), 0xFFFFFF);
    EXPECT_EQ(main.LightRequestStep, 1);

    // The fade starts at step 0: the first tick gives 0x404040, the second 0x808080, leaving the
    // step at 2.
    main.tmrHolidayNotice->fire();
    main.tmrHolidayNotice->fire();
    EXPECT_EQ(main.lblHoliday->BackColor(), 0x808080);
    EXPECT_EQ(main.HolidayNoticeStep, 2);

    Prog.RisIdleTimeLock = QStringLiteral("5");
    // 12,000 - 5,000 = 7,000 ms, so the caption reads 7, far below the 300 seconds of a
    // five-minute limit.
    app::SetIdleSource([] { return app::IdleSample{12'000, 5'000}; });
    main.tmrIdle->fire();
    EXPECT_EQ(main.lblCaption->Caption(), QStringLiteral("7"));
}

TEST_F(TimersTest, HolidayIsReadAgainOnlyInTheServersMinuteOfNoon)
{
    const QDate today = QDate::currentDate();
    QDateTime serverNow(today, QTime(11, 59, 40));
    // Installed before start-up so that the form never sees the real time; a run at noon would
    // otherwise behave differently. Later assignments to serverNow move this clock.
    server::dialect::setClock([&serverNow] { return serverNow; });
    frmMain &main = startAsClerk();
    ASSERT_FALSE(main.HolidayMarkUpEnabled);
    // Added after start-up, so only a later tick can find the holiday.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbcoHolidays (HolidayName, HolidayDate, Status) "
                        "VALUES ('Founders Day', CONVERT(date, GETDATE()), '1')"));

    main.tmrTimer_Timer();
    EXPECT_FALSE(main.HolidayMarkUpEnabled);
    // Both times outside the minute, 11:59:40 and 12:01:05, are tried before 12:00:30, because
    // once the flag is set a wrong read could no longer be seen.
    serverNow = QDateTime(today, QTime(12, 1, 5));
    main.tmrTimer_Timer();
    EXPECT_FALSE(main.HolidayMarkUpEnabled);

    serverNow = QDateTime(today, QTime(12, 0, 30));
    main.tmrTimer_Timer();
    EXPECT_TRUE(main.HolidayMarkUpEnabled);
    EXPECT_TRUE(main.lblHoliday->Visible());
    EXPECT_EQ(main.lblHoliday->Caption(), QStringLiteral("Today is Founders Day."));
    EXPECT_TRUE(main.tmrHolidayNotice->Enabled());
}

TEST_F(TimersTest, PackageButtonFollowsTheUnprintedPackageRequestsWhenTheSiteUsesThem)
{
    frmMain &main = startAsClerk();
    exec(QStringLiteral("DELETE FROM STATION..tbNurseLogbook"));
    main.cmdPackage->SetVisible(false);
    common::Prog.RisSetting32 = true;
    main.tmrTimer_Timer();
    EXPECT_FALSE(main.cmdPackage->Visible());

    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutpatient (IdNum) VALUES ('T7001')"));
    exec(QStringLiteral("INSERT INTO STATION..tbNurseLogbook (ReferenceNum, Idnum, Revenueid, Packageid) "
                        "VALUES ('P1', 'T7001', %1, 'PK1')")
             .arg(platform::SqlLiteral(Prog.CurrentRevenueID)));
    // With the row present but the setting off, the button must stay hidden. This comes before the
    // enabled case, which leaves the button visible.
    common::Prog.RisSetting32 = false;
    main.tmrTimer_Timer();
    EXPECT_FALSE(main.cmdPackage->Visible());
    common::Prog.RisSetting32 = true;
    main.tmrTimer_Timer();
    EXPECT_TRUE(main.cmdPackage->Visible());
    EXPECT_TRUE(Prog.PollingErrorText.isEmpty()) << Prog.PollingErrorText.toStdString();
}
