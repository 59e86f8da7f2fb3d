/*
 * Lists procedures as the user types and shows the chosen one in a second, modal window. Load_SOP
 * puts whole records into the grid, partly in hidden columns, so that cmdSelect_Click can fill the
 * details from the current row without another query. The details window reports back through the
 * shared flag CloseSOPSearch, which the list reads once the modal window has closed.
 */
#include "lookups/frmsop.h"

#include "common/color_scheme.h"
#include "common/reports.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"
#include "platform/services/services.h"

using namespace platform;

void frmSOP::Design()
{
    SetCaption(QStringLiteral("Search Standard Operating Procedure"));
    SetBorderStyle(3);
    SetStartUpPosition(2);
    Move(0, 0, 8940, 7250);
    txtSearch->Move(120, 120, 8580, 315);
    grid1->Move(120, 540, 8580, 5580);
    grid1->SetSelectionMode(flexSelectionByRow);
    cmdSelect->Move(5820, 6240, 1380, 435);
    cmdSelect->SetCaption(QStringLiteral("&Select"));
    cmdClose->Move(7320, 6240, 1380, 435);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->SetCancel(true);

    // Each edit of the box runs the query again, so the list follows the typing without a search
    // button.
    txtSearch->Change = [this] { Load_SOP(); };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown) {
            KeyCode = 0;
            grid1->SetFocus();
            // Row 0 is the heading; the first record is selected only when there is a row below
            // it.
            if (grid1->Rows() > 1) grid1->SetRow(1);
        }
    };
    grid1->DblClick = [this] { cmdSelect_Click(); };
    grid1->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyReturn) {
            KeyCode = 0;
            cmdSelect_Click();
        }
    };
    cmdSelect->Click = [this] { cmdSelect_Click(); };
    cmdClose->Click = [this] { Unload(); };
}

void frmSOP::Form_Load()
{
    // The grid must have its columns before Load_SOP writes to them, so InitSOPGrid comes first.
    common::ApplyColorScheme({this});
    InitSOPGrid();
    Load_SOP();
}

void frmSOP::InitSOPGrid()
{
    grid1->Clear();
    grid1->SetRows(2);
    grid1->SetFixedRows(1);
    grid1->SetFixedCols(1);
    grid1->SetFormatString(QStringLiteral(" |^SOP Title |^SOP Code "));
    // The format string describes three columns. Widening to six afterwards adds columns 3 to 5,
    // which get zero width below and carry values the user does not see in the list.
    grid1->SetCols(6);
    grid1->SetColWidth(0, 0);
    grid1->SetColWidth(1, 6000);
    grid1->SetColAlignment(1, flexAlignLeftCenter);
    grid1->SetColWidth(2, 1800);
    grid1->SetColAlignment(2, flexAlignLeftBottom);
    for (int c = 3; c <= 5; ++c)
        grid1->SetColWidth(c, 0);
}

void frmSOP::Load_SOP()
{
    Recordset rs = common::Open(lookups::sql::LoadSOP(common::Prog.CurrentSectionID, txtSearch->Text()));
    // No match keeps the previous matches on screen, so a mistyped letter
    // does not empty the list.
    if (!rs.IsOpen() || rs.Eof()) return;
    // The order decides the grid column: entry c goes to column c + 1. QPNumber, entry 2, lands in
    // column 3, where cmdSelect_Click reads it for the SOP number box. A change here must be
    // matched there.
    const char *columns[] = {"SOPTitle", "SOPCode", "QPNumber", "SOPDescription", "Department"};
    // Drawing is off while the rows are filled, so the grid repaints once; there is no return
    // before it is turned on again.
    grid1->SetRedraw(false);
    // One row more than the records, for the heading: 12 records make 13 rows.
    grid1->SetRows(int(rs.RecordCount()) + 1);
    for (int i = 1; !rs.Eof(); rs.MoveNext(), ++i) {
        grid1->SetRow(i);
        for (int c = 0; c < 5; ++c)
            grid1->SetTextMatrix(i, c + 1, rs.Text(QString::fromLatin1(columns[c])));
    }
    grid1->SetRedraw(true);
    rs.Close();
}

void frmSOP::cmdSelect_Click()
{
    // The flag outlives both windows and may still be true from an earlier Close or Print. Without
    // this reset, Back would close the list too.
    lookups::CloseSOPSearch = false;
    const int row = grid1->Row();
    auto &details = frmSOPDetails::Default();
    // The boxes are filled before Show; the details window's Form_Load only sets colours, so the
    // texts stay.
    details.txtSOPCode->SetText(grid1->TextMatrix(row, 2));
    details.txtSOPNo->SetText(grid1->TextMatrix(row, 3));
    details.txtTitle->SetText(grid1->TextMatrix(row, 1));
    details.txtDescription->SetText(grid1->TextMatrix(row, 4));
    details.Show(vbModal);
    // Runs after the modal window has gone. Back leaves the flag false, and the list stays open
    // for another choice.
    if (lookups::CloseSOPSearch) Unload();
}

void frmSOPDetails::Design()
{
    SetCaption(QString());
    SetBorderStyle(3);
    SetStartUpPosition(2);
    Move(0, 0, 8850, 6130);
    lblHeader->Move(0, 0, 8730, 495);
    lblHeader->SetCaption(QStringLiteral("STANDARD OPERATING PROCEDURE DETAILS"));
    lblHeader->SetFontBold(true);
    lblHeader->SetAlignment(vbCenter);
    // An opaque back style is needed for the band colour set in Form_Load to show.
    lblHeader->SetBackStyle(1);
    // The high bit marks a Windows system colour index instead of an RGB value.
    const long tip = 0x80000018L; // the tooltip background
    struct Row {
        Label *label;
        TextBox *box;
        const char *caption;
        int top;
    } rows[] = {{lblSOPCode, txtSOPCode, "  SOP Code:", 720},
                {lblSOPNo, txtSOPNo, "  SOP Number:", 1140},
                {lblTitle, txtTitle, "  Title:", 1560}};
    for (const Row &r : rows) {
        r.label->Move(120, r.top, 1500, 315);
        r.label->SetCaption(QString::fromLatin1(r.caption));
        r.box->Move(1680, r.top, 6900, 315);
        r.box->SetEnabled(false);
        r.box->SetBackColor(tip);
    }
    lblDescription->Move(120, 1980, 1500, 315);
    lblDescription->SetCaption(QStringLiteral("  Description:"));
    txtDescription->SetMultiLine(true);
    txtDescription->Move(1680, 1980, 6900, 3000);
    // Locked rather than disabled like the boxes above, so a long description can still be
    // scrolled and its text selected.
    txtDescription->SetLocked(true);
    cmdPrint->Move(3900, 5160, 1500, 435);
    cmdPrint->SetCaption(QStringLiteral("&Print && Close"));
    cmdBack->Move(5520, 5160, 1500, 435);
    cmdBack->SetCaption(QStringLiteral("&Back "));
    cmdBack->SetCancel(true); // Esc goes back to the list
    cmdClose->Move(7140, 5160, 1440, 435);
    cmdClose->SetCaption(QStringLiteral("&Close"));

    cmdBack->Click = [this] { Unload(); };
    cmdClose->Click = [this] {
        Unload();
        lookups::CloseSOPSearch = true;
    };
    // The section's SOP report prints at once on the default printer; the
    // report helper tells of a missing report file itself.
    cmdPrint->Click = [this] {
        // The report values are passed by position, and the SOP code is read from its box before
        // the window unloads.
        const auto &P = common::Prog;
        ModFunc::OpenAndPrintReport(
            ProgramFolder() + QStringLiteral("\\Reports\\SOP.rpt"), QStringLiteral("RADIOLOGY"),
            {P.CurrentSectionID, txtSOPCode->Text(), QStringLiteral("2"), P.HospitalName, P.HospitalAddress});
        Unload();
        lookups::CloseSOPSearch = true;
    };
}

void frmSOPDetails::Form_Load()
{
    // The header keeps its own colour when no scheme comes back.
    if (const auto scheme = common::ApplyColorScheme({this})) lblHeader->SetBackColor(scheme->band);
}
