// The next user at the workstation does not answer the last user's
// questions: after the idle lock the windows the last user left are closed
// for the change of user, unasked, their closing remark still written, and
// the window that had shown one of them modal does nothing more for the
// new user. The same user back finds his entry as he left it.
#include "startup_fixture.h"

#include "app/hooks.h"
#include "app/timer_logic.h"
#include "assessment/frmassess.h"
#include "common/state.h"
#include "lookups/frmpatientlist.h"

using common::Prog;

namespace {

struct IdleHandOverCase {
    const char *name, *employee, *password;
    bool entryStays;
};

class IdleLockHandsOver : public StartupTest, public ::testing::WithParamInterface<IdleHandOverCase> {
protected:
    void TearDown() override
    {
        app::SetIdleSource({});
        StartupTest::TearDown();
    }
    QString remarksOf(const char *employee)
    {
        auto rs = db->Execute(
            QStringLiteral("SELECT TOP 1 isnull(Remarks, '') FROM RADIOLOGY..tbRadiology_UserLogin "
                           "WHERE EmployeeID = '%1' ORDER BY logsequence DESC")
                .arg(QLatin1String(employee)));
        return rs.Eof() ? QString() : rs.Value(0).toString();
    }
};

// Clerk 2001 types a walk-in's surname into a new assessment and leaves it;
// the idle lock comes, and the next user logs in.
TEST_P(IdleLockHandsOver, TheLastUsersEntryIsClosedUnaskedForAnotherUser)
{
    const IdleHandOverCase &c = GetParam();
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    app::InstallProgramHooks();
    ASSERT_TRUE(main.btnAssessment->isEnabled());

    bool keptOpen = false;
    QString surname;
    dialogs.OnShow<frmAssess>([&](frmAssess &w) {
        ui::Type(w.txtSname, "WALKER");
        Prog.RisIdleTimeLock = QStringLiteral("5");
        app::SetIdleSource([] { return app::IdleSample{1'000'000 + 300'000, 1'000'000}; });
        logInAs(QString::fromLatin1(c.employee), QString::fromLatin1(c.password));
        main.tmrIdle->fire();
        keptOpen = w.IsLoaded() && w.isVisible();
        if (keptOpen) {
            surname = w.txtSname->Text();
            // His own entry: closing it asks him, as always.
            dialogs.Answer("Abandon current entry?", platform::vbYes);
            ui::Click(w.cmdClose);
        }
    });
    ui::Click(main.btnAssessment);
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_EQ(Prog.CurrentEmployeeCode, QString::fromLatin1(c.employee));
    EXPECT_EQ(keptOpen, c.entryStays);
    if (c.entryStays) {
        EXPECT_EQ(surname, QStringLiteral("WALKER"));
    }
    // Nobody was asked on the clerk's behalf, and nothing opened again for
    // the next user.
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(dialogs.ShownModal().filter(QStringLiteral("frmAssess")).size(), 1);
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    // The closing remark goes to the clerk's log-in, as his own Close writes it.
    const QString remark = c.entryStays ? QStringLiteral("Exit Assessment Entry; ")
                                        : QStringLiteral("Open Assessment Entry; Exit Assessment Entry; ");
    EXPECT_TRUE(remarksOf("2001").contains(remark)) << remarksOf("2001").toStdString();
}

// The clerk's search for a patient left its pick list open over his entry
// when the idle lock came: the radiologist logging in finds neither, and the
// search does not go on for him (it would open the entry window again).
TEST_F(IdleLockHandsOver, ASearchLeftOpenEndsWithTheWindowThatStartedIt)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    app::InstallProgramHooks();

    bool listed = false;
    dialogs.OnShow<frmPatientList>([&](frmPatientList &) {
        listed = true;
        Prog.RisIdleTimeLock = QStringLiteral("5");
        app::SetIdleSource([] { return app::IdleSample{1'000'000 + 300'000, 1'000'000}; });
        logInAs(QStringLiteral("3001"), QStringLiteral("radio"));
        main.tmrIdle->fire();
    });
    dialogs.OnShow<frmAssess>([&](frmAssess &w) {
        ui::Type(w.txtSname, "NOSUCHNAME");
        ui::Press(w.txtSname, platform::vbKeyReturn);
    });
    ui::Click(main.btnAssessment);
    ASSERT_TRUE(listed);
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_EQ(Prog.CurrentEmployeeCode, QStringLiteral("3001"));
    EXPECT_FALSE(frmPatientList::Default().IsLoaded());
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_TRUE(frmPatientList::Default().isCancel);
    EXPECT_FALSE(remarksOf("3001").contains(QStringLiteral("Assessment Entry")))
        << remarksOf("3001").toStdString();
    EXPECT_EQ(dialogs.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(IdleNextUsers, IdleLockHandsOver,
                         ::testing::Values(IdleHandOverCase{"TheRadiologist", "3001", "radio", false},
                                           IdleHandOverCase{"TheSameClerk", "2001", "clerk", true}),
                         [](const ::testing::TestParamInfo<IdleHandOverCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
