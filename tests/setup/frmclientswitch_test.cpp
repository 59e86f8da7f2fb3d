// The client-switch window as the support engineer uses it: the access
// code, the four switches saved and followed at once, and Exit dropping
// what was not saved.
#include "support/forms_fixture.h"

#include "common/institution.h"
#include "common/state.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "setup/frmclientswitch.h"

#include <QTemporaryDir>
#include <QUrl>

using common::Prog;

namespace {

// The order matters. stored() joins the texts in this sequence, and the tests compare them
// position by position with flags() and boxes(), so "- True - -" means that OKU alone has a stored
// text.
const char *const switchKeys[] = {"Pelta", "OKU", "Vorsand", "DRUVE"};

// Gives each test freshly reset program flags and a temporary settings folder of its own, so a key
// reads as missing until the test or the window stores it.
class ClientSwitchWindow : public FormsTest {
protected:
    void SetUp() override
    {
        // Prog is global; without the reset, flags switched on by an earlier test in the same
        // process would still be on here.
        common::ResetProgramState();
        platform::SetSettingsRoot(settings.path());
    }
    void TearDown() override
    {
        FormsTest::TearDown();
        // The opener set by the document test holds a reference to a list local to that test, so
        // it must not stay installed once the test body has returned.
        platform::SetDesktopOpener({});
        // The temporary folder is deleted with the fixture object, after TearDown, so the settings
        // root lets go of it first.
        platform::SetSettingsRoot({});
        common::ResetProgramState();
    }
    static void store(const char *key, const char *value)
    {
        platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("Settings"),
                              QLatin1String(key), QLatin1String(value));
    }
    // The four stored texts, "-" for a missing key.
    static QString stored()
    {
        QStringList texts;
        for (const char *key : switchKeys)
            texts << platform::GetSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("Settings"),
                                          QLatin1String(key), QStringLiteral("-"));
        return texts.join(QLatin1Char(' '));
    }
    // The running flags as four digits, ClientSwitch1 first: "0100" means that the second switch
    // is on and the others are off.
    static QString flags()
    {
        QString on;
        for (bool flag : {Prog.ClientSwitch1, Prog.ClientSwitch2, Prog.ClientSwitch3, Prog.ClientSwitch4})
            on += flag ? QLatin1Char('1') : QLatin1Char('0');
        return on;
    }
    // Opens the window the way the main window does (modeless), with the
    // code typed.
    frmCLIENTSWITCH &open(std::optional<QString> code = frmCLIENTSWITCH::AccessCode)
    {
        // The answer has to be in place before Show, because the window asks for the code while it
        // is being shown. A code of std::nullopt plays a cancelled prompt.
        dialogs.AnswerInput(QStringLiteral("Enter password to access Client Switch:"), code);
        frmCLIENTSWITCH &w = frmCLIENTSWITCH::Default();
        w.Show();
        return w;
    }
    // Same order as switchKeys, so index i of a text such as "0101" belongs to box i.
    static std::array<platform::CheckBox *, 4> boxes(frmCLIENTSWITCH &w)
    {
        return {w.chkPelta.get(), w.chkOKU.get(), w.chkVorsand.get(), w.chkDRUVE.get()};
    }
    QTemporaryDir settings;
};

} // namespace

TEST_F(ClientSwitchWindow, OnlyTheExactAccessCodeOpensIt)
{
    store("OKU", "True");
    // The running flag and the stored text disagree on purpose: switch 1 runs while OKU is the one
    // stored. "1000" beside "- True - -" then shows that a refusal copies neither onto the other.
    Prog.ClientSwitch1 = true; // what the program runs on stays
    // Covers wrong lengths, a leading blank, another text altogether, an empty entry and a
    // cancelled prompt; all of them must end in the same refusal.
    const std::optional<QString> refused[] = {QStringLiteral("#@#@"),
                                              QStringLiteral("#@#@#@"),
                                              QStringLiteral(" #@#@#"),
                                              QStringLiteral("opd2026"),
                                              QString(),
                                              std::nullopt};
    for (const auto &code : refused) {
        // A cancelled prompt has no text to print, so the trace gets a label in its place.
        SCOPED_TRACE(code.value_or(QStringLiteral("(cancelled)")).toStdString());
        dialogs.AnswerInput(QStringLiteral("Enter password to access Client Switch:"), code)
            .Answer(QStringLiteral("Invalid password!"));
        frmCLIENTSWITCH &w = frmCLIENTSWITCH::Default();
        w.Show();
        EXPECT_FALSE(w.IsLoaded());
        // back() is the newest message, so each pass looks at the refusal it has just caused.
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
        EXPECT_EQ(flags(), QStringLiteral("1000"));
        EXPECT_EQ(stored(), QStringLiteral("- True - -"));
    }
    frmCLIENTSWITCH &w = open();
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(w.Caption(), QStringLiteral("Client Switch"));
    EXPECT_EQ(w.chkPelta->Caption(), QStringLiteral("Separate  fee for Contrast exams"));
    EXPECT_EQ(w.chkDRUVE->Caption(), QStringLiteral("Auto appear for request status"));
    // The stored switches, not the running flags.
    EXPECT_EQ(w.chkPelta->Value(), platform::vbUnchecked);
    EXPECT_EQ(w.chkOKU->Value(), platform::vbChecked);
    // Opening the window has already moved the program from "1000" to "0100": the flags follow the
    // ticked boxes before anything is saved.
    EXPECT_EQ(flags(), QStringLiteral("0100"));
}

TEST_F(ClientSwitchWindow, SaveStoresEverySwitchAndNamesTheFirstOneOn)
{
    // The cases share one settings folder, so each window opens with what the case before it
    // saved. Reordering them changes which boxes get clicked but not the expected results.
    struct Case {
        const char *name, *ticked, *stored;
        const char *message; // nullptr: none
    } cases[] = {
        {"switches 2 and 4", "0101", "False True False True", "OKU switch enabled"},
        {"none", "0000", "False False False False", nullptr},
        {"all", "1111", "True True True True", "Pelta switch enabled"},
        {"the fourth alone", "0001", "False False False True", "Harven Cove switch enabled"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmCLIENTSWITCH &w = open();
        ASSERT_TRUE(w.IsLoaded());
        const auto shown = boxes(w);
        // A click toggles, so it goes to those boxes that differ from the wanted state. Coming
        // from "0101", the case "0000" clicks boxes 2 and 4 off and leaves the others alone.
        for (int i = 0; i < 4; ++i)
            if ((shown[i]->Value() == platform::vbChecked) != (c.ticked[i] == '1')) ui::Click(shown[i]);
        if (c.message) dialogs.Answer(QLatin1String(c.message));
        // Counted after the window is open, so the difference below comes from Save alone: one
        // message if a switch is on, none for "0000".
        const size_t before = dialogs.Messages().size();
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Messages().size(), before + (c.message ? 1 : 0));
        EXPECT_EQ(stored(), QLatin1String(c.stored));
        // At once, and as the next start reads them.
        EXPECT_EQ(flags(), QLatin1String(c.ticked));
        // Rereading the stored texts must give the same digits. This would catch a Save that set
        // the flags but wrote texts the loader does not take as on.
        common::LoadClientSwitches();
        EXPECT_EQ(flags(), QLatin1String(c.ticked));
        ui::Click(w.cmdClose);
        EXPECT_FALSE(w.IsLoaded());
        // Leaving the window goes back to the stored texts, which after a Save are the same as the
        // flags.
        EXPECT_EQ(flags(), QLatin1String(c.ticked));
    }
}

TEST_F(ClientSwitchWindow, ExitDropsWhatWasNotSaved)
{
    store("Pelta", "True");
    store("Vorsand", "True");
    common::LoadClientSwitches();
    frmCLIENTSWITCH &w = open();
    ui::Click(w.chkPelta); // off
    ui::Click(w.chkDRUVE); // on
    ui::Click(w.cmdClose);
    EXPECT_FALSE(w.IsLoaded());
    // The two keys that were missing are still missing, so Exit writes nothing at all, not even
    // "False".
    EXPECT_EQ(stored(), QStringLiteral("True - True -"));
    EXPECT_EQ(flags(), QStringLiteral("1010"));

    // The close box drops them too.
    frmCLIENTSWITCH &again = open();
    ui::Click(again.chkVorsand);
    // Leaves by closing the widget instead of clicking Exit; pending events are worked off before
    // the state is read.
    again.close();
    ui::Flush();
    EXPECT_FALSE(again.IsLoaded());
    EXPECT_EQ(flags(), QStringLiteral("1010"));
}

TEST_F(ClientSwitchWindow, ALowerCaseTrueTicksTheBoxButCountsAsOffUntilSaved)
{
    store("OKU", "true");
    // The loader compares the exact text, so "true" leaves the flag off, while the window below
    // ticks the box for the same text.
    common::LoadClientSwitches();
    EXPECT_EQ(flags(), QStringLiteral("0000"));
    frmCLIENTSWITCH &w = open();
    EXPECT_EQ(w.chkOKU->Value(), platform::vbChecked);
    // While the window is open the flags follow the boxes, so the switch runs although the loader
    // had left it off.
    EXPECT_EQ(flags(), QStringLiteral("0100"));
    ui::Click(w.cmdClose);
    // Leaving follows the stored text, which only "True" turns on.
    EXPECT_EQ(flags(), QStringLiteral("0000"));

    frmCLIENTSWITCH &again = open();
    dialogs.Answer(QStringLiteral("OKU switch enabled"));
    ui::Click(again.cmdSave);
    // Save rewrites all four keys: "true" becomes "True", and the three missing keys become
    // "False". From then on box and loader agree.
    EXPECT_EQ(stored(), QStringLiteral("False True False False"));
    EXPECT_EQ(flags(), QStringLiteral("0100"));
}

TEST_F(ClientSwitchWindow, TheDocumentButtonsOpenTheirDocuments)
{
    QStringList opened;
    // Records the address instead of starting a program, and returns true to report that the
    // document was opened.
    platform::SetDesktopOpener([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("Documents"),
                          QStringLiteral("SwitchFunctions"),
                          QStringLiteral("https://docs.example.org/switches"));
    frmCLIENTSWITCH &w = open();
    ui::Click(w.cmdVisitWebsite);
    ui::Click(w.cmdFunc);
    // Stops the test if the count is wrong, since the next lines index into the list.
    ASSERT_EQ(opened.size(), 2);
    // The test compares just the end of the address, so the folder in front of it may vary.
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("Docs/RadiologyModule.pdf"))) << opened[0].toStdString();
    EXPECT_EQ(opened[1], QStringLiteral("https://docs.example.org/switches"));
    ui::Click(w.cmdClose);
}
