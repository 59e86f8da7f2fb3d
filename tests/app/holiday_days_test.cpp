// A holiday's mark-up ends with its day. A workstation logged in on New
// Year's Day marks its requests up as the holiday's; left running, its poll
// reads the holiday again on the first tick of the next day and takes the
// mark-up back (the flag, the label and its blink), so that an out-patient's
// X-ray of 2 January costs its rate (480.00), not the holiday's (624.00,
// the rate and 30%), from the first minute of the day, not only after the
// next noon's check. The real main window on either server, its poll
// ticking on the server's clock (fixed by the test, read in the
// department's zone), then requests priced in the out-patient window the
// main window opens.
#include "startup_fixture.h"

#include "common/request_grid.h"
#include "common/state.h"
#include "components/currentuser.h"
#include "platform/forms/keys.h"
#include "requests/frmoutpatient.h"
#include "server/dialect/dialect.h"
#include "support/demo_on_server.h"

namespace {

class HolidayDays : public StartupTest, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (HasFatalFailure()) return;
        if (GetParam() == Server::Department) useDepartmentServer();
        // The calendar: New Year's Day only, whatever the demo holds.
        exec(QStringLiteral("DELETE FROM BUILD_FILE..tbcoHolidays"));
        exec(
            QStringLiteral("INSERT INTO BUILD_FILE..tbcoHolidays (HolidayName, HolidayDate, isFixed, Status) "
                           "VALUES ('New Year''s Day', '2027-01-01', '1', '1')"));
        server::dialect::setClock([this] { return serverNow_; });
    }
    void TearDown() override
    {
        server::dialect::setClock({});
        StartupTest::TearDown();
    }
    // The main window's poll at `moment` of the server's clock.
    void tickAt(frmMain &main, const QDateTime &moment)
    {
        serverNow_ = moment;
        main.tmrTimer->fire();
    }
    // The main window's poll at noon of the day: the tick that reads the
    // holiday again.
    void noonOf(frmMain &main, const QDate &day) { tickAt(main, QDateTime(day, QTime(12, 0, 20))); }

    // An out-patient registered on the server's day.
    void registerVisit(const QString &visit)
    {
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate, OPDStatus, "
                            "DoctorID1) SELECT TOP 1 '%1', HospNum, GETDATE(), 'A', 'D004' FROM "
                            "PATIENT_DATA..tbMaster ORDER BY HospNum")
                 .arg(visit));
    }

    struct Priced {
        QString amount;
        int holidayBox = -1;
    };
    // The clerk's out-patient charge from the main window: the visit picked,
    // the requesting doctor, an X-ray XR003 on the first line; its amount
    // and the holiday box as the window shows them, then the window closed
    // without saving.
    Priced priceXR003(frmMain &main, const QString &visit)
    {
        pickVisit(visit);
        Priced priced;
        dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
            const common::GridColumns &c = common::OutPatientColumns();
            ASSERT_EQ(w.txtOPDNo->Text(), visit);
            w.txtDoctorID->SetText(QString());
            ui::Type(w.txtDoctorID, QStringLiteral("D004"));
            ui::Press(w.txtDoctorID, platform::vbKeyReturn);
            // The X-ray section's exam, on the first line.
            ui::ClickCell(w.grdTable, 1, c.department);
            ASSERT_TRUE(w.txtEntry->isVisible());
            w.txtEntry->SetText(QString());
            ui::Type(w.txtEntry, QStringLiteral("XR"));
            ui::Press(w.txtEntry, platform::vbKeyReturn);
            ASSERT_EQ(w.grdTable->Col(), c.code) << "the department was refused";
            if (!w.txtEntry->isVisible()) ui::ClickCell(w.grdTable, 1, c.code);
            w.txtEntry->SetText(QString());
            ui::Type(w.txtEntry, QStringLiteral("XR003"));
            ui::Press(w.txtEntry, platform::vbKeyReturn);
            priced.amount = w.grdTable->TextMatrix(1, c.amount);
            priced.holidayBox = w.chkHoliday->Value();
            w.Unload();
        });
        main.cmdCharge->Click();
        return priced;
    }

    QDateTime serverNow_{QDate(2027, 1, 1), QTime(8, 30)};
};

TEST_P(HolidayDays, TheMarkUpEndsWithTheHoliday)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_TRUE(main.HolidayMarkUpEnabled);
    EXPECT_TRUE(main.lblHoliday->Visible());
    EXPECT_EQ(main.lblHoliday->Caption(), QStringLiteral("Today is New Year's Day."));
    EXPECT_TRUE(main.tmrHolidayNotice->Enabled());

    // Noon of the holiday keeps it; noon of the next day and of Monday do not.
    noonOf(main, QDate(2027, 1, 1));
    EXPECT_TRUE(main.HolidayMarkUpEnabled);
    noonOf(main, QDate(2027, 1, 2));
    EXPECT_FALSE(main.HolidayMarkUpEnabled);
    EXPECT_FALSE(main.lblHoliday->Visible());
    EXPECT_FALSE(main.tmrHolidayNotice->Enabled());
    noonOf(main, QDate(2027, 1, 4));
    EXPECT_FALSE(main.HolidayMarkUpEnabled);
    EXPECT_FALSE(main.lblHoliday->Visible());
    EXPECT_TRUE(common::Prog.PollingErrorText.isEmpty()) << common::Prog.PollingErrorText.toStdString();

    // Monday's out-patient, registered that morning: X-ray XR003 at its rate.
    serverNow_ = QDateTime(QDate(2027, 1, 4), QTime(12, 5));
    registerVisit(QStringLiteral("OPJAN04"));
    const Priced monday = priceXR003(main, QStringLiteral("OPJAN04"));
    EXPECT_EQ(monday.amount, QStringLiteral("480.00"));
    EXPECT_EQ(monday.holidayBox, 0);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The workstation started on the afternoon of 31 December and left running:
// the holiday's mark-up comes with the first tick of New Year's Day, holds
// to the day's last minute and ends with the first tick of 2 January, long
// before either day's noon check. Written out from the
// X-ray section's set-up: out-patient XR003 at class A is 480.00; the
// holiday adds 30% of it (144.00); the hours beyond the regular ones, 17:00
// to 08:00 both included, add 150.00. So 774.00 at 23:59:30 of the holiday;
// on 2 January 630.00 at 00:00:30 and at 08:00 (beyond the regular hours,
// no holiday), 480.00 at 11:59:30.
TEST_P(HolidayDays, TheMarkUpEndsWhenTheDayChanges)
{
    serverNow_ = QDateTime(QDate(2026, 12, 31), QTime(16, 0));
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_FALSE(main.HolidayMarkUpEnabled);
    registerVisit(QStringLiteral("OPJAN01"));

    tickAt(main, QDateTime(QDate(2027, 1, 1), QTime(0, 0, 30)));
    EXPECT_TRUE(main.HolidayMarkUpEnabled);
    EXPECT_TRUE(main.lblHoliday->Visible());
    EXPECT_EQ(main.lblHoliday->Caption(), QStringLiteral("Today is New Year's Day."));

    tickAt(main, QDateTime(QDate(2027, 1, 1), QTime(23, 59, 30)));
    EXPECT_TRUE(main.HolidayMarkUpEnabled);
    EXPECT_TRUE(main.lblHoliday->Visible());
    const Priced lastMinute = priceXR003(main, QStringLiteral("OPJAN01"));
    EXPECT_EQ(lastMinute.amount, QStringLiteral("774.00"));
    EXPECT_EQ(lastMinute.holidayBox, 1);

    const std::pair<QTime, const char *> nextDay[] = {
        {QTime(0, 0, 30), "630.00"}, {QTime(8, 0), "630.00"}, {QTime(11, 59, 30), "480.00"}};
    for (const auto &[time, amount] : nextDay) {
        SCOPED_TRACE(time.toString().toStdString());
        tickAt(main, QDateTime(QDate(2027, 1, 2), time));
        EXPECT_FALSE(main.HolidayMarkUpEnabled);
        EXPECT_FALSE(main.lblHoliday->Visible());
        EXPECT_FALSE(main.tmrHolidayNotice->Enabled());
        const Priced priced = priceXR003(main, QStringLiteral("OPJAN01"));
        EXPECT_EQ(priced.amount, QString::fromLatin1(amount));
        EXPECT_EQ(priced.holidayBox, 0);
    }
    EXPECT_TRUE(common::Prog.PollingErrorText.isEmpty()) << common::Prog.PollingErrorText.toStdString();
    EXPECT_EQ(dialogs.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Servers, HolidayDays, EitherServer(), ServerName);

} // namespace
