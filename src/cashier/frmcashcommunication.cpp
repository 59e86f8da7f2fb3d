/*
 * Supplies the paid-assessment list with what the PickList base asks for: its controls, its rules,
 * the query for the search text and the handling of a chosen line. Rows that arrive pass through
 * listed, which sets the column widths and marks the grid as filled. Choosing a line leads to
 * take, which collects the items of its receipt and shows the cash assessment window modally. The
 * flag listedRows_ links the two steps, since take refuses until a search has found something.
 */
#include "cashier/frmcashcommunication.h"

#include "cashier/paidassess_rules.h"
#include "cashier/statements.h"

#include "assessment/frmassess.h"
#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/grid_sort.h"
#include "common/rights.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"

using common::Prog;
using namespace platform;

namespace {

// Nothing found keeps the list on screen; a failing search says why.
const lookups::PickListRules PaidAssessmentRules = [] {
    lookups::PickListRules r;
    r.nothingFound = lookups::WhenNothingFound::KeepList;
    r.failing = lookups::WhenFailing::ShowsKeeping;
    r.countText.clear();
    return r;
}();

void paidListRemark(const QString &remark)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, remark);
}

} // namespace

void frmCashCommunication::Design()
{
    PickList::Design();
    FixedDialog(*this, QStringLiteral("Paid Assessment"), 13000, 7800);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Paid Cash Assessment"), 700);
    Place({{fraSearch, nullptr, 120, 800, 12760, 700, "Search Patient"},
           {txtSearch, fraSearch, 120, 260, 11700, 315},
           {cmdSearch, fraSearch, 11900, 230, 700, 375, "..."},
           {fraListing, nullptr, 120, 1600, 12760, 5300, "Listing"},
           {grdListing, fraListing, 120, 300, 12520, 4860}});
    ButtonRow(12880, 7050, {{cmdProcess, "&Process"}, {cmdClose, "&Close"}});
    grdListing->SetCols(12);
    grdListing->SetRows(1);
    txtSearch->SetTabIndex(0);
    grdListing->SetTabIndex(1);
    grdListing->MouseUp = [this](int, int, double, double) {
        // Row 0 holds the headings: a click there sorts by that column, provided there are lines
        // below it. The double-click handler passes over the same row, so clicking a heading twice
        // picks nothing.
        if (grdListing->MouseRow() == 0 && grdListing->Rows() > 1)
            ModFunc::SortGridColumn(grdListing->MouseCol(), *grdListing);
    };
    grdListing->DblClick = [this] {
        if (grdListing->MouseRow() != 0) Pick();
    };
}

void frmCashCommunication::Form_Load()
{
    // The list waits for the first search.
    common::ApplyColorScheme({this, Shape2, Label6});
    paidListRemark(QStringLiteral("Open Cash Communication Form;"));
    // Each loading starts as unsearched, so take refuses until listed reports rows.
    listedRows_ = false;
}

void frmCashCommunication::Form_Unload(int &)
{
    paidListRemark(QStringLiteral("Exit Cash Communication Form;"));
}

void frmCashCommunication::closing()
{
    paidListRemark(QStringLiteral("Exit Cash Communication Form;"));
}

lookups::PickList::Parts frmCashCommunication::parts()
{
    return {Shape2, Label6, txtSearch, cmdSearch, grdListing, nullptr, cmdProcess, cmdClose};
}

const lookups::PickListRules &frmCashCommunication::rules() const
{
    return PaidAssessmentRules;
}

QString frmCashCommunication::statement()
{
    return cashier::sql::PaidAssessments(Prog.CurrentRevenueID, txtSearch->Text());
}

void frmCashCommunication::listed(bool found)
{
    // The flag is not cleared when nothing is found: under KeepList the earlier lines stay on
    // screen and can still be processed.
    if (!found) return;
    listedRows_ = true;
    InitListingGrid();
}

void frmCashCommunication::InitListingGrid()
{
    // Column 2, the patient, keeps its width.
    FlexGrid &grid = *grdListing;
    // Pairs of column and width. Width 0 hides a column, yet its cells can still be read.
    const std::pair<int, double> widths[] = {{0, 80}, {1, 3000}, {3, 2500}, {4, 500},   {5, 2000}, {6, 1000},
                                             {7, 0},  {8, 0},    {9, 0},    {10, 2000}, {11, 1000}};
    for (const auto &[col, width] : widths)
        if (col < grid.Cols()) grid.SetColWidth(col, width);
}

bool frmCashCommunication::take(int row)
{
    FlexGrid &grid = *grdListing;
    // Only a listed line has a receipt to hand over.
    if (!listedRows_ || row < 1 || row >= grid.Rows() || grid.Cols() <= colItemID) {
        MsgBox(QStringLiteral("Search for the patient and choose a paid assessment first."), vbExclamation);
        return false;
    }
    orNumber_ = grid.TextMatrix(row, colORNumber).trimmed();
    // With SetupLoginID set, an administrator has to authorize the pick; a refusal ends it before
    // the remark is logged or the assessment window is touched.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return false;
    paidListRemark(QStringLiteral("Click Process; "));
    QStringList receipts, items;
    // The two lists run in parallel: grid row 2 gives entry 1 of both. All lines go in, because a
    // receipt can span several of them and ReceiptItemList needs the receipt beside each item.
    for (int r = 1; r < grid.Rows(); ++r) {
        receipts << grid.TextMatrix(r, colORNumber);
        items << grid.TextMatrix(r, colItemID);
    }
    frmAssess &assess = frmAssess::Default();
    // Everything is set before Show, which is modal and returns only when that window closes.
    assess.ItemID = cashier::ReceiptItemList(receipts, items, orNumber_);
    assess.Paid = true;
    assess.OrNumber = orNumber_;
    assess.txtSname->SetText(grid.TextMatrix(row, colPatientName).trimmed());
    assess.Show(vbModal);
    return false; // the list stays as it was
}
