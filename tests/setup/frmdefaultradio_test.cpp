// The current section's default radiologist as a user changes it: the row
// shown, a doctor found by last name, saved, and read back from the table,
// the audit rows and the program's texts.
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include "common/state.h"
#include "components/logindialog.h"
#include "lookups/codesearch_component.h"
#include "setup/frmdefaultradio.h"

using common::Prog;

namespace {

// Sets up section XR with Santos as its default radiologist, three doctors to look up, and one
// log-in row whose Remarks collect the user's steps.
class DefaultRadioWindow : public ProgramTest {
protected:
    DefaultRadioWindow()
    {
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentSectionForm = "XRAY";
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        // The doubled quote inside the SQL text stands for one apostrophe, so the third doctor is
        // stored as O'Neil.
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, Middlename, radiologist) "
             "VALUES "
             "('D001', 'Santos', 'Maria', 'Lopez', 'Y'), ('D002', 'Reyes', 'Antonio', 'Cruz', 'Y'), "
             "('D003', 'O''Neil', 'Patrick', '', 'Y')");
        exec("INSERT INTO RADIOLOGY..tbRadDefaultRadiologist (RevenueID, Code, LastName, FirstName, "
             "MiddleName) "
             "VALUES ('XR', 'D001', 'Santos', 'Maria', 'Lopez')");
        // Remarks start as an empty text, so the tests can compare the whole collected text with
        // what the window added.
        exec("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, LogInDate, Remarks) "
             "VALUES "
             "(1, 'E001', '2026-12-13 08:00:00', '')");
    }
    // The user's steps run inside the modal Show; open() comes back once the window has closed,
    // and the database checks follow it.
    void open(std::function<void(frmDefaultRadio &)> user)
    {
        dialogs.OnShow<frmDefaultRadio>(user);
        frmDefaultRadio::Default().Show(platform::vbModal);
    }
    // Types a last name and leaves the box with Enter, which looks it up.
    static void lookUp(frmDefaultRadio &w, const QString &lastName)
    {
        ui::Focus(w.txtSname);
        // Typing adds to what the box holds, so the old name is cleared first.
        w.txtSname->SetText(QString());
        ui::Type(w.txtSname, lastName);
        ui::Press(w.txtSname, platform::vbKeyReturn);
        ui::Flush();
    }
    static QString shown(frmDefaultRadio &w)
    {
        return QStringList{w.txtCode->Text(), w.txtSname->Text(), w.txtFname->Text(), w.txtMname->Text()}
            .join('|');
    }
    // In SQL a null in any of the four columns makes the joined text null. A match on
    // "D003|O'Neil|Patrick|" thus also shows that the missing middle name was stored as an empty
    // text.
    QString stored(const QString &revenueId)
    {
        return scalar("SELECT Code + '|' + LastName + '|' + FirstName + '|' + MiddleName FROM "
                      "RADIOLOGY..tbRadDefaultRadiologist WHERE RevenueID = '" +
                      revenueId + "'");
    }
    // Has no WHERE clause and relies on the constructor's single log-in row.
    QString remarks() { return scalar("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin"); }
    // ISNULL turns "no audit row" into an empty text, so a test can check for none. The inner
    // SELECT stands for a single value, so it expects one row at most.
    QString audit()
    {
        return scalar("SELECT ISNULL((SELECT EmployeeID + '|' + Module + '|' + Activity FROM "
                      "BUILD_FILE..tbUserLog), '')");
    }
};

} // namespace

TEST_F(DefaultRadioWindow, ADoctorFoundByLastNameBecomesTheDefault)
{
    open([&](frmDefaultRadio &w) {
        EXPECT_EQ(shown(w), "D001|Santos|Maria|Lopez");
        EXPECT_TRUE(w.txtCode->Locked());
        // The last name is typed in capitals.
        lookUp(w, "reyes");
        EXPECT_EQ(shown(w), "D002|Reyes|Antonio|Cruz");
        ui::Click(w.cmdOk);
    });
    EXPECT_FALSE(frmDefaultRadio::Default().IsLoaded());
    EXPECT_EQ(stored("XR"), "D002|Reyes|Antonio|Cruz");
    // Without the administrator's log-in the audit row names the current employee, E001.
    EXPECT_EQ(audit(), "E001|XRAY|SAVE DEFAULT RADIOLOGIST");
    EXPECT_EQ(remarks(), "Open Default Radiologist form; Click Save; Exit Default Radiologist form; ");
    // The program's texts leave out the middle name until the next log-in.
    EXPECT_EQ(Prog.DefaultRadiologistText, "D002 - Reyes, Antonio");
    EXPECT_EQ(Prog.DefaultRadiologistCode, "D002");
    EXPECT_EQ(Prog.DefaultRadiologistName, "Antonio Reyes");
}

TEST_F(DefaultRadioWindow, ALookUpThatFindsNobodyKeepsTheTypedNameBesideTheOldDoctor)
{
    open([&](frmDefaultRadio &w) {
        // The failed search replaces nothing: code, first and middle name still belong to D001
        // while the last name is what was typed.
        lookUp(w, "NOBODY");
        EXPECT_EQ(shown(w), "D001|NOBODY|Maria|Lopez");
        // An empty box starts no look-up.
        lookUp(w, "");
        EXPECT_EQ(shown(w), "D001||Maria|Lopez");
        // The empty look-up has wiped the name, so it is typed again to save a mismatched row.
        lookUp(w, "NOBODY");
        ui::Click(w.cmdOk);
    });
    // Saved as the boxes stand.
    EXPECT_EQ(stored("XR"), "D001|NOBODY|Maria|Lopez");
}

TEST_F(DefaultRadioWindow, ASectionWithoutARowGetsOneOnSave)
{
    // No row exists for this section, so the window opens with four empty boxes.
    Prog.CurrentRevenueID = "NU";
    Prog.CurrentSectionForm = "NUCLEAR";
    open([&](frmDefaultRadio &w) {
        EXPECT_EQ(shown(w), "|||");
        // The apostrophe has to survive both the search and the insert that follows.
        lookUp(w, "O'NEIL");
        ui::Click(w.cmdOk);
    });
    EXPECT_EQ(stored("NU"), "D003|O'Neil|Patrick|");
    EXPECT_EQ(stored("XR"), "D001|Santos|Maria|Lopez");
    // Two rows in all: the save inserted one for NU and left the one for XR alone.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadDefaultRadiologist"), "2");
}

TEST_F(DefaultRadioWindow, CloseAndRefusalsStoreNothing)
{
    open([&](frmDefaultRadio &w) {
        lookUp(w, "REYES");
        ui::Click(w.cmdClose);
    });
    // The Close button leaves two remarks, one for the click and one for the exit, and no "Click
    // Save".
    EXPECT_EQ(remarks(), "Open Default Radiologist form; Close Default Radiologist form; Exit Default "
                         "Radiologist form; ");

    // The administrator's log-in refused: the window stays, nothing stored.
    Prog.SetupLoginID = true;
    open([&](frmDefaultRadio &w) {
        lookUp(w, "REYES");
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdOk);
        EXPECT_TRUE(w.IsLoaded());

        // A failing audit row takes the change back with it.
        Prog.SetupLoginID = false;
        {
            // The failure lasts for the inner block. The boxes still hold Reyes from the look-up
            // above, so this Save tries the same change again, now without the log-in.
            rows::FailAtStatement failing(*db, QStringLiteral("spBuild_LogUserUpdate"));
            dialogs.Answer("The default radiologist was not saved: ");
            ui::Click(w.cmdOk);
        }
        EXPECT_TRUE(w.IsLoaded());
        // Neither attempt closed the window, so the callback must unload it or the modal Show
        // would not return.
        w.Unload();
    });
    EXPECT_EQ(stored("XR"), "D001|Santos|Maria|Lopez");
    EXPECT_EQ(audit(), "");
}

TEST_F(DefaultRadioWindow, AnAdministratorsSaveIsRecordedUnderTheAdministrator)
{
    addEmployee("A001", "secret", "IMG");
    Prog.SetupLoginID = true;
    open([&](frmDefaultRadio &w) {
        lookUp(w, "REYES");
        dialogs.OnShow<KESTRA_User::frmUserLogin>([](KESTRA_User::frmUserLogin &login) {
            ui::Type(login.txtEmployeeCode, "A001");
            ui::Type(login.txtPassword, "secret");
            ui::Click(login.cmdOK);
        });
        ui::Click(w.cmdOk);
    });
    EXPECT_EQ(stored("XR"), "D002|Reyes|Antonio|Cruz");
    // The row names A001, who gave the permission, and not E001, who is working in the window.
    EXPECT_EQ(audit(), "A001|XRAY|SAVE DEFAULT RADIOLOGIST");
}
