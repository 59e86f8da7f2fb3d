// Errors no procedure traps: shown with their number, description and
// procedure, and the program goes on.
#include "support/forms_fixture.h"

#include "platform/database/database.h"
#include "platform/forms/errors.h"
#include "platform/vb/vb.h"

using namespace platform;

namespace {

// A window whose load fails.
class frmBroken : public Form {
    RAD_FORM(frmBroken)
protected:
    void Form_Load() override { throw DbError(208, "Invalid object name 'tbMissing'."); }
};

class frmFaulty : public Form {
    RAD_FORM(frmFaulty)
public:
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdTrap);
    RAD_CONTROL(CommandButton, cmdOpen);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(CommandButton, cmdRefused);
    RAD_CONTROL(TextBox, txtCode);
    RAD_CONTROL(Timer, tmrPoll);

    int Saves = 0;
    int Ticks = 0;
    QString Trapped;
    bool AfterOpen = false;

protected:
    void Design() override
    {
        cmdSave->Click = [this] {
            ++Saves;
            throw DbError(2627, "Violation of PRIMARY KEY constraint 'PK_tbRequest'.");
        };
        tmrPoll->SetEnabled(false);
        tmrPoll->SetInterval(10);
        tmrPoll->OnTimer = [this] {
            tmrPoll->SetEnabled(false);
            ++Ticks;
            throw VbError(VbError::TypeMismatch);
        };
        txtCode->Change = [] { throw VbError(VbError::InvalidUseOfNull); };
        cmdTrap->Click = [this] {
            try {
                txtCode->SetText("x"); // raises Change, whose error comes back here
            } catch (...) {
                Trapped = CurrentError().Description;
            }
        };
        cmdOpen->Click = [this] {
            frmBroken::Default().Show();
            AfterOpen = true; // not reached: the load's error ends this procedure
        };
        cmdClose->Click = [this] { Unload(); };
        cmdRefused->Click = [] {
            throw DbError(ErrNewerRelease, "The database RADIOLOGY of the data folder /srv/radiology was "
                                           "upgraded by a newer release of the program.");
        };
    }
};

class UntrappedErrors : public FormsTest {};

TEST_F(UntrappedErrors, AClickAndATimerThatFailAreShownAndTheProgramGoesOn)
{
    frmFaulty &w = ui::Open<frmFaulty>();
    dialogs.Answer("Run-time error '2627' in frmFaulty.cmdSave_Click");
    ui::Click(w.cmdSave);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    // A key's refusal is told in words: the server's text names its key.
    EXPECT_TRUE(
        dialogs.Messages()[0].text.contains("Another workstation has stored the same entry at the same "
                                            "moment, and it is kept only once"));
    EXPECT_FALSE(dialogs.Messages()[0].text.contains("PK_tbRequest"));
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Critical);

    dialogs.Answer("Run-time error '13' in frmFaulty.tmrPoll_Timer:\n\nType mismatch");
    w.tmrPoll->SetEnabled(true);
    EXPECT_TRUE(ui::WaitFor([&] { return dialogs.Messages().size() == 2; }));

    // Still running: the window answers the next click.
    EXPECT_TRUE(w.IsLoaded());
    dialogs.Answer("cmdSave_Click");
    ui::Click(w.cmdSave);
    EXPECT_EQ(w.Saves, 2);
    EXPECT_EQ(w.Ticks, 1);
}

// A database a newer release upgraded refuses the act before doing any of
// it, in words naming the release it needs: told in those words alone, no
// run-time error of the procedure, and the window stays.
TEST_F(UntrappedErrors, ARefusalByANewerReleaseIsToldInItsOwnWords)
{
    frmFaulty &w = ui::Open<frmFaulty>();
    dialogs.Answer(
        "The database RADIOLOGY of the data folder /srv/radiology was upgraded by a newer release of "
        "the program.");
    ui::Click(w.cmdRefused);
    ASSERT_EQ(dialogs.MessageTexts().size(), 1);
    EXPECT_EQ(
        dialogs.MessageTexts()[0],
        "The database RADIOLOGY of the data folder /srv/radiology was upgraded by a newer release of the "
        "program.");
    EXPECT_TRUE(w.IsLoaded());
}

TEST_F(UntrappedErrors, AnEventRaisedByCodeHandsItsErrorToTheCallersTrap)
{
    frmFaulty &w = ui::Open<frmFaulty>();
    ui::Click(w.cmdTrap);
    EXPECT_EQ(w.Trapped, "Invalid use of Null");
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(UntrappedErrors, TheMessageNamesTheProcedureTheErrorCameFrom)
{
    frmFaulty &w = ui::Open<frmFaulty>();
    dialogs.Answer("Run-time error '208' in frmBroken.Form_Load:\n\nInvalid object name 'tbMissing'.");
    ui::Click(w.cmdOpen);
    EXPECT_FALSE(w.AfterOpen);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
}

// Dialogs whose message box lets the clock tick while it is open, as a
// message box on screen does.
class TickingDialogs : public Dialogs {
public:
    std::function<void()> Tick;
    QStringList Texts;
    int MessageBox(const Message &message) override
    {
        Texts << message.text;
        if (Tick && Texts.size() < 3) Tick();
        return vbOK;
    }
    std::optional<QString> InputBox(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> OpenFile(const FileDialogRequest &) override { return {}; }
    std::optional<SaveFileChoice> ChooseSaveFile(const FileDialogRequest &) override { return {}; }
    std::optional<QColor> ChooseColor(const QColor &) override { return {}; }
    bool ChoosePrinter(QPrinter &) override { return false; }
    void ShowModal(Form &) override {}
    void PopupMenu(Form &, Menu &) override {}
};

TEST_F(UntrappedErrors, ATimerFailingAgainWhileItsMessageIsOpenAddsNoSecondMessage)
{
    frmFaulty &w = frmFaulty::Default();
    TickingDialogs ticking;
    Dialogs *scripted = InstallDialogs(&ticking);
    ticking.Tick = [&] { w.tmrPoll->fire(); };
    w.tmrPoll->fire();
    InstallDialogs(scripted);
    EXPECT_EQ(w.Ticks, 2);
    EXPECT_EQ(ticking.Texts.size(), 1);

    // Once the message is closed, the next failure is shown again.
    dialogs.Answer("frmFaulty.tmrPoll_Timer");
    w.tmrPoll->fire();
}

class frmOpener : public Form {
    RAD_FORM(frmOpener)
public:
    RAD_CONTROL(CommandButton, cmdGo);
    bool Returned = false;

protected:
    void Design() override
    {
        cmdGo->Click = [this] {
            frmFaulty::Default().Show(vbModal);
            Returned = true;
        };
    }
};

TEST_F(UntrappedErrors, AnErrorInAModalWindowIsShownThereAndItsCallerGoesOn)
{
    dialogs.OnShow<frmFaulty>([&](frmFaulty &w) {
        dialogs.Answer("frmFaulty.cmdSave_Click");
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Messages().size(), 1u); // shown while the window is open
        ui::Click(w.cmdClose);
    });
    frmOpener &opener = ui::Open<frmOpener>();
    ui::Click(opener.cmdGo);
    EXPECT_TRUE(opener.Returned);
    EXPECT_EQ(frmFaulty::Default().Saves, 1);
    EXPECT_FALSE(frmFaulty::Default().IsLoaded());
}

} // namespace

namespace {

// Each step of a procedure that attempts its steps one by one: the program's
// errors skip the failing step, the next one still runs; anything that is
// not an error of the program still travels.
TEST(AttemptStep, AFailingStepIsSkippedAndTheNextOneRuns)
{
    QStringList ran;
    AttemptStep([&] {
        ran << "first";
        throw DbError(380, "Invalid property value");
    });
    AttemptStep([&] { throw ObjectUnloadedError("Object was unloaded: lblUser"); });
    AttemptStep([&] { ran << "third"; });
    EXPECT_EQ(ran, QStringList({"first", "third"}));

    struct NotAnError {};
    EXPECT_THROW(AttemptStep([] { throw NotAnError{}; }), NotAnError);
}

} // namespace
