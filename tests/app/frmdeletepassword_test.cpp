// The password cipher as the workstation applies it, and the password
// re-entry dialog that sends a code and an enciphered password to the server.
#include "support/program_fixture.h"

#include "app/frmdeletepassword.h"
#include "common/password_check.h"
#include "server/procs/password_hash.h"

#include "support/layout_check.h"
#include "support/legibility.h"
#include "support/ui.h"

#include <QImage>

using modEncryption::EncryptText;

namespace {
// Covers a password's way from the client to the server. The first tests fix the cipher's output
// and its reversal with one shared key; the dialog tests then type a code and password, and read
// OKProceed, VerifyID and VerifyName from the default instance after it closes. The last ones call
// the check and change functions directly and look at what the server receives or refuses. The
// fixture's employee E002, with a hashed password, is what the accepted logins rely on.
const QString Key = QStringLiteral("PLAMVOTRENUSK");
}

TEST(PasswordCipherClient, KnownTextsEncipherToTheServersForm)
{
    struct Case {
        const char *name;
        QString text;
        QString enciphered;
    };
    // Each result is the start value's two characters plus two for each letter: "secret" gives 2 +
    // 12 = 14, with " D" as one blank-padded pair. The last text has 17 letters against a key of
    // 13, so its final four use the key from the beginning again.
    const Case cases[] = {
        {"empty text is the start value alone", QString(), QStringLiteral("3C")},
        {"one letter", QStringLiteral("a"), QStringLiteral("3CCD")},
        {"a value below 16 is a blank and a digit", QStringLiteral("secret"),
         QStringLiteral("3CFF29CD D24D7")},
        {"capitals", QStringLiteral("PASSWORD"), QStringLiteral("3CE768C73547E6C41B")},
        {"blank and digits", QStringLiteral("Abc 123"), QStringLiteral("3C2DC366CBAA9392")},
        {"accented letters as single bytes", QString::fromUtf8("pässwörd"),
         QStringLiteral("3CFCAD609E4078BE71")},
        {"the key cycles past its end", QStringLiteral("LONGERTHANTHEKEY1"),
         QStringLiteral("3CD864F376ED F372D2B37DE74F26EFF18 4")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncryptText("E", Key, c.text), c.enciphered);
        EXPECT_EQ(EncryptText("D", Key, c.enciphered), c.text);
    }
}

TEST(PasswordCipherClient, RoundTripsEveryCodeAndRefusesOtherModes)
{
    // Every single-byte code from 1 to 254, so that 254 letters must give 2 + 508 = 510
    // characters.
    QString all;
    for (int c = 1; c <= 254; ++c)
        all += QChar(ushort(c));
    const QString e = EncryptText("E", Key, all);
    EXPECT_EQ(e.size(), 2 + 2 * all.size());
    EXPECT_EQ(EncryptText("D", Key, e), all);
    // The mode letter is case-sensitive: "e" is as unknown as "X", and both give an empty text
    // instead of an error.
    EXPECT_EQ(EncryptText("e", Key, "abc"), "");
    EXPECT_EQ(EncryptText("X", Key, "abc"), "");
}

class PasswordDialogTest : public ProgramTest {
protected:
    PasswordDialogTest()
    {
        // The table holds a hash, not the enciphered text the client sends.
        exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, Password, Status) VALUES "
            "('E002', 'Reyes', 'Ben', '" +
            server::password::hash("s3cret", server::password::Cost::Minimal) + "', 'A')");
        // Sent to the server as the first argument of the check; a later test expects this "1"
        // there.
        common::Prog.CurrentSectionID = "1";
    }
    void enter(frmDeletePassword &w, const QString &code, const QString &password)
    {
        w.txtUserid->SetText(code);
        // Clears what a refused attempt may have left, as the dialog stays open and this helper
        // can run twice in one showing.
        w.txtPassword->SetText("");
        ui::Type(w.txtPassword, password);
        ui::Press(w.txtPassword, platform::vbKeyReturn);
    }
};

TEST_F(PasswordDialogTest, AcceptsATrimmedCodeAndPasswordAndKeepsTheName)
{
    dialogs.Answer("User Name or Password may not be valid!");
    dialogs.OnShow<frmDeletePassword>([&](frmDeletePassword &w) {
        EXPECT_EQ(w.lblRemarks->Caption(), "User Login Information needed.");
        EXPECT_EQ(w.txtUserid->Text(), "E001"); // the logged-in user
        enter(w, " E002 ", "wrong");            // refused: stays open
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.OKProceed);
        enter(w, " E002 ", "  s3cret ");
    });
    // Set on the default instance before it is shown, as a calling window would do; the later
    // showing without it has the standard instruction again.
    frmDeletePassword::Default().lblRemarks->SetCaption("User Login Information needed.");
    frmDeletePassword::Default().Show(platform::vbModal);
    EXPECT_TRUE(frmDeletePassword::Default().OKProceed);
    // The blanks typed around the code are gone from the stored one.
    EXPECT_EQ(frmDeletePassword::Default().VerifyID, "E002");
    EXPECT_EQ(frmDeletePassword::Default().VerifyName, "Ben Reyes");

    // A second showing closed with Escape starts afresh but keeps the name.
    dialogs.OnShow<frmDeletePassword>([](frmDeletePassword &w) {
        EXPECT_EQ(w.lblRemarks->Caption(), "Please input your Employee Code and Password.");
        ui::Press(w.txtPassword, platform::vbKeyEscape);
    });
    frmDeletePassword::Default().Show(platform::vbModal);
    EXPECT_FALSE(frmDeletePassword::Default().OKProceed);
    // Escape leaves no verified code, though the earlier showing had set one.
    EXPECT_EQ(frmDeletePassword::Default().VerifyID, "");
    EXPECT_EQ(frmDeletePassword::Default().VerifyName, "Ben Reyes");
}

// The identity check opens over the window that asks for it, wherever that
// window stands, not at the screen's corner.
TEST_F(PasswordDialogTest, OpensOverTheWindowThatAsks)
{
    QWidget owner;
    owner.setObjectName("frmResultEntry");
    owner.setGeometry(300, 200, 700, 500);
    owner.show();
    // Not empty at first, so the test fails if the dialog never opens.
    QString away = "not shown";
    dialogs.OnShow<frmDeletePassword>([&](frmDeletePassword &w) {
        away = layoutcheck::AwayFromOwner(w, owner);
        ui::Press(w.txtPassword, platform::vbKeyEscape);
    });
    frmDeletePassword::Default().Show(platform::vbModal, &owner);
    EXPECT_EQ(away, "");
}

// The instruction stands on the dialog's band and reads there, as the fee
// commands open it: no black band hides it.
TEST_F(PasswordDialogTest, TheInstructionReadsOnItsBand)
{
    // Zero at first, so the contrast check fails if the dialog never opens.
    double contrast = 0;
    QRgb band = 0;
    dialogs.OnShow<frmDeletePassword>([&](frmDeletePassword &w) {
        const QImage shown = w.grab().toImage();
        // The picture is of the whole dialog, so the label's place is converted to the dialog's
        // coordinates.
        const QRect words(w.lblRemarks->mapTo(&w, QPoint(0, 0)), w.lblRemarks->size());
        contrast = legibility::InkContrast(shown, words);
        // The band where no word lies: its right end.
        const QRect strip(w.shpBand->mapTo(&w, QPoint(0, 0)), w.shpBand->size());
        // The alpha bits are forced on because qRgb gives an opaque colour; without them a black
        // pixel might not compare equal.
        band = shown.pixel(strip.right() - 3, strip.center().y()) | 0xFF000000u;
        EXPECT_EQ(layoutcheck::LayoutFaults(w), QStringList());
        ui::Press(w.txtPassword, platform::vbKeyEscape);
    });
    frmDeletePassword::Default().lblRemarks->SetCaption("User Login Information needed.");
    frmDeletePassword::Default().Show(platform::vbModal);
    EXPECT_GE(contrast, 4.5) << "the instruction does not stand out from what lies behind it";
    EXPECT_NE(band, qRgb(0, 0, 0)) << "the band is black";
}

TEST_F(PasswordDialogTest, OnlyTheEncipheredPasswordReachesTheServer)
{
    QVariantList seen;
    // Takes the place of the server's check, notes the arguments and answers with an empty result.
    // The check then fails, and `name` must stay as it was.
    db->embeddedServer()->procedures().addProcedure(
        "RADIOLOGY..spRadio_CheckIfCanVerify", [&](server::ProcedureContext &ctx, const QVariantList &args) {
            seen = args;
            ctx.returnResult(server::ResultSet{});
        });
    QString name = "kept";
    EXPECT_FALSE(common::CheckCodeAndPassword(" E002 ", "", name));
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].toString(), "1");
    EXPECT_EQ(seen[1].toString(), "E002");
    EXPECT_EQ(seen[2].toString(), "3C"); // an empty password is still sent, enciphered
    EXPECT_EQ(name, "kept");
}

// The re-identification refuses a password the cipher cannot carry with its
// message; a new password holding one is never set, on the server's side
// either.
TEST_F(PasswordDialogTest, PasswordsTheCipherCannotCarryAreNeitherTypedNorSet)
{
    // These characters do not fit the cipher's single bytes, unlike the "ä" used further down.
    const QString chinese = QString::fromUtf8("密码");
    dialogs.Answer(common::PasswordNotCarriedMessage());
    dialogs.OnShow<frmDeletePassword>([&](frmDeletePassword &w) {
        enter(w, "E002", chinese);
        EXPECT_TRUE(w.IsLoaded());
        ui::Press(w.txtPassword, platform::vbKeyEscape);
    });
    frmDeletePassword::Default().Show(platform::vbModal);
    EXPECT_FALSE(frmDeletePassword::Default().OKProceed);
    QString name;
    EXPECT_FALSE(common::CheckCodeAndPassword("E002", chinese, name));

    // The old password is right here, so only the new one can cause NotCarried. In the next call
    // the new one is fine and the old one wrong, which gives Refused.
    EXPECT_EQ(common::ChangePassword("E002", "s3cret", chinese), common::PasswordChange::NotCarried);
    EXPECT_EQ(common::ChangePassword("E002", "wrong", "n3w"), common::PasswordChange::Refused);
    EXPECT_TRUE(common::CheckCodeAndPassword("E002", "s3cret", name)); // unchanged so far
    // Blanks around both passwords are trimmed: the new one is then accepted without them.
    EXPECT_EQ(common::ChangePassword("E002", " s3cret ", QString::fromUtf8(" n3w-pässword ")),
              common::PasswordChange::Changed);
    EXPECT_TRUE(common::CheckCodeAndPassword("E002", QString::fromUtf8("n3w-pässword"), name));
    EXPECT_THROW(server::password::hash(chinese, server::password::Cost::Minimal), std::invalid_argument);
}
