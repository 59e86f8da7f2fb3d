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

// A window that keeps its place, as the program's windows keep theirs in
// the settings: put back where it was as it loads, its place written down
// as it unloads.
class frmKept : public Form {
    RAD_FORM(frmKept)
public:
    RAD_CONTROL(TextBox, txtFirst);
    double StoredLeft = 0, StoredTop = 0; // twips; 0: none stored yet

protected:
    void Design() override
    {
        SetCaption("Kept");
        SetBorderStyle(1);
        SetStartUpPosition(2);
        Move(0, 0, 6000, 4000);
        txtFirst->Move(120, 120, 3000, 315);
    }
    void Form_Load() override
    {
        if (StoredLeft > 0) SetLeft(StoredLeft);
        if (StoredTop > 0) SetTop(StoredTop);
    }
    void Form_Unload(int &) override
    {
        StoredLeft = Left();
        StoredTop = Top();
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

// Opened and closed again and again without being moved, a window that
// keeps its place finds the same place written down each time, and comes up
// there: the place it reads is its frame's, as the place it is put at.
TEST_F(WindowPlace, AWindowThatKeepsItsPlaceStaysPutOverManyOpenings)
{
    frmKept w;
    w.Show();
    settle();
    ASSERT_GT(w.geometry().top(), w.frameGeometry().top()) << "the window manager drew no title bar";
    const QRect firstInside = w.geometry();
    const QPoint firstFrame = w.frameGeometry().topLeft();
    w.Unload();
    settle();
    // The frame's corner in twips, as the screen showed it.
    EXPECT_DOUBLE_EQ(w.StoredLeft, firstFrame.x() * 15.0);
    EXPECT_DOUBLE_EQ(w.StoredTop, firstFrame.y() * 15.0);
    const double left = w.StoredLeft, top = w.StoredTop;
    for (int round = 1; round <= 6; ++round) {
        w.Show();
        settle();
        EXPECT_EQ(w.geometry(), firstInside) << "opened again " << round;
        w.Unload();
        settle();
        EXPECT_DOUBLE_EQ(w.StoredLeft, left) << "opened again " << round;
        EXPECT_DOUBLE_EQ(w.StoredTop, top) << "opened again " << round;
    }
}

} // namespace
