// A holiday's mark-up ends with its day. A workstation logged in on New
// Year's Day marks its requests up as the holiday's; left running, the
// holiday check of the next noons finds no holiday and takes the mark-up
// back (the flag, the label and its blink), so that an out-patient's X-ray
// of Monday 4 January costs its rate (480.00), not the holiday's (624.00,
// the rate and 30%). The real main window on either server, its noon poll
// ticking on the server's clock, then a request priced in the out-patient
// window the main window opens.
#include "startup_fixture.h"

#include "common/request_grid.h"
#include "common/state.h"
#include "components/currentuser.h"
#include "lookups/frmpatientlistopd.h"
#include "platform/forms/keys.h"
#include "requests/frmoutpatient.h"
#include "server/connection/pg_connection.h"
#include "server/dialect/dialect.h"
#include "support/demo_on_server.h"
#include "support/pg_test.h"

namespace {

class HolidayDays : public StartupTest, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (HasFatalFailure()) return;
        if (GetParam() == Server::Department) {
            // The workstation's connections go to a copy of the demo on the
            // department server.
            department_ = std::make_unique<pgtest::Database>(pgtest::Template::Demo);
            const server::pg::Settings settings = department_->settings();
            KESTRA_User::clsCurrentUser::SetConnectionFactory([settings] {
                auto c = std::make_shared<server::PgConnection>(settings);
                c->Open();
                return std::shared_ptr<platform::Connection>(c);
            });
            auto own = std::make_shared<server::PgConnection>(settings);
            own->Open();
            db = own;
        }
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
        department_.reset();
    }
    // The main window's poll at noon of the day: the tick that reads the
    // holiday again.
    void noonOf(frmMain &main, const QDate &day)
    {
        serverNow_ = QDateTime(day, QTime(12, 0, 20));
        main.tmrTimer->fire();
    }

    QDateTime serverNow_{QDate(2027, 1, 1), QTime(8, 30)};
    std::unique_ptr<pgtest::Database> department_;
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
    exec(QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate, OPDStatus, DoctorID1) "
        "SELECT TOP 1 'OPJAN04', HospNum, GETDATE(), 'A', 'D004' FROM PATIENT_DATA..tbMaster "
        "ORDER BY HospNum"));
    dialogs.OnShow<frmPatientListOPD>([](frmPatientListOPD &w) {
        w.cmbSearch->SetListIndex(1);
        ui::Type(w.txtSearch, QStringLiteral("OPJAN04"));
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ASSERT_GT(w.grdTable->Rows(), 1);
        ui::ClickCell(w.grdTable, 1, 1);
        ui::Click(w.cmdSelect);
    });
    QString amount;
    int holidayBox = -1;
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        ASSERT_EQ(w.txtOPDNo->Text(), QStringLiteral("OPJAN04"));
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
        amount = w.grdTable->TextMatrix(1, c.amount);
        holidayBox = w.chkHoliday->Value();
        w.Unload();
    });
    main.cmdCharge->Click();
    EXPECT_EQ(amount, QStringLiteral("480.00"));
    EXPECT_EQ(holidayBox, 0);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Servers, HolidayDays, EitherServer(), ServerName);

} // namespace
