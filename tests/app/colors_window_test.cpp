// The main window in the user's colour scheme when its section uses one,
// and in its design colours otherwise.
#include "startup_fixture.h"

#include "common/state.h"
#include "platform/settings/settings.h"

namespace {
// Stores one scheme colour as decimal text, under the application and section names the scheme is
// read from.
void saveColour(const char *key, const char *value)
{
    platform::SaveSetting(QStringLiteral("KestraColor"), QStringLiteral("FormColor"), QLatin1String(key),
                          QLatin1String(value));
}
} // namespace

// Starts the program twice over the same stored colours, changing only the section's ColorScheme
// setting between the runs, so any difference in the window comes from that setting.
TEST_F(StartupTest, MainWindowTakesTheSchemeOnlyWhereTheSectionUsesIt)
{
    saveColour("BackColor", "12632256"); // &HC0C0C0
    saveColour("BandColor", "8388608");  // &H800000
    saveColour("OtherColor", "65535");   // &H00FFFF

    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_FALSE(common::Prog.SetupColorScheme);
    // Checks only that the scheme's colours are absent, without fixing what the design colours
    // are.
    EXPECT_NE(main.Frame1->BackColor(), 0xC0C0C0);
    EXPECT_NE(main.lblUser->BackColor(), 0x800000);
    main.Unload();
    // Clears the first window away so that the second start builds its own; from here on only the
    // new reference is used.
    platform::DestroyAllForms();

    // Must come before the next start, after which SetupColorScheme is found set.
    exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET ColorScheme = '1'"));
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &again = start();
    ASSERT_TRUE(again.IsLoaded());
    ASSERT_TRUE(common::Prog.SetupColorScheme);
    EXPECT_EQ(again.BackColor(), 0xC0C0C0);
    EXPECT_EQ(again.Frame1->BackColor(), 0xC0C0C0);
    EXPECT_EQ(again.pctRequest->BackColor(), 0xC0C0C0);
    // The band colour fills shapes, panels and captions alike, while OtherColor goes to the text
    // on them.
    EXPECT_EQ(again.shpMid->ShapeBackColor, 0x800000);
    EXPECT_EQ(again.pctOtherOptions->BackColor(), 0x800000);
    EXPECT_EQ(again.lblCaption->BackColor(), 0x800000);
    EXPECT_EQ(again.lblCaption->ForeColor(), 0x00FFFF);
    EXPECT_EQ(again.Label1(0)->ForeColor(), 0x00FFFF);
    EXPECT_EQ(again.lblverse->ForeColor(), 0x00FFFF);
}
