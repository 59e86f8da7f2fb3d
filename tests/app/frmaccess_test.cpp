// The institution's shared password prompt.
#include "support/program_fixture.h"

#include "app/frmaccess.h"

#include "support/ui.h"

// Checks the shared password prompt against the OPDPassword stored in tbHospitalInfo. Each prompt
// shows the same default instance modally, lets a callback type or close, and then asks CanAccess
// for the result, so a result left over from an earlier showing would be noticed.
class AccessTest : public ProgramTest {
protected:
    bool prompt(const std::function<void(frmAccess &)> &user)
    {
        dialogs.OnShow<frmAccess>(user);
        frmAccess::Default().Show(platform::vbModal);
        return frmAccess::Default().CanAccess();
    }
    static void typeAndEnter(frmAccess &w, const QString &text)
    {
        ui::Type(w.txtPassword, text);
        ui::Press(w.txtPassword, platform::vbKeyReturn);
    }
};

TEST_F(AccessTest, OnlyTheExactPasswordOpens)
{
    exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (ClientName, OPDPassword) VALUES ('DEMO', 'opd2026')");
    struct Case {
        const char *typed;
        bool access;
    };
    // The comparison is exact: case counts, and a blank before or after is not trimmed. "opd2026 "
    // is refused though "opd2026" opens.
    for (const Case c : {Case{"opd2026", true}, Case{"OPD2026", false}, Case{" opd2026", false},
                         Case{"opd2026 ", false}, Case{"", false}}) {
        EXPECT_EQ(prompt([&](frmAccess &w) {
                      EXPECT_EQ(w.Caption(), "ENTER PASSWORD :");
                      EXPECT_EQ(w.txtPassword->PasswordChar(), "*");
                      typeAndEnter(w, c.typed);
                  }),
                  c.access)
            << c.typed;
    }
}

TEST_F(AccessTest, EmptyStoredPasswordNullAndNoRow)
{
    // An empty entry opens only when the stored password is an empty string; with no row, or with
    // NULL, nothing matches.
    EXPECT_FALSE(prompt([](frmAccess &w) { typeAndEnter(w, ""); })); // no institution row
    exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (ClientName, OPDPassword) VALUES ('DEMO', NULL)");
    EXPECT_FALSE(prompt([](frmAccess &w) { typeAndEnter(w, ""); }));
    exec("UPDATE PATIENT_DATA..tbHospitalInfo SET OPDPassword = ''");
    EXPECT_TRUE(prompt([](frmAccess &w) { typeAndEnter(w, ""); }));
}

TEST_F(AccessTest, ClosingWithoutEnterRefusesEvenAfterAnEarlierSuccess)
{
    exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (ClientName, OPDPassword) VALUES ('DEMO', 'opd2026')");
    EXPECT_TRUE(prompt([](frmAccess &w) { typeAndEnter(w, "opd2026"); }));
    // The previous showing granted access on this same instance, so false here proves the grant is
    // not carried over.
    EXPECT_FALSE(prompt([](frmAccess &w) { w.Unload(); }));
    EXPECT_FALSE(prompt([](frmAccess &w) {
        ui::Type(w.txtPassword, "opd");
        ui::Press(w.txtPassword, platform::vbKeyEscape); // Escape does nothing
        EXPECT_TRUE(w.IsLoaded());
        w.Unload();
    }));
}
