// The in-patient window opened from the ward-request list a second time, on
// a display whose window manager draws a title bar (support/on_display):
// it comes up where it came up the first time, its title bar on the screen.
// Elsewhere the test is skipped.
#include "nursing_fixture.h"

#include "requests/frminpatient.h"
#include "support/window_manager.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace unitrequests;

namespace {

class InPatientOnDisplay : public NursingListTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a display with a window manager";
        NursingListTest::SetUp();
    }
    // Lets the window manager map, frame and place the window.
    static void settle() { ui::SettleWindows(); }
    // Processes XR9001 from the list and notes where the in-patient window
    // came up (its inside, which the window system always tells) and where
    // its frame's top is.
    void processOnce(QRect &inside, int &frameTop)
    {
        openList([&](frmNursingRequest &w) {
            loadAll(w);
            pick(w, "XR9001");
            dialogs.OnShow<frmInPatient>([&](frmInPatient &in) {
                settle();
                inside = in.geometry();
                frameTop = in.frameGeometry().top();
                dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
                ui::Click(in.cmdClose);
            });
            ui::Click(w.cmdProcess);
        });
        settle();
    }
};

TEST_F(InPatientOnDisplay, ReopenedFromTheListItComesUpWhereItFirstDidWithItsTitleBarOnTheScreen)
{
    QRect first, again;
    int frameTop = -1, unused = -1;
    processOnce(first, frameTop);
    ASSERT_GE(frameTop, 0);
    ASSERT_GT(first.top(), frameTop) << "the window manager drew no title bar";
    for (int round = 1; round <= 2; ++round) {
        processOnce(again, unused);
        EXPECT_EQ(again, first) << "opened again " << round;
        EXPECT_GT(again.top(), 0) << "its title bar is above the screen";
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
