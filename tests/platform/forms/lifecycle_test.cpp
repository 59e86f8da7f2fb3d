#include "support/boxes_taking_activation.h"
#include "support/forms_fixture.h"
#include "support/test_windows.h"

#include <gtest/gtest-spi.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <cctype>
#include <functional>

using namespace platform;

namespace {

class FormLifecycle : public FormsTest {};

TEST_F(FormLifecycle, TouchingAControlLoadsTheWindowOnce)
{
    frmAsk &w = frmAsk::Default();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(&w, &frmAsk::Default()); // one program-wide instance

    w.Prompt = "Who?";
    EXPECT_EQ(w.lblPrompt->Caption(), "Who?"); // loaded by the touch, Form_Load ran
    EXPECT_TRUE(w.IsLoaded());
    w.txtAnswer->SetText("x");
    EXPECT_EQ(w.LoadCount, 1);
    EXPECT_FALSE(w.isVisible()); // loading does not show
}

// What a caller sets on a window before showing it: each setting loads the
// window (its design runs then, once), and the showing keeps it.
struct PresetCase {
    const char *name;
    std::function<void(frmAsk &)> set;
    std::function<void(frmAsk &)> check;
};

void PrintTo(const PresetCase &c, std::ostream *out)
{
    *out << c.name;
}

class CallerPresets : public FormsTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(CallerPresets, SurviveTheShowing)
{
    const PresetCase &c = GetParam();
    frmAsk &w = frmAsk::Default();
    c.set(w);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.LoadCount, 1);
    w.Show();
    c.check(w);
    EXPECT_EQ(w.LoadCount, 1); // the showing did not load it again

    // A modal showing of a loaded window keeps them too.
    w.Hide();
    dialogs.OnShow<frmAsk>([&c](frmAsk &shown) {
        c.check(shown);
        ui::Click(shown.cmdCancel);
    });
    w.Show(vbModal);
    EXPECT_EQ(w.LoadCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CallerPresets,
    ::testing::Values(PresetCase{"caption", [](frmAsk &w) { w.SetCaption("Employee code?"); },
                                 [](frmAsk &w) { EXPECT_EQ(w.Caption(), "Employee code?"); }},
                      PresetCase{"tag", [](frmAsk &w) { w.SetTag("E1"); },
                                 [](frmAsk &w) { EXPECT_EQ(w.Tag(), "E1"); }},
                      PresetCase{"a control's text", [](frmAsk &w) { w.txtAnswer->SetText("typed before"); },
                                 [](frmAsk &w) { EXPECT_EQ(w.txtAnswer->Text(), "typed before"); }},
                      PresetCase{"a grid's size",
                                 [](frmAsk &w) {
                                     w.grdHistory->SetRows(12);
                                     w.grdHistory->SetCols(5);
                                 },
                                 [](frmAsk &w) {
                                     EXPECT_EQ(w.grdHistory->Rows(), 12);
                                     EXPECT_EQ(w.grdHistory->Cols(), 5);
                                 }},
                      PresetCase{"the window's size", [](frmAsk &w) { w.Move(0, 0, 7500, 4500); },
                                 [](frmAsk &w) { EXPECT_NEAR(w.Width(), 7500, 15); }}),
    [](const auto &info) {
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(FormLifecycle, AfterUnloadTheNextTouchLoadsAfresh)
{
    frmAsk &w = frmAsk::Default();
    w.SetCaption("Employee code?");
    EXPECT_TRUE(w.Unload());
    EXPECT_FALSE(w.IsLoaded());    // unloading touches nothing that reloads it
    EXPECT_EQ(w.Caption(), "Ask"); // reading the caption loaded it: the design ran again
    EXPECT_EQ(w.LoadCount, 2);
    EXPECT_EQ(w.grdHistory->Rows(), 2);
}

TEST_F(FormLifecycle, UnloadFreesControlsButKeepsProperties)
{
    frmAsk &w = frmAsk::Default();
    w.txtAnswer->SetText("typed");
    w.Typed = "kept";
    QPointer<QWidget> oldBox = w.txtAnswer.get();

    EXPECT_TRUE(w.Unload());
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_FALSE(w.txtAnswer.Exists());
    EXPECT_EQ(w.Typed, "kept");
    ui::Flush();
    EXPECT_TRUE(oldBox.isNull());

    EXPECT_EQ(w.txtAnswer->Text(), ""); // a fresh control on a new load
    EXPECT_EQ(w.LoadCount, 2);
}

TEST_F(FormLifecycle, QueryUnloadMayCancelFromCodeAndFromTheCloseBox)
{
    frmAsk &w = frmAsk::Default();
    w.Show();
    w.CancelUnload = true;

    EXPECT_FALSE(w.Unload());
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.LastUnloadMode, vbFormCode);

    w.close(); // the close box
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.LastUnloadMode, vbFormControlMenu);

    w.CancelUnload = false;
    w.close();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_FALSE(w.isVisible());
}

// A window is activated when it is shown and when it takes over from
// another window of the program; a message box it raises, or another
// program, taking the activation and giving it back activates nothing, so
// the focus stays where the message left it.
TEST_F(FormLifecycle, OnlyAShowingOrAnotherWindowOfTheProgramActivatesAWindow)
{
    BoxesTakingActivation boxes;
    frmAsk &w = frmAsk::Default();
    w.Show();
    ui::Activate(w);
    EXPECT_EQ(w.Events.count("Form_Activate"), 1);
    ui::Focus(w.cmdOK);

    boxes.Answer("Saved.");
    MsgBox("Saved.");
    EXPECT_TRUE(w.isActiveWindow());
    EXPECT_EQ(w.Events.count("Form_Activate"), 1);
    EXPECT_TRUE(w.cmdOK->hasFocus());

    {
        Form other(QStringLiteral("frmOther"));
        other.Show();
        ASSERT_TRUE(ui::WaitFor([&] { return other.isActiveWindow(); }));
        ui::Activate(w);
    }
    EXPECT_EQ(w.Events.count("Form_Activate"), 2);

    w.Hide();
    w.Show();
    ui::Activate(w);
    EXPECT_EQ(w.Events.count("Form_Activate"), 3);
}

TEST_F(FormLifecycle, ModalDialogProtocolReadsResultsAfterTheWindowClosed)
{
    dialogs.OnShow<frmAsk>([](frmAsk &w) {
        EXPECT_EQ(w.lblPrompt->Caption(), "Employee code?");
        EXPECT_TRUE(w.IsShownModal());
        ui::Type(w.txtAnswer, "E123");
        ui::Press(w.txtAnswer, vbKeyReturn); // the default button
    });

    frmAsk::Default().Prompt = "Employee code?";
    frmAsk::Default().Show(vbModal);

    EXPECT_FALSE(frmAsk::Default().IsLoaded());
    EXPECT_TRUE(frmAsk::Default().OKProceed);
    EXPECT_EQ(frmAsk::Default().Typed, "E123");
    EXPECT_EQ(frmAsk::Default().Events, (QStringList{"Form_Activate", "cmdOK_Click"}));
    EXPECT_EQ(dialogs.ShownModal(), QStringList{"frmAsk"});
}

// A handler that unloads its own window and then shows another one modal:
// the button whose handler runs must outlive the modal showing.
class frmLauncher : public Form {
    RAD_FORM(frmLauncher)
public:
    RAD_CONTROL(CommandButton, cmdNext);
    bool AfterShow = false;

protected:
    void Design() override
    {
        cmdNext->Click = [this] {
            Unload();
            frmAsk::Default().Show(vbModal);
            AfterShow = true;
        };
    }
};

TEST_F(FormLifecycle, AHandlerMayUnloadItsWindowAndShowAnother)
{
    dialogs.OnShow<frmAsk>([](frmAsk &w) { ui::Click(w.cmdCancel); });
    frmLauncher &launcher = ui::Open<frmLauncher>();
    ui::Click(launcher.cmdNext);
    EXPECT_TRUE(launcher.AfterShow);
    EXPECT_FALSE(launcher.IsLoaded());
}

// A window whose buttons unload it, inside a wait that frees what waits to be
// freed at once (as a test's wait does, on a real display while the window
// manager settles): the clicked button is gone before its event returns.
class frmPicker : public Form {
    RAD_FORM(frmPicker)
public:
    RAD_CONTROL_ARRAY(CommandButton, cmdPick);
    RAD_CONTROL(CommandButton, cmdClose);
    QStringList Heard;

protected:
    void Design() override
    {
        Move(0, 0, 4000, 2000);
        cmdPick(0)->Move(120, 120, 1200, 400);
        cmdClose->Move(1500, 120, 1200, 400);
        auto unloadAndWait = [this] {
            Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        cmdPick(0)->Click = [this, unloadAndWait] {
            Heard << "cmdPick(0)_Click";
            unloadAndWait();
        };
        cmdPick.Click = [this](int index) { Heard << QStringLiteral("cmdPick_Click %1").arg(index); };
        cmdClose->Click = unloadAndWait;
    }
};

TEST_F(FormLifecycle, AButtonThatUnloadsItsWindowIsNotHeardOfOnceItIsGone)
{
    frmPicker &w = ui::Open<frmPicker>();
    QPointer<QWidget> pick = w.cmdPick(0);
    ui::Click(w.cmdPick(0));
    EXPECT_FALSE(pick) << "the button outlived the wait";
    EXPECT_FALSE(w.IsLoaded());
    // Its array's handler would run on the button's freed memory.
    EXPECT_EQ(w.Heard, QStringList{"cmdPick(0)_Click"});

    frmPicker &again = ui::Open<frmPicker>();
    QPointer<QWidget> close = again.cmdClose.get();
    ui::Click(again.cmdClose); // nothing of the button is read after its Click
    EXPECT_FALSE(close);
    EXPECT_FALSE(again.IsLoaded());
}

TEST_F(FormLifecycle, EscPressesTheCancelButton)
{
    dialogs.OnShow<frmAsk>([](frmAsk &w) {
        EXPECT_EQ(w.ActiveControl(), w.txtAnswer->editor()); // Form_Activate put it there
        ui::Press(w.txtAnswer, vbKeyEscape);
    });
    frmAsk::Default().Show(vbModal);
    EXPECT_FALSE(frmAsk::Default().OKProceed);
    EXPECT_EQ(frmAsk::Default().Events.last(), "cmdCancel_Click");
}

// An editor laid over a grid cell takes Escape itself; the other controls
// still hand it to the cancel button.
TEST_F(FormLifecycle, AControlThatKeepsEscapeHearsItInsteadOfTheCancelButton)
{
    dialogs.OnShow<frmAsk>([](frmAsk &w) {
        int heard = 0;
        w.txtAnswer->KeepsEscape = true;
        w.txtAnswer->KeyPress = [&heard](int &k) {
            if (k == vbKeyEscape) ++heard;
        };
        ui::Press(w.txtAnswer, vbKeyEscape);
        EXPECT_EQ(heard, 1);
        ASSERT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.Events.contains("cmdCancel_Click"));
        w.txtAnswer->KeepsEscape = false;
        w.txtAnswer->KeyPress = nullptr;
        ui::Press(w.txtAnswer, vbKeyEscape);
    });
    frmAsk::Default().Show(vbModal);
    EXPECT_EQ(frmAsk::Default().Events.last(), "cmdCancel_Click");
}

TEST_F(FormLifecycle, ScriptFailsOnAModalWindowItDidNotExpectOrThatStaysOpen)
{
    EXPECT_NONFATAL_FAILURE(frmAsk::Default().Show(vbModal), "Unexpected modal window frmAsk");
    EXPECT_FALSE(frmAsk::Default().IsLoaded());

    dialogs.OnShow<frmAsk>([](frmAsk &) {});
    EXPECT_NONFATAL_FAILURE(frmAsk::Default().Show(vbModal), "was left open");
}

TEST_F(FormLifecycle, LoadedWindowsAreListedByNameInLoadOrder)
{
    frmEntry::Default().Load();
    frmAsk::Default().Load();
    auto names = [] {
        QStringList out;
        for (Form *f : LoadedForms())
            out << f->Name();
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"frmEntry", "frmAsk"}));
    EXPECT_EQ(FindLoadedForm("FRMASK"), &frmAsk::Default());

    frmEntry::Default().Unload();
    EXPECT_EQ(names(), QStringList{"frmAsk"});
    EXPECT_EQ(FindLoadedForm("frmEntry"), nullptr);
}

TEST_F(FormLifecycle, PerUseWindowsAreSeparateAndDeleteThemselves)
{
    QPointer<frmAsk> a = NewForm<frmAsk>();
    QPointer<frmAsk> b = NewForm<frmAsk>();
    a->txtAnswer->SetText("a");
    b->txtAnswer->SetText("b");
    EXPECT_EQ(a->txtAnswer->Text(), "a");
    EXPECT_EQ(LoadedForms().size(), 2u);

    a->Unload();
    ui::Flush();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(b->txtAnswer->Text(), "b");
}

TEST_F(FormLifecycle, PlacementBorderAndScreen)
{
    frmAsk &w = frmAsk::Default();
    w.Load();
    w.SetBorderStyle(1); // fixed single: the user cannot resize it
    w.SetWidth(4500);
    EXPECT_EQ(w.Width(), 4500);
    EXPECT_EQ(w.minimumWidth(), w.maximumWidth());
    w.SetStartUpPosition(2);
    w.Show();
    // Centred with the frame a workstation draws (borders of 4 px).
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect framed(w.frameGeometry().topLeft(), w.size().grownBy(QMargins(4, 24, 4, 4)));
    EXPECT_LE(std::abs(framed.center().x() - screen.center().x()), 1);
    EXPECT_GT(ScreenWidth(), 0);
    ui::Activate(w);
    EXPECT_EQ(ActiveForm(), &w);
}

// Where a window opens on the screen of 1,024 by 768, reckoned with the
// frame a workstation draws around it (a title bar of 24 px, borders of
// 4 px): centred with its frame where it fits, its corner at the screen's
// edge where it does not, and a sizable window larger than the screen at
// the screen's size.
TEST_F(FormLifecycle, AWindowOpensWholeOnTheScreen)
{
    struct Case {
        const char *name;
        int border, position;
        QSize size;
        QRect owner; // empty: none
        QPoint corner;
        QSize opened;
    };
    const Case cases[] = {
        {"the request windows' 789 x 739, centred", 1, 2, {789, 739}, {}, {113, 0}, {789, 739}},
        {"fixed and wider than the screen", 1, 2, {1100, 500}, {}, {0, 120}, {1100, 500}},
        {"sizable and wider than the screen", 2, 2, {1019, 620}, {}, {0, 60}, {1016, 620}},
        {"over an owner at the screen's corner",
         1,
         1,
         {400, 300},
         {800, 600, 300, 200},
         {616, 440},
         {400, 300}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        if (!c.owner.isEmpty()) {
            owner.setGeometry(c.owner);
            owner.show();
        }
        frmAsk &w = frmAsk::Default();
        w.Load();
        w.SetBorderStyle(c.border);
        w.SetStartUpPosition(c.position);
        w.Move(0, 0, c.size.width() * 15, c.size.height() * 15);
        w.Show(vbModeless, c.owner.isEmpty() ? nullptr : &owner);
        EXPECT_EQ(w.frameGeometry().topLeft(), c.corner);
        EXPECT_EQ(w.size(), c.opened);
        w.Unload();
    }
}

// A window maximised at its load and shown modeless over the main window
// (the report browser) stays maximised: the window system fits it to the
// screen, frame and all.
TEST_F(FormLifecycle, AMaximisedWindowShownOverItsOwnerStaysMaximised)
{
    QWidget owner;
    owner.setGeometry(0, 0, 1024, 768);
    owner.show();
    frmAsk &w = frmAsk::Default();
    w.Load();
    w.SetWindowState(vbMaximized);
    w.Show(vbModeless, &owner);
    EXPECT_EQ(w.WindowState(), vbMaximized);
    EXPECT_TRUE(w.isMaximized());
}

class RefusingWindow : public Form {
    RAD_FORM(RefusingWindow)
public:
    Ctl<TextBox> txtX{this, "txtX"};

protected:
    void Form_Load() override { Unload(); }
};

TEST_F(FormLifecycle, AWindowThatUnloadsWhileLoadingIsNotShown)
{
    RefusingWindow &w = RefusingWindow::Default();
    w.Show();
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_FALSE(w.isVisible());
    EXPECT_THROW(w.txtX->Text(), ObjectUnloadedError);
}

TEST_F(FormLifecycle, TheControlsCollectionHoldsEveryControl)
{
    frmAsk &w = frmAsk::Default();
    w.optSex.Load(5);
    QStringList grids, options;
    for (ControlEvents *c : w.Controls()) {
        if (dynamic_cast<FlexGrid *>(c)) grids << c->Name();
        if (dynamic_cast<OptionButton *>(c))
            options << QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index());
    }
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(grids, QStringList{"grdHistory"});
    EXPECT_EQ(options, (QStringList{"optSex(0)", "optSex(1)", "optSex(5)"}));
}

TEST_F(FormLifecycle, ControlArrayHandlersReceiveTheIndex)
{
    frmAsk &w = frmAsk::Default();
    EXPECT_EQ(w.optSex.Count(), 2);
    EXPECT_EQ(w.optSex.UBound(), 1);
    w.optSex(1)->SetValue(true);
    w.optSex(0)->SetValue(true); // the other of the frame clears
    EXPECT_FALSE(w.optSex(1)->Value());
    EXPECT_EQ(w.Events, (QStringList{"optSex_Click 1", "optSex_Click 0"}));
    EXPECT_EQ(w.optSex(1)->objectName(), "optSex(1)");

    w.optSex.Load(2); // a new element at run time shares the handlers
    w.optSex(2)->SetValue(true);
    EXPECT_EQ(w.Events.last(), "optSex_Click 2");
}

} // namespace
