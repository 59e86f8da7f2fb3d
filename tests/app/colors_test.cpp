// The colour scheme as the windows read it, and the windows that follow it:
// the lock window and the shortcut-key help.
#include "app/frmdeletepassword.h"
#include "app/frmhelp.h"
#include "app/frmstandby.h"
#include "app/placeholders.h"
#include "common/color_scheme.h"
#include "common/state.h"
#include "platform/settings/settings.h"

#include "support/forms_fixture.h"

#include <QTemporaryDir>

using common::Prog;

// Drives the colour scheme from stored text to painted window: save() puts a value under a scheme
// key, common::SchemeColor() turns it into a number, and a window takes it up in Load() when
// Prog.SetupColorScheme is set. That flag is program-wide state, so it is reset around each test.
// Windows are reached through Default(), and the same reference can be loaded again after
// Unload().
class ColorsTest : public FormsTest {
protected:
    // Points the settings at a directory of the test's own, so a key counts as missing until the
    // test saves it.
    void SetUp() override
    {
        common::ResetProgramState();
        platform::SetSettingsRoot(settings.path());
    }
    // The base class finishes while the temporary settings still stand; the root is put back
    // before the directory goes with the fixture.
    void TearDown() override
    {
        FormsTest::TearDown();
        platform::SetSettingsRoot({});
        common::ResetProgramState();
    }
    // Takes the value as text, not as a number, so that a test can also store something
    // unreadable.
    static void save(const char *key, const char *value)
    {
        platform::SaveSetting(QStringLiteral("KestraColor"), QStringLiteral("FormColor"), QLatin1String(key),
                              QLatin1String(value));
    }
    QTemporaryDir settings;
};

TEST_F(ColorsTest, SchemeReadsTheLeadingNumberWithTheSampleColoursAsDefaults)
{
    EXPECT_EQ(common::SchemeColor(QStringLiteral("BackColor")), 0x8000000F);
    EXPECT_EQ(common::SchemeColor(QStringLiteral("BandColor")), 0x808080);
    EXPECT_EQ(common::SchemeColor(QStringLiteral("OtherColor")), 0x000000);
    // A stored value replaces the default even when it holds no number: "not a colour" gives 0,
    // not the 0x808080 of a missing key. Of "255.6 red" the leading 255.6 counts, rounded to 256.
    save("BackColor", "16777215");
    save("BandColor", "not a colour");
    save("OtherColor", "255.6 red");
    EXPECT_EQ(common::SchemeColor(QStringLiteral("BackColor")), 0xFFFFFF);
    EXPECT_EQ(common::SchemeColor(QStringLiteral("BandColor")), 0);
    EXPECT_EQ(common::SchemeColor(QStringLiteral("OtherColor")), 256);
}

TEST_F(ColorsTest, LockAndHelpWindowsFollowTheSchemeOnlyWhenTheSectionUsesIt)
{
    save("BackColor", "12632256"); // &HC0C0C0
    save("BandColor", "4210752");  // &H404040
    save("OtherColor", "65280");   // &H00FF00

    // The colours are already stored here, yet the window keeps its own 0xC0FFFF because the flag
    // is still off.
    frmHelp &help = frmHelp::Default();
    help.Load();
    EXPECT_EQ(help.BackColor(), 0xC0FFFF);
    help.Unload();

    // Colours are taken at loading, so the window has to be loaded again after the flag changes.
    Prog.SetupColorScheme = true;
    help.Load();
    EXPECT_EQ(help.BackColor(), 0xC0C0C0);
    EXPECT_EQ(help.Shape2->ShapeBackColor, 0x404040);
    EXPECT_EQ(help.Label6->ForeColor(), 0x00FF00);
    help.Unload();

    frmStandBy &lock = frmStandBy::Default();
    lock.Load();
    EXPECT_EQ(lock.BackColor(), 0xC0C0C0);
    EXPECT_EQ(lock.lblUser->BackColor(), 0x404040);
    EXPECT_EQ(lock.Label1->ForeColor(), 0x00FF00);
    EXPECT_EQ(lock.lblUser->Caption(), QStringLiteral("Current User Initials: "));
}

TEST_F(ColorsTest, PasswordDialogReadsTheSchemeLikeEveryWindow)
{
    // No back colour stored, a band colour that is no number.
    save("BandColor", "not a colour");
    Prog.SetupColorScheme = true;
    frmDeletePassword &dialog = frmDeletePassword::Default();
    dialog.Load();
    // The two bad cases differ: the missing BackColor falls back to its default, the unreadable
    // BandColor becomes 0 for both fill and border.
    EXPECT_EQ(dialog.BackColor(), common::SchemeBackDefault);
    EXPECT_EQ(dialog.shpBand->ShapeBackColor, 0);
    EXPECT_EQ(dialog.shpBand->BorderColor, 0);
    dialog.Unload();

    save("BackColor", "12632256");
    save("BandColor", "4210752");
    dialog.Load();
    EXPECT_EQ(dialog.BackColor(), 0xC0C0C0);
    EXPECT_EQ(dialog.shpBand->ShapeBackColor, 0x404040);
    dialog.Unload();
}

TEST_F(ColorsTest, HelpListsTheKeysOfBothScreensAndEscClosesItFromEitherTab)
{
    frmHelp &help = frmHelp::Default();
    help.Load();
    EXPECT_EQ(help.Caption(), QStringLiteral("Shortcut Keys"));
    // The labels run three to a row: row * 3 is the key and row * 3 + 2 its description, so row 11
    // has its key at 33 and its text at 35.
    EXPECT_EQ(help.lblMain(3 * 3 + 2)->Caption(), QStringLiteral("In- Patient Request Entry"));
    EXPECT_EQ(help.lblResult(3 * 3 + 2)->Caption(), QStringLiteral("Print / Verify"));
    EXPECT_EQ(help.lblMain(11 * 3)->Caption(), QStringLiteral("Ctrl + L"));
    EXPECT_EQ(help.lblResult(11 * 3)->Caption(), QStringLiteral("Ctrl + V"));
    EXPECT_EQ(help.lblResult(11 * 3 + 2)->Caption(), QStringLiteral("Result Verification"));

    help.SSTab1->SetTab(1);
    help.Show();
    ui::Press(help.SSTab1, platform::vbKeyEscape);
    EXPECT_FALSE(help.IsLoaded());

    // Esc has unloaded the window, so Show() must bring it back before the other tab can be tried.
    help.Show();
    help.SSTab1->SetTab(0);
    ui::Press(help.SSTab1, platform::vbKeyEscape);
    EXPECT_FALSE(help.IsLoaded());
}

TEST_F(ColorsTest, EmailAddressesRefuseListSeparators)
{
    frmEMAIL &mail = frmEMAIL::Default();
    mail.Load();
    const QString message = QStringLiteral("Comma (,) and semecolon (;) are not allowed in email addresses.");
    // One answer for each refused character: "a,b;c" holds a comma and a semicolon, so the message
    // comes twice and "abc" remains.
    dialogs.Answer(message);
    dialogs.Answer(message);
    ui::Type(mail.txtEmailAdd(2), QStringLiteral("a,b;c"));
    EXPECT_EQ(mail.txtEmailAdd(2)->Text(), QStringLiteral("abc"));
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[0].title, QStringLiteral("Validate Email Address"));
}

TEST_F(ColorsTest, PictureWindowGoesAtItsFirstTick)
{
    frmShow &picture = frmShow::Default();
    picture.Show();
    EXPECT_TRUE(picture.Timer1->Enabled());
    EXPECT_EQ(picture.Timer1->Interval(), 1000);
    // Fired by hand, so the test need not wait out the 1000 ms interval.
    picture.Timer1->fire();
    EXPECT_FALSE(picture.IsLoaded());
}
