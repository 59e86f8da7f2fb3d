// The rights editors as an administrator uses them: an employee found and
// picked, entries ticked, saved, and read back from the rights rows, the
// change log and the editor opened again.
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include "common/state.h"
#include "components/logindialog.h"
#include "setup/frmprogsettings.h"
#include "setup/frmuserrights.h"
#include "setup/services.h"
#include "templates/frmbuildformformats.h"

#include <QTest>

using common::Prog;

namespace {

// Drives the two rights editors, frmUserRights and frmVerifyRights, through their own boxes, lists
// and buttons, and then checks the rows they leave behind. The constructor sets the signed-in
// employee and section and fills the tables behind the lists. A test queues its replies to
// messages, shows an editor modally through open, and compares the stored rows after the window
// has closed. The helpers take the common type frmRightsEditor, so one search and one pick serve
// both editors.
class RightsEditors : public ProgramTest {
protected:
    RightsEditors()
    {
        // These values come back in the expectations: E001 as UpdatedBy and as the change log's
        // employee, XRAY as its Module.
        Prog.CurrentSectionID = "XR";
        Prog.CurrentSectionForm = "XRAY";
        Prog.CurrentEmployeeCode = "E001";
        // Both codes begin with 200, so a search for "200" finds two employees and leaves the grid
        // open for pick, while "2001" finds one.
        addEmployee("2001", "clerk", "IMG");
        addEmployee("2002", "clerk2", "IMG");
        exec("UPDATE PASSWORD..tbPasswordMain SET LastName = 'Dela Cruz', FirstName = 'Juan', Position = "
             "'Clerk' WHERE EmployeeID = '2001'");
        // Listed by name: Doctor PF (45), Exam Master (12), In-patient (3);
        // 7 is no longer offered.
        exec("INSERT INTO RADIOLOGY..tbRadioUserSettings (ItemID, Description, Status) VALUES "
             "('12', 'Exam Master', 'A'), ('3', 'In-patient Request Entry', 'A'), ('45', 'Doctor PF', 'A'), "
             "('7', 'Film Borrowing', 'I')");
        // XR is inserted before CT and the section list keeps that order, though CT sorts first.
        // MG is inactive and is not offered.
        exec("INSERT INTO RADIOLOGY..tbRadioSection (RadioSectionID, RadioSection, departmentID, Status) "
             "VALUES "
             "('XR', 'General Radiology', 'IMG', 'A'), ('CT', 'Computed Tomography', 'IMG', 'A'), "
             "('MG', 'Old Mammography', 'IMG', 'I')");
        // The group types run against the row order: XR comes first with 2, CT second with 1. A
        // saved "|2|1" therefore shows list order and not sorted numbers.
        exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Description) VALUES "
             "('XR', '2', 'X-Ray'), ('CT', '1', 'CT Scan'), ('ZZ', NULL, 'No Group')");
        // The windows add their remarks to this row. It starts as an empty text, so remarks()
        // returns just what the test's windows wrote.
        exec("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, Remarks) VALUES "
             "(1, 'E001', '')");
    }
    // The handler is registered before Show, because a modal Show returns only after the window
    // has closed. The handler runs in between and has to end with something that closes the
    // window: a save, a close button, a key that leaves it, or Unload.
    template <class W> void open(std::function<void(W &)> user)
    {
        dialogs.OnShow<W>(user);
        W::Default().Show(platform::vbModal);
    }
    static void find(frmRightsEditor &w, const QString &text)
    {
        // A pick leaves the employee's code in this box, so it is emptied first and a second
        // search in the same window starts from its own text. Return starts the search.
        w.txtEmployeeID->SetText(QString());
        ui::Type(w.txtEmployeeID, text);
        ui::Press(w.txtEmployeeID, platform::vbKeyReturn);
    }
    // The employee's row of the users grid, double-clicked.
    static void pick(frmRightsEditor &w, const QString &code)
    {
        // Row 0 holds the headings, so the search starts at 1; column 1 is the employee code.
        for (int r = 1; r < w.grdUsers->Rows(); ++r)
            if (w.grdUsers->TextMatrix(r, 1) == code) {
                ui::DoubleClickCell(w.grdUsers, r, 1);
                return;
            }
        // Marks the test as failed without stopping it, so the expectations after the pick still
        // report.
        ADD_FAILURE() << "no row of " << code.toStdString();
    }
    // A click on the entry's check box.
    static void tick(platform::ListBox *list, int row)
    {
        QListWidgetItem *item = list->item(row);
        // visualItemRect gives viewport coordinates, so the item must be scrolled into view before
        // its rectangle is taken, or the click would miss it. Nine pixels in from the left edge
        // lands on the box and not on the text.
        list->scrollToItem(item);
        const QRect r = list->visualItemRect(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 9, r.center().y()));
    }
    // Matches the start of the entry, because the full text also carries 120 blanks and a trailing
    // number. The first match from the top wins; without one the test fails and -1 is returned.
    static int entryOf(platform::ListBox *list, const QString &start)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i).startsWith(start)) return i;
        ADD_FAILURE() << "no entry " << start.toStdString();
        return -1;
    }
    static QStringList ticked(platform::ListBox *list)
    {
        QStringList names;
        // Cutting at the first run of three blanks drops the hidden tail: "Doctor PF", 120 blanks
        // and "45" become "Doctor PF". Single blanks inside a name survive. The names come in list
        // order, whatever the order of ticking.
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->Selected(i)) names << list->List(i).section(QStringLiteral("   "), 0, 0);
        return names;
    }
    QString rightsRow(const QString &employee)
    {
        // Joins rights, sections and author with slashes, so an empty list stays visible:
        // "|12//E001" means right 12, no sections, saved by E001.
        return scalar("SELECT EmployeeRights + '/' + RadioSectionID + '/' + UpdatedBy FROM "
                      "RADIOLOGY..tbRadioUserRights WHERE EmployeeID = '" +
                      employee + "'");
    }
    QString changeLog()
    {
        // There is no WHERE clause, so this suits tests with a single successful save, which
        // leaves one log row.
        return scalar("SELECT EmployeeID + '/' + Module + '/' + Activity FROM BUILD_FILE..tbUserLog");
    }
    QString remarks()
    {
        return scalar("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE logsequence = 1");
    }
};

} // namespace

TEST_F(RightsEditors, RightsAndSectionsTickedAreSavedInListOrderAndShownAgain)
{
    open<frmUserRights>([&](frmUserRights &w) {
        EXPECT_EQ(w.Caption(), "Add/ Edit User Rights ");
        // Offered rights by name, with their number out of sight at the end.
        ASSERT_EQ(w.lstRights->ListCount(), 3);
        EXPECT_EQ(w.lstRights->List(0), "Doctor PF" + QString(120, ' ') + "45");
        // A section entry hides its department at the end, but the saved text uses the code in
        // front of the colon, as in "|XR|CT".
        EXPECT_EQ(w.lstSection->List(1), "CT: Computed Tomography" + QString(120, ' ') + "IMG");
        // Nothing can be ticked or saved until an employee is picked; the pick below unlocks both.
        EXPECT_FALSE(w.Frame2->isEnabled());
        EXPECT_FALSE(w.cmdSave->isEnabled());

        find(w, "200");
        EXPECT_TRUE(w.fmeUsers->isVisible());
        EXPECT_EQ(w.grdUsers->TextMatrix(0, 1).trimmed(), "Employee Code");
        pick(w, "2001");
        EXPECT_EQ(w.txtEmployee->Text(), "Dela Cruz, Juan");
        EXPECT_FALSE(w.fmeUsers->isVisible());
        EXPECT_TRUE(w.Frame2->isEnabled() && w.cmdSave->isEnabled());

        // Both lists are ticked from the bottom up, so the saved order can only come from walking
        // the list and not from the order of the clicks.
        tick(w.lstRights, entryOf(w.lstRights, "In-patient"));
        tick(w.lstRights, entryOf(w.lstRights, "Doctor PF"));
        tick(w.lstSection, entryOf(w.lstSection, "CT"));
        tick(w.lstSection, entryOf(w.lstSection, "XR"));
        EXPECT_EQ(ticked(w.lstRights), QStringList({"Doctor PF", "In-patient Request Entry"}));
        // The reply is queued before the click, since the message comes up while the click is
        // still being handled.
        dialogs.Answer("User Rights Updated");
        ui::Click(w.cmdSave);
        // A successful save unloads the window by itself, so this handler needs no Unload.
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(dialogs.Messages().back().title, "Message");
    // Top to bottom of each list, not by number.
    EXPECT_EQ(rightsRow("2001"), "|45|3/|XR|CT/E001");
    EXPECT_EQ(scalar("SELECT isActive FROM RADIOLOGY..tbRadioUserRights WHERE EmployeeID = '2001'"), "True");
    EXPECT_EQ(changeLog(), "E001/XRAY/SAVE/EDIT USER RIGHTS; EMPLOYEEID:2001");
    // The save leaves its own remark and the unload that follows adds the exit remark, so one
    // saved visit gives three entries.
    EXPECT_EQ(remarks(),
              "Open User Rights Form; Click Save and Exit User Rights Form; Exit User Rights Form; ");

    // Opened again: the saved entries are ticked.
    open<frmUserRights>([&](frmUserRights &w) {
        find(w, "2001"); // one employee found: picked at once
        EXPECT_EQ(w.txtEmployeeID->Text(), "2001");
        EXPECT_FALSE(w.fmeUsers->isVisible());
        EXPECT_EQ(ticked(w.lstRights), QStringList({"Doctor PF", "In-patient Request Entry"}));
        EXPECT_EQ(ticked(w.lstSection), QStringList({"XR: General Radiology", "CT: Computed Tomography"}));
        ui::Click(w.cmdClose);
    });
    // The Close button and the unload both leave their remark.
    EXPECT_TRUE(remarks().endsWith("Open User Rights Form; Exit User Rights Form; Exit User Rights Form; "));
}

TEST_F(RightsEditors, SavedTextsAreReadItemByItem)
{
    // rights and sections are the stored texts, each item led by a bar. savedAgain is what a save
    // without any change writes back, as rights, a slash and sections.
    struct Case {
        const char *name, *rights, *sections;
        QStringList rightsTicked, sectionsTicked;
        const char *savedAgain;
    } cases[] = {
        {"a one-character number", "|3", "", {"In-patient Request Entry"}, {}, "|3/"},
        {"a separator alone", "|", "|", {}, {}, "/"},
        {"a right no longer offered is dropped",
         "|7|12",
         "|MG|XR",
         {"Exam Master"},
         {"XR: General Radiology"},
         "|12/|XR"},
        {"the first item counts",
         "|45|3",
         "|CT",
         {"Doctor PF", "In-patient Request Entry"},
         {"CT: Computed Tomography"},
         "|45|3/|CT"},
    };
    // Each case loads a stored text, checks the ticks and saves them untouched. With "|7|12", 7
    // has no entry to tick, so only 12 is ticked and the save writes "|12". A lone "|" ticks
    // nothing and is saved as an empty text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the case's own row as the only one, which the query at the end of the loop relies
        // on, as it names no employee.
        exec("DELETE FROM RADIOLOGY..tbRadioUserRights");
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbRadioUserRights (EmployeeID, EmployeeRights, RadioSectionID) "
                 "VALUES ('2001', %1, %2)")
                 .arg(platform::SqlLiteral(c.rights), platform::SqlLiteral(c.sections)));
        open<frmUserRights>([&](frmUserRights &w) {
            find(w, "2001");
            EXPECT_EQ(ticked(w.lstRights), c.rightsTicked);
            EXPECT_EQ(ticked(w.lstSection), c.sectionsTicked);
            dialogs.Answer("User Rights Updated");
            ui::Click(w.cmdSave);
        });
        EXPECT_EQ(scalar("SELECT EmployeeRights + '/' + RadioSectionID FROM RADIOLOGY..tbRadioUserRights"),
                  c.savedAgain);
    }
}

// A second pick starts from nothing ticked: what was ticked for the first
// employee is not saved for the second.
TEST_F(RightsEditors, EachPickClearsBothListsAndSelectAll)
{
    exec("INSERT INTO RADIOLOGY..tbRadioUserRights (EmployeeID, EmployeeRights, RadioSectionID) VALUES "
         "('2001', '|45|12|3', '|XR|CT'), ('2002', '|12', '')");
    open<frmUserRights>([&](frmUserRights &w) {
        find(w, "2001");
        // The stored row has already ticked all three rights. The click is there to set the check
        // box itself, so that the next pick has something to clear.
        ui::Click(w.chkSelectAll);
        EXPECT_EQ(ticked(w.lstRights).size(), 3);
        find(w, "200");
        pick(w, "2002");
        EXPECT_EQ(ticked(w.lstRights), QStringList({"Exam Master"}));
        EXPECT_EQ(ticked(w.lstSection), QStringList());
        EXPECT_EQ(w.chkSelectAll->Value(), 0);
        dialogs.Answer("User Rights Updated");
        ui::Click(w.cmdSave);
    });
    // Had anything been left over from 2001, 45, 3 or a section would show here.
    EXPECT_EQ(rightsRow("2002"), "|12//E001");
}

TEST_F(RightsEditors, SelectAllTicksAndClearsTheRightsOnly)
{
    open<frmUserRights>([&](frmUserRights &w) {
        find(w, "2001");
        tick(w.lstSection, entryOf(w.lstSection, "XR"));
        // The first click ticks all three rights and the second clears them, while the section
        // ticked by hand stays through both.
        ui::Click(w.chkSelectAll);
        EXPECT_EQ(ticked(w.lstRights).size(), 3);
        ui::Click(w.chkSelectAll);
        EXPECT_EQ(ticked(w.lstRights), QStringList());
        EXPECT_EQ(ticked(w.lstSection), QStringList({"XR: General Radiology"}));
        dialogs.Answer("User Rights Updated");
        ui::Click(w.cmdSave);
    });
    // The rights part is empty, yet the row is still written with its section.
    EXPECT_EQ(rightsRow("2001"), "/|XR/E001");
}

TEST_F(RightsEditors, RefusedOrFailedSavesStoreNothing)
{
    // The administrator's log-in refused: nothing stored, the window stays.
    Prog.SetupLoginID = true;
    open<frmUserRights>([&](frmUserRights &w) {
        find(w, "2001");
        ui::Click(w.chkSelectAll);
        // With SetupLoginID set, saving first asks for a log-in. Its handler must be in place
        // before Save is clicked, because the log-in window opens inside that click.
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.isVisible());
        // The ticks survive the refusal, so the second attempt below saves the same choice.
        EXPECT_EQ(ticked(w.lstRights).size(), 3);

        // The change-log row fails: the rights row is not written either.
        Prog.SetupLoginID = false;
        {
            // Makes the change-log statement fail during the save. The rights count of 0 at the
            // end shows that the two writes stand or fall together.
            rows::FailAtStatement failing(*db, "spBuild_LogUserUpdate");
            dialogs.Answer("The rights were not saved");
            ui::Click(w.cmdSave);
        }
        EXPECT_TRUE(w.isVisible());
        w.Unload();
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioUserRights"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog"), "0");
}

TEST_F(RightsEditors, AnAdministratorSavesUnderHisOwnCode)
{
    addEmployee("1001", "admin", "IMG");
    Prog.SetupLoginID = true;
    open<frmUserRights>([&](frmUserRights &w) {
        // The change log carries the ID box as typed; the row its trimmed code.
        w.txtEmployeeID->SetText(" 2001");
        ui::Press(w.txtEmployeeID, platform::vbKeyReturn);
        EXPECT_EQ(w.txtEmployeeID->Text(), "2001");
        // Set after the pick, so the box and the picked code differ at the time of saving.
        w.txtEmployeeID->SetText(" 2001 ");
        dialogs.OnShow<KESTRA_User::frmUserLogin>([](KESTRA_User::frmUserLogin &login) {
            ui::Type(login.txtEmployeeCode, "1001");
            ui::Type(login.txtPassword, "admin");
            ui::Click(login.cmdOK);
        });
        dialogs.Answer("User Rights Updated");
        ui::Click(w.cmdSave);
    });
    // The code that logged in, 1001, replaces E001 both here and in the change log. Nothing was
    // ticked, yet a row with two empty texts is written.
    EXPECT_EQ(rightsRow("2001"), "//1001");
    EXPECT_EQ(changeLog(), "1001/XRAY/SAVE/EDIT USER RIGHTS; EMPLOYEEID: 2001 ");
}

TEST_F(RightsEditors, TheVerificationEditorSavesSectionGroupsOfItsOneList)
{
    exec("INSERT INTO RADIOLOGY..tbRadioUserRights (EmployeeID, EmployeeRights) VALUES ('2001', '|12')");
    // Access holds group types, not section codes: "|1" is the group of CT, so CT is the entry
    // found ticked for 2001.
    exec("INSERT INTO RADIOLOGY..tbVerifyRights (EmployeeId, Access) VALUES ('2001', '|1'), ('2002', '|2')");
    open<frmVerifyRights>([&](frmVerifyRights &w) {
        EXPECT_EQ(w.Caption(), "Add/ Edit User Rights ");
        // Every section, in the server's order, usable from the start.
        ASSERT_EQ(w.lstRights->ListCount(), 3);
        EXPECT_EQ(w.lstRights->List(0), "XR\tX-Ray" + QString(120, ' ') + "2");
        EXPECT_TRUE(w.Frame2->isEnabled() && w.cmdSave->isEnabled());
        // Saved before a pick: refused, nothing written for the search text.
        w.txtEmployeeID->SetText("Dela");
        dialogs.Answer("Pick an employee first; nothing was saved.");
        ui::Click(w.cmdSave);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbVerifyRights"), "2");
        find(w, "2001");
        EXPECT_EQ(ticked(w.lstRights), QStringList({"CT\tCT Scan"}));
        tick(w.lstRights, entryOf(w.lstRights, "XR"));
        // A section without a group type adds an empty item.
        tick(w.lstRights, entryOf(w.lstRights, "ZZ"));
        dialogs.Answer("User Rights Updated");
        ui::Click(w.cmdSave);
        EXPECT_FALSE(w.IsLoaded());
    });
    // Each ticked entry adds a bar and its group type, from the top of the list: XR gives "|2", CT
    // "|1", and ZZ a bare "|".
    EXPECT_EQ(
        scalar("SELECT Access + '/' + UpdatedBy FROM RADIOLOGY..tbVerifyRights WHERE EmployeeId = '2001'"),
        "|2|1|/E001");
    EXPECT_EQ(changeLog(), "E001/XRAY/SAVE/EDIT USER RIGHTS; EMPLOYEEID:2001");
    // Only the save leaves a remark.
    EXPECT_EQ(remarks(), "Click Save and Exit User Rights Form; ");

    // Without a user-rights row the verification row is not shown; Enter in
    // the grid picks nothing here, a double-click does.
    open<frmVerifyRights>([&](frmVerifyRights &w) {
        find(w, "200");
        // Makes the row of 2002 the current one, so that Enter has an employee it could pick.
        for (int r = 1; r < w.grdUsers->Rows(); ++r)
            if (w.grdUsers->TextMatrix(r, 1) == "2002") w.grdUsers->SetRow(r);
        ui::Press(w.grdUsers, platform::vbKeyReturn);
        EXPECT_TRUE(w.fmeUsers->isVisible());
        pick(w, "2002");
        EXPECT_EQ(ticked(w.lstRights), QStringList());
        ui::Click(w.Command2);
        EXPECT_FALSE(w.IsLoaded());
    });
}

TEST_F(RightsEditors, FunctionKeysOfTheIdBoxOpenTheOtherWindowsInstead)
{
    QStringList opened;
    // Set-up and fingerprint registration are reached through replaceable callbacks, so they are
    // only recorded. The other two open as real windows, and their handlers unload them so that
    // the key press can return.
    setup::Services().showSetup = [&] { opened << "setup"; };
    setup::Services().showFingerprintRegistration = [&] { opened << "fingerprint"; };
    dialogs.OnShow<frmBuildFormFormats>([&](frmBuildFormFormats &f) {
        opened << "formats";
        f.Unload();
    });
    dialogs.OnShow<frmProgSettings>([&](frmProgSettings &f) {
        opened << "settings";
        f.Unload();
    });
    // F3 works on the employee in the box, so its case needs a typed code; the other keys are
    // pressed with the box empty.
    struct Case {
        int key;
        const char *typed, *opens;
    } cases[] = {{platform::vbKeyF2, "", "setup"},
                 {platform::vbKeyF3, "2001", "fingerprint"},
                 {platform::vbKeyF10, "", "formats"},
                 {platform::vbKeyF12, "", "settings"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opens);
        opened.clear();
        auto press = [&](frmRightsEditor &w) {
            w.txtEmployeeID->SetText(QString::fromLatin1(c.typed));
            ui::Focus(w.txtEmployeeID);
            ui::Press(w.txtEmployeeID, c.key);
            // The key closes the editor as well as opening the other window, which is why this
            // handler does not unload it.
            EXPECT_FALSE(w.IsLoaded());
        };
        open<frmUserRights>(press);
        open<frmVerifyRights>(press);
        // One entry from each editor, as the list is cleared for every case.
        EXPECT_EQ(opened, QStringList({c.opens, c.opens}));
    }
    // F3 with an empty box asks for the employee and stays.
    open<frmUserRights>([&](frmUserRights &w) {
        // The shortcut line and a light yellow box while the box has the focus.
        ui::Focus(w.cmdSearch);
        EXPECT_FALSE(w.Label5->isVisible());
        EXPECT_EQ(w.txtEmployeeID->BackColor(), platform::vbWhite);
        ui::Focus(w.txtEmployeeID);
        EXPECT_TRUE(w.Label5->isVisible());
        EXPECT_EQ(w.txtEmployeeID->BackColor(), platform::RGB(255, 255, 192));
        dialogs.Answer("Please enter employee ID.");
        ui::Press(w.txtEmployeeID, platform::vbKeyF3);
        EXPECT_TRUE(w.isVisible());
        w.Unload();
    });
}
