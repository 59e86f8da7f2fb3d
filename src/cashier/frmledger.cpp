// The patient ledger window: its layout, the patient search, the section
// switch and the two prints.
#include "cashier/frmledger.h"

#include "cashier/ledger_printing.h"

#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

namespace {

// The hourglass while the ledger prints, the default pointer however it ends.
class LedgerHourglass {
public:
    // Keeps only a reference, so it must end before the window does. The destructor sets the
    // default pointer, not the one found here, so nesting two of these would end the hourglass
    // with the inner one.
    explicit LedgerHourglass(Form &window) : window_(window) { window_.SetMousePointer(vbHourglass); }
    ~LedgerHourglass() { window_.SetMousePointer(vbDefault); }
    LedgerHourglass(const LedgerHourglass &) = delete;
    LedgerHourglass &operator=(const LedgerHourglass &) = delete;

private:
    Form &window_;
};

} // namespace

void frmLedger::Design()
{
    FixedDialog(*this, QStringLiteral("Patient's Ledger"), 8400, 6300);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Patient's Ledger "), 600);
    Place({{Frame1, nullptr, 120, 1140, 8160, 3900, "PATIENT DETAILS"},
           {lblSearch, Frame1, 120, 300, 1900, 255, "HospNum/Last Name:"},
           {txtSearch, Frame1, 2040, 270, 4200, 315},
           {cmdSearch, Frame1, 6360, 240, 1200, 375, "&Search"},
           {lblName, Frame1, 120, 780, 1900, 255, "Name:"},
           {txtLastName, Frame1, 2040, 750, 5880, 315},
           {lblHospNum, Frame1, 120, 1200, 1900, 255, "Hospital No.:"},
           {txtHospNum, Frame1, 2040, 1170, 2000, 315},
           {lblIDNum, Frame1, 4200, 1200, 1200, 255, "Adm. No:"},
           {txtIDNum, Frame1, 5400, 1170, 2520, 315},
           {lblCompany, Frame1, 120, 1620, 1900, 255, "Company.:"},
           {txtCompany, Frame1, 2040, 1590, 5880, 315},
           {lblRoom, Frame1, 120, 2040, 1900, 255, "Room.:"},
           {txtRoom, Frame1, 2040, 2010, 2000, 315},
           {lblRoomRate, Frame1, 4200, 2040, 1200, 255, "Room Rate:"},
           {txtRoomRate, Frame1, 5400, 2010, 2520, 315},
           {lblAdmTime, Frame1, 120, 2460, 1900, 255, "Adm Time:"},
           {txtAdmTime, Frame1, 2040, 2430, 2000, 315},
           {txtIdNumDup, Frame1, 5400, 2430, 2520, 315},
           {chkPayment, Frame1, 2040, 2940, 2400, 315, "Include &Payment"},
           {chkPrevious, Frame1, 4560, 2940, 3300, 315, "Include Pre&vious Transactions"}});
    txtIdNumDup->SetVisible(false);
    cmdSearch->SetToolTipText(
        QStringLiteral("Search a Patient from List with its previous admission/registration."));
    // The options stand in one row, 740 apart and 700 wide: option 1 begins at 120 and option 11
    // at 7520, ending at 8220 inside the window's 8400. They stay hidden unless Form_Load shows
    // them for unified sections.
    for (int i = 1; i <= 11; ++i) {
        OptionButton *option = optDepartment(i);
        option->Move(120 + (i - 1) * 740, 720, 700, 315);
        option->SetVisible(false);
    }
    ButtonRow(8280, 5280, {{cmdView, "&View Ledger"}, {cmdClose, "&Close"}});

    cmdSearch->Click = [this] { cmdSearch_Click(); };
    txtSearch->KeyPress = [this](int &KeyAscii) { txtSearch_KeyPress(KeyAscii); };
    cmdView->Click = [this] { cmdView_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
    // One handler serves the whole array; Index tells which option was clicked.
    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };
}

void frmLedger::Form_Load()
{
    // The test fails when no scheme comes back, and the options then keep the colour they have.
    // Otherwise they take the colour of the title band.
    if (const auto scheme = common::ApplyColorScheme({nullptr, Shape2, Label6}))
        for (int i = 1; i <= 11; ++i)
            optDepartment(i)->SetBackColor(scheme->band);
    // The current section's option is chosen, which makes it current again.
    if (Prog.SetupUnifiedSections) common::ShowSectionButtons(optDepartment, 1, 11);
}

// Lends the patient code the window's own boxes. The pointers are given by position, so their
// order must match the fields of PatientBlock, and the block must not be kept longer than the
// window's controls.
cashier::PatientBlock frmLedger::block()
{
    return {&*txtSearch, &*txtLastName, &*txtHospNum, &*txtIDNum, &*txtCompany, &*txtRoom, &*txtRoomRate};
}

void frmLedger::optDepartment_Click(int Index)
{
    // The section is selected first, from the option's Tag, because the next line loads the set-up
    // of whatever Prog.CurrentRevenueID holds by then.
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
}

void frmLedger::cmdSearch_Click()
{
    // One block serves both steps, the pick first and the details after it: LoadDetails takes no
    // argument, so it works from what the block and its boxes hold at that moment.
    cashier::PatientBlock patient = block();
    patient.PickPatient();
    patient.LoadDetails();
}

void frmLedger::txtSearch_KeyPress(int &KeyAscii)
{
    if (KeyAscii == vbKeyReturn) cmdSearch_Click();
}

// Loads the details for the boxes as they stand, without opening the patient list.
void frmLedger::loadPatientDetails()
{
    block().LoadDetails();
}

void frmLedger::cmdView_Click()
{
    // Both numbers are read once, so that the checks and either print use the same values.
    // Trimming serves the test alone: a text of blanks is refused, while a number with blanks
    // around it is passed on as typed.
    const QString idNum = txtIDNum->Text();
    const QString hospNum = txtHospNum->Text();
    if (idNum.trimmed().isEmpty()) {
        MsgBox(QStringLiteral(
                   "There was a problem retrieving patient's registration number. Unable to continue."),
               vbInformation, common::ProgramTitle);
        return;
    }
    if (hospNum.trimmed().isEmpty()) {
        MsgBox(
            QStringLiteral("There was a problem retrieving patient's hospital number. Unable to continue."),
            vbInformation, common::ProgramTitle);
        return;
    }
    // The statement of account ends here with the window still open. The hourglass goes when this
    // block is left, by the return or by an exception.
    if (chkPayment->Value() == vbChecked) {
        LedgerHourglass hourglass(*this);
        cashier::PrintStatementOfAccount(hospNum, idNum);
        return;
    }
    // Declared outside the inner block because both the ledger and the result are needed after the
    // hourglass has ended.
    cashier::PreparedLedger ledger;
    bool prepared = false;
    {
        // The inner block makes the hourglass end here, before Unload, since its destructor still
        // writes to the window.
        LedgerHourglass hourglass(*this);
        prepared = cashier::PrepareRadioLedger(hospNum, idNum, ledger);
    }
    if (!prepared) return; // named to the user; the window stays with its patient
    // The viewer outlives the ledger window.
    Unload();
    // Works on the local ledger alone; no control is read once the window has been unloaded.
    ledger.Show();
}

void frmLedger::cmdClose_Click()
{
    Unload();
}
