/*
 * Shows and changes the default radiologist of one section. Loading reads the stored row for
 * Prog.CurrentRevenueID into four boxes; the last name is the one box that can be typed in, and
 * leaving it runs the doctor search, which fills all four from the doctor found. Save gathers the
 * boxes into one record, writes it, and once that has succeeded updates the program-wide texts and
 * unloads. The boxes are the only state carried between these steps.
 */
#include "setup/frmdefaultradio.h"

#include "setup/frmdefaultradio_rules.h"
#include "setup/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/keyfilters.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/codesearch_component.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

namespace {

// The remark goes under Prog.CurrentEmployeeCode, chosen independently of the employee that
// cmdOk_Click passes to the save.
void noteDefaultRadioRemark(const char *remark)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, QString::fromLatin1(remark));
}

} // namespace

void frmDefaultRadio::Design()
{
    SetBorderStyle(0);
    SetStartUpPosition(2);
    SetCaption(QStringLiteral("Default Radiologist"));
    Move(0, 0, 5600, 3500);
    common::DesignTitleBand(*this, *Shape2, *lblBanner, QStringLiteral("Default Radiologist"), 600);
    Shape1->Move(0, 0, 5600, 3500);
    Shape1->BorderWidth = 2;
    Place({{lblCode, nullptr, 240, 900, 1500, 255, "Doctors Code"},
           {txtCode, nullptr, 1800, 860, 1500, 315},
           {lblSname, nullptr, 240, 1320, 1500, 255, "Last Name"},
           {txtSname, nullptr, 1800, 1280, 3500, 315},
           {lblFname, nullptr, 240, 1740, 1500, 255, "First Name"},
           {txtFname, nullptr, 1800, 1700, 3500, 315},
           {lblMname, nullptr, 240, 2160, 1500, 255, "Middle Name"},
           {txtMname, nullptr, 1800, 2120, 3500, 315}});
    ButtonRow(5300, 2800, {{cmdOk, "&Save"}, {cmdClose, "&Close"}}, 1300);
    // Locked boxes are filled by code alone, from the stored row or from a doctor the search
    // found.
    for (TextBox *box : {txtCode.get(), txtFname.get(), txtMname.get()})
        box->SetLocked(true);
    // The last name comes first and Save second, so Tab or Enter after a name lands on Save; the
    // locked boxes come last.
    int tab = 0;
    for (ControlEvents *c : std::initializer_list<ControlEvents *>{
             txtSname.get(), cmdOk.get(), cmdClose.get(), txtCode.get(), txtFname.get(), txtMname.get()})
        c->SetTabIndex(tab++);

    // Enter is swallowed and sent on as Tab, because leaving the box is what raises Validate and
    // so starts the search. Other keys pass through the upper-case filter.
    txtSname->KeyPress = [](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            SendKeys(QStringLiteral("{TAB}"));
            return;
        }
        KeyAscii = ModFunc::UpperCaseKey(KeyAscii);
    };
    txtSname->Validate = [this](bool &) { txtSname_Validate(); };
    cmdOk->Click = [this] { cmdOk_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void frmDefaultRadio::Form_Load()
{
    // The null first entry leaves the window itself out of the colouring. The outer frame follows
    // the band colour only when a scheme is returned.
    if (const auto colors = common::ApplyColorScheme({nullptr, Shape2.get(), lblBanner.get()}))
        Shape1->BorderColor = colors->band;
    noteDefaultRadioRemark("Open Default Radiologist form; ");
    // Emptied before the read, so a section without a row, or a read that fails, shows blanks and
    // not an earlier section's doctor.
    for (TextBox *box : {txtCode.get(), txtSname.get(), txtFname.get(), txtMname.get()})
        box->SetText(QString());
    try {
        Recordset rs = common::Open(setup::sql::DefaultRadiologistRow(Prog.CurrentRevenueID));
        if (!rs.Eof()) {
            txtCode->SetText(rs.Text(QStringLiteral("Code")));
            txtSname->SetText(rs.Text(QStringLiteral("LastName")));
            txtFname->SetText(rs.Text(QStringLiteral("FirstName")));
            txtMname->SetText(rs.Text(QStringLiteral("MiddleName")));
        }
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The default radiologist could not be read: ") + DbErrorText(e), vbCritical,
               common::ProgramTitle);
    }
}

void frmDefaultRadio::Form_Unload(int &)
{
    noteDefaultRadioRemark("Exit Default Radiologist form; ");
}

void frmDefaultRadio::txtSname_Validate()
{
    // An empty name, or a search that returns false, leaves the boxes as they are.
    if (txtSname->Text().isEmpty()) return;
    try {
        Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
        if (!search.SearchListing(txtSname->Text(), 1)) return;
        const Sollen::DoctorFound &d = search.DoctorRecord();
        txtCode->SetText(d.ResultCode);
        txtSname->SetText(d.LastName);
        txtFname->SetText(d.FirstName);
        txtMname->SetText(d.MiddleName);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The doctors could not be searched: ") + DbErrorText(e), vbCritical,
               common::ProgramTitle);
    }
}

void frmDefaultRadio::cmdOk_Click()
{
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    const setup::DefaultRadiologist doctor{txtCode->Text(), txtSname->Text(), txtFname->Text(),
                                           txtMname->Text()};
    // Read after the authorization above: with SetupLoginID set, the save is recorded under the
    // authorized employee, otherwise under the user.
    const QString employee = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        setup::SaveDefaultRadiologist(Prog.CurrentRevenueID, doctor, employee, Prog.CurrentSectionForm);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The default radiologist was not saved: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        // The window stays open with its boxes intact, and the program-wide texts keep their
        // earlier values.
        return;
    }
    noteDefaultRadioRemark("Click Save; ");
    setup::SetDefaultRadiologistTexts(doctor);
    Unload();
}

void frmDefaultRadio::cmdClose_Click()
{
    noteDefaultRadioRemark("Close Default Radiologist form; ");
    Unload();
}
