#include "app/placeholders.h"

#include "app/frmmain.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "platform/settings/settings.h"
#include "platform/vb/vb.h"

namespace app {

void NotAvailable()
{
    platform::MsgBox(NotAvailableText, platform::vbInformation, common::ProgramTitle);
}

void ShowSetupWindow()
{
    NotAvailable();
}

} // namespace app

namespace {
// The registry names of the four client switches, in the order of the boxes.
const char *const clientSwitchNames[] = {"Pelta", "OKU", "Vorsand", "DRUVE"};

bool &clientSwitch(int index)
{
    bool *const switches[] = {&common::Prog.ClientSwitch1, &common::Prog.ClientSwitch2,
                              &common::Prog.ClientSwitch3, &common::Prog.ClientSwitch4};
    return *switches[index];
}

// The institution's shared password, compared exactly; Null matches nothing.
bool isSharedPassword(const QString &typed)
{
    platform::Recordset rs =
        common::Open(QStringLiteral("SELECT OPDPassword FROM PATIENT_DATA..tbHospitalInfo"));
    return !rs.Eof() && !rs.IsNull(QStringLiteral("OPDPassword")) &&
           rs.Text(QStringLiteral("OPDPassword")) == typed;
}
} // namespace

void frmCLIENTSWITCH::Design()
{
    SetCaption(QStringLiteral("Client Switches"));
    SetBorderStyle(3);
    SetStartUpPosition(2);
    Move(0, 0, 4200, 2900);
    for (int i = 0; i < 4; ++i) {
        chkSwitch(i)->SetCaption(QString::fromLatin1(clientSwitchNames[i]));
        chkSwitch(i)->Move(360, 240 + i * 420, 3200, 330);
    }
    cmdSave->SetCaption(QStringLiteral("&Save"));
    cmdSave->Move(1080, 2040, 1300, 420);
    cmdSave->Click = [this] {
        for (int i = 0; i < 4; ++i) {
            const bool on = chkSwitch(i)->Value() == 1;
            platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("Settings"),
                                  QString::fromLatin1(clientSwitchNames[i]),
                                  on ? QStringLiteral("True") : QStringLiteral("False"));
            clientSwitch(i) = on;
        }
        Unload();
    };
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->Move(2520, 2040, 1300, 420);
    cmdClose->SetCancel(true);
    cmdClose->Click = [this] { Unload(); };
}

void frmCLIENTSWITCH::Form_Load()
{
    const QString typed = platform::InputBox(QStringLiteral("Enter password to access Client Switch:"),
                                             QStringLiteral("Password Required"));
    bool allowed = false;
    try {
        allowed = isSharedPassword(typed);
    } catch (const platform::DbError &) {
    }
    if (!allowed) {
        platform::MsgBox(QStringLiteral("Invalid password!"), platform::vbExclamation, common::ProgramTitle);
        Unload();
        return;
    }
    for (int i = 0; i < 4; ++i)
        chkSwitch(i)->SetValue(clientSwitch(i) ? 1 : 0);
}

void frmStandBy::Design()
{
    SetCaption(QString());
    SetBorderStyle(1);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(1);
    Move(0, 0, 5400, 3300);
    SetBackColor(0x404040);
    Label3->SetCaption(QStringLiteral("STAND-BY MODE"));
    Label3->Move(240, 240, 4920, 420);
    Label3->SetFontSize(14);
    Label3->SetFontBold(true);
    Label3->SetForeColor(0xFFFFFF);
    Label3->SetAlignment(platform::vbCenter);
    Label1->SetCaption(QStringLiteral("SYSTEM IDLE Auto-Lock"));
    Label1->Move(240, 720, 4920, 300);
    Label1->SetForeColor(0xC0C0C0);
    Label1->SetAlignment(platform::vbCenter);
    lblUser->SetCaption(QStringLiteral("User Initials"));
    lblUser->Move(240, 1140, 4920, 300);
    lblUser->SetForeColor(0xFFFFFF);
    lblUser->SetAlignment(platform::vbCenter);
    cmdOK->SetCaption(QStringLiteral("&Unlock"));
    cmdOK->Move(240, 2220, 1500, 480);
    cmdChangeUser->SetCaption(QStringLiteral("&Login / Log Out"));
    cmdChangeUser->Move(1950, 2220, 1500, 480);
    cmdExit->SetCaption(QStringLiteral("&Exit Program"));
    cmdExit->Move(3660, 2220, 1500, 480);

    // Coming back means logging in again, whoever it is.
    auto logInAgain = [this] {
        Unload();
        bool exitModule = false;
        frmMain::Default().Logout(exitModule);
    };
    cmdOK->Click = logInAgain;
    cmdChangeUser->Click = logInAgain;
    cmdExit->Click = [] { frmMain::EndProgram(); };
}

void frmStandBy::Form_Load()
{
    if (common::Prog.SetupColorScheme) {
        SetBackColor(common::SchemeColor(QStringLiteral("BackColor")));
        for (platform::Label *label : {Label1.get(), lblUser.get()}) {
            label->SetBackStyle(1);
            label->SetBackColor(common::SchemeColor(QStringLiteral("BandColor")));
            label->SetForeColor(common::SchemeColor(QStringLiteral("OtherColor")));
        }
    }
    const QString initial =
        components::Program.CurrentUser ? components::Program.CurrentUser->Initial() : QString();
    lblUser->SetCaption(QStringLiteral("Current User Initials: ") + initial);
}
