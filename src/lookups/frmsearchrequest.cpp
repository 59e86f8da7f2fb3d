/*
 * Searches requests by last name or charge slip and lets the user tick several of them, provided
 * they share one slip. RunRequestSearch fills the grid and marks each row unticked; grdTable_Click
 * switches the ticks and keeps the two locked boxes in step; cmdSelect_Click turns boxes and ticks
 * into the caller's result. The hidden flag column holds the tick state, "1" or "2", while the
 * picture and text colour only show it. Criteria and FormTitle are read while loading, so they
 * must be set before that.
 */
#include "lookups/frmsearchrequest.h"

#include "lookups/grid_support.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include "common/color_scheme.h"
#include "common/grid_sort.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

namespace {
const QString MessageTitle = QStringLiteral("Ruzivodaru Rozadev Azariz");
// Colours are stored with blue in the high byte and red in the low one, so this value is blue, not
// red.
constexpr long Blue = 0xFF0000; // &HFF0000
// Both ends are included: the loops in Design and Form_Load run over buttons 1 to 11.
constexpr int FirstSearchDepartment = 1, LastSearchDepartment = 11;

bool isNumeric(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}
} // namespace

void frmSearchRequest::Design()
{
    FixedDialog(*this, QStringLiteral("Request List"), 14400, 8100);

    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("List  "), 700, {14});
    // Buttons stand 1000 twips apart: the first at 120, the eleventh at 120 + 10 * 1000 = 10120.
    // They stay hidden until Form_Load shows them for unified sections.
    for (int i = FirstSearchDepartment; i <= LastSearchDepartment; ++i) {
        optDepartment(i)->Move(120 + (i - 1) * 1000, 780, 950, 315);
        optDepartment(i)->SetVisible(false);
    }
    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };

    fraSelected->Move(120, 1200, 6000, 1000);
    fraSelected->SetCaption(QStringLiteral("Selected Request"));
    lblRefNum->SetContainer(fraSelected);
    lblRefNum->Move(120, 280, 1600, 255);
    lblRefNum->SetCaption(QStringLiteral("Reference:"));
    txtRefNum->SetContainer(fraSelected);
    txtRefNum->Move(1800, 240, 3000, 315);
    // Locked because this box and the accession box are working state: the click handler writes
    // them and Select reads them back as the pick.
    txtRefNum->SetLocked(true);
    lblAccession->SetContainer(fraSelected);
    lblAccession->Move(120, 640, 1600, 255);
    lblAccession->SetCaption(QStringLiteral("Request/Accession:"));
    txtAccession->SetContainer(fraSelected);
    txtAccession->Move(1800, 600, 3000, 315);
    txtAccession->SetLocked(true);

    fraSearch->Move(6240, 1200, 8000, 1000);
    fraSearch->SetCaption(QStringLiteral("Search"));
    cmbSearch->SetContainer(fraSearch);
    cmbSearch->Move(120, 360, 1900, 315);
    cmbSearch->SetStyle(2);
    cmbSearch->SetTabIndex(1);
    txtSearch->SetContainer(fraSearch);
    txtSearch->Move(2100, 360, 4800, 315);
    txtSearch->SetTabIndex(0);
    cmdSearch->SetContainer(fraSearch);
    cmdSearch->Move(7000, 330, 800, 375);
    cmdSearch->SetCaption(QStringLiteral("Go"));
    cmdSearch->SetTabIndex(2);

    grdTable->Move(120, 2300, 14100, 4600);
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetSelectionMode(flexSelectionByRow);
    grdTable->SetTabIndex(3);

    lblGuideline->Move(120, 7000, 1000, 255);
    lblGuideline->SetCaption(QStringLiteral("Guideline:"));
    lblGuide1->Move(1200, 7000, 4000, 255);
    lblGuide1->SetCaption(QStringLiteral("Click on the Grid to select an item."));
    lblGuide2->Move(1200, 7260, 4000, 255);
    lblGuide2->SetCaption(QStringLiteral("Click on the header/column to sort the list"));
    lblLegend->Move(5400, 7000, 900, 255);
    lblLegend->SetCaption(QStringLiteral("LEGEND:"));
    imgSelected->Move(6300, 7000, 240, 240);
    imgSelected->SetPicture(lookups::TickedPicture());
    lblSelected->Move(6600, 7000, 1500, 255);
    lblSelected->SetCaption(QStringLiteral("Selected Item"));
    imgUnselected->Move(6300, 7300, 240, 240);
    imgUnselected->SetPicture(lookups::UntickedPicture());
    lblUnselected->Move(6600, 7300, 1500, 255);
    lblUnselected->SetCaption(QStringLiteral("Unselected Item"));

    cmdSelect->Move(10800, 7050, 1600, 450);
    cmdSelect->SetCaption(QStringLiteral("&Select"));
    cmdSelect->SetTabIndex(4);
    cmdClose->Move(12600, 7050, 1600, 450);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->SetCancel(true);
    cmdClose->SetTabIndex(5);

    cmdSearch->Click = [this] {
        txtSearch->SetText(txtSearch->Text().trimmed());
        if (txtSearch->Text().isEmpty()) {
            MsgBox(QStringLiteral("Invalid Search"), vbOKOnly, lookups::AppTitle);
            return;
        }
        RunRequestSearch();
    };
    txtSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            // Zeroing the key swallows Enter, so the box does not process it after the search.
            KeyAscii = 0;
            RunRequestSearch();
            clearBoxes();
            return;
        }
        lookups::UpperCaseTyped(KeyAscii);
    };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown) grdTable->SetFocus();
    };
    txtSearch->GotFocus = [this] { txtSearch->SelectAll(); };
    grdTable->Click = [this] { grdTable_Click(); };
    grdTable->KeyPress = [this](int &KeyAscii) {
        // The keyboard ticks as the mouse does; Enter hands back the ticks,
        // or the current row when nothing is ticked yet.
        if (KeyAscii == vbKeySpace) {
            KeyAscii = 0;
            grdTable_Click();
        } else if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            // With an empty accession box the current row is ticked first, so cmdSelect_Click
            // finds a request to return.
            if (txtAccession->Text().isEmpty() && grdTable->Row() >= 1) grdTable_Click();
            cmdSelect_Click();
        }
    };
    grdTable->MouseUp = [this](int, int, double, double) {
        // Row 0 is the heading, so only a click there sorts, and only when there are rows below
        // it.
        if (grdTable->MouseRow() == 0 && grdTable->Rows() > 1)
            ModFunc::SortGridColumn(grdTable->MouseCol(), *grdTable);
    };
    cmdSelect->Click = [this] { cmdSelect_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void frmSearchRequest::Form_Load()
{
    Valid = false;
    ResultCode.clear();
    RequestNumbers.clear();
    chargeslip.clear();
    strRevenueID.clear();

    if (const auto scheme = common::ApplyColorScheme({nullptr, Shape2, Label6})) {
        for (int i = FirstSearchDepartment; i <= LastSearchDepartment; ++i)
            optDepartment(i)->SetBackColor(scheme->band);
        txtRefNum->SetBackColor(scheme->band);
        txtAccession->SetBackColor(scheme->band);
    }
    // Emptied before filling so that a repeated load does not double the entries. Their order
    // fixes the search option: RunRequestSearch sends the index plus one, 1 for "Last Name" and 2
    // for "ChargeSlip #".
    cmbSearch->Clear();
    cmbSearch->AddItem(QStringLiteral("Last Name"));
    cmbSearch->AddItem(QStringLiteral("ChargeSlip #"));
    cmbSearch->SetListIndex(0);
    setTitle(FormTitle);

    // The same text also decides the search kind. "A1234B" has six characters, so mid(2, 3) gives
    // "234", which is numeric, and "ChargeSlip #" is chosen; texts of three characters or fewer
    // stay on "Last Name".
    txtSearch->SetText(Criteria);
    // A letter, digits and a final letter is a charge slip; a name is not.
    if (Criteria.size() > 3 && isNumeric(Criteria.mid(2, Criteria.size() - 3))) cmbSearch->SetListIndex(1);

    if (Prog.SetupUnifiedSections) {
        common::ShowSectionButtons(optDepartment, FirstSearchDepartment, LastSearchDepartment);
    }
    grdTable->Clear();
    // One row means headings only. The rest of the class relies on this and takes Rows() > 1 to
    // mean that requests were found.
    grdTable->SetRows(1);
    LayOutGrid();
    cmdSelect->SetEnabled(false);
}

void frmSearchRequest::Form_Activate()
{
    if (txtSearch->Visible()) txtSearch->SetFocus();
}

// The Unload call in cmdSelect_Click arrives with a different mode, so an accepted pick passes
// through here untouched.
void frmSearchRequest::Form_QueryUnload(int &, int UnloadMode)
{
    // The close box counts as Close, and so does the next user's log-in.
    if (UnloadMode == vbFormControlMenu || UnloadMode == UnloadForNextUser) {
        Valid = false;
        clearBoxes();
    }
}

void frmSearchRequest::setTitle(const QString &title)
{
    Label6->SetCaption(Prog.CurrentSectionForm + QStringLiteral("   ") + title);
}

void frmSearchRequest::clearBoxes()
{
    txtRefNum->SetText(QString());
    txtAccession->SetText(QString());
}

void frmSearchRequest::optDepartment_Click(int Index)
{
    // The section is selected first, because the title, strRevenueID and the setup below are all
    // taken from the current section in Prog.
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    setTitle(CancelMode ? FormTitle : QStringLiteral("CREDIT MEMO"));
    strRevenueID = Prog.CurrentRevenueID;
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
}

// Headings and widths are matched by position, so both arrays must change together and follow the
// column order of the search results. Width 0 hides columns 1, 7 and 10, yet their texts can still
// be read through TextMatrix.
void frmSearchRequest::LayOutGrid()
{
    static const char *const headers[GridCols] = {
        "",     "", "Slip #", "Adm #", "Last Name", "First Name", "Middle Name", "Code", "Description",
        "Date", ""};
    static const int widths[GridCols] = {300, 0, 1000, 1000, 1750, 1750, 1750, 0, 2700, 3000, 0};
    grdTable->SetCols(GridCols);
    if (grdTable->Rows() < 1) grdTable->SetRows(1);
    for (int c = 0; c < GridCols; ++c) {
        grdTable->SetTextMatrix(0, c, QString::fromLatin1(headers[c]));
        grdTable->SetColWidth(c, widths[c]);
    }
}

// Empties the grid before asking the server, so a search that finds nothing or fails leaves only
// the headings, never the earlier requests.
void frmSearchRequest::RunRequestSearch()
{
    grdTable->Clear();
    grdTable->SetRows(1);
    SetMousePointer(vbHourglass);
    const QString option = QString::number(cmbSearch->ListIndex() + 1);
    const QString text = txtSearch->Text();
    QString sql;
    // Without unified sections the caller's Query serves as a template. The replacement works on a
    // copy, so the markers survive for the next search, and @A is filled before the typed text
    // goes in, so an "@A" typed by the user is not replaced.
    if (Prog.SetupUnifiedSections)
        sql = lookups::sql::RequestListAllSections(SP, option, Prog.CurrentRevenueID, text);
    else
        sql = lookups::InsertSearchText(QString(Query).replace(QStringLiteral("@A"), option),
                                        QStringLiteral("@B"), text);
    try {
        Recordset rs = common::Open(sql);
        if (rs.RecordCount() > 0) grdTable->SetDataSource(rs);
        rs.Close();
    } catch (const DbError &e) {
        // A statement the server refuses leaves an empty list, said so.
        SetMousePointer(vbDefault);
        MsgBox(DbErrorText(e), vbExclamation, lookups::AppTitle);
    }
    // Needed on every path, since Clear also removed the headings, and it must come before the
    // loop below, which writes to the flag column.
    LayOutGrid();
    cmdSelect->SetEnabled(grdTable->Rows() > 1);
    SetMousePointer(vbDefault);

    grdTable->SetRedraw(false);
    for (int r = 1; r < grdTable->Rows(); ++r) {
        grdTable->SetRowHeight(r, 280);
        // "2" means unticked and "1" ticked; every search starts with nothing ticked.
        grdTable->SetTextMatrix(r, ColFlag, QStringLiteral("2"));
        grdTable->SetCellPicture(r, 0, lookups::UntickedPicture());
        colourRow(r, false);
    }
    grdTable->SetRedraw(true);
    // The last request found becomes the current row, the one Enter in the grid would tick.
    if (grdTable->Rows() > 1) grdTable->SetRow(grdTable->Rows() - 1);
    clearBoxes();
}

void frmSearchRequest::colourRow(int row, bool ticked)
{
    // Column 0 is left out because it carries the tick picture. Ticked rows turn black, the others
    // blue.
    for (int c = 1; c < grdTable->Cols(); ++c)
        grdTable->SetCellForeColor(row, c, ticked ? 0 : Blue);
}

// Switches the tick of the current row. The boxes are first rebuilt from the ticked rows, then the
// row's slip is compared with them, and only a matching row, or the first one ticked, goes on to
// change its flag, picture and colour. Redrawing is off meanwhile, so each way out after that
// point has to turn it on again.
void frmSearchRequest::grdTable_Click()
{
    const int row = grdTable->Row();
    if (row < 1) return;
    grdTable->SetRedraw(false);
    grdTable->SetCol(0);

    // The boxes name the last ticked row, or nothing.
    clearBoxes();
    // Later rows overwrite earlier ones, so the boxes end up with the lowest ticked row in the
    // grid.
    for (int r = 1; r < grdTable->Rows(); ++r) {
        if (grdTable->TextMatrix(r, ColFlag) == QLatin1String("1")) {
            txtRefNum->SetText(grdTable->TextMatrix(r, ColSlip));
            txtAccession->SetText(grdTable->TextMatrix(r, ColRequest));
        }
    }
    const QString slip = grdTable->TextMatrix(row, ColSlip);
    // With nothing ticked, any slip is accepted. If a row of slip C100 is ticked, another C100 row
    // replaces the request in the box, while a C200 row leaves the box at C100 and is refused
    // below.
    if (txtRefNum->Text().isEmpty() || txtRefNum->Text() == slip) {
        txtRefNum->SetText(slip);
        txtAccession->SetText(grdTable->TextMatrix(row, ColRequest));
    }
    if (txtRefNum->Text() != slip.trimmed()) {
        grdTable->SetRedraw(true);
        MsgBox(QStringLiteral("Cannot Process with different Chargeslip Number."), vbInformation,
               MessageTitle);
        return;
    }
    const bool tick = grdTable->TextMatrix(row, ColFlag).trimmed() != QLatin1String("1");
    grdTable->SetTextMatrix(row, ColFlag, tick ? QStringLiteral("1") : QStringLiteral("2"));
    grdTable->SetCellPicture(row, 0, tick ? lookups::TickedPicture() : lookups::UntickedPicture());
    colourRow(row, tick);
    if (!tick) {
        // An unticked request is no longer the selected one: the boxes name
        // the last request still ticked, or nothing, so Select never hands
        // back a request the user took out.
        clearBoxes();
        // With rows 2 and 4 ticked, unticking row 4 puts row 2 back in the boxes; unticking row 2
        // as well leaves them empty.
        for (int r = 1; r < grdTable->Rows(); ++r) {
            if (grdTable->TextMatrix(r, ColFlag) == QLatin1String("1")) {
                txtRefNum->SetText(grdTable->TextMatrix(r, ColSlip));
                txtAccession->SetText(grdTable->TextMatrix(r, ColRequest));
            }
        }
    }
    grdTable->SetRow(row);
    grdTable->SetRedraw(true);
}

// ResultCode receives the single request named in the box, RequestNumbers all ticked ones in grid
// order, joined by a bar: ticking R1 and R2 gives "R1|R2". A refusal shows a message and keeps the
// window open with its ticks.
void frmSearchRequest::cmdSelect_Click()
{
    Valid = true;
    if (grdTable->Row() < 1) return;
    QStringList ticked;
    for (int r = 1; r < grdTable->Rows(); ++r)
        if (grdTable->TextMatrix(r, ColFlag) == QLatin1String("1"))
            ticked << grdTable->TextMatrix(r, ColRequest);
    ResultCode = txtAccession->Text();
    if (ResultCode.isEmpty()) {
        MsgBox(QStringLiteral("There was a problem loading Item/Exam RequestNumber."), vbInformation,
               MessageTitle);
        txtSearch->SetFocus();
        return;
    }
    RequestNumbers = ticked.join(QLatin1Char('|'));
    chargeslip = txtRefNum->Text();
    // Applies to cancelling only, and the match is case-sensitive: a slip starting with "OR" is
    // refused.
    if (CancelMode && chargeslip.startsWith(QLatin1String("OR"))) {
        MsgBox(QStringLiteral(
                   "You are not allowed to cancel paid transactions. Please coordinate to cashier for "
                   "the cancellation/adjustment of OR."),
               vbInformation, MessageTitle);
        return;
    }
    // The boxes may be emptied only now, after their texts were copied to ResultCode and
    // chargeslip.
    clearBoxes();
    Unload();
}

void frmSearchRequest::cmdClose_Click()
{
    Valid = false;
    clearBoxes();
    Unload();
}
