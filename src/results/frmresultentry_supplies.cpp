// The supplies panel: the supplies built into the request's exam, lines the
// user adds (department, supply, quantity, typed through in that order), and
// their posting to the stock card once the result is verified. The rules
// without the window are in supplies_grid.h.
#include "results/frmresultentry.h"

#include "results/statements.h"
#include "results/supplies_grid.h"

#include "common/messages.h"
#include "common/request_grid.h"
#include "common/session.h"
#include "common/state.h"
#include "common/supply_components.h"
#include "lookups/clsradiorevenuecode.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;
namespace supply = results::supply;

namespace {

// Posted lines show in grey: they are on the stock card and take no edits.
constexpr long PostedLineColour = 0x808080;

} // namespace

// Lays out the panel and ties the grid to txtEntry, the one edit box that is moved over whichever
// cell is being edited. Its handlers work on the grid's current cell and keep no row or column of
// their own, so the current cell must not move while the box is still meant for the old one.
void frmResultEntry::designSupplies()
{
    Place({{lblSupplies, picSupplies, 60, 30, 3000, 255, "Supplies"},
           {txtEntry, picSupplies, 60, 320, 1000, 285},
           {txtRevenueID, picSupplies, 3200, 30, 800, 285}});
    txtEntry->SetVisible(false);
    txtRevenueID->SetVisible(false);
    grdSupplies->Click = [this] { grdSupplies_Click(); };
    grdSupplies->EnterCell = [this] { grdSupplies_EnterCell(); };
    grdSupplies->LeaveCell = [this] { grdSupplies_LeaveCell(); };
    txtEntry->GotFocus = [this] { txtEntry_GotFocus(); };
    txtEntry->Change = [this] { txtEntry_Change(); };
    txtEntry->KeyPress = [this](int &KeyAscii) { txtEntry_KeyPress(KeyAscii); };
}

// Must run before a cell is edited: the three rule sets copied here are read by column number in
// grdSupplies_EnterCell, txtEntry_Change and txtEntry_KeyPress.
void frmResultEntry::InitSuppliesGrid()
{
    results::LayoutSuppliesGrid(*grdSupplies);
    const results::SupplyColumnRules rules = results::SupplyColumns();
    SupplyColLocked = rules.locked;
    SupplyColLookup = rules.lookup;
    SupplyColKeyClass = rules.keyClass;
    SupplyLastRow = 0;
    txtEntry->SetVisible(false);
}

void frmResultEntry::LoadExamSupplies(const QString &ExamCode, const QString &RevenueID, const QString &Tag)
{
    common::FlexGridCells cells(*grdSupplies);
    // The results:: prefix is needed: without it the name would find this method, which takes
    // other arguments. SupplyLastRow is handed on from the 0 that InitSuppliesGrid sets.
    results::LoadExamSupplies(cells, SupplyLastRow, ExamCode, RevenueID, Tag);
}

// --- Editing ----------------------------------------------------------------------------------

void frmResultEntry::grdSupplies_Click()
{
    // The click that moved the current cell has entered it already.
    if (txtEntry->Visible()) return;
    // Reached when the clicked cell is current but has no box over it, for example after Escape
    // hid the box.
    grdSupplies_EnterCell();
}

// Opens the edit box over the current cell, after filling in a missing department. It is also
// called directly, after a click and after each move to the next cell, so it has to bear being run
// again on the same cell.
void frmResultEntry::grdSupplies_EnterCell()
{
    // Only the user, in the shown panel, edits: loading moves the current
    // cell too.
    if (!Loaded || !picSupplies->Visible()) return;
    const int row = grdSupplies->Row(), col = grdSupplies->Col();
    // Row 0 and column 0 are not edited, and the upper bound keeps the column rules below from
    // being read past their end.
    if (row < 1 || col < 1 || col >= supply::Columns) return;
    // This stands before the department is filled in, so a line with either tag is neither
    // completed nor opened. The box is hidden because it may still stand over another cell.
    if (const QString tag = grdSupplies->TextMatrix(row, supply::Tag);
        tag == QLatin1String(supply::PostedTag) || tag == QLatin1String(supply::UnknownTag)) {
        txtEntry->SetVisible(false);
        return;
    }
    if (col == supply::Department && grdSupplies->TextMatrix(row, col).trimmed().isEmpty()) {
        // Called as a plain function, not through a focus change: it looks for a default
        // department and leaves its code in txtRevenueID for the next line to copy.
        txtRevenueID_GotFocus();
        grdSupplies->SetTextMatrix(row, col, txtRevenueID->Text());
    }
    // Comes after the department default, which is therefore filled in even where the column takes
    // no typing.
    if (SupplyColLocked[col]) return;
    txtEntry->SetText(grdSupplies->TextMatrix(row, col));
    // A negative cell width cannot size the box, so the box then keeps the width it has.
    const double width = grdSupplies->CellWidth() < 0 ? txtEntry->Width() : grdSupplies->CellWidth();
    // Cell positions count from the grid's corner, so the grid's own position is added: a grid at
    // 60 with a cell at 1200 puts the box at 1260.
    txtEntry->Move(grdSupplies->Left() + grdSupplies->CellLeft(), grdSupplies->Top() + grdSupplies->CellTop(),
                   width, grdSupplies->CellHeight());
    txtEntry->SetVisible(true);
    txtEntry->raise();
    txtEntry->SetFocus();
}

void frmResultEntry::grdSupplies_LeaveCell()
{
    // Nothing has to be stored on leaving, since txtEntry_Change has written each change to the
    // cell.
    txtEntry->SetVisible(false);
}

void frmResultEntry::txtEntry_GotFocus()
{
    const int row = grdSupplies->Row(), col = grdSupplies->Col();
    if (row < 1) return;
    // Only the code is filled in here. The line's Location comes from ValidateRevenueCode, and
    // PickSupply refuses a line where it is blank.
    if (col == supply::Department && grdSupplies->TextMatrix(row, col).isEmpty())
        grdSupplies->SetTextMatrix(row, col, ReqRevenueID);
    // Every cell shows what it holds, the quantity included: Enter makes an
    // empty or zero quantity 1.
    if (txtEntry->Text() != grdSupplies->TextMatrix(row, col))
        txtEntry->SetText(grdSupplies->TextMatrix(row, col));
}

// Writes the box through to the cell at each change: typing 12 stores 1, then 12.
// PickedSupplyCodes is not touched, so a supply code typed over after a pick no longer matches the
// picked one in SuppliesReadyToPost.
void frmResultEntry::txtEntry_Change()
{
    const int row = grdSupplies->Row(), col = grdSupplies->Col();
    if (row < 1 || col < 1 || SupplyColLocked[col]) return;
    grdSupplies->SetTextMatrix(row, col, txtEntry->Text());
}

void frmResultEntry::txtEntry_KeyPress(int &KeyAscii)
{
    const int row = grdSupplies->Row(), col = grdSupplies->Col();
    if (col < 0 || col >= supply::Columns) return;
    // Codes above 32 are filtered by the column's key class. Space (32) and Backspace (8) fall
    // through both tests below and reach the box unchanged.
    if (KeyAscii > 32) {
        KeyAscii = results::SupplyKey(SupplyColKeyClass[col], KeyAscii);
        return;
    }
    if (KeyAscii == vbKeyEscape) {
        // What was typed is in the cell already.
        KeyAscii = 0;
        txtEntry->SetVisible(false);
        grdSupplies->SetFocus();
        return;
    }
    if (KeyAscii != vbKeyReturn) return;
    KeyAscii = 0;
    if (col == supply::Quantity) {
        const std::optional<QString> quantity = results::QuantityOnEnter(txtEntry->Text());
        // Without a usable quantity the user stays on this cell, and the line is not left.
        if (!quantity) {
            MsgBox(QStringLiteral("Please enter a quantity greater than zero."), vbInformation,
                   common::ProgramTitle);
            txtEntry->SetFocus();
            return;
        }
        if (*quantity != txtEntry->Text()) txtEntry->SetText(*quantity);
    }
    if (SupplyColLookup[col]) {
        QString department = grdSupplies->TextMatrix(row, supply::Department);
        // LookUpSupplyCell hides the box and moves on by itself when it finds something, hence the
        // return: going on below would move a second time.
        LookUpSupplyCell(grdSupplies->TextMatrix(row, col), department);
        return;
    }
    txtEntry->SetVisible(false);
    MoveToNextSupplyCell();
    grdSupplies_EnterCell();
}

void frmResultEntry::MoveToNextSupplyCell()
{
    // The rules are put together again from the members InitSuppliesGrid filled, because the
    // shared move takes them as one value.
    results::SupplyColumnRules rules;
    rules.locked = SupplyColLocked;
    rules.lookup = SupplyColLookup;
    rules.keyClass = SupplyColKeyClass;
    common::FlexGridCells cells(*grdSupplies);
    results::MoveToNextSupplyCell(cells, rules);
}

// Chooses the lookup by the current column; a column other than Department or Code counts as not
// found. On failure the focus goes back to the box with the typed text, and on success the next
// cell is opened.
bool frmResultEntry::LookUpSupplyCell(const QString &Text, QString &Department)
{
    const int row = grdSupplies->Row();
    bool found = false;
    if (grdSupplies->Col() == supply::Department) {
        found = ValidateRevenueCode(Text);
    } else if (grdSupplies->Col() == supply::Code) {
        // This is program-wide state: it is set before the pick and still holds this department
        // afterwards.
        Prog.ItemRevenueID = Department;
        QString code = Text;
        QString location = grdSupplies->TextMatrix(row, supply::Location);
        found = PickSupply(code, location);
    }
    if (!found) {
        if (txtEntry->Visible()) txtEntry->SetFocus();
        return false;
    }
    txtEntry->SetVisible(false);
    MoveToNextSupplyCell();
    grdSupplies_EnterCell();
    return true;
}

bool frmResultEntry::ValidateRevenueCode(const QString &Criteria)
{
    clsRadioRevenueCode &code = lookups::RadioRevenueCode();
    // A failed lookup leaves the line untouched. A successful one writes department, location and
    // inventory code together, so that they belong to the same department.
    if (!code.Validate(Criteria)) return false;
    const int row = grdSupplies->Row();
    txtRevenueID->SetText(code.RevenueID());
    grdSupplies->SetTextMatrix(row, supply::Department, code.RevenueID());
    // The Exam cell holds the department's text only for a while: PickSupply uses it for the title
    // of the supply list, then puts the supply's name there.
    grdSupplies->SetTextMatrix(row, supply::Exam, code.Revenue());
    grdSupplies->SetTextMatrix(row, supply::Location, code.LocationID());
    grdSupplies->SetTextMatrix(row, supply::InventoryCode, code.InventoryCode());
    // A line the user adds belongs to the request's exam, so that the
    // verification posts it.
    if (grdSupplies->TextMatrix(row, supply::ExamCode).isEmpty())
        grdSupplies->SetTextMatrix(row, supply::ExamCode, ReqExamCode);
    return true;
}

bool frmResultEntry::PickSupply(QString &Code, QString &Location)
{
    const int row = grdSupplies->Row();
    // The supply is found in the department's stock room; without one the
    // line would post a movement of nothing.
    if (grdSupplies->TextMatrix(row, supply::Department).trimmed().isEmpty() ||
        Location.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the line's department first."), vbInformation,
               common::ProgramTitle);
        return false;
    }
    common::SupplyComponents &drugs = common::ProgramSupplies();
    long item = 0;
    if (vb::IsNumeric(Code)) {
        const double typed = vb::Val(Code);
        // The range is tested before the conversion, which is undefined for a number too large for
        // a 32-bit long. 12 gives item 12, while 0, -3 and 9999999999 give 0 and end as not found.
        item = typed >= 1 && typed <= 2147483647.0 ? static_cast<long>(typed) : 0;
    } else {
        item = drugs.ShowList(common::SupplyListTitle(grdSupplies->TextMatrix(row, supply::Exam)), Code,
                              Location);
    }
    // An item of 0 or less is not looked up and ends in the same message as one that is not on
    // file.
    const std::optional<common::SupplyRecord> found =
        item > 0 ? drugs.Find(item, Location, Prog.CurrentIdNum) : std::nullopt;
    if (!found) {
        MsgBox(QStringLiteral("Supply not found on file."), vbInformation, common::ProgramTitle);
        return false;
    }
    grdSupplies->SetTextMatrix(row, supply::Code, QString::number(item));
    // Keeps the same text as the cell, by row, so that SuppliesReadyToPost can tell a picked code
    // from one typed afterwards.
    PickedSupplyCodes[row] = QString::number(item);
    grdSupplies->SetTextMatrix(row, supply::Exam, found->name);
    grdSupplies->SetTextMatrix(row, supply::Tag, QString());
    if (grdSupplies->TextMatrix(row, supply::ExamCode).isEmpty())
        grdSupplies->SetTextMatrix(row, supply::ExamCode, ReqExamCode);
    return true;
}

void frmResultEntry::txtRevenueID_GotFocus()
{
    Recordset rs = common::Open(results::sql::StockCardDepartments(Prog.CurrentSectionForm));
    // A department is taken unasked only when the section has exactly one; with none or several,
    // the text already in txtRevenueID stands.
    if (rs.RecordCount() == 1) {
        txtRevenueID->SetText(rs.Text(QStringLiteral("RevenueID")));
        if (!txtRevenueID->Text().isEmpty()) ValidateRevenueCode(txtRevenueID->Text());
    }
    rs.Close();
    // Also covers a single row with an empty code. The lookup then runs with no criteria.
    if (txtRevenueID->Text().isEmpty()) ValidateRevenueCode(QString());
}

// --- Posting on verification --------------------------------------------------------------------

bool frmResultEntry::PostExamSupplies(const QString &RefNum, const QString &ExamID)
{
    // True here means there was nothing to do: supplies are posted only for a result with status
    // V.
    if (ResultStatus != QLatin1String("V")) return true;
    // txtEntry_Change does not look at the line's tag, so a box left open could still alter a line
    // once it is posted.
    txtEntry->SetVisible(false);
    common::FlexGridCells cells(*grdSupplies);
    const results::SupplyPostingOutcome outcome = results::PostSupplyLines(
        cells, {RefNum, ExamID, txtHospitalNo->Text(), txtAdmNo->Text(), txtRoomNo->Text()});
    // Done before the outcome is judged, so rows reported as posted turn grey even if the outcome
    // is not ok. The colour is only for show; the tag is what keeps the edit box away.
    for (int row : outcome.postedRows)
        for (int col = 1; col < supply::Columns; ++col)
            grdSupplies->SetCellForeColor(row, col, PostedLineColour);
    if (outcome.ok()) return true;
    picSupplies->SetVisible(true);
    // Whether lines whose posting's end is not known are on the stock card
    // is for the stock room to look up: they are not said to be unposted.
    const QString told =
        outcome.endNotKnown
            ? QStringLiteral("The result is verified, but whether its supplies were posted to the stock card "
                             "is not known:\n%1\n\nThe lines are not posted again from this window; please "
                             "have the stock room look them up on the stock card.")
            : QStringLiteral(
                  "The result is verified, but its supplies were not posted to the stock card:\n%1\n\n"
                  "No supply line was posted. Please have them posted by the stock room; "
                  "the lines stay in the Supplies panel until this window closes.");
    MsgBox(told.arg(outcome.error), vbExclamation, common::ProgramTitle);
    return false;
}

bool frmResultEntry::SuppliesReadyToPost()
{
    common::FlexGridCells cells(*grdSupplies);
    const QString problem = results::SupplyLinesProblem(cells, ReqExamCode, [this](int row) {
        const auto picked = PickedSupplyCodes.find(row);
        // A row counts as picked only while its cell still holds the code PickSupply stored:
        // picked as 15 and then typed over as 16, it no longer does.
        return picked != PickedSupplyCodes.end() &&
               picked->second == grdSupplies->TextMatrix(row, supply::Code);
    });
    if (problem.isEmpty()) return true;
    txtEntry->SetVisible(false);
    picSupplies->SetVisible(true);
    picSupplies->ZOrder(0);
    MsgBox(problem + QStringLiteral("\n\nPlease correct the line in Supplies, then verify again."),
           vbExclamation, common::ProgramTitle);
    return false;
}
