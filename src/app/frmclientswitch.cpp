/*
 * Lets the holder of the shared password change four on/off settings. Form_Load asks for the
 * password and closes the window on a refusal, otherwise it fills the boxes from the program's
 * shared state; Save writes each box to the settings and to that same state. One index, 0 to 3,
 * ties together a box, its stored name and its flag.
 */
#include "app/frmclientswitch.h"

#include "app/statements.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/settings/settings.h"

namespace {
// The registry names of the four client switches, in the order of the boxes.
const char *const clientSwitchNames[] = {"Pelta", "OKU", "Vorsand", "DRUVE"};

// Gives a reference, so Form_Load reads the flag and Save sets it through the same call. The index
// is not checked and must be 0 to 3.
bool &clientSwitch(int index)
{
    // Must keep the order of clientSwitchNames, or a box would be saved under one name and change
    // another flag.
    bool *const switches[] = {&common::Prog.ClientSwitch1, &common::Prog.ClientSwitch2,
                              &common::Prog.ClientSwitch3, &common::Prog.ClientSwitch4};
    return *switches[index];
}

// The institution's shared password, compared exactly; Null matches nothing.
bool isSharedPassword(const QString &typed)
{
    platform::Recordset rs = common::Open(app::statements::InstitutionPassword());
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
            // Changes the running program's own flag; the line above only stores the value.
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
    // Stays false when the query throws, so a database error is refused like a wrong password.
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
