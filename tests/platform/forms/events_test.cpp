/*
 * Checks which events controls raise, and in what order, when code, keys, clicks, timers or focus
 * changes act on them. Most tests take a window, act on it through the ui helpers or the property
 * setters, and compare the log it keeps with an exact list, so a missing, extra or misplaced event
 * fails. Logs are cleared after set-up where earlier events would blur the result. Sent keys,
 * returning focus and timer ticks arrive through the event loop, so those tests flush or wait
 * before they check.
 */
#include "support/forms_fixture.h"
#include "support/test_windows.h"

#include "platform/database/told_wait.h"

#include <QEventLoop>
#include <QTimer>

using namespace platform;

namespace {

class FormEvents : public FormsTest {};

TEST_F(FormEvents, ValuesSetFromCodeRunClickButNotDuringDesign)
{
    frmAsk &w = frmAsk::Default();
    // Touching the control loads the window, so the design has already run when the empty log is
    // checked below.
    EXPECT_EQ(w.chkRemember->Value(), vbChecked);
    EXPECT_TRUE(w.Events.isEmpty()); // the design-time value raised nothing

    w.chkRemember->SetValue(vbUnchecked);
    w.chkRemember->SetValue(vbUnchecked); // no change, no Click
    w.chkRemember->SetValue(vbChecked);
    EXPECT_EQ(w.Events, (QStringList{"chkRemember_Click 0", "chkRemember_Click 1"}));
}

TEST_F(FormEvents, UserClicksOnOptionButtonsRaiseOneClickEach)
{
    frmAsk &w = ui::Open<frmAsk>();
    w.Events.clear();
    ui::Click(w.optSex(1));
    // A user's click counts even when the value stays the same, unlike SetValue, which is silent
    // then.
    ui::Click(w.optSex(1)); // already chosen: still a Click
    EXPECT_EQ(w.Events, (QStringList{"optSex_Click 1", "optSex_Click 1"}));
}

TEST_F(FormEvents, AnOptionClearedFromCodeLeavesItsGroupWithNoneSet)
{
    frmAsk &w = ui::Open<frmAsk>();
    w.optSex(1)->SetValue(true);
    w.Events.clear();

    w.optSex(1)->SetValue(false);
    EXPECT_FALSE(w.optSex(0)->Value());
    EXPECT_FALSE(w.optSex(1)->Value());
    w.optSex(0)->SetValue(false); // already clear: nothing changes
    EXPECT_FALSE(w.optSex(0)->Value());
    EXPECT_TRUE(w.Events.isEmpty()); // clearing raises no Click

    ui::Click(w.optSex(0)); // the group still excludes
    w.optSex(1)->SetValue(true);
    EXPECT_FALSE(w.optSex(0)->Value());
    // Choosing option 1 cleared option 0 without a Click from option 0.
    EXPECT_EQ(w.Events, (QStringList{"optSex_Click 0", "optSex_Click 1"}));
}

TEST_F(FormEvents, SentKeysArriveWhereTheFocusIsWhenEachComes)
{
    frmEntry &w = ui::Open<frmEntry>();
    ui::Focus(w.txtName);
    // The tab moves the focus to txtCode halfway, so "ab" lands in txtName and the last two keys
    // in txtCode.
    SendKeys("ab{TAB}'c");
    EXPECT_EQ(w.txtName->Text(), ""); // they come once the procedure returns
    ui::Flush();
    EXPECT_EQ(w.txtName->Text(), "ab");
    EXPECT_EQ(w.txtCode->Text(), "`c"); // typed keys pass the box's key filter
    EXPECT_EQ(w.ActiveControl(), w.txtCode->editor());
}

TEST_F(FormEvents, DisablingAFrameDisablesItsControls)
{
    frmAsk &w = frmAsk::Default();
    w.fraOptions->SetEnabled(false);
    EXPECT_FALSE(w.optSex(0)->isEnabled());
    // The frame's state must show in the control's own Enabled property as well as in the Qt
    // widget.
    EXPECT_TRUE(w.optSex(0)->Enabled() == false);
}

// One typing case. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct KeyCase {
    const char *name;
    bool upperCase; // the window's key preview upper-cases letters
    const char *typed;
    const char *result;
};

// GoogleTest finds this by argument lookup, so it has to stay in KeyCase's namespace; a failure
// then prints the case's name instead of its raw bytes.
void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.name;
}

class KeyFilters : public FormsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFilters, KeyPressDropsAndReplacesTypedCharacters)
{
    const KeyCase &c = GetParam();
    frmEntry &w = ui::Open<frmEntry>();
    // Preview is on in every case; upperCase alone decides whether the window changes the letters.
    w.SetKeyPreview(true);
    w.UpperCase = c.upperCase;
    ui::Type(w.txtCode, c.typed);
    EXPECT_EQ(w.txtCode->Text(), c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyFilters,
                         ::testing::Values(
                             // the box drops capitals and turns ' into `
                             KeyCase{"ApostropheReplaced", false, "o'neil", "o`neil"},
                             KeyCase{"CapitalsDropped", false, "aBc1", "ac1"},
                             // the window upper-cases first, so the box drops every letter
                             KeyCase{"PreviewRunsFirst", true, "ab'12", "`12"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormEvents, KeyPreviewSeesKeysBeforeTheControl)
{
    frmEntry &w = ui::Open<frmEntry>();
    w.SetKeyPreview(true);
    ui::Type(w.txtCode, "x");
    ui::Press(w.txtCode, vbKeyF5, vbShiftMask);
    // KeyDown carries the key's code (88 for the X key) and KeyPress the character (120 for "x").
    // Shift arrives as a key of its own, 16, before F5, 116, and neither of the two gives a
    // KeyPress.
    EXPECT_EQ(w.Keys, (QStringList{"Form_KeyDown 88 0", "txtCode_KeyDown 88 0", "Form_KeyPress 120",
                                   "txtCode_KeyPress 120", "Form_KeyDown 16 1", "txtCode_KeyDown 16 1",
                                   "Form_KeyDown 116 1", "txtCode_KeyDown 116 1"}));

    w.Keys.clear();
    w.SetKeyPreview(false);
    ui::Type(w.txtName, "y"); // no preview, no handlers on this box
    EXPECT_TRUE(w.Keys.isEmpty());
}

TEST_F(FormEvents, KeyDownWithKeyCodeZeroSwallowsTheKey)
{
    frmEntry &w = ui::Open<frmEntry>();
    w.txtCode->SetText("abc");
    // With the caret before "a", Delete would remove that letter if the key got through. Backspace
    // at the end does remove "c", so the box does not swallow every key.
    w.txtCode->SetSelStart(0);
    ui::Press(w.txtCode, vbKeyDelete);
    EXPECT_EQ(w.txtCode->Text(), "abc");
    w.txtCode->SetSelStart(3);
    ui::Press(w.txtCode, vbKeyBack);
    EXPECT_EQ(w.txtCode->Text(), "ab");
}

TEST_F(FormEvents, MenuAcceleratorRunsTheMenuItem)
{
    frmAsk &w = ui::Open<frmAsk>();
    w.Events.clear();
    ui::PressQt(w.txtAnswer, Qt::Key_F5);
    EXPECT_EQ(w.Events, QStringList{"mnuRefresh_Click"});
    // A disabled item must ignore its accelerator too, so the log stays at one entry.
    w.mnuRefresh->SetEnabled(false);
    ui::PressQt(w.txtAnswer, Qt::Key_F5);
    EXPECT_EQ(w.Events.size(), 1);
    ui::Click(w.mnuClose);
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(FormEvents, TimersKeepFiringWhileAModalWindowIsOpen)
{
    frmAsk &w = frmAsk::Default();
    w.tmrBlink->SetInterval(10);
    // The script has to be in place before Show(vbModal), because it is what closes the window and
    // lets that call return.
    dialogs.OnShow<frmAsk>([](frmAsk &shown) {
        EXPECT_TRUE(ui::WaitFor([&] { return shown.Ticks >= 3; }));
        ui::Click(shown.cmdCancel);
    });
    w.Show(vbModal);
    EXPECT_GE(w.Ticks, 3);
}

// While a wait on the server is told, the program's timers skip their
// ticks (what they do may need the connection that waits) though the
// events run; the next tick comes once the wait is over.
TEST_F(FormEvents, TimersSkipTheirTicksWhileAWaitOnTheServerIsTold)
{
    // Runs a real event loop for the length of each pass, so timers do get their chance to fire;
    // without it, a tick count of 0 would prove nothing.
    struct EventsRun : WaitTeller {
        void begin(const QString &, Clock::time_point) override {}
        void pass(std::chrono::milliseconds span) override
        {
            QEventLoop loop;
            QTimer::singleShot(span, &loop, &QEventLoop::quit);
            loop.exec();
        }
        void end() override {}
    } teller;
    // The teller is a local object, so the previous one is kept and put back before this test
    // returns.
    WaitTeller *before = InstallWaitTeller(&teller);
    frmAsk &w = ui::Open<frmAsk>();
    w.Ticks = 0;
    int clock = 0; // a clock of the screen's own
    QTimer screenClock;
    QObject::connect(&screenClock, &QTimer::timeout, [&] { ++clock; });
    screenClock.start(5);
    {
        // The inner block bounds the wait: it ends when this object is destroyed, and only then
        // may the window's timer tick again.
        ToldWait wait(QStringLiteral("Waiting for the server."), WaitTeller::Clock::now());
        w.tmrBlink->SetInterval(5);
        // The screen's clock ticks ten times (only a hang passes the guard).
        for (int passed = 0; clock < 10 && passed < testwait::HangGuardMs / 10; ++passed)
            wait.pass(std::chrono::milliseconds(10));
        EXPECT_GE(clock, 10);
        EXPECT_EQ(w.Ticks, 0);
    }
    EXPECT_TRUE(ui::WaitFor([&] { return w.Ticks >= 1; }));
    InstallWaitTeller(before);
}

TEST_F(FormEvents, ComboItemsKeepTheirDataAndAddingChoosesNothing)
{
    frmEntry &w = frmEntry::Default();
    int clicks = 0;
    w.cboKind->Click = [&] { ++clicks; };
    // Sorting puts "In-patient" before "Out-patient", so the second item gets index 0 and the
    // first moves to 1, taking its data 20 with it.
    w.cboKind->SetSorted(true);
    w.cboKind->AddItem("Out-patient");
    w.cboKind->SetItemData(w.cboKind->NewIndex(), 20);
    w.cboKind->AddItem("In-patient");
    w.cboKind->SetItemData(w.cboKind->NewIndex(), 10);
    EXPECT_EQ(w.cboKind->NewIndex(), 0);
    EXPECT_EQ(w.cboKind->ListIndex(), -1);
    EXPECT_EQ(clicks, 0);

    // Setting the text finds the item whatever its case, chooses it and raises one Click.
    w.cboKind->SetText("out-PATIENT");
    EXPECT_EQ(w.cboKind->ListIndex(), 1);
    EXPECT_EQ(w.cboKind->ItemData(w.cboKind->ListIndex()), 20);
    EXPECT_EQ(clicks, 1);

    // Removing the chosen item clears both choice and text but raises no Click: the count is 1
    // before it and 2 after the user's choice below.
    w.cboKind->RemoveItem(1);
    EXPECT_EQ(w.cboKind->ListIndex(), -1);
    EXPECT_EQ(w.cboKind->Text(), "");
    EXPECT_EQ(w.cboKind->List(0), "In-patient");

    ui::Open<frmEntry>();
    ui::Choose(w.cboKind, "In-patient");
    EXPECT_EQ(w.cboKind->ListIndex(), 0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(FormEvents, ValidateCancelKeepsTheFocus)
{
    frmEntry &w = ui::Open<frmEntry>();
    QStringList events;
    w.txtName->Validate = [&](bool &Cancel) {
        events << "validate";
        Cancel = w.txtName->Text().isEmpty();
    };
    w.txtName->LostFocus = [&] { events << "lost"; };
    w.txtCode->GotFocus = [&] { events << "code got"; };

    ui::Focus(w.txtName);
    ui::Focus(w.txtCode);
    // The focus comes back through the event loop, so this waits for it instead of checking at
    // once.
    EXPECT_TRUE(ui::WaitFor([&] { return w.ActiveControl() == w.txtName->editor(); }));
    ui::Type(w.txtName, "x");
    ui::Focus(w.txtCode);
    // In the refused move txtCode briefly gets the focus, yet txtName raises no LostFocus. Once
    // "x" is typed, Validate passes and LostFocus comes before the other box's GotFocus.
    EXPECT_EQ(events, (QStringList{"validate", "code got", "validate", "lost", "code got"}));
}

// A window whose box shows a hint while the mouse passes over it.
class frmHover : public Form {
    RAD_FORM(frmHover)
public:
    RAD_CONTROL(TextBox, txtHint);
    QStringList Events;

protected:
    void Design() override
    {
        Move(0, 0, 6000, 3000);
        txtHint->Move(120, 120, 3000, 315);
        txtHint->MouseMove = [this](int Button, int, double X, double) {
            Events << QStringLiteral("txtHint_MouseMove %1 %2").arg(Button).arg(X);
        };
        txtHint->Click = [this] { Events << QStringLiteral("txtHint_Click"); };
    }
};

TEST_F(FormEvents, ABoxWithAMouseMoveHookHearsTheMousePassAndClicksRaiseClick)
{
    frmHover &w = ui::Open<frmHover>();
    ui::MoveMouse(w.txtHint, QPoint(30, 5));
    // Button is 0 as none is held, and X arrives in twips although the mouse was moved in pixels.
    ASSERT_EQ(w.Events, QStringList{QStringLiteral("txtHint_MouseMove 0 %1").arg(PixelsToTwips(30))});
    w.Events.clear();
    ui::Click(w.txtHint);
    EXPECT_EQ(w.Events, QStringList{"txtHint_Click"});
}

TEST_F(FormEvents, TextBoxSelectionAndLimits)
{
    frmEntry &w = ui::Open<frmEntry>();
    w.txtName->SetMaxLength(4);
    ui::Type(w.txtName, "abcdef");
    EXPECT_EQ(w.txtName->Text(), "abcd");
    // Positions count from 0, so start 1 and length 2 in "abcd" select "bc"; replacing them with
    // "X" leaves "aXd".
    w.txtName->SetSelStart(1);
    w.txtName->SetSelLength(2);
    EXPECT_EQ(w.txtName->SelText(), "bc");
    w.txtName->SetSelText("X");
    EXPECT_EQ(w.txtName->Text(), "aXd");

    w.txtName->SetLocked(true);
    ui::Type(w.txtName, "zz");
    EXPECT_EQ(w.txtName->Text(), "aXd");

    w.txtName->SetPasswordChar("*");
    // The password character changes what is displayed, one star for each of the three characters.
    EXPECT_EQ(w.txtName->lineEdit()->displayText(), "***");
}

} // namespace
