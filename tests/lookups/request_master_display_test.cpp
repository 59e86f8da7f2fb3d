// The requests master file opened and closed again and again on a display
// whose window manager draws a title bar (support/on_display): it writes
// down the place it was left at as it closes and goes back there as it
// opens, so a window nobody moves keeps one place. Elsewhere the test is
// skipped.
#include "fixture.h"

#include "lookups/frmrequestmaster.h"
#include "platform/settings/settings.h"
#include "support/window_manager.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

class RequestMasterOnDisplay : public LookupsTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a display with a window manager";
        platform::SetSettingsRoot(settings.path());
    }
    QTemporaryDir settings;
};

// The place the window wrote down: Left, Top, Width and Height in twips.
QString storedPlace()
{
    QStringList place;
    for (const char *key : {"Left", "Top", "Width", "Height"})
        place << platform::GetSetting(QStringLiteral("RIS"), QStringLiteral("frmRequestMaster"),
                                      QLatin1String(key));
    return place.join(QLatin1Char(' '));
}

TEST_F(RequestMasterOnDisplay, OpenedAndClosedWithoutBeingMovedItKeepsItsPlace)
{
    // Where it came up, its frame and its inside, as the screen shows them.
    QRect frame, inside;
    auto openAndClose = [&] {
        dialogs.OnShow<frmRequestMaster>([&](frmRequestMaster &w) {
            ui::SettleWindows();
            frame = w.frameGeometry();
            inside = w.geometry();
            ui::Click(w.cmdClose);
        });
        frmRequestMaster::Default().Show(platform::vbModal);
        ui::SettleWindows();
    };
    openAndClose();
    ASSERT_GT(inside.top(), frame.top()) << "the window manager drew no title bar";
    // The frame's corner and the inside's size, in twips of 15 to the pixel.
    const QString first = storedPlace();
    EXPECT_EQ(first, QStringLiteral("%1 %2 %3 %4")
                         .arg(frame.left() * 15)
                         .arg(frame.top() * 15)
                         .arg(inside.width() * 15)
                         .arg(inside.height() * 15));
    const QRect firstInside = inside;
    for (int round = 1; round <= 6; ++round) {
        openAndClose();
        EXPECT_EQ(inside, firstInside) << "opened again " << round;
        EXPECT_EQ(storedPlace(), first) << "opened again " << round;
    }
}

} // namespace
