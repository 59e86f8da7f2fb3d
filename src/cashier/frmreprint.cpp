// The charge-slip reprint window: its layout, the patient search, the
// charge list, the section switch and the two reprints.
#include "cashier/frmreprint.h"

#include "cashier/reprint_printing.h"
#include "cashier/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/grid_sort.h"
#include "common/messages.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;

namespace {

// Entry 0 describes column 1, so a column is looked up as ChargeColumns[c - 1]: colRefNum (1)
// reads entry 0 and colEncoder (7) reads entry 6. The entries must stay in the order of the Column
// enum; a new column also needs its entry here and a higher SetCols in Design.
struct ChargeColumn {
    const char *heading;
    double width;
};
// Columns 1 to 7 of the charge list.
const ChargeColumn ChargeColumns[] = {{"REF. #", 1000},      {"DATE", 2000}, {"CODE", 1000},
                                      {"DESCRIPTION", 3000}, {"QTY", 1000},  {"AMOUNT", 1000},
                                      {"ENCODER", 1000}};

// A number's text in its pattern, nothing for 0.
QString unlessZero(const QVariant &value, const QString &pattern)
{
    // Val reads only a leading number, so text without one counts as 0 and leaves the cell blank
    // too. The test comes before the formatting: with the pattern "0.00", 12.5 shows as 12.50,
    // while 0.004 is not 0 and shows as 0.00.
    if (vb::Val(valueText(value)) == 0) return {};
    return vb::Format(value, pattern);
}

} // namespace

// Places the controls, sets the grid's shape and wires the events to the private handlers. The
// handlers hold a bare `this`, which works because the controls belong to the form itself.
void frmReprint::Design()
{
    FixedDialog(*this, QStringLiteral("Charge and Request Slip Duplicate"), 11400, 8400);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Registered Outpatients "), 600);
    Place({{lblHeading, nullptr, 6000, 150, 5200, 300, "Charge and Request Slip Duplicate"},
           {Frame1, nullptr, 120, 1140, 11160, 2100, "PATIENT HOSPITAL REGISTRATION DETAILS"},
           {lblSearch, Frame1, 120, 300, 1900, 255, "HospNum/Last Name:"},
           {txtSearch, Frame1, 2040, 270, 4200, 315},
           {cmdSearch, Frame1, 6360, 240, 900, 375, "Find"},
           {lblName, Frame1, 120, 720, 1900, 255, "Name:"},
           {txtLastname, Frame1, 2040, 690, 5200, 315},
           {lblHospNum, Frame1, 120, 1140, 1900, 255, "Hospital No.:"},
           {txtHospNum, Frame1, 2040, 1110, 1800, 315},
           {lblIDNum, Frame1, 4000, 1140, 1000, 255, "Adm No.:"},
           {txtIDNum, Frame1, 5040, 1110, 2200, 315},
           {lblCompany, Frame1, 120, 1560, 1900, 255, "Company:"},
           {txtCompany, Frame1, 2040, 1530, 5200, 315},
           {lblRoom, Frame1, 7400, 1560, 800, 255, "Room:"},
           {txtRoom, Frame1, 8200, 1530, 1400, 315},
           {txtIdNumDup, Frame1, 8200, 1110, 1400, 315},
           {cmdViewCharges, Frame1, 9800, 1080, 1200, 735, "View Charges"},
           {Frame2, nullptr, 120, 3300, 11160, 4980, "CHARGES"},
           {grdTable, Frame2, 120, 300, 10920, 4000}});
    txtIdNumDup->SetVisible(false);
    cmdSearch->SetToolTipText(QStringLiteral("Find"));
    cmdViewCharges->SetToolTipText(QStringLiteral("View charge(s) by admission"));
    // The eleven options stand side by side, 740 apart: option 1 starts at 120 and option 11 at
    // 7520. They start hidden, and only Form_Load, with unified sections on, has them shown.
    for (int i = 1; i <= 11; ++i) {
        OptionButton *option = optDepartment(i);
        option->Move(120 + (i - 1) * 740, 720, 700, 315);
        option->SetVisible(false);
    }
    // The buttons go into the frame before they are moved, since a position counts from the
    // control's container. There, 4400 puts them just under the grid, which ends at 300 + 4000 =
    // 4300.
    cmdPrint->SetContainer(&*Frame2);
    cmdRequestForm->SetContainer(&*Frame2);
    cmdPrint->Move(120, 4400, 2000, 435);
    cmdPrint->SetCaption(QStringLiteral("&Print Chargeslip"));
    cmdRequestForm->Move(2240, 4400, 2000, 435);
    cmdRequestForm->SetCaption(QStringLiteral("&Print Request Form"));
    // Nothing is listed yet. LoadChargesByPatient and the row change turn the buttons on once
    // there is a slip to print.
    cmdPrint->SetEnabled(false);
    cmdRequestForm->SetEnabled(false);
    // Column 0 is the fixed margin and columns 1 to 7 hold the charge, which makes 8.
    grdTable->SetCols(8);
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetSelectionMode(flexSelectionByRow);

    cmdSearch->Click = [this] { cmdSearch_Click(); };
    txtSearch->KeyPress = [this](int &KeyAscii) { txtSearch_KeyPress(KeyAscii); };
    cmdViewCharges->Click = [this] { cmdViewCharges_Click(); };
    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };
    grdTable->RowColChange = [this] { grdTable_RowColChange(); };
    grdTable->MouseUp = [this](int, int, double, double) { grdTable_MouseUp(); };
    cmdPrint->Click = [this] { cmdPrint_Click(); };
    cmdRequestForm->Click = [this] { cmdRequestForm_Click(); };
}

void frmReprint::Form_Load()
{
    common::ApplyColorScheme({nullptr, Shape2, Label6});
    // The current section's option is chosen, which makes it current again.
    if (Prog.SetupUnifiedSections) common::ShowSectionButtons(optDepartment, 1, 11);
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                         QStringLiteral("Open Reprint Charge Slip Form; "));
}

void frmReprint::Form_Unload(int &)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                         QStringLiteral("Exit Reprint Charge Slip Form; "));
}

// Gathers pointers to this window's own boxes, so what the shared patient code writes appears here
// at once. The order of the pointers is the order of the block's members; the last one is null
// because this window passes no control for it. The block is made anew for each use and must not
// outlive the window.
cashier::PatientBlock frmReprint::block()
{
    return {&*txtSearch, &*txtLastname, &*txtHospNum, &*txtIDNum, &*txtCompany, &*txtRoom, nullptr};
}

void frmReprint::optDepartment_Click(int Index)
{
    // The section is selected first, because the setup is then loaded by the revenue ID held in
    // Prog and the caption is taken from the section name there. LoadChargesByPatient reads the
    // same revenue ID, so the next View Charges follows the choice made here.
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    // The list keeps the previous section's charges until View Charges.
    Frame2->SetCaption(Prog.CurrentSectionName + QStringLiteral(" CHARGES"));
}

// Clears the list and turns printing off between the pick and the loading of the details.
// Otherwise a slip of the previous patient could be printed with the new patient's admission
// number, as the print handlers take the slip from the grid and the patient from the boxes. The
// result of the pick is not looked at, so the list is emptied even when the same patient is kept.
void frmReprint::cmdSearch_Click()
{
    cashier::PatientBlock patient = block();
    patient.PickPatient();
    grdTable->Clear();
    enablePrinting(false);
    patient.LoadDetails();
}

void frmReprint::txtSearch_KeyPress(int &KeyAscii)
{
    // KeyAscii is left as it is, so other keys reach the box normally.
    if (KeyAscii == vbKeyReturn) cmdSearch_Click();
}

// Loads the details without the pick, and leaves the listed charges and the buttons alone;
// cmdSearch_Click is the one that resets them.
void frmReprint::loadPatientDetails()
{
    block().LoadDetails();
}

void frmReprint::cmdViewCharges_Click()
{
    // Without an admission number there is no stay to query. The list is left as it was, since the
    // return comes before anything is cleared.
    if (txtIDNum->Text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("There was a problem retrieving patient`s admission number."), vbCritical,
               common::ProgramTitle);
        return;
    }
    LoadChargesByPatient();
}

void frmReprint::LoadChargesByPatient()
{
    Recordset rs = common::Open(cashier::sql::ChargesByPatient(Prog.CurrentRevenueID, txtIDNum->Text()));
    FlexGrid &grid = *grdTable;
    // Drawing is held back until all rows are in, so that the grid is not repainted for each cell.
    grid.SetRedraw(false);
    // Clear empties the heading row as well, which is why the headings are written again on each
    // load.
    grid.Clear();
    for (int c = colRefNum; c <= colEncoder; ++c) {
        grid.SetColWidth(c, ChargeColumns[c - 1].width);
        grid.SetTextMatrix(0, c, QLatin1String(ChargeColumns[c - 1].heading));
    }
    int k = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++k;
        // Row 0 is the heading, so charge k sits in row k and needs k + 1 rows: the third charge
        // sets 4. A shorter list than the last one cuts off the surplus rows. With no charges this
        // is never reached, and blank rows may remain.
        grid.SetRows(k + 1);
        grid.SetTextMatrix(k, colRefNum, rs.Text(QStringLiteral("RefNum")));
        // The date must stay in front and ten characters long, because holdCurrentRow cuts it out
        // with left(10). The "mm" after "hh" stands for minutes, not the month.
        grid.SetTextMatrix(
            k, colDate,
            vb::Format(rs.Value(QStringLiteral("TransDate")), QStringLiteral("mm/dd/yyyy hh:mmAM/PM")));
        grid.SetTextMatrix(k, colCode, rs.Text(QStringLiteral("ItemID")));
        grid.SetTextMatrix(k, colDescription, rs.Text(QStringLiteral("Description")));
        grid.SetTextMatrix(k, colQty, unlessZero(rs.Value(QStringLiteral("Quantity")), QStringLiteral("0")));
        grid.SetTextMatrix(k, colAmount,
                           unlessZero(rs.Value(QStringLiteral("Amount")), QStringLiteral("0.00")));
        grid.SetTextMatrix(k, colEncoder, rs.Text(QStringLiteral("UserID")));
    }
    rs.Close();
    grid.SetRedraw(true);
    // Set last, so the count of charges read decides the buttons, whatever row changes the filling
    // raised.
    enablePrinting(k > 0);
}

void frmReprint::enablePrinting(bool on)
{
    cmdPrint->SetEnabled(on);
    cmdRequestForm->SetEnabled(on);
}

// Keeps the buttons in step with the current row: off on the heading, on a blank row and outside
// the grid. The bounds are tested first so that TextMatrix is not asked for a row that does not
// exist.
void frmReprint::grdTable_RowColChange()
{
    const int row = grdTable->Row();
    enablePrinting(row > 0 && row < grdTable->Rows() && !grdTable->TextMatrix(row, colRefNum).isEmpty());
}

void frmReprint::grdTable_MouseUp()
{
    // Only a release over the heading row sorts, by the column under the mouse. Sorting can bring
    // another charge into the current row, so the print handlers read the row when they are
    // clicked.
    if (grdTable->MouseRow() == 0) ModFunc::SortGridColumn(grdTable->MouseCol(), *grdTable);
}

// Copies the row into the fields just before a reprint, so they match the list as it stands at
// that moment. When it returns false, the fields still hold the values of the row taken before.
bool frmReprint::holdCurrentRow()
{
    const int row = grdTable->Row();
    if (row < 1 || row >= grdTable->Rows()) return false;
    slipNumber_ = grdTable->TextMatrix(row, colRefNum);
    // The date part only, as the cost-centre slip reads it.
    chargeDate_ = grdTable->TextMatrix(row, colDate).left(10) + QStringLiteral(" 12:00AM");
    encoder_ = grdTable->TextMatrix(row, colEncoder);
    itemCode_ = grdTable->TextMatrix(row, colCode);
    return true;
}

void frmReprint::cmdPrint_Click()
{
    // A row without a slip (a cleared list) has nothing to print.
    const int row = grdTable->Row();
    if (row < 1 || row >= grdTable->Rows() || grdTable->TextMatrix(row, colRefNum).trimmed().isEmpty())
        return;
    if (!holdCurrentRow()) return;
    // The slip number comes from the row, but the admission number comes from the patient boxes,
    // which describe the whole list.
    cashier::ReprintChargeSlip(slipNumber_, txtIDNum->Text().trimmed());
}

void frmReprint::cmdRequestForm_Click()
{
    const int row = grdTable->Row();
    if (row < 1 || row >= grdTable->Rows() || grdTable->TextMatrix(row, colRefNum).trimmed().isEmpty())
        return;
    // The result can be ignored here: the test above has already ruled out the rows for which it
    // is false.
    holdCurrentRow();
    // Unlike the charge slip, the request form is given the row's item code and the hospital
    // number instead of the admission number.
    cashier::ReprintRequestForm(slipNumber_, itemCode_, txtHospNum->Text());
}

void frmReprint::ReprintChargeSlip()
{
    const int row = grdTable->Row();
    if (row < 1 || row >= grdTable->Rows() || grdTable->TextMatrix(row, colRefNum).trimmed().isEmpty())
        return;
    holdCurrentRow();
    // The values go by position. The seventh is passed empty, as the window has nothing to give
    // for it. This is the one reprint that uses chargeDate_ and encoder_.
    cashier::ReprintCostCenterSlip({slipNumber_, chargeDate_, encoder_, txtLastname->Text(), txtIDNum->Text(),
                                    txtRoom->Text(), QString(), txtHospNum->Text()});
}

QString frmReprint::GetRequestingDoctor(const QString &RefNum, const QString &PatientType)
{
    // Uses nothing of the window, so the answer does not depend on the patient or row shown.
    return cashier::GetRequestingDoctor(RefNum, PatientType);
}
