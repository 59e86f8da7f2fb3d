// Windows on a real display, with a window manager that draws their frames:
// where a window comes up when it is shown again. The window system tells a
// window's frame the first time it is shown, but not always afterwards; the
// place of its inside it always tells, so that is what these compare.
#include "support/forms_fixture.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

using namespace platform;

namespace {

class frmPlaced : public Form {
    RAD_FORM(frmPlaced)
public:
    RAD_CONTROL(TextBox, txtFirst);
    int StartUp = 2;
    double Height = 4000;                     // twips
    double RestoreLeft = -1, RestoreTop = -1; // twips; -1: not put back
    bool ShowsFromLoad = false;

protected:
    void Design() override
    {
        SetCaption("Placed");
        SetBorderStyle(1);
        SetStartUpPosition(StartUp);
        Move(0, 0, 6000, Height);
        txtFirst->Move(120, 120, 3000, 315);
    }
    void Form_Load() override
    {
        if (RestoreLeft >= 0) Move(RestoreLeft, RestoreTop);
    }
};

QString inside(const QWidget &w)
{
    const QRect r = w.geometry();
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool onDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Lets the window manager map, frame and place a window.
void settle()
{
    ui::SettleWindows();
}

// The window closed (unloaded, or only hidden) and shown again, each step
// left to the window manager.
void showAgain(frmPlaced &w, bool unload)
{
    if (unload)
        w.Unload();
    else
        w.Hide();
    settle();
    w.Show();
    settle();
}

class WindowPlace : public FormsTest {
protected:
    void SetUp() override
    {
        if (!onDisplay()) GTEST_SKIP() << "needs a display with a window manager";
    }
};

TEST_F(WindowPlace, AWindowLoadedAgainComesUpWhereItFirstCameUp)
{
    frmPlaced w;
    w.Show();
    settle();
    ASSERT_GT(w.geometry().top(), w.frameGeometry().top()) << "the window manager drew no title bar";
    const QString first = inside(w);
    for (int round = 1; round <= 3; ++round) {
        showAgain(w, true);
        EXPECT_EQ(inside(w), first) << "shown again " << round;
    }
}

TEST_F(WindowPlace, AWindowHiddenAndShownAgainStaysWhereItWas)
{
    frmPlaced w;
    w.Show();
    settle();
    const QString first = inside(w);
    for (int round = 1; round <= 3; ++round) {
        showAgain(w, false);
        EXPECT_EQ(inside(w), first) << "shown again " << round;
    }
}

// A window as tall as the screen sits at its top: shown again, its title
// bar must not go above the screen, where the user could not take it.
TEST_F(WindowPlace, AWindowAtTheTopOfTheScreenKeepsItsTitleBarOnTheScreen)
{
    frmPlaced w;
    w.Height = 11400; // 760 pixels inside, more than the screen with a frame
    w.Show();
    settle();
    ASSERT_EQ(w.frameGeometry().top(), 0);
    const int titleBar = w.geometry().top();
    ASSERT_GT(titleBar, 0);
    showAgain(w, true);
    EXPECT_EQ(w.geometry().top(), titleBar) << "its title bar is above the screen";
}

// A window that puts itself back where its user left it, as it loads.
TEST_F(WindowPlace, AWindowComesUpWhereTheProgramPutsIt)
{
    frmPlaced w;
    w.StartUp = 0;
    w.RestoreLeft = 1500; // 100 pixels
    w.RestoreTop = 0;
    w.Show();
    settle();
    ASSERT_EQ(w.frameGeometry().topLeft(), QPoint(100, 0));
    const QString first = inside(w);
    for (int round = 1; round <= 3; ++round) {
        showAgain(w, true);
        EXPECT_EQ(inside(w), first) << "shown again " << round;
        EXPECT_DOUBLE_EQ(w.Top(), 0);
        EXPECT_DOUBLE_EQ(w.Left(), 1500);
    }
}

} // namespace
