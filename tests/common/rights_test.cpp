/*
 * Checks how the right numbers stored for an employee become enabled commands, captions,
 * visibility and the Right flags in Prog. A login sets the session's employee, resets everything
 * with DisableRightsControls and then grants that employee's numbers through ApplyUserRights; some
 * tests call GrantRight directly with a single number. The resulting state is kept under the
 * control's name, so RightsControl can read it without a window, and registered controls receive
 * it as well. Station switches, settings and the client code change what some numbers grant. The
 * last test covers the administrator login, which depends on the employee's department.
 */
#include "support/program_fixture.h"

#include "common/rights.h"
#include "components/logindialog.h"

#include "support/ui.h"

using common::Prog;
using common::RightsControl;

namespace {

// A command whose state has not been set counts as disabled here. Where unset and switched off
// must be told apart, a test reads the optional itself.
bool enabled(const QString &name)
{
    return RightsControl(name).enabled.value_or(false);
}

// Employee 2001 is the starting user. Tests store a rights row with saveRights and then call logIn
// to make it take effect.
class RightsTest : public ProgramTest {
protected:
    RightsTest() : ProgramTest(QStringLiteral("2001")) {}
    // Any earlier row is deleted first, so the employee has just the one written here. The rights
    // are one text with the numbers separated by bars, as in "12|41", and the section is XR.
    void saveRights(const QString &employee, const QString &rights)
    {
        exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioUserRights WHERE EmployeeID = %1")
                 .arg(platform::SqlLiteral(employee)));
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbRadioUserRights (EmployeeID, RadioSectionID, EmployeeRights) "
                 "VALUES (%1, 'XR', %2)")
                 .arg(platform::SqlLiteral(employee), platform::SqlLiteral(rights)));
    }
    // The reset has to come before the grant, or commands and flags of the previous employee would
    // stay on for the next one.
    void logIn(const QString &employee)
    {
        session->setEmployeeCode(employee);
        ModFunc::DisableRightsControls();
        ModFunc::ApplyUserRights();
    }
};

} // namespace

TEST_F(RightsTest, ResetSwitchesOffEveryRegisteredCommandAndFlag)
{
    platform::CommandButton button(nullptr);
    // A real button is registered so that the reset is seen to reach a live control and not only
    // the state kept by name.
    common::RegisterRightsTarget("frmMain.btnExam", common::RightsTargetOf(&button));
    Prog.RightEmailResult = Prog.RightVerifyResult = true;
    ModFunc::DisableRightsControls();
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(Prog.RightEmailResult || Prog.RightVerifyResult);
    EXPECT_EQ(RightsControl("frmMain.cmdMain(1)").caption, QString());
    EXPECT_EQ(RightsControl("frmReportBrowser.cmdRadReport(6)").visible, false);
    EXPECT_EQ(RightsControl("frmMain.cmbDp").visible, false);
    // btnRequestEntry is reset only with setting 6 on.
    EXPECT_FALSE(RightsControl("frmMain.btnRequestEntry").enabled.has_value());
}

TEST_F(RightsTest, GrantedRightsEnableCommandsAndRaiseFlags)
{
    // Seven numbers in one text show that the list is split and each part granted separately.
    saveRights("2001", "6|12|41|46|50|9|10");
    // Both station switches are on, so no right in the list can be held back by the workstation.
    Prog.StationCharging = Prog.StationResultEntry = true;
    logIn("2001");
    EXPECT_EQ(Prog.UserRadioSectionID, "XR");
    EXPECT_TRUE(enabled("frmMain.btnExam"));
    EXPECT_TRUE(enabled("frmMain.inv"));
    EXPECT_TRUE(enabled("frmSpellCheckWord.cmdAdd"));
    EXPECT_TRUE(enabled("frmReportBrowser.btnMenu1(1)"));
    EXPECT_TRUE(enabled("frmReportBrowser.cmdRadReport(11)"));
    // Enabling and showing are separate: the right enables the button, but its visibility stays as
    // the reset left it.
    EXPECT_EQ(RightsControl("frmReportBrowser.cmdRadReport(11)").visible, false); // still hidden
    EXPECT_TRUE(Prog.RightVerifyResult && Prog.RightEmailResult && Prog.RightInventory &&
                Prog.RightEditDictionary);
    // Rights outside the list must leave their flags down and their commands off.
    EXPECT_FALSE(Prog.RightRequestEntry);
    EXPECT_FALSE(enabled("frmMain.btnFilms"));
}

// The same five rights are applied twice with only the station switches changed, so each
// difference between the halves comes from the workstation.
TEST_F(RightsTest, StationAccessConditions)
{
    saveRights("2001", "1|2|3|4|28");
    logIn("2001"); // a workstation without charging or result-entry access
    EXPECT_FALSE(enabled("frmMain.cmdCharge"));
    EXPECT_FALSE(enabled("frmMain.btnInRequest"));
    EXPECT_FALSE(enabled("frmMain.cmdReceivableEntry"));
    EXPECT_EQ(RightsControl("frmMain.cmdMain(0)").caption, QString());
    EXPECT_FALSE(enabled("frmMain.cmdMain(0)"));
    // The flag follows the right alone; the station switches hold back the commands but not this.
    EXPECT_TRUE(Prog.RightRequestEntry);

    Prog.StationCharging = Prog.StationResultEntry = true;
    logIn("2001");
    // Granting also fills in the captions that the reset had blanked.
    EXPECT_EQ(RightsControl("frmMain.cmdMain(1)").caption, QString("Request"));
    EXPECT_EQ(RightsControl("frmMain.cmdMain(0)").caption, QString("Results"));
    EXPECT_TRUE(enabled("frmMain.cmdMain(1)") && enabled("frmMain.mnuAssessment") &&
                enabled("frmMain.cmdCharge") && enabled("frmMain.mnuInPatient") &&
                enabled("frmMain.mnuResultEntry") && enabled("frmMain.cmdReceivableEntry"));
}

// The comparison is on text, not on numbers: " 12 " matches once trimmed, while "012" and "12.0"
// grant nothing although they equal 12 in value.
TEST_F(RightsTest, RightValuesAreComparedExactlyAfterTrimming)
{
    struct Case {
        const char *stored;
        bool grantsExam;
    };
    for (const Case &c : {Case{" 12 ", true}, Case{"012", false}, Case{"12.0", false}, Case{"", false},
                          Case{"52", false}, Case{"12x", false}}) {
        SCOPED_TRACE(c.stored);
        // Without a reset for each case, the command enabled by " 12 " would still be on when
        // "012" is tried.
        ModFunc::DisableRightsControls();
        ModFunc::GrantRight(c.stored);
        EXPECT_EQ(enabled("frmMain.btnExam"), c.grantsExam);
    }
}

TEST_F(RightsTest, RightsDependingOnSettingsAndSite)
{
    // With setting 6 off, right 43 enables the button yet hides it; with the setting on, the same
    // right shows it and sets the label.
    Prog.RisSetting6 = false;
    ModFunc::GrantRight("43");
    EXPECT_EQ(RightsControl("frmMain.btnRequestEntry").visible, false);
    EXPECT_TRUE(enabled("frmMain.btnRequestEntry"));

    Prog.RisSetting6 = true;
    ModFunc::GrantRight("43");
    EXPECT_EQ(RightsControl("frmMain.Label1(11)").caption, QString("Manual Posting"));
    EXPECT_EQ(RightsControl("frmMain.btnRequestEntry").visible, true);

    ModFunc::DisableRightsControls();
    Prog.ClientCode = "DEMO";
    ModFunc::GrantRight("51");
    EXPECT_EQ(RightsControl("frmMain.cmbDp").visible, false);
    // There is no reset between the two grants, so the change from hidden to shown comes from the
    // client code alone.
    Prog.ClientCode = "ZORP";
    ModFunc::GrantRight("51");
    EXPECT_EQ(RightsControl("frmMain.cmbDp").visible, true);
}

// The first user's rights and the second's do not overlap, so anything of 3001's still on after
// 2001 logs in was carried over.
TEST_F(RightsTest, NextUserDoesNotInheritTheFlagsOfTheLast)
{
    saveRights("3001", "41|39|45|9");
    saveRights("2001", "12");
    logIn("3001");
    EXPECT_TRUE(Prog.RightEmailResult);
    EXPECT_TRUE(enabled("frmMain.DoctorPFReport") && enabled("frmReportBrowser.mnuCensusDaily"));
    logIn("2001");
    EXPECT_FALSE(Prog.RightEmailResult);
    EXPECT_FALSE(Prog.RightPrintResult);
    EXPECT_FALSE(enabled("frmMain.DoctorPFReport") || enabled("frmReportBrowser.mnuCensusDaily"));
    EXPECT_TRUE(enabled("frmMain.btnExam"));
    // A user without a rights row gets nothing and no section.
    logIn("9999");
    EXPECT_FALSE(enabled("frmMain.btnExam"));
    // The section is cleared too; otherwise XR from the user before would remain.
    EXPECT_EQ(Prog.UserRadioSectionID, "");
}

TEST_F(RightsTest, AWindowRegisteringLaterReceivesTheStateAndGoneControlsAreSkipped)
{
    saveRights("2001", "31");
    logIn("2001");
    auto *late = new platform::CommandButton(nullptr);
    // The button starts disabled, so only the registration can have enabled it.
    late->setEnabled(false);
    common::RegisterRightsTarget("frmReportBrowser.btnMenu1(3)", common::RightsTargetOf(late));
    EXPECT_TRUE(late->isEnabled());
    // The control is deleted while still registered, so the next reset has to skip it and still
    // update the state kept under its name.
    delete late;
    ModFunc::DisableRightsControls(); // the control is gone: no crash
    EXPECT_FALSE(enabled("frmReportBrowser.btnMenu1(3)"));
    // The registrations are not owned by the fixture, so this window's entries are removed by
    // their name prefix.
    common::UnregisterRightsTargets("frmReportBrowser.");
}

// The three employees differ in department: IMG and 00 pass the gate, LAB does not.
TEST_F(RightsTest, AdministratorGate)
{
    addEmployee("1001", "admin", "IMG");
    addEmployee("9001", "itstaff", "00");
    addEmployee("5001", "lab", "LAB");
    using KESTRA_User::frmUserLogin;
    // This only queues what to do when the login window appears, so it must be called before
    // AuthorizeAdministrator. The inner lambda copies code and password because it runs after this
    // call has returned, when the referenced arguments are gone.
    auto logInWith = [this](const QString &code, const QString &password) {
        dialogs.OnShow<frmUserLogin>([=](frmUserLogin &w) {
            EXPECT_EQ(w.Caption(), "Administrator Rights Only");
            ui::Type(w.txtEmployeeCode, code);
            ui::Type(w.txtPassword, password);
            ui::Click(w.cmdOK);
        });
    };
    logInWith("1001", "admin");
    EXPECT_TRUE(ModFunc::AuthorizeAdministrator());
    EXPECT_EQ(Prog.AuthorizedEmployeeCode, "1001");

    logInWith("9001", "itstaff");
    EXPECT_TRUE(ModFunc::AuthorizeAdministrator());
    EXPECT_EQ(Prog.AuthorizedEmployeeCode, "9001");

    // Cancelled: refused, and the last authorised employee stays.
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &w) { ui::Click(w.cmdCancel); });
    dialogs.Answer("Access denied!");
    EXPECT_FALSE(ModFunc::AuthorizeAdministrator());
    EXPECT_EQ(dialogs.Messages().back().title, "Unauthorized user");
    EXPECT_EQ(Prog.AuthorizedEmployeeCode, "9001");

    // Another department cannot log in to the gate at all.
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &w) {
        ui::Type(w.txtEmployeeCode, "5001");
        ui::Type(w.txtPassword, "lab");
        ui::Click(w.cmdOK);
        ui::Click(w.cmdCancel);
    });
    // The answers are used in order: the login window first rejects the employee and stays open,
    // then the gate refuses once Cancel has closed it.
    dialogs.Answer("Invalid employee code or password.").Answer("Access denied!");
    EXPECT_FALSE(ModFunc::AuthorizeAdministrator());
    EXPECT_FALSE(ModFunc::IsImagingEmployee("5001"));
    EXPECT_TRUE(ModFunc::IsImagingEmployee("9001"));
}
