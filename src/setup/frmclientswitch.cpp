// The client-switch window: the access code, the switches read and stored
// under KESTRARADIOLOGY\Settings, and the two documentation buttons.
#include "setup/frmclientswitch.h"

#include "common/institution.h"
#include "common/state.h"
#include "platform/forms/layout.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"

using namespace platform;
using common::Prog;

const QString frmCLIENTSWITCH::AccessCode = QStringLiteral("#@#@#");

namespace {

// The registry name and the message of each switch, 1 to 4.
struct ClientSwitch {
    const char *key;
    const char *enabled;
};
const ClientSwitch clientSwitches[] = {{"Pelta", "Pelta switch enabled"},
                                       {"OKU", "OKU switch enabled"},
                                       {"Vorsand", "Vorsand switch enabled"},
                                       {"DRUVE", "Harven Cove switch enabled"}};

bool &switchFlag(int index)
{
    bool *const flags[] = {&Prog.ClientSwitch1, &Prog.ClientSwitch2, &Prog.ClientSwitch3,
                           &Prog.ClientSwitch4};
    return *flags[index];
}

QString switchesSection()
{
    return QStringLiteral("Settings");
}

// Where the two documentation buttons lead: a site may name its own
// documents under KESTRARADIOLOGY\Documents; by default the documents in
// the program folder's "Docs".
QString documentLocation(const char *key, const char *file)
{
    return GetSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("Documents"), QLatin1String(key),
                      ProgramFolder() + QStringLiteral("/Docs/") + QLatin1String(file));
}

} // namespace

std::array<CheckBox *, 4> frmCLIENTSWITCH::boxes()
{
    return {chkPelta.get(), chkOKU.get(), chkVorsand.get(), chkDRUVE.get()};
}

void frmCLIENTSWITCH::Design()
{
    FixedDialog(*this, QStringLiteral("Client Switch"), 5400, 4200);
    Place({{lblTitle, nullptr, 240, 120, 4920, 450, "Client Switch"},
           {chkPelta, nullptr, 480, 720, 4440, 330, "Separate  fee for Contrast exams"},
           {chkOKU, nullptr, 480, 1110, 4440, 330, "Force manifest interpretation"},
           {chkVorsand, nullptr, 480, 1500, 4440, 330, "Result table literally table"},
           {chkDRUVE, nullptr, 480, 1890, 4440, 330, "Auto appear for request status"},
           {cmdVisitWebsite, nullptr, 240, 2460, 2400, 435, "RADIOLOGY MODULE DOCUMENTS"},
           {cmdFunc, nullptr, 2760, 2460, 2400, 435, "SWITCH FUNCTIONS"}});
    lblTitle->SetFontBold(true);
    lblTitle->SetFontSize(14);
    lblTitle->SetAlignment(vbCenter);
    ButtonRow(5160, 3180, {{cmdSave, "Save"}, {cmdClose, "Exit"}}, 1400);
    cmdClose->SetCancel(true);

    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] { Unload(); };
    // Failures of the desktop's handler are not reported.
    cmdVisitWebsite->Click = [] {
        OpenWithDesktop(documentLocation("ModuleDocuments", "RadiologyModule.pdf"));
    };
    cmdFunc->Click = [] { OpenWithDesktop(documentLocation("SwitchFunctions", "SwitchFunctions.pdf")); };
}

void frmCLIENTSWITCH::Form_Load()
{
    admitted_ = false;
    const QString typed = InputBox(QStringLiteral("Enter password to access Client Switch:"),
                                   QStringLiteral("Password Required"));
    if (typed != AccessCode) {
        MsgBox(QStringLiteral("Invalid password!"), vbCritical);
        Unload();
        return;
    }
    admitted_ = true;
    // Here alone a stored value is read as a truth word or number ("true",
    // "1" tick the box); everywhere else only "True" counts.
    const auto shown = boxes();
    for (int i = 0; i < 4; ++i) {
        switchFlag(i) = GetSettingBoolean(QStringLiteral("KESTRARADIOLOGY"), switchesSection(),
                                          QLatin1String(clientSwitches[i].key), false);
        shown[i]->SetValue(switchFlag(i) ? vbChecked : vbUnchecked);
    }
}

void frmCLIENTSWITCH::SaveSwitches()
{
    const auto shown = boxes();
    for (int i = 0; i < 4; ++i) {
        switchFlag(i) = shown[i]->Value() == vbChecked;
        SaveSetting(QStringLiteral("KESTRARADIOLOGY"), switchesSection(),
                    QLatin1String(clientSwitches[i].key),
                    switchFlag(i) ? QStringLiteral("True") : QStringLiteral("False"));
    }
    common::LoadClientSwitches();
}

void frmCLIENTSWITCH::cmdSave_Click()
{
    SaveSwitches();
    for (int i = 0; i < 4; ++i)
        if (switchFlag(i)) {
            MsgBox(QLatin1String(clientSwitches[i].enabled));
            break;
        }
}

void frmCLIENTSWITCH::Form_Unload(int &)
{
    // Turned away at the door: nothing was read, nothing changes.
    if (!admitted_) return;
    admitted_ = false;
    // What was not saved is dropped: the program follows the stored switches.
    common::LoadClientSwitches();
}
