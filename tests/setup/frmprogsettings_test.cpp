// The program access entries as an administrator keeps them: listed,
// searched, picked, added and changed, and read back from the server.
#include "support/program_fixture.h"

#include "common/state.h"
#include "components/logindialog.h"
#include "platform/settings/settings.h"
#include "setup/frmprogsettings.h"
#include "setup/frmuserrights.h"

#include <QTemporaryDir>

using common::Prog;

namespace {

// Starts with entries 1 to 3, of which 2 is inactive, and offers the list, the edit boxes and the
// table as short texts to compare.
class ProgramAccessWindow : public ProgramTest {
protected:
    ProgramAccessWindow()
    {
        Prog.CurrentEmployeeCode = "E001";
        exec("INSERT INTO RADIOLOGY..tbRadioProgramAccess (AccessID, Description, Status) VALUES "
             "(1, 'Result Entry', 'A'), (2, 'Charging', 'I'), (3, 'Previous Results', 'A')");
        exec("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, Remarks) VALUES "
             "(1, 'E001', '')");
    }
    void open(std::function<void(frmProgSettings &)> user)
    {
        dialogs.OnShow<frmProgSettings>(user);
        frmProgSettings::Default().Show(platform::vbModal);
    }
    // Starts at row 1 and column 1, leaving out the grid's first row and first column. The entries
    // are joined by semicolons, so three semicolons mean four rows.
    static QString listed(frmProgSettings &w)
    {
        QStringList rows;
        for (int r = 1; r < w.grdAccess->Rows(); ++r)
            rows << w.grdAccess->TextMatrix(r, 1) + '|' + w.grdAccess->TextMatrix(r, 2) + '|' +
                        w.grdAccess->TextMatrix(r, 3);
        return rows.join(';');
    }
    // Code, description and tick as one text; the tick is 1 for status A and 0 for status I.
    static QString fields(frmProgSettings &w)
    {
        return w.txtCode->Text() + '|' + w.txtDescription->Text() + '|' +
               QString::number(w.chkStatus->Value());
    }
    static void typeInto(platform::TextBox *box, const QString &text)
    {
        box->SetText(QString());
        ui::Type(box, text);
    }
    // Reads the table itself and not the grid, so a change that reached the window but not the
    // server is noticed. ORDER BY keeps the text stable.
    QString stored()
    {
        QStringList rows;
        platform::Recordset rs = common::Open(
            "SELECT AccessID, Description, Status FROM RADIOLOGY..tbRadioProgramAccess ORDER BY AccessID");
        for (; !rs.Eof(); rs.MoveNext())
            rows << rs.Text(0) + '|' + rs.Text(1) + '|' + rs.Text(2);
        return rows.join(';');
    }
};

} // namespace

TEST_F(ProgramAccessWindow, EntriesArePickedChangedAndAdded)
{
    open([&](frmProgSettings &w) {
        EXPECT_EQ(listed(w), "1|Result Entry|A;2|Charging|I;3|Previous Results|A");
        // Both must be disabled: the check fails as soon as one of the two is enabled.
        EXPECT_FALSE(w.fmeProperties->isEnabled() || w.cmdSave->isEnabled());
        EXPECT_EQ(w.Label6->Caption(), "Add/ Edit Program Settings");

        // A click, and the arrow keys, follow the current row.
        ui::ClickCell(w.grdAccess, 2, 2);
        EXPECT_EQ(fields(w), "2|Charging|0");
        ui::Press(w.grdAccess, platform::vbKeyUp);
        EXPECT_EQ(fields(w), "1|Result Entry|1");
        // The arrow key has moved to entry 1, so entry 2 is picked again before Edit.
        ui::ClickCell(w.grdAccess, 2, 2);

        ui::Click(w.cmdEdit);
        EXPECT_TRUE(w.fmeProperties->isEnabled() && w.cmdSave->isEnabled());
        EXPECT_FALSE(w.cmdAdd->isEnabled() || w.cmdEdit->isEnabled());
        typeInto(w.txtDescription, "Charging (cash only)");
        ui::Click(w.chkStatus);
        // Changing an entry brings up the same "Added" message as adding one.
        dialogs.Answer("Record Successfully Added");
        ui::Click(w.cmdSave);
        EXPECT_EQ(listed(w), "1|Result Entry|A;2|Charging (cash only)|A;3|Previous Results|A");
        EXPECT_FALSE(w.cmdSave->isEnabled());
        // After a save the frame with the boxes stays enabled, unlike at opening, while Save
        // itself is off until Add or Edit is clicked.
        EXPECT_TRUE(w.cmdAdd->isEnabled() && w.cmdEdit->isEnabled() && w.fmeProperties->isEnabled());

        ui::Click(w.cmdAdd);
        // Add puts a marker in the code box, empties the description and ticks the status, so a
        // new entry starts out active.
        EXPECT_EQ(fields(w), "(NEW)||1");
        typeInto(w.txtDescription, "Doctor's Fees");
        dialogs.Answer("Record Successfully Added");
        ui::Click(w.cmdSave);
        // The new entry was saved without a number of its own and got 4, the next after the
        // existing three.
        EXPECT_EQ(stored(),
                  "1|Result Entry|A;2|Charging (cash only)|A;3|Previous Results|A;4|Doctor's Fees|A");

        // A search that finds nothing keeps the list; one that does narrows it.
        typeInto(w.txtSearchText, "nothing like it");
        ui::Click(w.cmdSearch);
        EXPECT_EQ(listed(w).count(';'), 3);
        // Finds "Doctor's Fees" by its first letters, whatever their case.
        typeInto(w.txtSearchText, "doc");
        ui::Click(w.cmdSearch);
        EXPECT_EQ(listed(w), "4|Doctor's Fees|A");
        ui::Click(w.cmdClose);
        EXPECT_FALSE(w.IsLoaded());
    });
    // One "Click Edit" but two "Click Save": Add and the searches leave no remark. Closing leaves
    // two exit remarks with different wording.
    EXPECT_EQ(
        scalar("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin"),
        "Open Access Settings Form; Click Edit; Click Save; Click Save; Exit RADIOLOGY: Access Settings "
        "Form; Exit Access Settings Form; ");
}

TEST_F(ProgramAccessWindow, TheCodeBoxDecidesBetweenAddingAndChanging)
{
    // Mode A adds and mode B changes. An add sends "0" whatever the box held, so "3a" becomes a
    // new entry instead of a change to entry 3. A number with blanks counts as a number and goes
    // out unchanged.
    struct Case {
        const char *name, *code;
        const char *mode, *sent;
    } cases[] = {
        {"a new entry", "(NEW)", "A", "0"},
        {"no row picked", "", "A", "0"},
        {"a number typed after Add", "3", "B", "3"},
        {"a number with blanks, sent as typed", " 3 ", "B", " 3 "},
        {"not a number", "3a", "A", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the status tick; false gives status "I" in each case.
        const setup::AccessSave save = setup::AccessSaveOf(QString::fromLatin1(c.code), false);
        EXPECT_EQ(save.mode, c.mode);
        EXPECT_EQ(save.code, c.sent);
        EXPECT_EQ(save.status, "I");
    }
    // Typed in the window: Add, then the number of an entry, updates it.
    open([&](frmProgSettings &w) {
        ui::Click(w.cmdAdd);
        // Overwrites the marker that Add has put there, which turns the add into a change of entry
        // 3.
        typeInto(w.txtCode, " 3 ");
        typeInto(w.txtDescription, "Previous Results (all)");
        dialogs.Answer("Record Successfully Added");
        ui::Click(w.cmdSave);
        // Edit without a pick adds an entry.
        ui::Click(w.cmdEdit);
        typeInto(w.txtDescription, "Film Inventory");
        // Empties the code box after Edit to stand for no pick, since the save before it may have
        // left a code there.
        w.txtCode->SetText(QString());
        dialogs.Answer("Record Successfully Added");
        ui::Click(w.cmdSave);
        w.Unload();
    });
    // " 3 " reached entry 3 despite its blanks, and the empty code made entry 4; no other entry
    // changed.
    EXPECT_EQ(stored(), "1|Result Entry|A;2|Charging|I;3|Previous Results (all)|A;4|Film Inventory|A");
}

TEST_F(ProgramAccessWindow, ARefusedAdministratorStoresNothing)
{
    Prog.SetupLoginID = true;
    open([&](frmProgSettings &w) {
        ui::Click(w.cmdAdd);
        typeInto(w.txtDescription, "Refused");
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdSave);
        // The typed entry stays in the boxes and Save stays enabled, so the user can try again
        // after the refusal.
        EXPECT_EQ(fields(w), "(NEW)|Refused|1");
        EXPECT_TRUE(w.cmdSave->isEnabled());
        w.Unload();
    });
    EXPECT_EQ(stored(), "1|Result Entry|A;2|Charging|I;3|Previous Results|A");
}

// The scheme colours the program access window and the user-rights editor
// when the section uses it; the verification editor keeps its own colours.
TEST_F(ProgramAccessWindow, TheColourSchemeReachesTheWindowsThatTakeIt)
{
    QTemporaryDir settings;
    platform::SetSettingsRoot(settings.path());
    // Three different colours, so that a window using one key in place of another is caught: 255
    // is red, 65280 green and 16711680 blue.
    platform::SaveSetting("KestraColor", "FormColor", "BackColor", "255");
    platform::SaveSetting("KestraColor", "FormColor", "BandColor", "65280");
    platform::SaveSetting("KestraColor", "FormColor", "OtherColor", "16711680");
    // Runs with the scheme off first, before the scheme has coloured any of these windows in this
    // test.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "scheme on" : "scheme off");
        Prog.SetupColorScheme = on;
        open([&](frmProgSettings &w) {
            if (on) {
                EXPECT_EQ(w.BackColor(), 255);
            } // the window's own colour outlives an unload
            // Comparing with the flag checks both passes in one line: the colour must be there
            // when the scheme is on and must not be there when it is off.
            EXPECT_EQ(w.Shape2->FillColor == 65280, on);
            EXPECT_EQ(w.Label6->ForeColor() == 16711680, on);
            w.Unload();
        });
        dialogs.OnShow<frmUserRights>([&](frmUserRights &w) {
            if (on) {
                EXPECT_EQ(w.BackColor(), 255);
            }
            EXPECT_EQ(w.Shape1->FillColor == 65280 && w.Shape1->BorderColor == 65280, on);
            w.Unload();
        });
        frmUserRights::Default().Show(platform::vbModal);
        dialogs.OnShow<frmVerifyRights>([&](frmVerifyRights &w) {
            // Checked in both passes, so the stored back colour must not show here even while the
            // scheme is on.
            EXPECT_NE(w.BackColor(), 255);
            w.Unload();
        });
        frmVerifyRights::Default().Show(platform::vbModal);
    }
}

// The scheme turned off again: a window loaded afterwards shows its design
// colours, not the ones the scheme gave it while it was on.
TEST_F(ProgramAccessWindow, AWindowLoadedAfterTheSchemeIsTurnedOffShowsItsDesignColours)
{
    QTemporaryDir settings;
    platform::SetSettingsRoot(settings.path());
    platform::SaveSetting("KestraColor", "FormColor", "BackColor", "255");
    platform::SaveSetting("KestraColor", "FormColor", "BandColor", "65280");
    platform::SaveSetting("KestraColor", "FormColor", "OtherColor", "16711680");
    // Gathers five properties as one list, so the three loads can be compared whole. The fill
    // style belongs to it because the scheme may change it along with the colours.
    auto colours = [](frmProgSettings &w) {
        return QStringList{QString::number(w.BackColor()), QString::number(w.Shape2->FillStyle),
                           QString::number(w.Shape2->FillColor), QString::number(w.Shape2->BorderColor),
                           QString::number(w.Label6->ForeColor())};
    };
    QStringList design;
    // The design values are taken from the window itself while the scheme is off, which spares the
    // test from repeating them as numbers.
    Prog.SetupColorScheme = false;
    open([&](frmProgSettings &w) {
        design = colours(w);
        w.Unload();
    });
    // If the design colour were already 255, the final comparison could not tell a restored window
    // from one still showing the scheme.
    ASSERT_NE(design.value(0), "255");
    Prog.SetupColorScheme = true;
    open([&](frmProgSettings &w) {
        // Confirms that the scheme really took hold in between; otherwise the last step would
        // compare two untouched windows.
        EXPECT_EQ(colours(w), (QStringList{"255", "0", "65280", "65280", "16711680"}));
        w.Unload();
    });
    Prog.SetupColorScheme = false;
    open([&](frmProgSettings &w) {
        // All five values must be back, since a colour set by the scheme can outlive an unload if
        // loading does not put the design one back.
        EXPECT_EQ(colours(w), design);
        w.Unload();
    });
}
