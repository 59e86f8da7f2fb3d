// The colour scheme as every window reads it, and the colour window as the
// user works it: swatches from the stored colours, the colour dialog behind
// each swatch, Apply storing the three colours (behind the administrator
// gate when the section asks for it).
#include "support/demo_suite.h"
#include "support/dialog_script.h"
#include "support/ui.h"

#include "common/color_scheme.h"
#include "common/state.h"
#include "components/logindialog.h"
#include "platform/settings/settings.h"
#include "setup/frmcolorscheme.h"

#include <QTemporaryDir>

using common::Prog;

namespace {

// Runs the colour tests on the demo suite with a temporary settings folder, so that a colour
// counts as missing until a test stores it.
class ColourScheme : public DemoSuite {
protected:
    void SetUp() override
    {
        // The base class prepares first and the settings root is set afterwards, so the temporary
        // folder is the one in force when the test body runs.
        DemoSuite::SetUp();
        platform::SetSettingsRoot(settings.path());
    }
    static void store(const QString &key, const QString &value)
    {
        platform::SaveSetting(QStringLiteral("KestraColor"), QStringLiteral("FormColor"), key, value);
    }
    // The fallback "(none)" keeps a key that was never written apart from "0", which is how black
    // is stored.
    static QString stored(const char *key)
    {
        return platform::GetSetting(QStringLiteral("KestraColor"), QStringLiteral("FormColor"),
                                    QLatin1String(key), QStringLiteral("(none)"));
    }
    // The modal Show returns when the window has closed, so everything the user does is handed
    // over beforehand as a callback and runs while the window is up.
    void open(std::function<void(frmColorScheme &)> user)
    {
        dialogs.OnShow<frmColorScheme>(user);
        frmColorScheme::Default().Show(platform::vbModal);
    }
    QTemporaryDir settings;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(ColourScheme, TheStoredTextIsReadByItsLeadingNumber)
{
    // A null text stores nothing and so tests the key's own default. Rounding: "65279.6" becomes
    // 65280, which is 0xFF00. Signed text: -2147483633 plus 2^32 is 2147483663, which is
    // 0x8000000F.
    struct Case {
        const char *name, *key, *text;
        long colour;
    } cases[] = {
        {"missing back colour: button face", "BackColor", nullptr, 0x8000000F},
        {"missing band colour: grey", "BandColor", nullptr, 0x808080},
        {"missing text colour: black", "OtherColor", nullptr, 0x000000},
        {"hexadecimal", "BandColor", "&HFF&", 0x0000FF},
        {"a number and then letters", "OtherColor", "255abc", 255},
        {"no number at all: black", "BandColor", "grey", 0},
        {"decimals rounded", "OtherColor", "65279.6", 0xFF00},
        // Stored as a signed 32-bit number: a system colour comes back as
        // the system colour, whichever key holds it.
        {"system colour as stored", "BandColor", "-2147483633", 0x8000000F},
        {"system window colour", "BackColor", "-2147483643", 0x80000005},
        {"beyond any colour: the default", "BandColor", "99999999999", 0x808080},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole section between cases; otherwise a text stored for BandColor by one
        // case would still be there for a later one.
        platform::DeleteSetting(QStringLiteral("KestraColor"), QStringLiteral("FormColor"));
        if (c.text) store(QLatin1String(c.key), QLatin1String(c.text));
        EXPECT_EQ(common::SchemeColor(QLatin1String(c.key)), c.colour);
    }
}

TEST_F(ColourScheme, WithTheFlagOffNothingIsReadAndTheWindowShowsItsDesignColours)
{
    // All three stored colours differ from the defaults, so a swatch that took its colour from the
    // settings would fail the checks below.
    store("BackColor", "12632256");
    store("BandColor", "255");
    store("OtherColor", "65280");
    Prog.SetupColorScheme = false;
    EXPECT_FALSE(common::ActiveColorScheme());
    open([&](frmColorScheme &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("RADIOLOGY: Color Selection"));
        EXPECT_EQ(w.lblBackColor->BackColor(), common::SchemeBackDefault);
        EXPECT_EQ(w.lblBandColor->BackColor(), common::SchemeBandDefault);
        EXPECT_EQ(w.lblOther->BackColor(), common::SchemeOtherDefault);
        // Apply stores what the swatches show: the design colours.
        ui::Click(w.cmdApply);
    });
    // Apply has replaced the stored colours even with the flag off. The numbers are the defaults
    // in decimal: 0x8000000F as a signed 32-bit value is -2147483633, and 0x808080 is 8421504.
    EXPECT_EQ(stored("BackColor"), QStringLiteral("-2147483633"));
    EXPECT_EQ(stored("BandColor"), QStringLiteral("8421504"));
    EXPECT_EQ(stored("OtherColor"), QStringLiteral("0"));
}

TEST_F(ColourScheme, AFirstApplyStoresTheDefaultsAndTheWindowThenShowsThem)
{
    Prog.SetupColorScheme = true;
    // Nothing is stored yet, so each swatch falls back to its default and Apply writes those three
    // defaults out.
    open([&](frmColorScheme &w) { ui::Click(w.cmdApply); });
    EXPECT_EQ(stored("BackColor"), QStringLiteral("-2147483633"));
    EXPECT_EQ(stored("BandColor"), QStringLiteral("8421504"));
    EXPECT_EQ(stored("OtherColor"), QStringLiteral("0"));
    // Read back as the defaults they are.
    const auto scheme = common::ActiveColorScheme();
    // The scheme is dereferenced next, so an empty one has to end the test here.
    ASSERT_TRUE(scheme);
    EXPECT_EQ(scheme->back, common::SchemeBackDefault);
    EXPECT_EQ(scheme->band, common::SchemeBandDefault);
    EXPECT_EQ(scheme->other, common::SchemeOtherDefault);
}

TEST_F(ColourScheme, PickedColoursArePreviewedAndStoredByApply)
{
    store("BackColor", "12632256"); // &HC0C0C0
    Prog.SetupColorScheme = true;
    open([&](frmColorScheme &w) {
        EXPECT_EQ(w.lblBackColor->BackColor(), 0xC0C0C0);
        // Each key falls back by itself: the back colour comes from the settings while the missing
        // band colour shows its default.
        EXPECT_EQ(w.lblBandColor->BackColor(), common::SchemeBandDefault);
        // The window itself and the preview keep their design colours.
        EXPECT_EQ(w.Label1->BackColor(), common::SchemeBandDefault);
        // The preview text starts white although the default for OtherColor is black, so the
        // preview is not painted from the swatches until a colour is picked.
        EXPECT_EQ(w.Label1->ForeColor(), 0xFFFFFF);

        // Colour numbers hold red in the lowest byte and blue in the third, the reverse of the
        // usual web order. Blue 128 therefore reads back as 0x800000, stored below as 8388608, and
        // yellow as 0x00FFFF, stored as 65535.
        dialogs.AnswerColor(QColor(0, 0, 128));
        ui::Click(w.lblBandColor);
        EXPECT_EQ(w.lblBandColor->BackColor(), 0x800000);
        EXPECT_EQ(w.Label1->BackColor(), 0x800000);
        dialogs.AnswerColor(QColor(255, 255, 0));
        ui::Click(w.lblOther);
        EXPECT_EQ(w.Label1->ForeColor(), 0x00FFFF);
        dialogs.AnswerColor(QColor(255, 255, 255));
        ui::Click(w.lblBackColor);
        // Picking the back colour repaints the window itself at once, before Apply; band and text
        // colours show in Label1.
        EXPECT_EQ(w.BackColor(), 0xFFFFFF);
        // Cancel in the dialog changes nothing.
        dialogs.AnswerColor(std::nullopt);
        ui::Click(w.lblBandColor);
        // The swatch keeps the colour picked earlier, not the one it had when the window opened.
        EXPECT_EQ(w.lblBandColor->BackColor(), 0x800000);
        ui::Click(w.cmdApply);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(stored("BackColor"), QStringLiteral("16777215"));
    EXPECT_EQ(stored("BandColor"), QStringLiteral("8388608"));
    EXPECT_EQ(stored("OtherColor"), QStringLiteral("65535"));
}

TEST_F(ColourScheme, CloseOrARefusedAdministratorStoresNothing)
{
    Prog.SetupColorScheme = true;
    open([&](frmColorScheme &w) {
        dialogs.AnswerColor(QColor(255, 0, 0));
        ui::Click(w.lblBandColor);
        ui::Click(w.cmdClose);
    });
    // The picked red lived in the window alone, so Close leaves the key unwritten.
    EXPECT_EQ(stored("BandColor"), QStringLiteral("(none)"));

    // Puts the administrator's log-in in front of Apply for the rest of this test.
    Prog.SetupLoginID = true;
    open([&](frmColorScheme &w) {
        dialogs.AnswerColor(QColor(255, 0, 0));
        ui::Click(w.lblBandColor);
        // The log-in window appears during the click on Apply, so its script and the answer to the
        // refusal message must be queued before that click.
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdApply);
        EXPECT_TRUE(w.IsLoaded());
        // A refusal keeps the window open with the picked colour still in its swatch, so the user
        // can try Apply again without picking anew.
        EXPECT_EQ(w.lblBandColor->BackColor(), 0x0000FF);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(stored("BandColor"), QStringLiteral("(none)"));

    // The administrator's log-in lets Apply through.
    open([&](frmColorScheme &w) {
        dialogs.AnswerColor(QColor(255, 0, 0));
        ui::Click(w.lblBandColor);
        dialogs.OnShow<KESTRA_User::frmUserLogin>([](KESTRA_User::frmUserLogin &login) {
            ui::Type(login.txtEmployeeCode, QStringLiteral("1001"));
            ui::Type(login.txtPassword, QStringLiteral("admin"));
            ui::Click(login.cmdOK);
        });
        ui::Click(w.cmdApply);
    });
    EXPECT_EQ(stored("BandColor"), QStringLiteral("255"));
    // An accepted log-in also leaves the administrator's code in Prog, where later steps can read
    // who gave the permission.
    EXPECT_EQ(Prog.AuthorizedEmployeeCode, QStringLiteral("1001"));
}
