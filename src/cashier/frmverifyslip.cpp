/*
 * Looks up one charge slip by its number and binds the query's result straight to the grid. Enter
 * in the number box and the "..." button both end in cmdSearch_Click, which either fills the grid
 * or empties it and reports that the slip does not exist. The section options change the program's
 * current section but not the search, which is made by slip number alone.
 */
#include "cashier/frmverifyslip.h"

#include "cashier/statements.h"

#include "common/color_scheme.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

void frmVerifySlip::Design()
{
    FixedDialog(*this, QStringLiteral("Charge Slip Verification"), 9600, 6200);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Charge Slip Verification     "), 500);
    for (int i = 1; i <= LastDepartment; ++i) {
        // Option 11 starts at 120 + 10 * 820 = 8320 and ends at 9120, inside the window's 9600.
        Place({{optDepartment(i), nullptr, 120 + (i - 1) * 820.0, 620, 800, 315}});
        optDepartment(i)->SetVisible(false);
    }
    Place({{Label1, nullptr, 120, 1100, 1300, 255, "Charge Slip #"},
           {txtRefNum, nullptr, 1450, 1060, 2400, 315},
           {cmdSearch, nullptr, 3900, 1040, 450, 360, "..."},
           {grdSlip, nullptr, 120, 1520, 9300, 3900},
           {cmdReset, nullptr, 6600, 5560, 1300, 420, "&Reset"},
           {cmdClose, nullptr, 8050, 5560, 1300, 420, "&Close"}});
    grdSlip->SetCols(7);
    grdSlip->SetRows(2);
    grdSlip->SetFixedRows(1);
    grdSlip->SetFixedCols(1);
    const char *headers[] = {"", "ADM #.", "CODE", "DESCRIPTION", "QUANTITY", "AMOUNT", "ENCODER"};
    for (int c = 1; c < 7; ++c)
        grdSlip->SetTextMatrix(0, c, QString::fromLatin1(headers[c]));

    optDepartment.Click = [this](int index) { optDepartment_Click(index); };
    cmdSearch->Click = [this] { cmdSearch_Click(); };
    txtRefNum->KeyPress = [this](int &KeyAscii) { txtRefNum_KeyPress(KeyAscii); };
    cmdReset->Click = [this] { cmdReset_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void frmVerifySlip::Form_Load()
{
    // The options take the band's colour only when a scheme was applied and they are going to be
    // shown.
    if (const auto scheme = common::ApplyColorScheme({nullptr, Shape2, Label6});
        scheme && Prog.SetupUnifiedSections)
        for (int i = 1; i <= LastDepartment; ++i)
            optDepartment(i)->SetBackColor(scheme->band);
    // Choosing the current section's option makes it current again.
    if (Prog.SetupUnifiedSections) common::ShowSectionButtons(optDepartment, 1, LastDepartment);
    setColumnWidths();
}

void frmVerifySlip::setColumnWidths()
{
    const double widths[] = {300, 1000, 1000, 3000, 1000, 1000, 1000};
    // The grid's own column count is checked too, because a bound result may bring fewer than
    // seven columns.
    for (int c = 0; c < 7 && c < grdSlip->Cols(); ++c)
        grdSlip->SetColWidth(c, widths[c]);
}

void frmVerifySlip::emptyGrid()
{
    grdSlip->Clear();
    // Two rows are the heading and one blank row, the size set in Design, so no rows of an earlier
    // slip remain.
    grdSlip->SetRows(2);
}

void frmVerifySlip::cmdSearch_Click()
{
    // Catches the button pressed with an empty box; the Enter key is already filtered in
    // txtRefNum_KeyPress.
    if (txtRefNum->Text().isEmpty()) {
        txtRefNum->SetFocus();
        return;
    }
    Recordset rs = common::Open(cashier::sql::VerifySlip(txtRefNum->Text()));
    if (rs.Eof()) {
        emptyGrid();
        MsgBox(QStringLiteral("Charge Slip # ") + txtRefNum->Text() + QStringLiteral(" does not exists."),
               vbExclamation);
        return;
    }
    SetMousePointer(vbHourglass);
    // The button stays off while the grid is being bound, so a second search cannot be started
    // from it.
    cmdSearch->SetEnabled(false);
    grdSlip->SetDataSource(rs);
    // Widths are set again after the binding, so that a found slip shows in the same layout as the
    // empty grid.
    setColumnWidths();
    SetMousePointer(vbDefault);
    cmdSearch->SetEnabled(true);
}

void frmVerifySlip::txtRefNum_KeyPress(int &KeyAscii)
{
    if (KeyAscii == vbKeyReturn && !txtRefNum->Text().isEmpty()) cmdSearch_Click();
}

void frmVerifySlip::cmdReset_Click()
{
    emptyGrid();
    txtRefNum->SetText(QString());
    txtRefNum->SetFocus();
}

void frmVerifySlip::optDepartment_Click(int Index)
{
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
}

void frmVerifySlip::cmdClose_Click()
{
    Unload();
}
