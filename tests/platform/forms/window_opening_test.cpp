// What a user meets as a window opens: its title bar and the ways out of it,
// the box it opens on, and its menus.
#include "support/forms_fixture.h"
#include "support/test_windows.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>

using namespace platform;

namespace {

class WindowOpening : public FormsTest {};

// A window as the designer set its title bar: a caption, a control box and
// the two buttons beside it.
class frmTitled : public Form {
    RAD_FORM(frmTitled)
public:
    RAD_CONTROL(TextBox, txtFirst);
    RAD_CONTROL(TextBox, txtSecond);
    RAD_CONTROL(CommandButton, cmdClose);
    QString Title;
    bool ControlBox = true, MinButton = true, MaxButton = true;
    QStringList Events;

protected:
    void Design() override
    {
        SetCaption(Title);
        SetBorderStyle(1);
        SetControlBox(ControlBox);
        SetMinButton(MinButton);
        SetMaxButton(MaxButton);
        Move(0, 0, 5400, 3300);
        txtFirst->Move(120, 120, 3000, 315);
        txtSecond->Move(120, 600, 3000, 315);
        cmdClose->Move(120, 1200, 1200, 375);
        cmdClose->SetCaption("&Close");
        txtFirst->SetTabIndex(0);
        txtSecond->SetTabIndex(1);
        cmdClose->SetTabIndex(2);
        txtFirst->GotFocus = [this] { Events << "txtFirst_GotFocus"; };
        txtSecond->GotFocus = [this] { Events << "txtSecond_GotFocus"; };
        cmdClose->Click = [this] { Unload(); };
    }
};

// The hints the window manager draws the title bar from: whether there is
// one, and which buttons it carries.
struct TitleBar {
    bool title, close, minimise, maximise;
    bool operator==(const TitleBar &) const = default;
};

TitleBar titleBarOf(const QWidget &w)
{
    const Qt::WindowFlags f = w.windowFlags();
    // Without the customising hint the window manager shows every button.
    if (!f.testFlag(Qt::CustomizeWindowHint)) return {true, true, true, true};
    return {f.testFlag(Qt::WindowTitleHint), f.testFlag(Qt::WindowCloseButtonHint),
            f.testFlag(Qt::WindowMinimizeButtonHint), f.testFlag(Qt::WindowMaximizeButtonHint)};
}

TEST_F(WindowOpening, TheTitleBarShowsOnlyTheButtonsTheWindowHas)
{
    struct Case {
        const char *name, *caption;
        bool controlBox, min, max;
        TitleBar shown;
    };
    const Case cases[] = {
        {"the lock window: no caption, no control box",
         "",
         false,
         false,
         false,
         {false, false, false, false}},
        {"a report window: a caption, no control box",
         "Report Window",
         false,
         true,
         true,
         {true, false, false, false}},
        {"a pick list: a close box only", "Search", true, false, false, {true, true, false, false}},
        {"a plain window", "Ask", true, true, true, {true, true, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmTitled &w = frmTitled::Default();
        w.Title = QString::fromLatin1(c.caption);
        w.ControlBox = c.controlBox;
        w.MinButton = c.min;
        w.MaxButton = c.max;
        w.Show();
        ui::Activate(w);
        EXPECT_EQ(titleBarOf(w), c.shown);
        // Loaded again, it is the same window.
        w.Unload();
        w.Show();
        EXPECT_EQ(titleBarOf(w), c.shown);
        w.Unload();
        ui::Flush();
    }
}

// The window manager's close (its close box, Alt+F4) does nothing to a
// window without a control box; its own Close still closes it.
TEST_F(WindowOpening, AWindowWithoutControlBoxClosesOnlyByItsOwnCommands)
{
    frmTitled &w = frmTitled::Default();
    w.ControlBox = false;
    w.MinButton = w.MaxButton = false;
    w.Show();
    ui::Activate(w);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_TRUE(w.isVisible());
    ui::Click(w.cmdClose);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_FALSE(w.isVisible());

    // With a control box the close box unloads it, as before.
    w.ControlBox = true;
    w.Show();
    ui::Activate(w);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.IsLoaded());
}

// The box a window opens on is entered as the user enters it with Tab: its
// GotFocus runs, once; the window activated again gives it back without.
TEST_F(WindowOpening, TheBoxAWindowOpensOnRunsItsGotFocusOnce)
{
    frmTitled &w = frmTitled::Default();
    w.Title = "Entry";
    w.Show();
    ui::Activate(w);
    EXPECT_EQ(QApplication::focusWidget(), ui::KeyTarget(w.txtFirst));
    EXPECT_EQ(w.Events, QStringList{"txtFirst_GotFocus"});

    // Another window takes the activation and gives it back.
    frmAsk &other = frmAsk::Default();
    other.Show();
    ui::Activate(other);
    ui::Activate(w);
    EXPECT_EQ(QApplication::focusWidget(), ui::KeyTarget(w.txtFirst));
    EXPECT_EQ(w.Events, QStringList{"txtFirst_GotFocus"});

    // Closed and opened again, it is entered again.
    w.Unload();
    w.Events.clear();
    w.Show();
    ui::Activate(w);
    EXPECT_EQ(w.Events, QStringList{"txtFirst_GotFocus"});
}

TEST_F(WindowOpening, AModalWindowsFirstBoxRunsItsGotFocus)
{
    QStringList seen;
    dialogs.OnShow<frmTitled>([&](frmTitled &w) {
        seen = w.Events;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << w.Events.mid(seen.size());
        ui::Click(w.cmdClose);
    });
    frmTitled::Default().Title = "Entry";
    frmTitled::Default().Show(vbModal);
    EXPECT_EQ(seen, (QStringList{"txtFirst_GotFocus", "txtSecond_GotFocus"}));
}

// The File menu's separator looks as the toolkit's own separator: a line,
// no "-" in it.
TEST_F(WindowOpening, AMenuSeparatorIsALine)
{
    frmAsk &w = ui::Open<frmAsk>();
    QMenu *menu = w.mnuFile->menu();
    QMenu plain;
    plain.addAction(w.mnuRefresh->Caption())->setShortcut(QKeySequence(Qt::Key_F5));
    plain.addSeparator();
    plain.addAction(w.mnuClose->Caption());
    for (QMenu *m : {menu, &plain}) {
        m->setFont(menu->font());
        m->adjustSize();
    }
    ASSERT_EQ(menu->size(), plain.size());
    EXPECT_EQ(menu->grab().toImage(), plain.grab().toImage());
    EXPECT_EQ(w.mnuSep->Caption(), "-");
}

} // namespace
