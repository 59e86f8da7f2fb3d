/*
 * Collects a code and a password and lets common::CheckCodeAndPassword judge them. Form_Load
 * clears the last answer and fills in a code; the button, or Enter in the password box, runs
 * cmdEnter_Click, which closes the window only when the pair is accepted. The caller then reads
 * OKProceed, VerifyID and VerifyName; leaving by Esc keeps OKProceed false.
 */
#include "app/frmdeletepassword.h"

#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/password_check.h"
#include "common/session.h"
#include "common/state.h"

using namespace platform;

void frmDeletePassword::Design()
{
    SetCaption(QStringLiteral("Password Verification"));
    SetBorderStyle(3);
    Move(0, 0, 4600, 2700);
    // It asks over the window whose command wants the identity.
    SetStartUpPosition(1);
    // The band behind the instruction is the grey of the other windows'
    // bands, the colour scheme's own default.
    shpBand->Move(0, 0, 4600, 600);
    shpBand->SetBackStyle(1);
    common::PaintBand(*shpBand, common::SchemeBandDefault);
    // Behind the instruction it carries, not over it.
    shpBand->ZOrder(1);
    lblRemarks->Move(120, 120, 4300, 400);
    lblID->SetCaption(QStringLiteral("ID"));
    lblID->Move(240, 780, 1000, 300);
    txtUserid->Move(1300, 760, 2900, 315);
    lblPassword->SetCaption(QStringLiteral("Password"));
    lblPassword->Move(240, 1220, 1000, 300);
    txtPassword->Move(1300, 1200, 2900, 315);
    cmdEnter->SetCaption(QStringLiteral("&Enter"));
    cmdEnter->Move(2900, 1700, 1300, 420);
    txtUserid->SetTabIndex(0);
    txtPassword->SetTabIndex(1);
    cmdEnter->SetTabIndex(2);

    cmdEnter->Click = [this] { cmdEnter_Click(); };
    txtUserid->KeyPress = [this](int &k) { txtUserid_KeyPress(k); };
    txtPassword->KeyPress = [this](int &k) { txtPassword_KeyPress(k); };
    // The mask is put back whenever the field is entered.
    txtPassword->GotFocus = [this] { txtPassword->SetPasswordChar(QString(QChar(0x2022))); };
}

void frmDeletePassword::Form_Load()
{
    common::ApplyColorScheme({this, shpBand});
    // The same form object can be shown again, so an earlier acceptance must not survive into this
    // showing.
    OKProceed = false;
    VerifyID.clear();
    lblRemarks->SetCaption(QStringLiteral("Please input your Employee Code and Password."));
    txtUserid->SetText(common::UserEmployeeCode());
    txtPassword->SetPasswordChar(QString(QChar(0x2022)));
}

void frmDeletePassword::Form_Activate()
{
    // Puts the cursor in the first field still to be filled, which is the password when Form_Load
    // found a code.
    if (txtUserid->Text().trimmed().isEmpty())
        txtUserid->SetFocus();
    else
        txtPassword->SetFocus();
}

bool frmDeletePassword::GetPassword(const QString &EmployeeID, const QString &Password)
{
    // The code goes to acceptedCode_ and not straight to VerifyID, which cmdEnter_Click sets only
    // after an acceptance.
    return common::CheckCodeAndPassword(EmployeeID, Password, VerifyName, &acceptedCode_);
}

void frmDeletePassword::cmdEnter_Click()
{
    const QString code = txtUserid->Text().trimmed();
    // A password that fails this test is never checked against the server; the cursor just returns
    // to the field, without a message.
    if (!common::PasswordCanBeSent(txtPassword->Text().trimmed())) {
        txtPassword->SetFocus();
        return;
    }
    if (GetPassword(code, txtPassword->Text().trimmed())) {
        OKProceed = true;
        // Comes from the check's answer and not from the typed text, so the caller gets the code
        // as the check reports it.
        VerifyID = acceptedCode_;
        Unload();
        return;
    }
    // The window stays open with the code in place, so a mistyped password can be entered again.
    MsgBox(QStringLiteral("User Name or Password may not be valid!"), vbInformation, common::ProgramTitle);
    txtPassword->SetFocus();
}

void frmDeletePassword::txtUserid_KeyPress(int &KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        txtPassword->SetFocus();
    } else if (KeyAscii == vbKeyEscape) {
        KeyAscii = 0;
        Unload();
    }
}

void frmDeletePassword::txtPassword_KeyPress(int &KeyAscii)
{
    if (KeyAscii == vbKeyReturn) {
        KeyAscii = 0;
        cmdEnter_Click();
    } else if (KeyAscii == vbKeyEscape) {
        KeyAscii = 0;
        Unload();
    }
}
