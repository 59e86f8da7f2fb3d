/*
 * Searches patients in the current section by one of four keys and hands the chosen one back to
 * the caller. Typing in the search box leads to LoadResultMaster, which fills the grid and enables
 * Select; select() then reads the current row into ResultCode and RecordName, sets Valid and
 * unloads. Closing leaves Valid false, so the caller reads the fields only after the window has
 * gone and tests Valid first.
 */
#include "lookups/frmresultmaster.h"

#include "lookups/grid_support.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include "common/color_scheme.h"
#include "common/session.h"
#include "common/state.h"

using namespace platform;
using common::Prog;

namespace {

// Widths go to the columns from the left and stop at the grid's last column, so a list longer than
// the grid is harmless: six widths on five columns set five.
void setWidths(FlexGrid &grid, std::initializer_list<int> widths)
{
    int c = 0;
    for (const int width : widths) {
        if (c >= grid.Cols()) break;
        grid.SetColWidth(c++, width);
    }
}

} // namespace

void frmResultMaster::Design()
{
    SetCaption(QStringLiteral("Result Inquiry"));
    SetBorderStyle(1);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(2);
    Move(0, 0, 9000, 7200);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Result Master File "), 600);

    // The order of these entries matters: LoadResultMaster sends the list index itself to the
    // statement, so "Adm #" goes as 0 and "File #" as 3.
    cmbSearch->Move(120, 780, 1800, 315);
    for (const char *kind : {"Adm #", "Last Name", "Hosp #", "File #"})
        cmbSearch->AddItem(QString::fromLatin1(kind));
    lblLabel(0)->Move(2040, 780, 900, 315);
    lblLabel(0)->SetCaption(QStringLiteral("Search"));
    lblLabel(0)->SetAlignment(2);
    txtSearch->Move(3000, 780, 5800, 315);

    grdTable->Move(120, 1260, 8680, 4900);
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetSelectionMode(flexSelectionByRow);
    grdTable->SetCols(5);
    grdTable->SetRows(2);
    grdTable->SetFormatString(QStringLiteral(" |Hosp # |Last Name |First Name |Middle Name "));
    cmdSelect->Move(5400, 6360, 1600, 435);
    cmdSelect->SetCaption(QStringLiteral("&Select"));
    cmdSelect->SetEnabled(false);
    cmdClose->Move(7200, 6360, 1600, 435);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->SetCancel(true);

    lookups::WireSearchBox(*txtSearch, *grdTable, [this] { LoadResultMaster(); });
    lookups::PickFromGrid(*grdTable, *cmdSelect, [this] { select(); });
    cmdClose->Click = [this] {
        Valid = false;
        Unload();
    };
}

void frmResultMaster::Form_Load()
{
    // Only the band and the title follow the scheme here; the window keeps
    // its own background.
    if (const auto colours = common::ActiveColorScheme()) {
        common::PaintBand(*Shape2, colours->band);
        Label6->SetForeColor(colours->other);
    }
    // Cleared on loading, not on unloading, because the caller reads the pick after the window has
    // closed.
    ResultCode.clear();
    RecordName.clear();
    Valid = false;
    cmbSearch->SetListIndex(1);
}

void frmResultMaster::Form_Activate()
{
    setWidths(*grdTable, {200, 1000, 2000, 2000, 2000});
    txtSearch->SetFocus();
    lblLabel(0)->SetBackColor(common::SchemeColor(QStringLiteral("BandColor")));
    lblLabel(0)->SetForeColor(common::SchemeColor(QStringLiteral("OtherColor")));
}

void frmResultMaster::LoadResultMaster()
{
    SetScreenMousePointer(vbHourglass);
    try {
        Recordset rs = common::Open(lookups::sql::ResultMaster(
            QString::number(cmbSearch->ListIndex()), Prog.CurrentRevenueID, txtSearch->Text().trimmed()));
        if (rs.RecordCount() > 0) {
            grdTable->SetRedraw(false);
            grdTable->SetDataSource(rs);
            grdTable->SetRedraw(true);
            // The first patient found becomes the current row, so Select has a row to read at
            // once.
            grdTable->SetRow(1);
            cmdSelect->SetEnabled(true);
            setWidths(*grdTable, {200, 1000, 2000, 1800, 1600, 1100});
        }
        rs.Close();
    } catch (const DbError &e) {
        MsgBox(DbErrorText(e), vbExclamation, lookups::AppTitle);
    }
    SetScreenMousePointer(vbDefault);
}

// Columns 1 to 4 are read here, hence the check for five columns. A blank hospital number, as in
// the empty row that Design sets up, is refused and the window stays open.
void frmResultMaster::select()
{
    const int row = grdTable->Row();
    if (row < 1 || row >= grdTable->Rows() || grdTable->Cols() < 5) return;
    const QString code = grdTable->TextMatrix(row, 1);
    if (code.trimmed().isEmpty()) return;
    Valid = true;
    ResultCode = code;
    RecordName = (grdTable->TextMatrix(row, 2) + QStringLiteral(", ") + grdTable->TextMatrix(row, 3) +
                  QLatin1Char(' ') + grdTable->TextMatrix(row, 4));
    // A patient without a middle name would otherwise end in the joining space: "LAST, FIRST "
    // becomes "LAST, FIRST".
    while (RecordName.endsWith(QLatin1Char(' ')))
        RecordName.chop(1);
    Unload();
}
