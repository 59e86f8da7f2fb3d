// The census and film-loan report windows take the user's colour scheme when
// the section uses one: the band and its heading, and (the film-loan
// windows) the window itself.
#include "viewer_fixture.h"

#include "platform/settings/settings.h"
#include "reports/frmborrowreport.h"
#include "reports/frmcensus.h"

// Stores three distinct colours in a throwaway settings folder, then runs the three windows
// through two passes, scheme off and then on. The same stored colours serve both passes, so only
// the flag can account for a difference.
TEST_F(ViewerTest, TheReportWindowsFollowTheSchemeOnlyWhenTheSectionUsesIt)
{
    QTemporaryDir settings;
    platform::SetSettingsRoot(settings.path());
    for (const char *key : {"BackColor", "BandColor", "OtherColor"})
        platform::SaveSetting(QStringLiteral("KestraColor"), QStringLiteral("FormColor"), QLatin1String(key),
                              QLatin1String(key == QLatin1String("BackColor")   ? "12632256" // &HC0C0C0
                                            : key == QLatin1String("BandColor") ? "4210752"  // &H404040
                                                                                : "65280")); // &H00FF00
    struct Case {
        platform::Form *window;
        platform::Shape *band;
        platform::Label *heading;
        // False for the census: its background must differ from the scheme's even when the scheme
        // is on.
        bool windowColoured;
    };
    auto &census = reports::frmCensus::Default();
    auto &borrowed = reports::frmBorrowReport::Default();
    auto &returned = reports::frmReturnReport::Default();
    for (bool on : {false, true}) {
        common::Prog.SetupColorScheme = on;
        // Built inside the loop so that the control pointers are fetched after the flag is set and
        // after the previous pass unloaded the windows.
        const Case cases[] = {{&census, census.Shape2.get(), census.Label6.get(), false},
                              {&borrowed, borrowed.Shape2.get(), borrowed.Label6.get(), true},
                              {&returned, returned.Shape2.get(), returned.Label6.get(), true}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.window->Name().toStdString() + (on ? " on" : " off"));
            // Comparing the match with the flag tests both ways: with the scheme off, a band
            // already 0x404040 fails.
            EXPECT_EQ(c.band->ShapeBackColor == 0x404040, on);
            EXPECT_EQ(c.heading->ForeColor() == 0x00FF00, on);
            EXPECT_EQ(c.window->BackColor() == 0xC0C0C0, on && c.windowColoured);
            c.window->Unload();
        }
    }
    // Done before the temporary folder is deleted at the end of the scope.
    platform::SetSettingsRoot({});
}
